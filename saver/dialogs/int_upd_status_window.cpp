#include "saver/dialogs/int_upd_status_window.h"

#include "platform/files/file_names.h"
#include "platform/forms/form_button.h"
#include "platform/forms/form_geometry.h"
#include "platform/forms/form_label.h"
#include "platform/runtime/error_line.h"
#include "saverlib/main_settings.h"
#include "saverlib/text_routines.h"
#include "saverlib/web_address.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

namespace dialogs {

namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 4770;
constexpr int kHeight = 2100;
const char* const kProgramName = "vexorin.exe";
const char* const kCommandWord = "wEBxFER";
const char* const kMarkerName = "hold.dat";
// Left beside the marker by a run that did not bring every listed file.
const char* const kFailureMarkerName = "hold.err";
const char* const kHiddenAddress = "http://....";

}  // namespace

IntUpdStatus::IntUpdStatus(DialogContext& context)
    : FormWindow("IntUpdStatus", " Updating files...", kWidth, kHeight, Border::FixedDialog),
      Timer1(context.scheduler),
      Timer2(context.scheduler),
      Timer3(context.scheduler),
      context_(context) {
    Label1 = new platform::FormLabel(this, "Label1", 1560, 240);
    Label1->SetCaption("Updating Images from:");
    Label2 = new platform::FormLabel(this, "Label2", 0, 840);
    CancelBtn = new platform::FormButton(this, "CancelBtn", "Cancel", 1800, 1440, 1215, 375);
    SetCancelButton(CancelBtn);
    connect(CancelBtn, &QPushButton::clicked, this, &IntUpdStatus::EndImageUpdate);

    Timer1.SetInterval(5ms);
    Timer1.SetStepHandler([this] { WatchImageUpdate(); });
    Timer2.SetInterval(60000ms);
    Timer2.SetStepHandler([this] { CountUpdateMinutes(); });
    Timer3.SetInterval(100ms);
    Timer3.SetStepHandler([this] { AbortImageUpdate(); });

    StartImageUpdate();
}

void IntUpdStatus::StartImageUpdate() {
    const saver::SettingsState& settings = context_.saver.settings;
    platform::CentreOnScreen(this);
    if (context_.state.SettingsDialogOpen == -1) SetHourglass(true);

    if (!saver::WebUpdatePossible(settings)) {
        Timer3.SetEnabled(true);
        return;
    }

    // The address is shown as it stands: an "&" in it is no access key.
    Label2->SetCaption(QString::fromStdString(settings.HideUpdateUrl != 0 ? kHiddenAddress : saver::DoubleAmpersands(settings.IntUpdateLoc)));
    Label2->SetLeftTwips((WidthTwips() - Label2->WidthTwips()) / 2);

    // Appending leaves a marker from an earlier run as it is. A folder that takes no marker
    // cannot be updated either: nothing to do. Only this run's outcome counts.
    std::error_code ignored;
    std::filesystem::remove(FailureMarkerPath(), ignored);
    markerMade_ = std::ofstream(MarkerPath(), std::ios::app).is_open();
    if (!markerMade_) {
        Timer3.SetEnabled(true);
        return;
    }

    Timer1.SetEnabled(true);
    minuteCount_ = 1;
    Timer2.SetEnabled(true);
}

void IntUpdStatus::WatchImageUpdate() {
    const saver::SettingsState& settings = context_.saver.settings;
    if (!programStarted_) {
        programStarted_ = true;
        Timer1.SetInterval(1000ms);
        if (!StartDownloadProgram()) EndImageUpdate();
        return;
    }
    if (MarkerExists()) return;
    Timer1.SetEnabled(false);
    updateDone_ = true;
    // A failed run is tried again at the next start.
    std::error_code noFailure;
    const bool failed = std::filesystem::remove(FailureMarkerPath(), noFailure);
    if (settings.IntUpdateFreq == 2 && !failed) saver::WriteIntUpdateDate(settings.WindowsDir, settings.AppName);
    EndImageUpdate();
}

void IntUpdStatus::CountUpdateMinutes() {
    if (minuteCount_ < context_.saver.settings.IntUpdWait) {
        ++minuteCount_;
        return;
    }
    Timer2.SetEnabled(false);
    EndImageUpdate();
}

void IntUpdStatus::AbortImageUpdate() {
    Timer3.SetEnabled(false);
    EndImageUpdate();
}

// The Unload stops the timers and clears UpdateRunning.
void IntUpdStatus::EndImageUpdate() { Unload(); }

void IntUpdStatus::RestoreAfterUpdate() {
    for (platform::FormTimer* timer : {&Timer1, &Timer2, &Timer3}) timer->SetEnabled(false);
    context_.UpdateRunning = 0;
    EndDownloadProgram();
    if (context_.state.SettingsDialogOpen != 0) {
        SetHourglass(false);
    } else if (QWidget* showWindow = context_.showWindow; showWindow && context_.saver.QuitFlag != -1) {
        // The show stayed below this window; now it comes on top and its paint starts the show.
        showWindow->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        showWindow->show();
        showWindow->update();
    }
}

bool IntUpdStatus::StartDownloadProgram() {
    const saver::SettingsState& settings = context_.saver.settings;
    const std::string program = settings.WindowsDir + kProgramName;
    // Each part is one argument, whatever blanks or quotes it holds.
    program_ = platform::StartProcess({program, kCommandWord, settings.IntUpdateLoc, settings.ImageDir}, settings.HomeDir);
    if (!program_) platform::ReportErrorLine("cannot start the download program " + program + "; no web update");
    return program_.has_value();
}

void IntUpdStatus::EndDownloadProgram() {
    if (updateDone_) {
        // The marker is gone, so the program is ending by itself; it is reaped whenever it has.
        if (program_ && program_->Running())
            std::thread([program = std::move(*program_)]() mutable { program.Wait(); }).detach();
        return;
    }
    if (program_) program_->Terminate();
    std::error_code ignored;
    if (markerMade_) std::filesystem::remove(MarkerPath(), ignored);
}

// The marker's name matches without regard to case, as the download program's does.
std::string IntUpdStatus::MarkerPath() const { return platform::ResolveFileName(context_.saver.settings.ImageDir + kMarkerName); }

std::string IntUpdStatus::FailureMarkerPath() const {
    return platform::ResolveFileName(context_.saver.settings.ImageDir + kFailureMarkerName);
}

bool IntUpdStatus::MarkerExists() const {
    std::error_code ignored;
    return std::filesystem::exists(MarkerPath(), ignored);
}

}  // namespace dialogs
