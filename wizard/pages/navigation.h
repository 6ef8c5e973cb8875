#pragma once
// The moves of the wizard's road. Each shows its page (loading it, so its Load runs) and leaves
// the page that moves away to unload itself afterwards. Each is defined in its page's file, so a
// page knows the others only through these.
#include "wizard/pages/pages_context.h"

namespace wizard {

void ShowWelcomePage(PagesContext& context);          // Form1
void ShowImageFolderPage(PagesContext& context);      // SelDir
void ShowInternetUpdatePage(PagesContext& context);   // IntUpdate
void ShowDefaultSettingsPage(PagesContext& context);  // Options
void ShowTextsPage(PagesContext& context);            // CustText
void ShowWebLinksPage(PagesContext& context);         // SetupWebLinks
void ShowInstallFolderPage(PagesContext& context);    // CustInst
void ShowDestinationPage(PagesContext& context);      // Form2
// Every form unloaded; the program ends.
void QuitWizard(PagesContext& context);

}  // namespace wizard
