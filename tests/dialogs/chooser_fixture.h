#pragma once
// The dialogs' context over a fresh Windows folder and image folder, for the file-choosing windows.
#include "platform/event_scheduler.h"
#include "platform/form_file_list.h"
#include "saver/dialogs/dialog_context.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_folder.h"

#include <QCoreApplication>
#include <QEvent>
#include <filesystem>
#include <gtest/gtest.h>

namespace testsupport {

class ChooserFixture : public ::testing::Test {
protected:
    ChooserFixture() {
        saver.settings.AppName = "GLOWMAR";
        saver.settings.WindowsDir = temp.WindowsFolder() + "/";
        saver.settings.ImageDir = temp.File("pics") + "/";
        std::filesystem::create_directories(temp.WindowsFolder());
        std::filesystem::create_directories(temp.File("pics"));
    }

    static void DeleteUnloaded() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Selects the row that shows name, as a click on it does.
    static void PickFile(platform::FormFileList& list, const QString& name) {
        const QList<QListWidgetItem*> rows = list.findItems(name, Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1) << name.toStdString();
        list.SetListIndex(list.row(rows.front()));
    }

    std::string Settings() const { return temp.Read("windows/GLOWMAR.INI"); }

    TempFolder temp;
    MessageBoxRecorder messages;
    platform::EventScheduler scheduler;
    saver::SaverContext saver;
    dialogs::DialogsState state;
    std::int16_t updateRunning = 0;
    const std::int16_t colorDepthBits = 24;
    dialogs::DialogContext context{saver, scheduler, state, updateRunning, colorDepthBits, {}};
};

}  // namespace testsupport
