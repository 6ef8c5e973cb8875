/*
 * Tests of when unloading the wizard's forms ends the program through the forms' exit callback.
 * Cancel unloads every form, including the About box and a Form2 loaded but never shown, and ends
 * with status 0. Moving from the welcome page to the next page keeps the program running, and the
 * About box outlives Next.
 */
#include "tests/wizard_pages/wizard_fixture.h"
#include "wizard/pages/about_window.h"
#include "wizard/pages/destination_page.h"
#include "wizard/pages/int_update_page.h"
#include "wizard/pages/navigation.h"
#include "wizard/pages/sel_dir_page.h"
#include "wizard/pages/welcome_page.h"

#include <QPushButton>

namespace {

using wizard::About;
using wizard::Form1;
using wizard::Form2;
using wizard::IntUpdate;
using wizard::SelDir;

class WizardFormsTest : public testsupport::WizardFixture {};

TEST_F(WizardFormsTest, QuitWizardUnloadsEveryFormAndEndsTheProgram) {
    wizard::ShowWelcomePage(context);
    Loaded<Form1>()->Command3->click();
    ASSERT_NE(Visible<About>(), nullptr);
    forms.Load<Form2>(context);  // prepared, never shown

    Loaded<Form1>()->Cancel_butn->click();
    EXPECT_EQ(Loaded<Form1>(), nullptr);
    EXPECT_EQ(Loaded<About>(), nullptr);
    EXPECT_EQ(Loaded<Form2>(), nullptr);
    EXPECT_EQ(endedWith, 0);
}

// A Form2 that is loaded but hidden does not hold the program open. DeleteUnloaded runs the
// deferred deletes before the checks.
TEST_F(WizardFormsTest, ACancelThatLeavesOnlyAHiddenFormEndsTheProgram) {
    wizard::ShowInternetUpdatePage(context);
    forms.Load<Form2>(context);
    Loaded<IntUpdate>()->Command2->click();
    DeleteUnloaded();
    EXPECT_EQ(Loaded<Form2>(), nullptr);
    EXPECT_EQ(endedWith, 0);
}

TEST_F(WizardFormsTest, MovingOnKeepsTheProgramRunning) {
    wizard::ShowWelcomePage(context);
    Loaded<Form1>()->OK_Butn->click();
    DeleteUnloaded();
    EXPECT_EQ(Loaded<Form1>(), nullptr);
    EXPECT_NE(Visible<SelDir>(), nullptr);
    EXPECT_FALSE(endedWith);
}

TEST_F(WizardFormsTest, TheAboutBoxStaysOpenAfterNext) {
    wizard::ShowWelcomePage(context);
    Loaded<Form1>()->Command3->click();
    Loaded<Form1>()->OK_Butn->click();
    DeleteUnloaded();
    EXPECT_NE(Visible<About>(), nullptr);
    EXPECT_NE(Visible<SelDir>(), nullptr);
}

}  // namespace
