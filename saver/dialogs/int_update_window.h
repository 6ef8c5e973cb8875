#pragma once
// The web-update settings window: the update on or off, its address, when it runs and how long the
// show waits for it. Modeless; OK writes the four settings, Cancel writes nothing.
#include "platform/forms/form_window.h"
#include "saver/dialogs/dialog_context.h"
#include "saverlib/forms/web_update_controls.h"

namespace dialogs {

class IntUpdate : public platform::FormWindow, public saver::WebUpdateControls {
    Q_OBJECT

public:
    explicit IntUpdate(DialogContext& context);

    // Besides the shared controls: the "Update Location:" heading, the start-up choice, the wait
    // line's caption and the hidden "Update Images Now" button.
    platform::FormLabel* Label5 = nullptr;
    platform::FormOptionButton* Option3 = nullptr;
    platform::FormLabel* Label3 = nullptr;
    platform::FormButton* Command3 = nullptr;

private:
    void LoadWebUpdateSettings();
    void EnableUpdateControls();
    void ShowUpdateWait();
    void SaveWebUpdateSettings();
    void UpdateImagesNow();

    DialogContext& context_;
};

}  // namespace dialogs
