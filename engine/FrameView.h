#pragma once

#include "engine/Rect.h"
#include "engine/Size.h"
#include "engine/Vec2.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace eng {

// How the design resolution is fitted into the frame: SHOW_ALL keeps the
// whole design area visible at one scale and letter-boxes the rest.
enum class ResolutionPolicy { SHOW_ALL, EXACT_FIT };

// The platform's drawing view: the frame size in pixels (the window's client
// area, or the headless frame), the design resolution the game lays out in,
// and the mapping between the two.
class FrameView {
public:
    FrameView(const std::string& title, const Size& frameSize) : title_(title), frameSize_(frameSize) {
        designSize_ = frameSize;
        recompute();
    }

    const std::string& getTitle() const { return title_; }
    const Size& getFrameSize() const { return frameSize_; }
    void setFrameSize(const Size& size) {
        frameSize_ = size;
        recompute();
    }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
        designSize_ = Size(width, height);
        policy_ = policy;
        recompute();
    }
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }

    // The size actually drawn: a frame dimension of zero (a device that
    // reported nothing) falls back to the design size.
    Size getDrawableSize() const {
        return Size(frameSize_.width > 0 ? frameSize_.width : designSize_.width,
                    frameSize_.height > 0 ? frameSize_.height : designSize_.height);
    }

    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The frame-pixel rectangle the design area is drawn into (top-left origin).
    const Rect& getViewportInFrame() const { return viewport_; }

    // Frame pixels (top-left origin, y down) <-> design points (bottom-left, y up).
    Vec2 frameToDesign(const Vec2& framePoint) const {
        return {(framePoint.x - viewport_.origin.x) / scaleX_,
                designSize_.height - (framePoint.y - viewport_.origin.y) / scaleY_};
    }
    Vec2 designToFrame(const Vec2& designPoint) const {
        return {viewport_.origin.x + designPoint.x * scaleX_,
                viewport_.origin.y + (designSize_.height - designPoint.y) * scaleY_};
    }

private:
    void recompute() {
        Size frame = getDrawableSize();
        if (designSize_.isEmpty() || frame.isEmpty()) {
            scaleX_ = scaleY_ = 1.0f;
            viewport_ = Rect(0, 0, frame.width, frame.height);
            return;
        }
        scaleX_ = frame.width / designSize_.width;
        scaleY_ = frame.height / designSize_.height;
        if (policy_ == ResolutionPolicy::SHOW_ALL) scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
        float w = designSize_.width * scaleX_, h = designSize_.height * scaleY_;
        viewport_ = Rect(std::floor((frame.width - w) * 0.5f), std::floor((frame.height - h) * 0.5f), w, h);
    }

    std::string title_;
    Size frameSize_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::SHOW_ALL;
    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    Rect viewport_;
};

}  // namespace eng
