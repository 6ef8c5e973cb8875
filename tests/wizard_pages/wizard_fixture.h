#pragma once
// The pages' context in virtual time over a fresh Windows folder and an installed home folder
// (base/home1/), message boxes recorded and the end of the program caught.
#include "platform/forms/form_button.h"
#include "platform/forms/form_window.h"
#include "platform/runtime/event_scheduler.h"
#include "platform/runtime/manual_clock.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_folder.h"
#include "wizard/core/project_record_file.h"
#include "wizard/core/wizard_state.h"
#include "wizard/pages/pages_context.h"
#include "wizard/pages/wizard_forms.h"

#include <QCoreApplication>
#include <QEvent>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace testsupport {

class WizardFixture : public ::testing::Test {
protected:
    WizardFixture() {
        std::filesystem::create_directories(HomeFolder());
        WriteWizardSettings("[pelmora]\r\nhome_dir=" + HomeFolder() + "/\r\nFILECOUNT=2\r\nFILESIZE=1000\r\n");
    }

    // Forms still loaded go, and are deleted while the scheduler their timers wait on lives.
    ~WizardFixture() override {
        forms.End(0);
        DeleteUnloaded();
    }

    static void DeleteUnloaded() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::string BaseFolder() const { return temp.File("base"); }
    std::string HomeFolder() const { return BaseFolder() + "/home1"; }
    // The Windows folder's "pelmora.ini".
    void WriteWizardSettings(const std::string& text) const { temp.Write("windows/pelmora.ini", text); }
    std::string WizardSettingsText() const { return temp.Read("windows/pelmora.ini"); }
    std::string HomeFile(const std::string& name) const { return HomeFolder() + "/" + name; }

    // The project record as the pages saved it in the home folder.
    saver::ProjectRecord SavedRecord() const {
        saver::ProjectRecord record;
        wizard::LoadProjectRecord(record, HomeFile("GLOWMAR.lir"));
        return record;
    }

    // The one loaded form of a class, or nullptr.
    template <class Form>
    Form* Loaded() const {
        return forms.Get<Form>();
    }
    // The loaded form of the class that is on screen, or nullptr.
    template <class Form>
    Form* Visible() const {
        Form* form = forms.Get<Form>();
        return form && form->isVisible() ? form : nullptr;
    }

    TempFolder temp;
    MessageBoxRecorder messages;
    platform::ManualClock clock{{2026, 1, 2, 9, 30, 0, 0}};
    platform::EventScheduler scheduler{&clock};
    wizard::WizardContext state;
    std::optional<int> endedWith;  // the program's exit status once it ended
    wizard::WizardForms forms{[this](int status) { endedWith = status; }};
    wizard::PagesContext context{state, scheduler, forms};
};

}  // namespace testsupport
