/*
 * Holds the settings dialog's three layouts as constant tables, one for each OptionsVariant, and
 * LayoutOf picks the table for a variant. Each table gives the window's size and border, the twips
 * positions of the controls, and flags for what the variant shows, how its Settings lines are
 * placed and whether it warns about a low colour depth.
 */
#include "saver/dialogs/options_layout.h"

namespace dialogs {

namespace {

using Border = platform::FormWindow::Border;

// The full dialog has the effect list at the top and the display frame below it at 3360, with the
// buttons in a column on the right.
constexpr OptionsLayout kOptions{
    .name = "Options",
    .width = 9360,
    .height = 6630,
    .border = Border::FixedSingle,
    .showsEffectList = true,
    .showsDisplayControls = true,
    .showsPasswordFrame = false,
    .displayFrame = {240, 3360},
    .enlargeBox = {240, 5640},
    .soundBox = {4920, 5640},
    .okCaption = "OK",
    .narrowButtonLeft = 7695,
    .wideButtonLeft = 7215,
    .okTop = 495,
    .cancelTop = 975,
    .aboutTop = 1455,
    .wallpaperTop = 1935,
    .webUpdateTop = 2535,
    .linesBox = {7095, 3210},
    .linesBoxWidth = 1935,
    .centresLinesOnDisplayFrame = false,
    // Right of the display frame, to the window's edge.
    .linesRoomLeft = 6615,
    .linesRoomRight = 9240,
    .linesTop = 3960,
    .linkPointer = LinkPointer::Hand,
    .makerLines = {240, 6030},
    .effectCaptions = saver::EffectBoxCaptions::Engine,
    .warnsOfColourDepth = true,
    .shrinksWithoutLines = false,
};

// With no effect list, the display frame moves up to 495 and the window is 1710 twips shorter than
// kOptions (6630 against 4920). It loses 1200 more when the first four Settings lines are empty.
constexpr OptionsLayout kOptionsNoEffects{
    .name = "OptionsNoEffects",
    .width = 9360,
    .height = 4920,
    .border = Border::FixedSingle,
    .showsEffectList = false,
    .showsDisplayControls = true,
    .showsPasswordFrame = false,
    .displayFrame = {285, 495},
    .enlargeBox = {270, 2685},
    .soundBox = {4950, 2685},
    .okCaption = "OK",
    .narrowButtonLeft = 7920,
    .wideButtonLeft = 7440,
    .okTop = 480,
    .cancelTop = 960,
    .aboutTop = 1440,
    .wallpaperTop = 1920,
    .webUpdateTop = 2520,
    .linesBox = {7095, 3210},
    .linesBoxWidth = 1935,
    .centresLinesOnDisplayFrame = true,
    // Under the display frame, left of the maker lines.
    .linesRoomLeft = 285,
    .linesRoomRight = 6540,
    .linesTop = 3195,
    .linkPointer = LinkPointer::Standard,
    // Right of the Settings lines, so that the window's short form still shows them.
    .makerLines = {6720, 3195},
    .effectCaptions = saver::EffectBoxCaptions::Engine,
    .warnsOfColourDepth = true,
    .shrinksWithoutLines = true,
};

// Only the password frame, the Settings lines and four buttons are shown.
constexpr OptionsLayout kCustomOptions{
    .name = "CustomOptions",
    .width = 7695,
    .height = 4425,
    .border = Border::Sizable,
    .showsEffectList = false,
    .showsDisplayControls = false,
    .showsPasswordFrame = true,
    .displayFrame = {240, 240},
    .enlargeBox = {240, 2400},
    .soundBox = {4920, 2400},
    .okCaption = "&OK",
    .narrowButtonLeft = 5880,
    .wideButtonLeft = 5520,
    .okTop = 240,
    .cancelTop = 720,
    .aboutTop = 1200,
    .wallpaperTop = 2280,
    .webUpdateTop = 1680,
    .linesBox = {240, 1560},
    .linesBoxWidth = 4575,
    .centresLinesOnDisplayFrame = false,
    // The lines' box, left of the buttons.
    .linesRoomLeft = 240,
    .linesRoomRight = 4815,
    .linesTop = 1680,
    .linkPointer = LinkPointer::UpArrow,
    .makerLines = {240, 3960},
    .effectCaptions = saver::EffectBoxCaptions::Wizard,
    .warnsOfColourDepth = false,
    .shrinksWithoutLines = false,
};

}  // namespace

// Returns a reference to a static table, so a caller such as Options may keep it for as long as
// the window lives.
const OptionsLayout& LayoutOf(OptionsVariant variant) {
    switch (variant) {
        case OptionsVariant::OptionsNoEffects: return kOptionsNoEffects;
        case OptionsVariant::CustomOptions: return kCustomOptions;
        case OptionsVariant::Options: break;
    }
    return kOptions;
}

}  // namespace dialogs
