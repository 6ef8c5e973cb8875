#pragma once
// The web-update run window: starts the download program, waits until it deletes the marker
// hold.dat in the image folder or the time limit passes, and then lets the show start.
#include "platform/forms/form_window.h"
#include "platform/runtime/form_timer.h"
#include "platform/runtime/process.h"
#include "saver/dialogs/dialog_context.h"

#include <cstdint>
#include <optional>
#include <string>

class QPushButton;

namespace platform {
class FormButton;
class FormLabel;
}  // namespace platform

namespace dialogs {

class IntUpdStatus : public platform::FormWindow {
    Q_OBJECT

public:
    explicit IntUpdStatus(DialogContext& context);

    platform::FormLabel* Label1 = nullptr;
    platform::FormLabel* Label2 = nullptr;
    platform::FormButton* CancelBtn = nullptr;
    platform::FormTimer Timer1;
    platform::FormTimer Timer2;
    platform::FormTimer Timer3;

protected:
    void OnUnload() override { RestoreAfterUpdate(); }

private:
    void StartImageUpdate();
    void WatchImageUpdate();
    void CountUpdateMinutes();
    void AbortImageUpdate();
    void EndImageUpdate();
    void RestoreAfterUpdate();

    // False, with one line on standard error, when the program could not be started.
    bool StartDownloadProgram();
    // A run that did not see the marker go ends the program and takes its marker away.
    void EndDownloadProgram();
    std::string MarkerPath() const;
    std::string FailureMarkerPath() const;
    bool MarkerExists() const;

    DialogContext& context_;
    std::int16_t minuteCount_ = 0;
    bool programStarted_ = false;
    bool markerMade_ = false;
    bool updateDone_ = false;
    std::optional<platform::ChildProcess> program_;
};

}  // namespace dialogs
