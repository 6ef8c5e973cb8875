#include "saver/show/transitions.h"

#include "saver/show/step_delay.h"
#include "saver/show/transition_table.h"

namespace show {

void PrepareEffect(TransitionScope& /*scope*/, std::int16_t /*type*/) {
    // Flying Images (13, 14) and the zooms (21 to 23) build their frames here once they are
    // built; until then they are shown as Plain, which needs nothing.
}

platform::Task TransitionIn(TransitionScope& scope, std::int16_t type, const std::string& imageName) {
    const std::int16_t shown = EffectTypeShown(type);
    ShowFrame(scope);  // the repaint of the form erases what an animation drew on it
    scope.pictures.Picture2.SetPicture({});
    co_await ProceduresOf(shown).in(scope);
    if (KindOfEffect(shown) == EffectKind::Stepped && scope.drawImageTexts) scope.drawImageTexts(imageName);
    ShowFrame(scope);
}

platform::Task TransitionOut(TransitionScope& scope, std::int16_t type) {
    co_await ProceduresOf(type).out(scope);
    ShowFrame(scope);
}

}  // namespace show
