#pragma once
// The 20 effect check boxes Check2(0) to Check2(19) of a settings window, built in its effects
// frame with the captions of its program, and kept in step with its EffectFlags by the box rules
// of effect_boxes: each Click runs the click rule, and the boxes show what the rules leave.
#include "saverlib/effect_boxes.h"

#include <QObject>
#include <array>
#include <cstdint>

class QWidget;

namespace platform {
class FormCheckBox;
}  // namespace platform

namespace saver {

// The engine's settings windows name two boxes "Stripes", "Float - Fill" and "Rain Drops"; the
// wizard's page (and CustomOptions) name them "Strips", "Float Fill" and "Raindrops".
enum class EffectBoxCaptions { Engine, Wizard };

const char* EffectBoxCaption(int index, EffectBoxCaptions captions);

// Where the boxes stand in the frame (twips): three columns of six, and a fourth with "All" above
// "None".
struct EffectBoxGrid {
    std::array<int, 4> columnLefts{240, 1800, 3480, 5280};
    std::array<int, 4> columnWidths{1500, 1620, 1740, 855};
    int firstRowTop = 360;
    int rowStep = 375;
    int boxHeight = 255;
};

class EffectBoxControls : public QObject {
    Q_OBJECT

public:
    // Builds the boxes in frame, all unchecked, with ChosenEffectType 0; flags is the program's
    // EffectFlags, which the rules change from now on.
    EffectBoxControls(QWidget* frame, EffectBoxCaptions captions, EffectFlagArray& flags, const EffectBoxGrid& grid = {});

    std::array<platform::FormCheckBox*, kEffectBoxCount> Check2{};

    // The loading rule (LoadEffectBoxes), run by the window's Load.
    void LoadEffectBoxes();
    // The saving rule (SaveEffectBoxes), run by OK or Next: clears the types of the unchecked
    // boxes and returns the SeOption to store.
    std::int16_t SaveEffectBoxes();

    std::int16_t ChosenEffectType() const { return boxes_.ChosenEffectType; }

private:
    void ToggleEffectBox(int index);
    // Copies the rules' box values into the check boxes; the cascade has already run in the model.
    void ShowEffectBoxes();

    EffectFlagArray& flags_;
    EffectBoxes boxes_;
};

}  // namespace saver
