#pragma once
// The union of many rectangles as one region, made in one sweep down their rows.
#include <QRect>
#include <QRegion>
#include <vector>

namespace platform {

// The region that rects cover together; they may overlap and come in any order. Far cheaper than
// uniting them one region at a time when they are many.
QRegion UnionOfRects(std::vector<QRect> rects);

}  // namespace platform
