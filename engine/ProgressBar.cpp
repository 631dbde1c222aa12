/*
 * Reveals part of a sprite's picture according to a percentage. The factories build a bar around a
 * sprite that it holds and draws itself, setPercentage stores the clamped value, and draw asks
 * getVisibleRect for the local box to show, then cuts the matching piece from the texture.
 */
#include "engine/ProgressBar.h"

#include "engine/Renderer.h"

#include <algorithm>

namespace eng {

RefPtr<ProgressBar> ProgressBar::create(const std::string& file) {
    RefPtr<Sprite> sprite = Sprite::create(file);
    if (!sprite) return nullptr;
    return create(sprite);
}

RefPtr<ProgressBar> ProgressBar::create(const RefPtr<Sprite>& sprite) {
    RefPtr<ProgressBar> bar(new ProgressBar());
    // A failed init drops the last handle, which deletes the half-built bar.
    if (!bar->initWithSprite(sprite)) return nullptr;
    return bar;
}

bool ProgressBar::initWithSprite(const RefPtr<Sprite>& sprite) {
    if (!sprite || !init()) return false;
    sprite_ = sprite;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(sprite->getContentSize());
    return true;
}

void ProgressBar::onEnter() {
    Node::onEnter();
    if (sprite_ && sprite_->getTexture()) sprite_->getTexture()->requestPixels();
}

void ProgressBar::setPercentage(float percent) {
    float clamped = std::clamp(percent, 0.0f, 100.0f);
    // Compared after clamping, so 120 on a full bar reports no change.
    if (clamped != percent_) noteVisualChange();
    percent_ = clamped;
}

Rect ProgressBar::getVisibleRect() const {
    Size size = getContentSize();
    float p = percent_ / 100.0f;
    auto axis = [p](float mid, float rate, float length, float& start, float& extent) {
        // A rate above zero makes the axis follow the percentage, otherwise it shows in full. With
        // p 0.25, mid 0.5 and length 200, start is 75 and extent 50.
        float shown = rate > 0.0f ? p : 1.0f;
        start = mid * (1.0f - shown) * length;
        extent = shown * length;
    };
    float x = 0, w = 0, y = 0, h = 0;
    axis(std::clamp(midpoint_.x, 0.0f, 1.0f), rate_.x, size.width, x, w);
    axis(std::clamp(midpoint_.y, 0.0f, 1.0f), rate_.y, size.height, y, h);
    return Rect(x, y, w, h);
}

void ProgressBar::draw(Renderer& renderer, const Transform& nodeToWorld, uint8_t opacity,
                       const Color3B& color) {
    if (!sprite_ || !sprite_->getTexture()) return;
    Rect shown = getVisibleRect();
    if (shown.size.isEmpty()) return;
    const Rect& source = sprite_->getTextureRect();
    Size size = getContentSize();
    // Local y grows up, picture rows grow down.
    Rect part(source.origin.x + shown.origin.x, source.origin.y + (size.height - shown.getMaxY()),
              shown.size.width, shown.size.height);
    // Keeps the piece at its own place within the whole picture.
    Transform at = nodeToWorld * Transform::translation(shown.origin.x, shown.origin.y);
    renderer.drawTexture(*sprite_->getTexture(), part, at, opacity, color);
}

}  // namespace eng
