#pragma once

namespace eng {

// A width and height (design pixels unless said otherwise).
struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    constexpr bool isEmpty() const { return width <= 0.0f || height <= 0.0f; }
};

}  // namespace eng
