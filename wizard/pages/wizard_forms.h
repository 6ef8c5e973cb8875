#pragma once
// The registry of the wizard's forms: the one loaded instance of each, the order in which
// QuitWizard unloads them, and the end of the program once no form is left on screen.
#include "platform/forms/form_window.h"

#include <QPointer>
#include <array>
#include <cstddef>
#include <functional>
#include <utility>

namespace wizard {

// In the order QuitWizard unloads them.
enum class FormId : std::size_t {
    Form2,
    SelDir,
    About,
    Form3,
    Form1,
    Options,
    SetWP,
    StatusWin,
    CustText,
    SetupWebLinks,
    ConfSound,
    IntUpdate,
    CustInst,
    SelText,
};
inline constexpr std::size_t kFormCount = static_cast<std::size_t>(FormId::SelText) + 1;

// Each form class names its slot: static constexpr FormId kFormId.
class WizardForms {
public:
    // Called once, with the program's exit status, when the wizard ends.
    using EndProgram = std::function<void(int status)>;
    explicit WizardForms(EndProgram endProgram) : endProgram_(std::move(endProgram)) {}
    ~WizardForms();
    WizardForms(const WizardForms&) = delete;
    WizardForms& operator=(const WizardForms&) = delete;

    // Referring to a form loads it.
    template <class Form, class... Args>
    Form& Load(Args&&... args) {
        if (Form* form = Get<Form>()) return *form;
        auto* form = new Form(std::forward<Args>(args)...);
        Register(Form::kFormId, form);
        return *form;
    }

    // Enabled and made visible, loading it first; nullptr when its Load unloaded it again.
    template <class Form, class... Args>
    Form* Show(Args&&... args) {
        Form& form = Load<Form>(std::forward<Args>(args)...);
        if (form.Unloaded()) return nullptr;
        Present(form);
        return &form;
    }

    template <class Form>
    Form* Get() const {
        return static_cast<Form*>(Get(Form::kFormId));
    }
    // The loaded form of the slot, or nullptr.
    platform::FormWindow* Get(FormId id) const;

    void Unload(FormId id);

    // Every loaded form unloaded in the registry's order, then the program ends with status.
    void End(int status);
    bool Ended() const { return ended_; }
    int ExitStatus() const { return exitStatus_; }

private:
    void Register(FormId id, platform::FormWindow* form);
    static void Present(platform::FormWindow& form);
    // A form went away: with none left on screen, the wizard ends.
    void FormGone();
    bool AnyVisible() const;

    // Untyped, so that a form met while it is being destroyed is never taken for a whole one.
    std::array<QPointer<QObject>, kFormCount> forms_;
    std::array<QMetaObject::Connection, kFormCount> watches_;
    EndProgram endProgram_;
    bool ended_ = false;
    int exitStatus_ = 0;
};

}  // namespace wizard
