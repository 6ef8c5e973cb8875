#pragma once
// The build's progress window: which file and disk are being made, a band that fills as the
// files are copied, and at the end what was built with an OK that opens it and ends the wizard.
#include "platform/forms/form_window.h"
#include "wizard/pages/pages_context.h"

#include <cstdint>

namespace platform {
class FormButton;
class FormLabel;
}  // namespace platform

namespace wizard {

class StatusWin : public platform::FormWindow {
    Q_OBJECT

public:
    static constexpr FormId kFormId = FormId::StatusWin;
    explicit StatusWin(PagesContext& context);

    // current 0 starts a build's display of total steps over files file lines; any other value
    // shows step current. The band never runs past its end.
    void ShowBuildProgress(std::int32_t total, std::int16_t current);
    // The number of files the file line counts to.
    void SetFileTotal(std::int16_t files) { fileTotal_ = files; }
    // The disk line while a set is written onto its disks: disk of the set's total.
    void ShowDiskProgress(std::int32_t disk, std::int32_t total);
    // The completion lines, stacked and centred and shown; the window grows, up to the screen's
    // width, until each line shows whole; a longer path wraps after its separators.
    void ShowCompletionLines();
    // OK opens the destination folder (every kind but the floppy set).
    void SetOpensDestination(bool opens) { opensDestination_ = opens; }
    // Left := (window width - label width) / 2.
    void CentreLabel(platform::FormLabel* label) const;

    // What the band shows: current of total steps.
    std::int32_t ProgressTotal() const { return ProgressTotal_; }
    std::int32_t ProgressCurrent() const { return progressCurrent_; }

    platform::FormButton* OKButton = nullptr;
    platform::FormLabel* Label10 = nullptr;
    platform::FormLabel* Label11 = nullptr;
    platform::FormLabel* Label12 = nullptr;
    platform::FormLabel* Label15 = nullptr;
    platform::FormLabel* Label16 = nullptr;
    platform::FormLabel* Label17 = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    // While the build runs, closing the window asks it to stop.
    void closeEvent(QCloseEvent* event) override;

private:
    void CloseBuildStatus();

    PagesContext& context_;
    const int width_;  // twips: the design width, or the caption's when that is wider
    std::int32_t ProgressTotal_ = 0;
    std::int32_t progressCurrent_ = 0;
    std::int16_t fileTotal_ = 0;
    bool opensDestination_ = true;
};

}  // namespace wizard
