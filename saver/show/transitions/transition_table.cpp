#include "saver/show/transitions/transition_table.h"

#include "saver/show/transitions/cell_transitions.h"
#include "saver/show/transitions/circle_transitions.h"
#include "saver/show/transitions/effect_types.h"
#include "saver/show/transitions/float_transitions.h"
#include "saver/show/transitions/flying_images.h"
#include "saver/show/transitions/wipe_transitions.h"
#include "saver/show/transitions/zoom_transitions.h"
#include "saverlib/random_numbers.h"

#include <algorithm>
#include <array>

namespace show {

namespace {

struct EffectType {
    EffectKind kind;
    EffectProcedures procedures;
};

constexpr EffectKind kStepped = EffectKind::Stepped;
constexpr EffectKind kAnimated = EffectKind::Animated;
// Not built yet: shown as Plain. A type's procedures take the place of this when they are written.
constexpr EffectProcedures kNotBuilt{nullptr, nullptr};

// Diagonal's steps grow in number with the speed setting (finer rows); the whole transition's p is
// shared among them.
constexpr std::int32_t kDiagonalWholeP = 400000;

// A procedure of an animated type, which starts or stops its animation at once, as a transition.
template <void (*procedure)(TransitionScope&)>
platform::Task AtOnce(TransitionScope& scope) {
    procedure(scope);
    co_return;
}

// An out-call of the types that may keep trails: the type's own, then no trails for the next.
platform::Task WithoutTrailsAfter(TransitionScope& scope, TransitionProcedure out) {
    co_await out(scope);
    scope.state.KeepTrails = 0;
}

// By type, with its check box. The p of a stepped type's steps is set for the number of steps it
// takes (see StepDelay). A type whose procedures do not exist yet is not built: it is never
// picked, and a type set directly runs Plain instead.
const std::array<EffectType, 26> kEffectTypes{{
    {kStepped, kNotBuilt},  // 0: no type
    // 1 "None"
    {kStepped,
     {[](TransitionScope& s) -> platform::Task {
          PlainOut(s);
          co_return;
      },
      [](TransitionScope& s) -> platform::Task {
          PlainIn(s);
          co_return;
      }}},
    // 2 "Curtains"
    {kStepped,
     {[](TransitionScope& s) { return CurtainsSidesClose(s, 7, 6000); },
      [](TransitionScope& s) { return CurtainsSidesOpen(s, 7, 6000); }}},
    // 3 "Random Blocks"
    {kStepped,
     {[](TransitionScope& s) { return RandomBlocksOut(s, 10, 22); },
      [](TransitionScope& s) { return RandomBlocksIn(s, 10, 22); }}},
    // 4 "Blinds"
    {kStepped,
     {[](TransitionScope& s) { return BlindsVerticalOut(s, 25, 400); },
      [](TransitionScope& s) { return BlindsVerticalIn(s, 25, 400); }}},
    // 5 "Blinds"
    {kStepped,
     {[](TransitionScope& s) { return BlindsHorizontalOut(s, 25, 400); },
      [](TransitionScope& s) { return BlindsHorizontalIn(s, 25, 400); }}},
    // 6 "Slides"
    {kStepped,
     {[](TransitionScope& s) { return SlidesOut(s, 5, 2000); },
      [](TransitionScope& s) { return SlidesIn(s, 250, 1600); }}},
    // 7 "Random Blocks"
    {kStepped,
     {[](TransitionScope& s) { return RandomBlocksOut(s, 5, 6); },
      [](TransitionScope& s) { return RandomBlocksIn(s, 5, 6); }}},
    // 8 "Curtains"
    {kStepped,
     {[](TransitionScope& s) { return CurtainsTopBottomClose(s, 7, 6000); },
      [](TransitionScope& s) { return CurtainsTopBottomOpen(s, 7, 6000); }}},
    // 9 "Float"
    {kAnimated,
     {AtOnce<StopFloat>, [](TransitionScope& s) {
          s.state.FloatCount = 1;
          return AtOnce<StartFloat>(s);
      }}},
    // 10 "Diamond"
    {kStepped,
     {[](TransitionScope& s) { return DiamondOut(s, 3, 3, 1200); },
      [](TransitionScope& s) { return DiamondIn(s, 3, 3, 1200); }}},
    // 11 "Stripes"
    {kStepped,
     {[](TransitionScope& s) { return StripesSidesOut(s, 4, 8, 1800); },
      [](TransitionScope& s) { return StripesSidesIn(s, 4, 8, 1800); }}},
    // 12 "Stripes"
    {kStepped,
     {[](TransitionScope& s) { return StripesTopBottomOut(s, 8, 4, 1800); },
      [](TransitionScope& s) { return StripesTopBottomIn(s, 8, 4, 1800); }}},
    // 13 "Flying Images"
    {kAnimated, {AtOnce<StopFlyingImages>, AtOnce<StartFlyingImages>}},
    // 14 "Flying Images Fill"
    {kAnimated,
     {[](TransitionScope& s) { return WithoutTrailsAfter(s, AtOnce<StopFlyingImages>); },
      [](TransitionScope& s) {
          s.state.KeepTrails = -1;
          return AtOnce<StartFlyingImages>(s);
      }}},
    // 15 "Multiple Float"
    {kAnimated,
     {AtOnce<StopFloat>, [](TransitionScope& s) {
          s.state.FloatCount = 3;
          return AtOnce<StartFloat>(s);
      }}},
    // 16 "Float - Fill"; also the out-type of any Float on the screen when types are random
    {kAnimated,
     {[](TransitionScope& s) {
          s.state.FloatCount = 1;
          return WithoutTrailsAfter(s, AtOnce<StopFloat>);
      },
      [](TransitionScope& s) {
          s.state.KeepTrails = -1;
          s.state.FloatCount = 3;
          return AtOnce<StartFloat>(s);
      }}},
    // 17 "Spiral"
    {kStepped,
     {[](TransitionScope& s) { return SpiralOut(s, 8, 160); },
      [](TransitionScope& s) { return SpiralIn(s, 8, 160); }}},
    // 18, 19, 20 "Diagonal"
    {kStepped, {[](TransitionScope& s) { return DiagonalOut(s, effect::kDiagonalFromTopLeft, kDiagonalWholeP); }, [](TransitionScope& s) { return DiagonalIn(s, effect::kDiagonalFromTopLeft, kDiagonalWholeP); }}},
    {kStepped, {[](TransitionScope& s) { return DiagonalOut(s, effect::kDiagonalFromBottomRight, kDiagonalWholeP); }, [](TransitionScope& s) { return DiagonalIn(s, effect::kDiagonalFromBottomRight, kDiagonalWholeP); }}},
    {kStepped, {[](TransitionScope& s) { return DiagonalOut(s, effect::kDiagonalFromBothCorners, kDiagonalWholeP); }, [](TransitionScope& s) { return DiagonalIn(s, effect::kDiagonalFromBothCorners, kDiagonalWholeP); }}},
    // 21 "Zoom"
    {kAnimated, {[](TransitionScope& s) { return WithoutTrailsAfter(s, ZoomOut); }, AtOnce<StartZoomIn>}},
    // 22 "4 Corner Zoom 1"
    {kAnimated,
     {[](TransitionScope& s) { return WithoutTrailsAfter(s, CornerZoomOut); },
      [](TransitionScope& s) {
          s.state.KeepTrails = 0;
          return AtOnce<StartCornerZoomIn>(s);
      }}},
    // 23 "4 Corner Zoom 2"
    {kAnimated,
     {[](TransitionScope& s) { return WithoutTrailsAfter(s, CornerZoomOut); },
      [](TransitionScope& s) {
          s.state.KeepTrails = -1;
          return AtOnce<StartCornerZoomIn>(s);
      }}},
    // 24 "Circle - Out"
    {kStepped,
     {[](TransitionScope& s) { return CircleOut(s, 5000, CircleMode::Blank); },
      [](TransitionScope& s) { return CircleOut(s, 5000, CircleMode::NewPicture); }}},
    // 25 "Rain Drops"
    {kStepped,
     {[](TransitionScope& s) { return RainDrops(s, kRainDropsP, CircleMode::Blank); },
      [](TransitionScope& s) { return RainDrops(s, kRainDropsP, CircleMode::NewPicture); }}},
}};

const EffectType& EntryOf(std::int16_t type) {
    return kEffectTypes[type >= 1 && type < std::int16_t{kEffectTypes.size()} ? static_cast<std::size_t>(type) : 0];
}

}  // namespace

EffectKind KindOfEffect(std::int16_t type) { return EntryOf(type).kind; }

std::int16_t EffectTypeShown(std::int16_t type) { return EntryOf(type).procedures.in ? type : effect::kNone; }

const EffectProcedures& ProceduresOf(std::int16_t type) { return EntryOf(EffectTypeShown(type)).procedures; }

std::int16_t PickRandomEffect(saver::SaverContext& saver) {
    const saver::SettingsState& settings = saver.settings;
    // The settings keep the count at least 1; a context they have not filled yet draws from 1.
    const std::int16_t enabled = std::max<std::int16_t>(settings.EnabledEffectCount, 1);
    const std::int16_t k = saver::RandomBetween(saver.random, 1, enabled);
    std::int16_t count = 0;
    for (std::size_t entry = 0; entry < settings.EffectFlags.size(); ++entry) {
        if (settings.EffectFlags[entry] != -1 || ++count != k) continue;
        return EffectTypeShown(static_cast<std::int16_t>(entry + 1));
    }
    return effect::kCurtainsSides;
}

std::int16_t PickEffectVariant(saver::RandomState& random, std::int16_t type) {
    const std::int16_t a = saver::RandomBetween(random, 1, 2);
    const std::int16_t b = saver::RandomBetween(random, 1, 3);
    std::int16_t variant = type;
    if (a == 2) {
        switch (type) {
            case effect::kCurtainsSides: variant = effect::kCurtainsTopBottom; break;
            case effect::kRandomBlocksLarge: variant = effect::kRandomBlocksSmall; break;
            case effect::kBlindsHorizontal: variant = effect::kBlindsVertical; break;
            case effect::kStripesSides: variant = effect::kStripesTopBottom; break;
            default: break;
        }
    }
    if (type == effect::kDiagonalFromTopLeft && b > 1)
        variant = b == 2 ? effect::kDiagonalFromBottomRight : effect::kDiagonalFromBothCorners;
    return EffectTypeShown(variant);
}

std::int16_t OutTypeOfPick(std::int16_t pick, std::int16_t previousType) {
    switch (pick) {
        case effect::kFloat: case effect::kFlyingImages: case effect::kFlyingImagesFill:
        case effect::kMultipleFloat: case effect::kZoom: case effect::kCornerZoom1: case effect::kCornerZoom2:
            return previousType;
        default: return pick;
    }
}

std::int16_t ChooseOutType(saver::SaverContext& saver, std::int16_t outBase, bool floatRunning,
                           std::int16_t previousType) {
    if (outBase != kRandomEffect) return PickEffectVariant(saver.random, outBase);
    if (floatRunning) return effect::kFloatFill;
    switch (previousType) {
        case effect::kFlyingImages: case effect::kFlyingImagesFill: return effect::kFlyingImagesFill;
        case effect::kZoom: return effect::kZoom;
        case effect::kCornerZoom1: case effect::kCornerZoom2: return effect::kCornerZoom1;
        default: return OutTypeOfPick(PickRandomEffect(saver), previousType);
    }
}

}  // namespace show
