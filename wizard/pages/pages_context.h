#pragma once
// What the wizard's pages work on: the wizard's module state, the scheduler their timers wait on
// and the registry of its forms. The program owns all of it; a test builds one of its own.
#include "platform/runtime/event_scheduler.h"
#include "wizard/core/wizard_state.h"
#include "wizard/pages/wizard_forms.h"

namespace wizard {

struct PagesContext {
    WizardContext& wizard;
    platform::EventScheduler& scheduler;
    WizardForms& forms;
};

}  // namespace wizard
