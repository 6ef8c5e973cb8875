#pragma once
// The show window: its Load is the engine's start-up.
#include "saver/show/engine.h"

#include <QWidget>
#include <cstdint>
#include <string>

namespace show {

struct FlyingConstants {
    std::int16_t growthPercent;
    std::int16_t levelDivisor;
};

// The Flying Images constants for a screen of this width in pixels.
FlyingConstants FlyingConstantsForWidth(int widthPixels);

// True when nothing has to appear over the show: no web update configured and no projector.
bool ShowIsTopmost(const saver::SettingsState& settings);

class Form1 : public QWidget {
    Q_OBJECT

public:
    Form1(Engine& engine, std::string commandLine);

    // The start-up; afterwards the window is either shown or unloaded.
    void StartSaver();
    void ChangePassword();
    bool IsLoaded() const { return loaded_; }

    std::int16_t ShowPending = 0;
    std::int16_t FlyingGrowthPercent = 0;
    std::int16_t FlyingLevelDivisor = 0;

private:
    // The settings in their fixed order; false when the start-up must end here.
    bool ReadSettings();
    void SetUpShow();
    void Unload();

    Engine& engine_;
    std::string commandLine_;
    bool loaded_ = true;
};

}  // namespace show
