#pragma once
// The wizard driven as its user drives it, on an X server of its own: its pages' titles and
// buttons, and the wizard started over a fresh Windows folder and home.
#include "platform/runtime/process.h"
#include "saverlib/records_state.h"
#include "tests/support/engine_run.h"
#include "tests/support/opener_recorder.h"
#include "tests/support/temp_folder.h"
#include "tests/wizard_x11/x11_driver.h"
#include "wizard/core/project_record_file.h"

#include <QImage>
#include <QString>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace testsupport::wizard_road {

using namespace std::chrono_literals;

// Window titles.
const std::string kWelcome = "Quintaro Wizard";
const std::string kAbout = "About Quintaro Wizard";
const std::string kImageFolder = "Select Image Directory";
const std::string kInternetUpdate = "Updating screen saver files from Internet";
const std::string kDefaultSettings = "Default Screen Saver Settings";
const std::string kTexts = "Customize Screen Saver \"About\" Window and Settings window";
const std::string kWebLinks = "Setup links to websites";
const std::string kInstallFolder = "Customize Screen Saver Installation";
const std::string kDestination = "Select Destination";
const std::string kMessage = "pelmora";

// A button's centre, in twips inside its page.
struct Place {
    int left;
    int top;
};
struct PageButtons {
    const std::string& title;
    Place back;
    Place next;
    Place cancel;
};
inline Place Centre(int left, int top) { return {left + 607, top + 187}; }

// The pages of the road in order, with their buttons; the welcome page has About in Back's place.
const PageButtons kRoad[] = {
    {kWelcome, Centre(2640, 4200), Centre(5400, 4200), Centre(6720, 4200)},
    {kImageFolder, Centre(3960, 4440), Centre(5280, 4440), Centre(6720, 4440)},
    {kInternetUpdate, Centre(3960, 4440), Centre(5280, 4440), Centre(6720, 4440)},
    {kDefaultSettings, Centre(3960, 4320), Centre(5280, 4320), Centre(6720, 4320)},
    {kTexts, Centre(4440, 6000), Centre(5760, 6000), Centre(7200, 6000)},
    {kWebLinks, Centre(3960, 4860), Centre(5280, 4860), Centre(6720, 4860)},
    {kInstallFolder, Centre(3960, 2700), Centre(5280, 2700), Centre(6720, 2700)},
    {kDestination, Centre(3600, 4380), Centre(5040, 4380), Centre(6480, 4380)},
};
constexpr std::size_t kTextsPage = 4;
constexpr std::size_t kDestinationPage = 7;

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// An expected file of tests/wizard_x11/expected with its folders filled in.
inline std::string Expected(const std::string& name, const std::string& base, const std::string& windows) {
    std::string text = ReadText(std::string(WIZARD_EXPECTED_DIR) + "/" + name);
    for (const auto& [mark, value] : {std::pair<std::string, std::string>{"@BASE@", base}, {"@WINDOWS@", windows}})
        for (std::size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), value);
    return text;
}

class WizardRoad : public ::testing::Test {
protected:
    WizardRoad() {
        setenv("HOME", temp.File("home").c_str(), 1);
        std::filesystem::create_directories(temp.File("home"));
        std::filesystem::create_directories(temp.WindowsFolder());
        unsetenv("QT_QPA_PLATFORM");
        std::optional<platform::ChildProcess> install =
            platform::StartProcess({PELMORA_BINARY, "--install-home", temp.File("base")});
        EXPECT_TRUE(install && install->Wait() == 0) << "pelmora --install-home";
        installedSettings_ = ReadText(temp.File("windows/pelmora.ini"));
    }
    ~WizardRoad() override {
        if (wizard_ && wizard_->Running()) wizard_->Terminate();
    }

    void Start() {
        std::optional<platform::ChildProcess> process = platform::StartProcess({PELMORA_BINARY});
        ASSERT_TRUE(process);
        wizard_.emplace(std::move(*process));
        ASSERT_TRUE(x.WaitForWindow(kWelcome));
    }

    // From the welcome page to page index, each Next pressed.
    void WalkTo(std::size_t index) { WalkFrom(0, index); }
    void WalkFrom(std::size_t from, std::size_t index, bool shots = false) {
        for (std::size_t i = from; i < index; ++i) {
            ASSERT_TRUE(x.WaitForWindow(kRoad[i].title)) << kRoad[i].title;
            if (shots) Shot("page" + std::to_string(i));
            x.Click(kRoad[i].title, kRoad[i].next.left, kRoad[i].next.top);
            ASSERT_TRUE(x.WaitForWindow(kRoad[i + 1].title)) << kRoad[i + 1].title;
        }
    }

    // After the window had time to paint.
    void Shot(const std::string& name) {
        x.Screenshot(std::string(WIZARD_SCREENSHOT_DIR) + "/wizard-" + name + ".png");
    }

    // The program ended by itself with status 0.
    void ExpectEnded() {
        int status = -1;
        ASSERT_TRUE(testsupport::WaitForEnd(*wizard_, 20s, status)) << "pelmora still runs";
        EXPECT_EQ(status, 0);
    }

    saver::ProjectRecord Record() const {
        saver::ProjectRecord record;
        wizard::LoadProjectRecord(record, temp.File("base/files/GLOWMAR.lir"));
        return record;
    }

    testsupport::TempFolder temp;
    testsupport::X11Driver x;
    std::optional<platform::ChildProcess> wizard_;
    std::string installedSettings_;  // pelmora.ini as --install-home wrote it
};

}  // namespace testsupport::wizard_road
