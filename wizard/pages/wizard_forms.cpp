/*
 * Keeps at most one form per slot and ends the program exactly once. Get passes over forms that
 * are destroyed or unloaded. Register watches each form's destruction, and FormGone ends the
 * wizard with status 0 once no loaded form is visible. End records the status, unloads each slot
 * in FormId order and then calls the end handler.
 */
#include "wizard/pages/wizard_forms.h"

namespace wizard {

platform::FormWindow* WizardForms::Get(FormId id) const {
    auto* form = qobject_cast<platform::FormWindow*>(forms_[static_cast<std::size_t>(id)].data());
    return form && !form->Unloaded() ? form : nullptr;
}

void WizardForms::Unload(FormId id) {
    if (platform::FormWindow* form = Get(id)) form->Unload();
}

WizardForms::~WizardForms() {
    for (const QMetaObject::Connection& watch : watches_) QObject::disconnect(watch);
}

void WizardForms::End(int status) {
    if (ended_) return;
    // Set before the unloads, so a FormGone they trigger returns at once.
    ended_ = true;
    exitStatus_ = status;
    for (std::size_t i = 0; i < kFormCount; ++i) Unload(static_cast<FormId>(i));
    if (endProgram_) endProgram_(status);
}

void WizardForms::Register(FormId id, platform::FormWindow* form) {
    const auto slot = static_cast<std::size_t>(id);
    // The old form's watch is dropped first, so its later destruction no longer reaches FormGone.
    QObject::disconnect(watches_[slot]);
    forms_[slot] = form;
    // A hidden form (a page loaded without being shown) does not keep the wizard alive.
    watches_[slot] = QObject::connect(form, &QObject::destroyed, [this] { FormGone(); });
}

void WizardForms::Present(platform::FormWindow& form) {
    form.setEnabled(true);
    form.show();
    form.raise();
    form.activateWindow();
}

void WizardForms::FormGone() {
    if (!ended_ && !AnyVisible()) End(0);
}

bool WizardForms::AnyVisible() const {
    for (const QPointer<QObject>& slot : forms_) {
        const auto* form = qobject_cast<const platform::FormWindow*>(slot.data());
        if (form && !form->Unloaded() && form->isVisible()) return true;
    }
    return false;
}

}  // namespace wizard
