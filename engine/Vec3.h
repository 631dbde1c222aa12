#pragma once

namespace eng {

// Three angles or coordinates; used for rotations about the x, y and z axes.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
};

}  // namespace eng
