/*
 * Drives one video clip through text media commands under the alias VidClip. Send shows each
 * command to the observer and then hands it to the media layer, while ClipOpening lets the open
 * run in the background and resumes the waiting task through the scheduler. OpenVideoClip opens
 * the clip, binds it to the show window, reads its size and puts it centred. VideoWatchTick polls
 * the clip's mode and, once it has stopped, either replays it or closes it and awaits the next
 * item.
 */
#include "saver/show/video_clips.h"

#include "platform/forms/message_box.h"
#include "platform/media/media_commands.h"
#include "platform/runtime/number_text.h"
#include "saver/show/command_line.h"
#include "saverlib/text_routines.h"

#include <QPointer>
#include <algorithm>
#include <chrono>
#include <coroutine>
#include <memory>
#include <utility>

namespace show {

namespace {

// Reply buffers: 128 characters for most commands, 255 for a status.
constexpr std::size_t kReplyLength = 127;
constexpr std::size_t kStatusReplyLength = 255;

// Every command reaches the observer before the media layer, so the observer also sees commands
// that fail.
platform::MediaError Send(VideoClipScope& scope, const std::string& command, std::string& reply, std::size_t replyLength) {
    if (scope.observeCommand) scope.observeCommand(command);
    return platform::SendMediaCommand(command, reply, replyLength);
}

platform::MediaError Send(VideoClipScope& scope, const std::string& command) {
    std::string ignored;
    return Send(scope, command, ignored, 0);
}

void ShowMediaError(platform::MediaError error) {
    if (error != platform::kMediaOk) platform::ShowMessage(TrimBlanks(platform::MediaErrorText(error)));
}

// The numeric value of a reply's part, as a 16-bit integer.
std::int16_t PartValue(const std::string& part) {
    // Out-of-range readings are pinned to the ends rather than wrapped: a reading of 70000 gives
    // 32767.
    return static_cast<std::int16_t>(std::clamp(platform::LeadingNumber(part), -32768, 32767));
}

// co_await of an open command: the clip prepares while the event loop goes on, and the task goes
// on with the open's result once it is ready or has failed. A task given up meanwhile is never
// resumed.
class ClipOpening {
public:
    ClipOpening(platform::EventScheduler& scheduler, std::string command) : scheduler_(&scheduler), command_(std::move(command)) {}
    ClipOpening(const ClipOpening&) = delete;
    ClipOpening& operator=(const ClipOpening&) = delete;
    // A task given up while the open runs destroys this awaiter with its frame; clearing the
    // shared handle leaves the late callback nothing to resume.
    ~ClipOpening() {
        if (waiting_) waiting_->task = {};
    }

    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> task) {
        waiting_ = std::make_shared<Waiting>();
        waiting_->task = task;
        // The Waiting block is shared with the callback so it outlives this awaiter; the callback
        // stores the error and queues the resume with no delay, taking the handle with exchange so
        // the task resumes at most once.
        error_ = platform::SendMediaOpenInBackground(command_, [waiting = waiting_, scheduler = scheduler_](platform::MediaError error) {
            waiting->error = error;
            // Through the scheduler, so that a modal window's hold keeps the show where it is.
            if (scheduler)
                scheduler->After(std::chrono::milliseconds(0), [waiting] {
                    if (const std::coroutine_handle<> task = std::exchange(waiting->task, {})) task.resume();
                });
        });
        // true keeps the task suspended until the callback; when the open could not even start,
        // the task resumes at once and await_resume returns that start error.
        if (error_ == platform::kMediaOk) return true;
        waiting_->task = {};
        return false;
    }
    platform::MediaError await_resume() const { return error_ == platform::kMediaOk ? waiting_->error : error_; }

private:
    struct Waiting {
        std::coroutine_handle<> task;
        platform::MediaError error = platform::kMediaOk;
    };
    QPointer<platform::EventScheduler> scheduler_;
    std::string command_;
    std::shared_ptr<Waiting> waiting_;
    platform::MediaError error_ = platform::kMediaOk;
};

}  // namespace

// The returned part keeps its trailing blank, so the mark rule only meets the last word: "320
// 240." gives "320 " and then "240", leaving text ".".
std::string SplitFirstWord(std::string& text) {
    const std::size_t blank = text.find(' ');
    std::string part = blank == std::string::npos ? text : text.substr(0, blank + 1);
    text = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    if (part.size() >= 2 && std::string_view(".,?!").find(part.back()) != std::string_view::npos) {
        text.insert(text.begin(), part.back());
        part.pop_back();
    }
    return part;
}

void MaxOf(std::int16_t a, std::int16_t b, std::int16_t& result) { result = b < a ? a : b; }

platform::Task OpenVideoClip(VideoClipScope& scope, std::string path, std::int32_t hWnd, std::int32_t widthPx,
                             std::int32_t heightPx, bool& opened) {
    const std::string open = "Open " + saver::GetShortFileName(path) + " alias VidClip";
    if (scope.observeCommand) scope.observeCommand(open);
    const platform::MediaError error = co_await ClipOpening(scope.scheduler, open);
    opened = error == platform::kMediaOk;
    // A show that ended during the open returns with opened already set and without an error box.
    if (scope.saver.QuitFlag == -1) co_return;
    ShowMediaError(error);
    if (!opened) co_return;
    Send(scope, "Window VidClip handle " + platform::NumberText(static_cast<std::int64_t>(hWnd)));

    std::string reply;
    // The first two words of the reply are skipped; the third and fourth are the clip's width and
    // height, as in "0 0 320 240".
    Send(scope, "Where VidClip destination", reply, kReplyLength);
    SplitFirstWord(reply);
    SplitFirstWord(reply);
    const std::int16_t width = PartValue(SplitFirstWord(reply));
    const std::int16_t height = PartValue(SplitFirstWord(reply));

    // A clip larger than the window starts at its corner.
    std::int16_t x = 0, y = 0;
    // A 320 x 240 clip in an 800 x 600 window goes to 240, 180; a 1024-wide clip gives 800 - 1024
    // = -224, raised to 0.
    MaxOf(0, static_cast<std::int16_t>(widthPx - width), x);
    MaxOf(0, static_cast<std::int16_t>(heightPx - height), y);
    x = static_cast<std::int16_t>(x / 2);
    y = static_cast<std::int16_t>(y / 2);

    const std::string place = "Put VidClip destination at " + platform::NumberText(x) + " " + platform::NumberText(y) + " " +
                              platform::NumberText(width) + " " + platform::NumberText(height);
    ShowMediaError(Send(scope, place, reply, kReplyLength));
    scope.RetakePointer = -1;
}

// The reply is not read and an error is not shown.
void PlayVideoClip(VideoClipScope& scope, const std::string& argument) {
    std::string command = "Play VidClip " + argument;
    if (scope.saver.settings.EnlargeImage == 1) {
        command += " FullScreen";
        scope.RetakePointer = -1;
    }
    std::string ignored;
    Send(scope, command, ignored, kReplyLength);
}

platform::Task VideoWatchTick(VideoClipScope& scope) {
    saver::SaverContext& context = scope.saver;
    if (context.QuitFlag == -1) {
        scope.timers.Timer11.SetEnabled(false);
        co_return;
    }
    std::string mode;
    // Only the alias-not-open error counts as a closed clip; any other result counts as open, and
    // a mode not starting with "stopped" lets it play on.
    const bool open = Send(scope, "status VidClip mode", mode, kStatusReplyLength) != platform::kMediaAliasNotOpen;
    if (open && mode.substr(0, 7) != "stopped") co_return;

    if (open && context.images.ImageCount == 1) {
        scope.RetakePointer = -1;
        std::int16_t& direction = scope.show.VideoDirection;
        // Reverse play alternates: direction 1 plays backwards and becomes 2, direction 2 plays
        // forwards and becomes 1.
        if (context.settings.VideoReversePlay == 1) {
            PlayVideoClip(scope, direction == 1 ? "Reverse" : "");
            direction = direction == 1 ? 2 : 1;
        } else {
            std::string ignored;
            Send(scope, "seek VidClip to start", ignored, kReplyLength);
            PlayVideoClip(scope, "");
            direction = 1;
        }
    } else {
        // Reached for a closed clip or when ImageCount is not 1; the next item is awaited before
        // the tick ends.
        std::string ignored;
        Send(scope, "Close VidClip", ignored, kReplyLength);
        co_await scope.showNextAfterVideo();
    }
    // Checked again after the await, as the show may have ended while the next item came in.
    if (context.QuitFlag == -1) scope.timers.Timer12.SetEnabled(false);
}

}  // namespace show
