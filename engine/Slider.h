#pragma once

#include "engine/Node.h"
#include "engine/ProgressBar.h"
#include "engine/Sprite.h"
#include "engine/TouchListener.h"

#include <functional>
#include <string>

namespace eng {

// A horizontal slider for a whole number from a minimum to a maximum: a
// track picture, the track's share up to the value shown in a fill picture,
// and a thumb at the value. A touch that begins on the track or the thumb
// moves the thumb to the touch at once and follows it while it moves; the
// callback hears every value a touch sets (finished once, when the touch
// ends), never the values setValue sets. A disabled, hidden or clipped-away
// slider ignores touches; one it takes goes no further.
class Slider : public Node {
public:
    using ChangeCallback = std::function<void(int value, bool finished)>;

    static RefPtr<Slider> create(const std::string& track, const std::string& fill, const std::string& thumb,
                                 int minimum = 0, int maximum = 100);
    bool initWithPictures(const std::string& track, const std::string& fill, const std::string& thumb,
                          int minimum, int maximum);

    void setValue(int value);  // held to the range; no callback
    int getValue() const { return value_; }
    int getMinimum() const { return minimum_; }
    int getMaximum() const { return maximum_; }
    // The value a touch at x (the slider's own space, 0 at the track's left
    // end) stands for: nearest whole step, held to the range.
    int valueAt(float x) const;
    // Where, in the slider's own space, the thumb stands for a value.
    float positionOf(int value) const;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    void setChangeCallback(ChangeCallback callback) { callback_ = std::move(callback); }
    Sprite* getThumb() const { return thumb_.get(); }
    bool isDragging() const { return dragging_; }

    bool hitTest(const Vec2& worldPoint) const;
    void cleanup() override;  // drops the callback and what it holds

private:
    void moveTo(const Vec2& worldPoint, bool finished);
    void showValue();

    RefPtr<Sprite> track_;
    RefPtr<ProgressBar> fill_;
    RefPtr<Sprite> thumb_;
    RefPtr<TouchListener> listener_;
    ChangeCallback callback_;
    int minimum_ = 0;
    int maximum_ = 100;
    int value_ = 0;
    bool enabled_ = true;
    bool dragging_ = false;
};

}  // namespace eng
