/*
 * Builds the twenty Check2 boxes in a frame from a fixed design table and runs their clicks
 * through the toolkit-free box rules. Each Click copies the box's new value into the model, runs
 * the click rule, then repaints every box from the model. Load and Save also run the model's rule
 * first and repaint after it.
 */
#include "saverlib/forms/effect_box_controls.h"

#include "platform/forms/form_check_box.h"

#include <QSignalBlocker>

namespace saver {

namespace {

struct EffectBoxDesign {
    const char* caption;
    const char* wizardCaption;
    int column;
    int row;
};

// Indexed by box number, so entry 0 is None and entry 17 is All, matching kNoneBox and kAllBox;
// column and row pick the grid cell, e.g. Check2(8), Diagonal, stands at column 1, row 1.
constexpr std::array<EffectBoxDesign, kEffectBoxCount> kEffectBoxDesigns{{
    {"None", "None", 3, 1},
    {"Curtains", "Curtains", 0, 0},
    {"Random Blocks", "Random Blocks", 0, 1},
    {"Slides", "Slides", 0, 2},
    {"Stripes", "Strips", 0, 3},
    {"Diamond", "Diamond", 0, 4},
    {"Blinds", "Blinds", 0, 5},
    {"Spiral", "Spiral", 1, 0},
    {"Diagonal", "Diagonal", 1, 1},
    {"Float", "Float", 1, 4},
    {"Multiple Float", "Multiple Float", 1, 5},
    {"Float - Fill", "Float Fill", 2, 0},
    {"Flying Images", "Flying Images", 2, 1},
    {"Flying Images Fill", "Flying Images Fill", 2, 2},
    {"Zoom", "Zoom", 2, 3},
    {"4 Corner Zoom 1", "4 Corner Zoom 1", 2, 4},
    {"4 Corner Zoom 2", "4 Corner Zoom 2", 2, 5},
    {"All", "All", 3, 0},
    {"Circle - Out", "Circle - Out", 1, 2},
    {"Rain Drops", "Raindrops", 1, 3},
}};

}  // namespace

const char* EffectBoxCaption(int index, EffectBoxCaptions captions) {
    // at() throws std::out_of_range for an index outside 0 to 19.
    const EffectBoxDesign& design = kEffectBoxDesigns.at(static_cast<std::size_t>(index));
    return captions == EffectBoxCaptions::Wizard ? design.wizardCaption : design.caption;
}

EffectBoxControls::EffectBoxControls(QWidget* frame, EffectBoxCaptions captions, EffectFlagArray& flags,
                                     const EffectBoxGrid& grid)
    : QObject(frame), flags_(flags) {
    for (int i = 0; i < kEffectBoxCount; ++i) {
        const EffectBoxDesign& design = kEffectBoxDesigns[static_cast<std::size_t>(i)];
        const auto column = static_cast<std::size_t>(design.column);
        // The top is firstRowTop plus row times rowStep: with the default grid, row 2 stands at
        // 360 + 2 * 375 = 1110 twips.
        auto* box = new platform::FormCheckBox(frame, QString("Check2(%1)").arg(i), EffectBoxCaption(i, captions),
                                               grid.columnLefts[column], grid.firstRowTop + design.row * grid.rowStep,
                                               grid.columnWidths[column], grid.boxHeight);
        Check2[static_cast<std::size_t>(i)] = box;
        connect(box, &platform::FormCheckBox::Click, this, [this, i] { ToggleEffectBox(i); });
    }
}

void EffectBoxControls::LoadEffectBoxes() {
    saver::LoadEffectBoxes(boxes_, flags_);
    ShowEffectBoxes();
}

std::int16_t EffectBoxControls::SaveEffectBoxes() {
    const std::int16_t seOption = saver::SaveEffectBoxes(boxes_, flags_);
    ShowEffectBoxes();
    return seOption;
}

void EffectBoxControls::ToggleEffectBox(int index) {
    const auto i = static_cast<std::size_t>(index);
    // The box has already toggled on screen; its value goes into the model before the rule reads
    // it.
    boxes_.Check2[i] = static_cast<std::int16_t>(Check2[i]->Value());
    saver::ToggleEffectBox(boxes_, flags_, index);
    ShowEffectBoxes();
}

void EffectBoxControls::ShowEffectBoxes() {
    for (std::size_t i = 0; i < Check2.size(); ++i) {
        // Blocks the box's signals so that setting it from the model cannot raise its Click and
        // run the click rule again.
        const QSignalBlocker quiet(Check2[i]);
        Check2[i]->setChecked(boxes_.Check2[i] == 1);
    }
}

}  // namespace saver
