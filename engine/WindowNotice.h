#pragma once

#include "engine/RefPtr.h"

#include <string>

namespace eng {

class Label;
class LayerColor;
class Renderer;

// A brief line of the window's own at the bottom of the frame ("Screenshot
// saved: ..."), drawn over the finished frame like the frame-time overlay,
// so it is never part of the game's picture. It shows for a few seconds of
// the window's time and then goes.
class WindowNotice {
public:
    static constexpr double SHOW_SECONDS = 2.5;

    WindowNotice();
    ~WindowNotice();

    void show(const std::string& text);
    void elapse(double seconds);
    bool isShowing() const { return left_ > 0; }
    const std::string& getText() const { return text_; }
    void draw(Renderer& renderer, float designWidth);

private:
    std::string text_;
    double left_ = 0;
    RefPtr<Label> label_;
    RefPtr<LayerColor> backing_;
};

}  // namespace eng
