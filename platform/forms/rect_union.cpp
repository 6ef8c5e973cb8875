#include "platform/forms/rect_union.h"

#include <algorithm>
#include <cstddef>

namespace platform {

namespace {

struct Span {
    int left, end;  // end: one past the right edge
    bool operator==(const Span&) const = default;
};

// Spans in order of their left edges, merged where they overlap or touch.
void MergeSpans(std::vector<Span>& spans) {
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
    std::size_t merged = 0;
    for (const Span& span : spans) {
        if (merged > 0 && span.left <= spans[merged - 1].end)
            spans[merged - 1].end = std::max(spans[merged - 1].end, span.end);
        else
            spans[merged++] = span;
    }
    spans.resize(merged);
}

// The region's rectangles band by band, from the top: a band whose spans are the last band's,
// right below it, makes that band's rectangles taller.
class Bands {
public:
    void Add(int top, int end, const std::vector<Span>& spans) {
        if (spans.empty()) return;
        if (top == lastBandEnd_ && spans == lastSpans_) {
            for (std::size_t i = lastBandStart_; i < banded_.size(); ++i) banded_[i].setBottom(end - 1);
        } else {
            lastBandStart_ = banded_.size();
            for (const Span& span : spans) banded_.push_back(QRect(span.left, top, span.end - span.left, end - top));
            lastSpans_ = spans;
        }
        lastBandEnd_ = end;
    }

    QRegion Region() const {
        QRegion region;
        region.setRects(banded_.data(), static_cast<int>(banded_.size()));
        return region;
    }

private:
    std::vector<QRect> banded_;
    std::vector<Span> lastSpans_;
    std::size_t lastBandStart_ = 0;
    int lastBandEnd_ = 0;
};

// Rectangles one row high each (the rows of circles): row by row, without the edges of bands.
QRegion UnionOfRows(std::vector<QRect>& rects) {
    std::sort(rects.begin(), rects.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    Bands bands;
    std::vector<Span> spans;
    for (std::size_t i = 0; i < rects.size();) {
        const int top = rects[i].top();
        spans.clear();
        for (; i < rects.size() && rects[i].top() == top; ++i) spans.push_back({rects[i].left(), rects[i].right() + 1});
        MergeSpans(spans);
        bands.Add(top, top + 1, spans);
    }
    return bands.Region();
}

}  // namespace

QRegion UnionOfRects(std::vector<QRect> rects) {
    std::erase_if(rects, [](const QRect& rect) { return rect.isEmpty(); });
    if (rects.empty()) return {};
    if (rects.size() == 1) return rects.front();
    if (std::all_of(rects.begin(), rects.end(), [](const QRect& rect) { return rect.height() == 1; })) return UnionOfRows(rects);
    std::vector<int> edges;
    edges.reserve(rects.size() * 2);
    for (const QRect& rect : rects) {
        edges.push_back(rect.top());
        edges.push_back(rect.bottom() + 1);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::sort(rects.begin(), rects.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });

    // Band by band between two edges: the spans of the rectangles that cross it, merged.
    Bands bands;
    std::vector<const QRect*> active;
    std::vector<Span> spans;
    std::size_t next = 0;
    for (std::size_t e = 0; e + 1 < edges.size(); ++e) {
        const int top = edges[e], end = edges[e + 1];
        std::erase_if(active, [top](const QRect* rect) { return rect->bottom() < top; });
        for (; next < rects.size() && rects[next].top() <= top; ++next) active.push_back(&rects[next]);
        spans.clear();
        for (const QRect* rect : active) spans.push_back({rect->left(), rect->right() + 1});
        MergeSpans(spans);
        bands.Add(top, end, spans);
    }
    return bands.Region();
}

}  // namespace platform
