#pragma once
// Where the settings dialog's variants place their controls (twips) and what each variant shows.
#include "platform/forms/form_window.h"
#include "saver/dialogs/link_lines.h"
#include "saver/dialogs/options_window.h"
#include "saverlib/forms/effect_box_controls.h"

namespace dialogs {

struct TwipsPlace {
    int left;
    int top;
};

struct OptionsLayout {
    const char* name;
    int width;
    int height;
    platform::FormWindow::Border border;
    bool showsEffectList;
    bool showsDisplayControls;  // false: the display frame, the two boxes and Create Wallpaper sit hidden
    bool showsPasswordFrame;    // elsewhere the frame still carries the flag from Load to OK
    TwipsPlace displayFrame;
    TwipsPlace enlargeBox;
    TwipsPlace soundBox;
    const char* okCaption;
    int narrowButtonLeft;  // OK, Cancel, About
    int wideButtonLeft;    // Create Wallpaper, Web Update
    int okTop;
    int cancelTop;
    int aboutTop;
    int wallpaperTop;
    int webUpdateTop;
    TwipsPlace linesBox;  // Picture1
    int linesBoxWidth;
    bool centresLinesOnDisplayFrame;
    // The band the Settings lines are kept in (left and right edges, twips): clear of every control
    // beside them, so a line too long for it is shortened rather than drawn over one.
    int linesRoomLeft;
    int linesRoomRight;
    int linesTop;
    LinkPointer linkPointer;
    TwipsPlace makerLines;  // Label4, with Label12 under it
    saver::EffectBoxCaptions effectCaptions;
    bool warnsOfColourDepth;
    bool shrinksWithoutLines;  // 1200 twips less when the first four Settings lines are empty
};

const OptionsLayout& LayoutOf(OptionsVariant variant);

inline constexpr int kShrinkWithoutLines = 1200;
inline constexpr int kLineGap = 75;

}  // namespace dialogs
