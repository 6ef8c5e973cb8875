#pragma once
// The build's rewrite of the sound and text sections of the project's saver settings file
// HomeDir & "GLOWMAR.INI" from the sound list and the wizard settings' texts, as one session on
// the file: read once, replaced once.
#include "wizard/core/wizard_state.h"

#include <functional>
#include <string>

namespace wizard {

// "csound" and "TextRec" rebuilt for the media files of folder (ImageDir), or for the projector
// file alone in projector mode: the all-images sound, or each listed image's sound by its bare
// name with its loop flag, and each file's texts. pumpEvents runs after each file; once it leaves
// CancelBuild at -1 the files handled so far are stored. False when the file could not be
// written (or a key not stored); the caller names the file.
[[nodiscard]] bool WriteImageSoundsAndTexts(WizardContext& wizard, const std::string& folder,
                                            const std::function<void()>& pumpEvents);

}  // namespace wizard
