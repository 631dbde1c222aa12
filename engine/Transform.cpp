/*
 * Builds rotations, inverts transforms and bounds a mapped rectangle, all on the column layout
 * that apply() reads.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace eng {

Transform Transform::rotationClockwise(float degrees) {
    // Negated because positive angles turn counter-clockwise with y up: 90 degrees sends (1, 0) to
    // (0, -1).
    float r = -degrees * static_cast<float>(M_PI) / 180.0f;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

Transform Transform::inverse() const {
    float det = determinant();
    // A flattening transform, such as scale(0, 1), has no inverse; the all-zero result maps every
    // point to (0, 0).
    if (det == 0.0f) return {0, 0, 0, 0, 0, 0};
    float inv = 1.0f / det;
    Transform t;
    t.a = d * inv;
    t.b = -b * inv;
    t.c = -c * inv;
    t.d = a * inv;
    t.tx = (c * ty - d * tx) * inv;
    t.ty = (b * tx - a * ty) * inv;
    return t;
}

Rect Transform::applyToRect(const Rect& r) const {
    Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                 apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace eng
