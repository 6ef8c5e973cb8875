#include "tools/idlehost/screen_hold.h"

#include "platform/desktop/screen_cover.h"
#include "platform/desktop/screen_lock_x11.h"
#include "platform/runtime/clock.h"

#include <chrono>
#include <iostream>

namespace idlehost {

namespace {

// The server lets a show's grabs go only once it has seen the show's connection close, which may
// come just after the host learnt that the process went: the host asks again meanwhile.
constexpr std::chrono::milliseconds kGrabRetriesFor{250};

}  // namespace

bool ScreenHold::Cover() {
    if (cover_) {
        const platform::KeptCover kept = platform::KeepScreenCover(display_, cover_);
        cover_ = kept.cover;
        return kept.mended;
    }
    cover_ = platform::OpenScreenCover(display_);
    platform::WatchMappedWindows(display_, true);
    if (!platform::CatchFreeInput(display_, true))
        std::cerr << "idlehost: the window manager keeps some keys for itself; pressed just as a locked show goes, "
                     "they reach it\n";
    return true;
}

bool ScreenHold::Take() {
    Cover();
    platform::RaiseScreenCover(display_, cover_);
    const bool showJustWent = !wantsInput_;
    wantsInput_ = true;
    const std::chrono::milliseconds until = platform::CurrentClock().Elapsed() + kGrabRetriesFor;
    platform::HeldInput held = platform::GrabScreenInput(display_);
    while (!held.Both() && showJustWent && platform::CurrentClock().Elapsed() < until)
        held = platform::GrabScreenInput(display_);
    input_ = held.Both();
    if (!input_ && !refusalSaid_)
        std::cerr << "idlehost: another program holds the keyboard or the pointer; the screen is not locked until "
                     "they are free\n";
    refusalSaid_ = !input_;
    return input_;
}

void ScreenHold::FollowShow(pid_t pid) {
    if (!cover_) return;
    const std::uint64_t window = pid ? platform::ViewableWindowOfProcess(display_, pid) : 0;
    if (!window) {
        platform::RaiseScreenCover(display_, cover_);
        return;
    }
    platform::PlaceScreenCoverUnder(display_, cover_, window);
    // Let go only once the show's event loop runs and asks: a show slowed between its window's
    // coming and its first grab would leave the input free meanwhile.
    if (!wantsInput_ || !platform::AsksForScreenInput(display_, window)) return;
    // Keys pressed before the show's own grab is in place go to the show.
    if (input_) platform::GiveInputFocus(display_, window);
    LetGoOfInput();
}

void ScreenHold::Release() {
    LetGoOfInput();
    if (!cover_) return;
    platform::CloseScreenCover(display_, cover_);
    platform::WatchMappedWindows(display_, false);
    platform::CatchFreeInput(display_, false);
    cover_ = 0;
}

void ScreenHold::LetGoOfInput() {
    if (input_) platform::ReleaseScreenInput(display_);
    input_ = wantsInput_ = refusalSaid_ = false;
}

}  // namespace idlehost
