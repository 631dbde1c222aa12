#pragma once

#include "engine/Node.h"
#include "engine/Sprite.h"

namespace eng {

// A picture revealed in proportion to a percentage: a horizontal or vertical
// bar. The midpoint says where the bar grows from and the change rate which
// axes grow: midpoint (0, 0) with rate (1, 0) fills from left to right.
class ProgressBar : public Node {
public:
    enum class Type { BAR };

    static RefPtr<ProgressBar> create(const std::string& file);
    static RefPtr<ProgressBar> create(const RefPtr<Sprite>& sprite);
    bool initWithSprite(const RefPtr<Sprite>& sprite);

    void setType(Type type) {
        noteVisualChange();
        type_ = type;
    }
    Type getType() const { return type_; }
    void setMidpoint(const Vec2& midpoint) {
        noteVisualChange();
        midpoint_ = midpoint;
    }
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& rate) {
        noteVisualChange();
        rate_ = rate;
    }
    const Vec2& getBarChangeRate() const { return rate_; }
    void setPercentage(float percent);
    float getPercentage() const { return percent_; }
    Sprite* getSprite() const { return sprite_.get(); }
    // The shown part of the local box for the current percentage.
    Rect getVisibleRect() const;

    void draw(Renderer& renderer, const Transform& nodeToWorld, uint8_t opacity,
              const Color3B& color) override;
    void onEnter() override;  // asks for the bar picture's pixels (its sprite is drawn by hand)

private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::BAR;
    Vec2 midpoint_{0, 0};
    Vec2 rate_{1, 0};
    float percent_ = 0.0f;
};

}  // namespace eng
