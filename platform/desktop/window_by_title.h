#pragma once
// Top-level windows of other programs on the X display, found by their title. Without an X display
// there are none, and showing or hiding acts on nothing.
#include <cstdint>
#include <string>

namespace platform {

// The first top-level window whose title is exactly title; 0 when there is none.
std::uint32_t FindWindowByTitle(const std::string& title);

// Shows the window as a normal window, above the others.
void ShowWindowNormal(std::uint32_t window);

void HideWindow(std::uint32_t window);

}  // namespace platform
