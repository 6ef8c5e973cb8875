#pragma once
// The cell and circle transitions run step by step, and masks of the pixels their steps show.
#include "saver/show/transitions/step_delay.h"
#include "saver/show/transitions/transitions.h"
#include "saverlib/random_numbers.h"
#include "tests/show/transition_fixture.h"

#include <gtest/gtest.h>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace testsupport {

using Procedure = std::function<platform::Task(show::TransitionScope&)>;

class CellTransitions : public ::testing::Test, protected TransitionFixture {
protected:
    CellTransitions() { saver::SeedRandom(saver.random, "cells"); }

    // The paced length of `steps` delays of StepDelay(p) at the fixture's speed.
    std::chrono::nanoseconds PacedLength(int steps, int p) const {
        return show::StepDelayLength(static_cast<std::int16_t>(p), saver.settings.DelayFactor) * steps;
    }

    struct Shown {
        std::map<int, QImage> at;  // by step, from 1
        std::chrono::nanoseconds slept{};
    };

    // Runs procedure and keeps the frame as the wanted steps show it.
    Shown RunShowing(const Procedure& procedure, const std::set<int>& wanted) {
        Shown shown;
        onShownStep = [&] {
            if (wanted.contains(shownSteps)) shown.at[shownSteps] = Frame();
        };
        shown.slept = RunToEnd(procedure(scope));
        onShownStep = {};
        return shown;
    }
};

inline std::set<int> StepsUpTo(int last) {
    std::set<int> steps;
    for (int step = 1; step <= last; ++step) steps.insert(step);
    return steps;
}

// A mask of a frame's size: 1 marks a pixel.
using Mask = std::vector<std::vector<bool>>;

inline Mask Changed(const QImage& before, const QImage& after) {
    Mask changed(static_cast<std::size_t>(after.height()), std::vector<bool>(static_cast<std::size_t>(after.width())));
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            changed[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = before.pixel(x, y) != after.pixel(x, y);
    return changed;
}

// Where frame shows the new picture.
inline Mask NewIn(const QImage& frame) { return Changed(frame, OldPicture(frame.width(), frame.height())); }

// The rectangles' pixels within a frame of size.
inline Mask Rects(QSize size, std::initializer_list<QRect> rects) {
    Mask mask(static_cast<std::size_t>(size.height()), std::vector<bool>(static_cast<std::size_t>(size.width())));
    for (const QRect& rect : rects) {
        const QRect inside = rect & QRect(QPoint(0, 0), size);
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                mask[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = true;
    }
    return mask;
}

// The smallest rectangle around the marked pixels.
inline QRect Bounds(const Mask& mask) {
    QRect bounds;
    for (std::size_t y = 0; y < mask.size(); ++y)
        for (std::size_t x = 0; x < mask[y].size(); ++x)
            if (mask[y][x]) bounds |= QRect(static_cast<int>(x), static_cast<int>(y), 1, 1);
    return bounds;
}

}  // namespace testsupport
