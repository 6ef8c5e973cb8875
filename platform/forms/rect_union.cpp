#include "platform/forms/rect_union.h"

#include <algorithm>
#include <cstddef>

namespace platform {

namespace {

struct Span {
    int left, end;  // end: one past the right edge
    bool operator==(const Span&) const = default;
};

}  // namespace

QRegion UnionOfRects(std::vector<QRect> rects) {
    std::erase_if(rects, [](const QRect& rect) { return rect.isEmpty(); });
    if (rects.empty()) return {};
    if (rects.size() == 1) return rects.front();
    std::vector<int> edges;
    edges.reserve(rects.size() * 2);
    for (const QRect& rect : rects) {
        edges.push_back(rect.top());
        edges.push_back(rect.bottom() + 1);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::sort(rects.begin(), rects.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });

    // Band by band between two edges: the spans of the rectangles that cross it, merged. A band
    // whose spans are the last band's, right below it, makes that band's rectangles taller.
    std::vector<QRect> banded;
    std::vector<const QRect*> active;
    std::vector<Span> spans, lastSpans;
    std::size_t lastBandStart = 0;
    int lastBandEnd = 0;
    std::size_t next = 0;
    for (std::size_t e = 0; e + 1 < edges.size(); ++e) {
        const int top = edges[e], end = edges[e + 1];
        std::erase_if(active, [top](const QRect* rect) { return rect->bottom() < top; });
        for (; next < rects.size() && rects[next].top() <= top; ++next) active.push_back(&rects[next]);
        spans.clear();
        for (const QRect* rect : active) spans.push_back({rect->left(), rect->right() + 1});
        std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
        std::size_t merged = 0;
        for (const Span& span : spans) {
            if (merged > 0 && span.left <= spans[merged - 1].end)
                spans[merged - 1].end = std::max(spans[merged - 1].end, span.end);
            else
                spans[merged++] = span;
        }
        spans.resize(merged);
        if (spans.empty()) continue;
        if (top == lastBandEnd && spans == lastSpans) {
            for (std::size_t i = lastBandStart; i < banded.size(); ++i) banded[i].setBottom(end - 1);
        } else {
            lastBandStart = banded.size();
            for (const Span& span : spans) banded.push_back(QRect(span.left, top, span.end - span.left, end - top));
            lastSpans = spans;
        }
        lastBandEnd = end;
    }
    QRegion region;
    region.setRects(banded.data(), static_cast<int>(banded.size()));
    return region;
}

}  // namespace platform
