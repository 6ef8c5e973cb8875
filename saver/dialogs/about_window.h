#pragma once
// The About window: the saver's title, the project's About lines (those with an address drawn as
// links that open it) and the maker's web address. Modeless; the opener has run MakeCaptions.
#include "platform/forms/form_window.h"
#include "saverlib/saver_context.h"

#include <array>

class QPushButton;

namespace platform {
class FormLabel;
class FormLine;
}  // namespace platform

namespace dialogs {

class About : public platform::FormWindow {
    Q_OBJECT

public:
    explicit About(saver::SaverContext& context);

    platform::FormLabel* Label1 = nullptr;
    platform::FormLine* Line1_0 = nullptr;
    std::array<platform::FormLabel*, saver::kAboutCaptionCount> Label3{};
    platform::FormLine* Line1_2 = nullptr;
    QPushButton* Ok = nullptr;
    platform::FormLabel* Label15 = nullptr;

private:
    void LoadAboutWindow();
    void LayoutAboutLines();

    saver::SaverContext& context_;
};

}  // namespace dialogs
