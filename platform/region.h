// A set of pixels kept as a short list of disjoint rectangles: the window's invalid region and
// the clip of a paint context. Disjoint, so that blending text through a clip never touches a
// pixel twice.
#pragma once

#include <vector>

#include "platform/types.h"

namespace quendal::platform {

class Region {
  public:
    // More rectangles than this and the region collapses into its bounding box.
    static constexpr size_t kMaxRects = 32;

    Region() = default;
    explicit Region(const Rect& r) { Add(r); }

    void Add(const Rect& r);
    void Clear() { rects_.clear(); }
    // Keeps only what lies inside r.
    void IntersectWith(const Rect& r);

    bool IsEmpty() const { return rects_.empty(); }
    bool Contains(int x, int y) const;
    Rect Bounds() const;
    const std::vector<Rect>& Rects() const { return rects_; }

  private:
    std::vector<Rect> rects_;
};

}  // namespace quendal::platform
