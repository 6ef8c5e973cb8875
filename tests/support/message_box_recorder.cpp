/*
 * Installs a responder that records every message box and answers it from the queued answers in
 * turn, then with the default once the queue is empty. The destructor installs an empty responder
 * in its place.
 */
#include "tests/support/message_box_recorder.h"

namespace testsupport {

MessageBoxRecorder::MessageBoxRecorder(platform::MessageResult defaultAnswer) : defaultAnswer_(defaultAnswer) {
    platform::SetMessageResponder([this](const platform::MessageRequest& request) {
        shown_.push_back(request);
        // An empty queue falls back to the default answer, so any number of boxes can be answered.
        if (answers_.empty()) return defaultAnswer_;
        platform::MessageResult answer = answers_.front();
        answers_.pop_front();
        return answer;
    });
}

MessageBoxRecorder::~MessageBoxRecorder() { platform::SetMessageResponder({}); }

std::vector<std::string> MessageBoxRecorder::Texts() const {
    std::vector<std::string> texts;
    for (const auto& request : shown_) texts.push_back(request.text);
    return texts;
}

}  // namespace testsupport
