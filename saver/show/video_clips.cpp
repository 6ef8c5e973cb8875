#include "saver/show/video_clips.h"

#include "platform/forms/message_box.h"
#include "platform/media/media_commands.h"
#include "platform/runtime/number_text.h"
#include "saver/show/command_line.h"
#include "saverlib/text_routines.h"

#include <algorithm>

namespace show {

namespace {

// Reply buffers: 128 characters for most commands, 255 for a status.
constexpr std::size_t kReplyLength = 127;
constexpr std::size_t kStatusReplyLength = 255;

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
    return static_cast<std::int16_t>(std::clamp(platform::LeadingNumber(part), -32768, 32767));
}

}  // namespace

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

void OpenVideoClip(VideoClipScope& scope, const std::string& path, std::int32_t hWnd, std::int32_t widthPx,
                   std::int32_t heightPx) {
    ShowMediaError(Send(scope, "Open " + saver::GetShortFileName(path) + " alias VidClip"));
    Send(scope, "Window VidClip handle " + platform::NumberText(static_cast<std::int64_t>(hWnd)));

    std::string reply;
    Send(scope, "Where VidClip destination", reply, kReplyLength);
    SplitFirstWord(reply);
    SplitFirstWord(reply);
    const std::int16_t width = PartValue(SplitFirstWord(reply));
    const std::int16_t height = PartValue(SplitFirstWord(reply));

    // A clip larger than the window starts at its corner.
    std::int16_t x = 0, y = 0;
    MaxOf(0, static_cast<std::int16_t>(widthPx - width), x);
    MaxOf(0, static_cast<std::int16_t>(heightPx - height), y);
    x = static_cast<std::int16_t>(x / 2);
    y = static_cast<std::int16_t>(y / 2);

    const std::string place = "Put VidClip destination at " + platform::NumberText(x) + " " + platform::NumberText(y) + " " +
                              platform::NumberText(width) + " " + platform::NumberText(height);
    ShowMediaError(Send(scope, place, reply, kReplyLength));
    scope.RetakePointer = -1;
}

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
    Send(scope, "status VidClip mode", mode, kStatusReplyLength);
    if (mode.substr(0, 7) != "stopped") co_return;

    if (context.images.ImageCount == 1) {
        scope.RetakePointer = -1;
        std::int16_t& direction = scope.show.VideoDirection;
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
        std::string ignored;
        Send(scope, "Close VidClip", ignored, kReplyLength);
        co_await scope.showNextAfterVideo();
    }
    if (context.QuitFlag == -1) scope.timers.Timer12.SetEnabled(false);
}

}  // namespace show
