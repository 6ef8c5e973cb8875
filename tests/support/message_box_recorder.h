#pragma once
#include "platform/forms/message_box.h"

#include <deque>
#include <vector>

namespace testsupport {

// Answers every message box while it lives and keeps what was asked.
class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(platform::MessageResult defaultAnswer = platform::MessageResult::Ok);
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    // Answers given in turn before the default one applies.
    void QueueAnswer(platform::MessageResult answer) { answers_.push_back(answer); }
    const std::vector<platform::MessageRequest>& Shown() const { return shown_; }
    std::vector<std::string> Texts() const;

private:
    platform::MessageResult defaultAnswer_;
    std::deque<platform::MessageResult> answers_;
    std::vector<platform::MessageRequest> shown_;
};

}  // namespace testsupport
