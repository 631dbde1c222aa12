/*
 * Adds up frame times, turns them into a short text at intervals and draws it over a dark box.
 * frameDone fills the sums and, once enough time has gathered, replaces the averages and starts
 * again. draw shows the latest text and builds its label and box at first use; until the first
 * interval is full it does nothing.
 */
#include "engine/FrameTimeOverlay.h"

#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Renderer.h"

#include <cmath>
#include <cstdio>

namespace eng {

FrameTimeOverlay::FrameTimeOverlay() = default;
FrameTimeOverlay::~FrameTimeOverlay() = default;

std::string FrameTimeOverlay::format(double workMs, double framesPerSecond) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f ms  %d fps", workMs,
                  static_cast<int>(std::lround(framesPerSecond)));
    return text;
}

void FrameTimeOverlay::frameDone(double workMs, double sinceLastMs) {
    workSum_ += workMs;
    timeSum_ += sinceLastMs;
    ++frames_;
    // The tolerance absorbs rounding: 15 frames of 1000/60 ms must count as 250 ms, which then
    // gives 15 * 1000 / 250 = 60 fps.
    if (timeSum_ < REFRESH_SECONDS * 1000.0 - 1e-6) return;
    shownWorkMs_ = workSum_ / frames_;
    shownFps_ = frames_ * 1000.0 / timeSum_;
    text_ = format(shownWorkMs_, shownFps_);
    workSum_ = timeSum_ = 0;
    frames_ = 0;
    if (label_) label_->setString(text_);
}

void FrameTimeOverlay::draw(Renderer& renderer, float designHeight) {
    if (text_.empty()) return;
    if (!label_) {
        label_ = Label::createWithTTF(text_, "fonts/bold.otf", 34);
        if (!label_) return;
        label_->setAnchorPoint(Vec2(0, 1));
        label_->enableOutline(Color4B(0, 0, 0, 255), 2);
        backing_ = LayerColor::create(Color4B(0, 0, 0, 150), 1, 1);
    }
    Size size = label_->getContentSize();
    label_->setPosition(16, designHeight - 10);
    backing_->setContentSize(Size(size.width + 20, size.height + 8));
    // The box's top lies at designHeight - 6 and the text's at designHeight - 10, so 4 units show
    // above and below and 10 at each side.
    backing_->setPosition(6, designHeight - 14 - size.height);
    Transform identity;
    backing_->visit(renderer, identity, 255, Color3B::WHITE);
    label_->visit(renderer, identity, 255, Color3B::WHITE);
}

}  // namespace eng
