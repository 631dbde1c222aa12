#pragma once

#include "engine/RefPtr.h"

#include <string>

namespace eng {

class Label;
class LayerColor;
class Renderer;

// The window's frame time and rate in its top-left corner (--show-fps): the
// time the game spent on each frame (update, drawing, showing) and the frames
// shown a second, averaged over the last quarter second so the figures can be
// read. The backend reports each frame; the overlay draws on top of the
// finished frame, in design coordinates.
class FrameTimeOverlay {
public:
    static constexpr double REFRESH_SECONDS = 0.25;

    FrameTimeOverlay();
    ~FrameTimeOverlay();

    // One frame: `workMs` spent on it, `sinceLastMs` since the previous one began.
    void frameDone(double workMs, double sinceLastMs);
    void draw(Renderer& renderer, float designHeight);

    double getAverageWorkMs() const { return shownWorkMs_; }
    double getFramesPerSecond() const { return shownFps_; }
    const std::string& getText() const { return text_; }
    static std::string format(double workMs, double framesPerSecond);

private:
    double workSum_ = 0, timeSum_ = 0;
    int frames_ = 0;
    double shownWorkMs_ = 0, shownFps_ = 0;
    std::string text_;
    RefPtr<Label> label_;
    RefPtr<LayerColor> backing_;
};

}  // namespace eng
