#pragma once
// Message boxes: modal Qt boxes on screen, or answered by a test that records what was asked.
#include <functional>
#include <string>

namespace platform {

// YesNoToAll: Yes, No, Yes to all and No to all, with No the default (Enter) and the answer of
// Escape or closing the box.
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore, YesNoToAll };
enum class MessageIcon { None, Information, Question, Warning, Critical };
enum class MessageResult { Ok, Cancel, Yes, No, Retry, Abort, Ignore, YesToAll, NoToAll };

struct MessageRequest {
    std::string text;
    std::string title;  // the program's title when the caller gave none
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
};

// Shows the box and waits for the answer.
MessageResult ShowMessage(const std::string& text, MessageButtons buttons = MessageButtons::Ok,
                          MessageIcon icon = MessageIcon::None, const std::string& title = {});

// While a responder is set, it answers every box instead of the screen; an empty one restores
// the real boxes.
using MessageResponder = std::function<MessageResult(const MessageRequest&)>;
void SetMessageResponder(MessageResponder responder);

}  // namespace platform
