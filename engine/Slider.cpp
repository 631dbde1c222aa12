/*
 * Converts between a position along the track and a whole number, with value_ as the single
 * source: moveTo and setValue change it, and showValue derives the thumb and the fill from it.
 * Touches pass from the listener through hitTest to moveTo, which alone calls the callback.
 * Drawing and hit tests use the pictures, so initWithPictures must succeed before the slider is
 * used; create returns null when it doesn't.
 */
#include "engine/Slider.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"

#include <algorithm>
#include <cmath>

namespace eng {

RefPtr<Slider> Slider::create(const std::string& track, const std::string& fill, const std::string& thumb,
                              int minimum, int maximum) {
    RefPtr<Slider> slider(new Slider());
    if (!slider->initWithPictures(track, fill, thumb, minimum, maximum)) return nullptr;
    return slider;
}

bool Slider::initWithPictures(const std::string& track, const std::string& fill, const std::string& thumb,
                              int minimum, int maximum) {
    // An empty range would make positionOf and showValue divide by zero.
    if (!init() || maximum <= minimum) return false;
    minimum_ = minimum;
    maximum_ = maximum;
    value_ = minimum;
    track_ = Sprite::create(track);
    fill_ = ProgressBar::create(fill);
    thumb_ = Sprite::create(thumb);
    if (!track_ || !fill_ || !thumb_) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    const Size size = track_->getContentSize();
    setContentSize(size);
    track_->setAnchorPoint(Vec2(0, 0));
    addChild(track_, 0);
    fill_->setAnchorPoint(Vec2(0, 0.5f));
    fill_->setPosition(0, size.height / 2);
    fill_->setMidpoint(Vec2(0, 0));
    fill_->setBarChangeRate(Vec2(1, 0));
    addChild(fill_, 1);
    addChild(thumb_, 2);
    showValue();

    // The handlers capture a plain this: the slider holds the listener, so a counted reference in
    // them would keep both alive for ever.
    listener_ = TouchListener::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* touch, Event*) {
        if (!enabled_ || !hitTest(touch->getLocation())) return false;
        dragging_ = true;
        RefPtr<Slider> hold = refOf(this);  // the callback may close the screen
        moveTo(touch->getLocation(), false);
        return true;
    };
    listener_->onTouchMoved = [this](Touch* touch, Event*) {
        if (!dragging_) return;
        RefPtr<Slider> hold = refOf(this);
        moveTo(touch->getLocation(), false);
    };
    // A cancelled touch ends like a released one and keeps its value. dragging_ is cleared first,
    // so isDragging is already false in the finished callback.
    auto end = [this](Touch* touch, Event*) {
        if (!dragging_) return;
        dragging_ = false;
        RefPtr<Slider> hold = refOf(this);
        moveTo(touch->getLocation(), true);
    };
    listener_->onTouchEnded = end;
    listener_->onTouchCancelled = end;
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
    return true;
}

void Slider::setValue(int value) {
    value_ = std::clamp(value, minimum_, maximum_);
    showValue();
}

int Slider::valueAt(float x) const {
    const float width = getContentSize().width;
    if (width <= 0) return minimum_;
    const float share = std::clamp(x / width, 0.0f, 1.0f);
    // With a range of 0 to 10 and a width of 200, x = 50 gives 0.25 * 10 = 2.5, and lround rounds
    // halves away from zero, so the value is 3.
    return minimum_ + static_cast<int>(std::lround(share * static_cast<float>(maximum_ - minimum_)));
}

float Slider::positionOf(int value) const {
    const float share = static_cast<float>(std::clamp(value, minimum_, maximum_) - minimum_) /
                        static_cast<float>(maximum_ - minimum_);
    return share * getContentSize().width;
}

bool Slider::hitTest(const Vec2& worldPoint) const {
    if (!isVisibleInTree()) return false;
    // The track, made as tall as the thumb and as wide as its half beyond
    // each end: a thin track is still easy to take.
    const Size size = getContentSize();
    const Size thumb = thumb_->getContentSize();
    const float halfHeight = std::max(size.height, thumb.height) / 2;
    // For a 200 x 10 track and a 30 x 40 thumb the box starts at (-15, -15) and measures 230 x 40.
    // A touch at x = -10 is therefore taken, and valueAt holds it to the minimum.
    const Rect box(-thumb.width / 2, size.height / 2 - halfHeight, size.width + thumb.width, 2 * halfHeight);
    return box.containsPoint(convertToNodeSpace(worldPoint)) && isPointVisibleThroughClipping(worldPoint);
}

void Slider::moveTo(const Vec2& worldPoint, bool finished) {
    const int value = valueAt(convertToNodeSpace(worldPoint).x);
    // Compared before value_ is overwritten; the end of a touch is reported even when the value
    // stayed the same.
    const bool changed = value != value_;
    value_ = value;
    showValue();
    if (callback_ && (changed || finished)) {
        ChangeCallback callback = callback_;  // the handler may clean the slider up
        callback(value_, finished);
    }
}

void Slider::showValue() {
    const Size size = getContentSize();
    thumb_->setPosition(positionOf(value_), size.height / 2);
    fill_->setPercentage(100.0f * static_cast<float>(value_ - minimum_) /
                         static_cast<float>(maximum_ - minimum_));
    noteVisualChange();
}

void Slider::cleanup() {
    callback_ = nullptr;
    // Moves and the end of a touch still under way are ignored from here on.
    dragging_ = false;
    Node::cleanup();
}

}  // namespace eng
