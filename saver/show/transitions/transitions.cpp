#include "saver/show/transitions/transitions.h"

#include "saver/show/transitions/animation_support.h"
#include "saver/show/transitions/effect_types.h"
#include "saver/show/transitions/flying_images.h"
#include "saver/show/transitions/step_delay.h"
#include "saver/show/transitions/transition_table.h"
#include "saver/show/transitions/zoom_transitions.h"

namespace show {

platform::Task PrepareEffect(TransitionScope& scope, std::int16_t type) {
    const std::int16_t shown = EffectTypeShown(type);
    if (effect::IsFlyingImages(shown)) co_await PrepareFlyingFrames(scope);
    if (!effect::IsZoom(shown)) co_return;
    // One type and one picture: its frames are still there from the first display (unless they
    // were let go while the show had more pictures).
    if (ZoomFramesServeAgain(scope) && scope.state.ZoomPrepared == 1 && !scope.state.Zoom.FrameSource.isNull()) co_return;
    scope.state.ZoomPrepared = 1;
    co_await PrepareZoomFrames(scope, shown);
}

platform::Task TransitionIn(TransitionScope& scope, std::int16_t type, const std::string& imageName) {
    const std::int16_t shown = EffectTypeShown(type);
    RepaintForm(scope);  // erases what an animation drew on it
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
