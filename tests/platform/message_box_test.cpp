/*
 * Checks ShowMessage in two ways. With a responder set through SetMessageResponder, each call is
 * handed to it as a MessageRequest and its return value becomes the answer, so no window appears.
 * With the responder cleared, a modal QMessageBox is shown, and the tests act on it from a
 * zero-delay timer that fires inside the box's own event loop. DisplayName swaps the application
 * display name for one test and restores the old one, since a request without a title carries that
 * name.
 */
#include "platform/forms/message_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

using platform::MessageButtons;
using platform::MessageIcon;
using platform::MessageRequest;
using platform::MessageResult;
using platform::ShowMessage;

// The program's display name for the time of a test.
class DisplayName {
public:
    // The current name is saved before the new one is set, so the destructor restores it even when
    // an assertion ends the test early.
    explicit DisplayName(const QString& name) : saved_(QGuiApplication::applicationDisplayName()) {
        QGuiApplication::setApplicationDisplayName(name);
    }
    ~DisplayName() { QGuiApplication::setApplicationDisplayName(saved_); }

private:
    QString saved_;
};

TEST(MessageBox, ResponderSeesTheRequestWithTheProgramTitleAndGivesTheAnswer) {
    const DisplayName name("Test Program");
    std::vector<MessageRequest> seen;
    // The responder records each request and answers No to the first call and Retry to every later
    // one, so each expectation shows which call it came from.
    platform::SetMessageResponder([&](const MessageRequest& request) {
        seen.push_back(request);
        return seen.size() == 1 ? MessageResult::No : MessageResult::Retry;
    });
    // No title is passed here, so the request must carry the display name set above.
    EXPECT_EQ(ShowMessage("Delete it?", MessageButtons::YesNoCancel, MessageIcon::Question), MessageResult::No);
    EXPECT_EQ(ShowMessage("Disk full", MessageButtons::RetryCancel, MessageIcon::Critical, "Copy"), MessageResult::Retry);
    // An empty function clears the responder, so the later tests in this file reach real boxes.
    platform::SetMessageResponder({});

    // This is an ASSERT so that seen[1] below is never read past the end.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].text, "Delete it?");
    EXPECT_EQ(seen[0].title, "Test Program");
    EXPECT_EQ(seen[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(seen[0].icon, MessageIcon::Question);
    EXPECT_EQ(seen[1].title, "Copy");
    EXPECT_EQ(seen[1].buttons, MessageButtons::RetryCancel);
    EXPECT_EQ(seen[1].icon, MessageIcon::Critical);
}

// Runs action on the box that the next ShowMessage puts on screen, once its modal loop runs.
void OnNextBox(std::function<void(QMessageBox&)> action) {
    // A zero-delay timer fires only when an event loop runs again, and ShowMessage's modal loop is
    // the first to run, so the box is then the active modal widget; if no QMessageBox is active,
    // the action is skipped.
    QTimer::singleShot(0, [action] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box) action(*box);
    });
}

// Escape gives the box's escape button: Cancel when there is one, else No, else the single button;
// for example, YesNo has no Cancel, so Escape answers No.
TEST(MessageBox, EscapeAnswersCancelWhereThereIsOneElseNoElseTheOneButton) {
    const std::pair<MessageButtons, MessageResult> cases[] = {
        {MessageButtons::Ok, MessageResult::Ok},
        {MessageButtons::OkCancel, MessageResult::Cancel},
        {MessageButtons::YesNo, MessageResult::No},
        {MessageButtons::YesNoCancel, MessageResult::Cancel},
        {MessageButtons::RetryCancel, MessageResult::Cancel},
    };
    for (const auto& [buttons, answer] : cases) {
        OnNextBox([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
        // The buttons value is printed as a number so that a failure names its case.
        EXPECT_EQ(ShowMessage("Escape", buttons), answer) << static_cast<int>(buttons);
    }
}

// For YesNoToAll, Return, Escape and closing all answer No, so even the default button is No
// rather than Yes; the three explicit buttons each answer themselves.
TEST(MessageBox, AYesToAllQuestionAnswersNoToEnterEscapeAndClosingAndEachButtonItself) {
    using Action = std::function<void(QMessageBox&)>;
    // click wraps a button press in an Action so it fits the same table as the key and close
    // cases.
    const auto click = [](QMessageBox::StandardButton button) { return Action([=](QMessageBox& box) { box.button(button)->click(); }); };
    const std::pair<Action, MessageResult> cases[] = {
        {[](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, MessageResult::No},
        {[](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, MessageResult::No},
        {[](QMessageBox& box) { box.close(); }, MessageResult::No},
        {click(QMessageBox::Yes), MessageResult::Yes},
        {click(QMessageBox::YesToAll), MessageResult::YesToAll},
        {click(QMessageBox::NoToAll), MessageResult::NoToAll},
    };
    for (const auto& [action, answer] : cases) {
        OnNextBox(action);
        EXPECT_EQ(ShowMessage("Replace it?", MessageButtons::YesNoToAll, MessageIcon::Question), answer);
    }
}

TEST(MessageBox, OnScreenBoxShowsTheTextAsGivenAndAnswersTheButtonClicked) {
    QString title, text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Title, text, format and icon are captured inside the callback, while the box exists, and are
    // checked after ShowMessage returns.
    OnNextBox([&](QMessageBox& box) {
        title = box.windowTitle();
        text = box.text();
        format = box.textFormat();
        icon = box.icon();
        box.button(QMessageBox::No)->click();
    });
    EXPECT_EQ(ShowMessage("<b>Keep</b> it?", MessageButtons::YesNoCancel, MessageIcon::Warning, "Files"), MessageResult::No);
    EXPECT_EQ(title, "Files");
    EXPECT_EQ(text, "<b>Keep</b> it?");
    // Plain text means the tags are shown literally instead of being rendered bold.
    EXPECT_EQ(format, Qt::PlainText) << "a file name with markup in it is shown as it is";
    EXPECT_EQ(icon, QMessageBox::Warning);
}

}  // namespace
