/*
 * Keeps an area as rectangles that do not overlap. Add cuts a new rectangle against each one
 * already held and stores only the pieces left over.
 */
#include "platform/region.h"

namespace quendal::platform {
namespace {

// Appends the parts of p that lie outside e (at most four, disjoint).
void Subtract(const Rect& p, const Rect& e, std::vector<Rect>& out) {
    // The strips above and below take p's full width, those beside e only the overlap's height, so
    // corners are not counted twice. Taking (2,3)-(5,6) from (0,0)-(10,10) leaves (0,0)-(10,3),
    // (0,6)-(10,10), (0,3)-(2,6) and (5,3)-(10,6).
    const Rect overlap = Intersect(p, e);
    if (overlap.IsEmpty()) {
        out.push_back(p);
        return;
    }
    if (p.top < overlap.top) out.push_back({p.left, p.top, p.right, overlap.top});
    if (overlap.bottom < p.bottom) out.push_back({p.left, overlap.bottom, p.right, p.bottom});
    if (p.left < overlap.left) out.push_back({p.left, overlap.top, overlap.left, overlap.bottom});
    if (overlap.right < p.right) {
        out.push_back({overlap.right, overlap.top, p.right, overlap.bottom});
    }
}

}  // namespace

void Region::Add(const Rect& r) {
    if (r.IsEmpty()) return;
    std::vector<Rect> pieces{r};
    std::vector<Rect> next;
    for (const Rect& existing : rects_) {
        next.clear();
        for (const Rect& p : pieces) Subtract(p, existing, next);
        pieces.swap(next);
        if (pieces.empty()) return;  // already wholly inside
    }
    rects_.insert(rects_.end(), pieces.begin(), pieces.end());
    if (rects_.size() > kMaxRects) {
        // The box may include pixels that were never added: the region can grow here, but loses
        // nothing.
        const Rect bounds = Bounds();
        rects_.assign(1, bounds);
    }
}

void Region::IntersectWith(const Rect& r) {
    std::vector<Rect> kept;
    for (const Rect& existing : rects_) {
        const Rect i = Intersect(existing, r);
        if (!i.IsEmpty()) kept.push_back(i);
    }
    rects_.swap(kept);
}

bool Region::Contains(int x, int y) const {
    for (const Rect& r : rects_) {
        if (r.Contains(x, y)) return true;
    }
    return false;
}

Rect Region::Bounds() const {
    Rect b;
    for (const Rect& r : rects_) b = Union(b, r);
    return b;
}

}  // namespace quendal::platform
