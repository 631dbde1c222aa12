#pragma once

#include "engine/Rect.h"
#include "engine/Vec2.h"

namespace eng {

// A 2D affine transform  | a c tx |
//                        | b d ty |  mapping (x, y) to (a x + c y + tx, b x + d y + ty).
// Node-to-parent and node-to-world matrices of the scene graph.
struct Transform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Transform identity() { return {}; }
    static Transform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Transform scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Clockwise by the given degrees in a y-up space.
    static Transform rotationClockwise(float degrees);

    // (this * other): apply other first, then this.
    Transform operator*(const Transform& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Transform inverse() const;
    Rect applyToRect(const Rect& r) const;  // the axis-aligned box around the mapped corners
    float determinant() const { return a * d - b * c; }
};

}  // namespace eng
