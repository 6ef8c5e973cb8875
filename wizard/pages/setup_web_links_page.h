#pragma once
// The web-links page: the address of each About line marked as a link, and the web-site shortcut
// that the installer can put into the menu.
#include "platform/forms/form_window.h"
#include "wizard/pages/pages_context.h"

#include <array>

class QLabel;

namespace platform {
class FormButton;
class FormCheckBox;
class FormLabel;
class FormTextBox;
}  // namespace platform

namespace wizard {

inline constexpr std::size_t kLinkRowCount = 4;

class SetupWebLinks : public platform::FormWindow {
    Q_OBJECT

public:
    static constexpr FormId kFormId = FormId::SetupWebLinks;
    explicit SetupWebLinks(PagesContext& context);

    std::array<platform::FormLabel*, 5> Label2{};
    std::array<QLabel*, kLinkRowCount> Label1{};
    std::array<int, kLinkRowCount> Label1Tag{};  // the row's About line, -1 for an empty row
    std::array<platform::FormTextBox*, kLinkRowCount> Text1{};
    platform::FormTextBox* Text2 = nullptr;
    platform::FormTextBox* Text3 = nullptr;
    platform::FormCheckBox* Check1 = nullptr;
    platform::FormCheckBox* Check2 = nullptr;
    platform::FormButton* Command2 = nullptr;
    platform::FormButton* Command1 = nullptr;
    platform::FormButton* Cancel_butn = nullptr;

private:
    void LoadWebLinksPage();
    void EnableShortcutChecks();
    void SyncDesktopIconCheck();
    void SaveWebLinks();
    bool StoreWebLinks();  // into the record and its file; false after a message

    PagesContext& context_;
};

}  // namespace wizard
