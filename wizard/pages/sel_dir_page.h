#pragma once
// The image-folder page: the folder of pictures or the projector program the saver shows.
#include "platform/forms/form_window.h"
#include "wizard/pages/pages_context.h"

namespace platform {
class FormButton;
}  // namespace platform

namespace wizard {

class SelDir : public platform::FormWindow {
    Q_OBJECT

public:
    static constexpr FormId kFormId = FormId::SelDir;
    explicit SelDir(PagesContext& context);

    platform::FormButton* Command4 = nullptr;
    platform::FormButton* Command1 = nullptr;
    platform::FormButton* Command2 = nullptr;

private:
    PagesContext& context_;
};

}  // namespace wizard
