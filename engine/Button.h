#pragma once

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/TouchListener.h"

#include <functional>
#include <string>

namespace eng {

// A pressable picture with an optional title. It acts on release: a touch
// that begins on it and ends on it reports ENDED (and the click callback);
// one that ends elsewhere, or that a scroll view takes over, reports
// CANCELED. A disabled, hidden or clipped-away button ignores touches. With
// zoom on press, the picture and title grow a little while held.
class Button : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static RefPtr<Button> create(const std::string& normalImage, const std::string& pressedImage = "",
                                 const std::string& disabledImage = "");
    bool initWithImages(const std::string& normalImage, const std::string& pressedImage,
                        const std::string& disabledImage);

    bool loadTextureNormal(const std::string& file);  // swaps the picture; false when missing
    bool loadTexturePressed(const std::string& file);
    bool loadTextureDisabled(const std::string& file);

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& fontFile);
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleSize_; }
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const { return titleColor_; }
    Label* getTitleLabel() const { return title_.get(); }

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    void setPressedActionEnabled(bool zoom) { zoomOnPress_ = zoom; }
    bool isPressedActionEnabled() const { return zoomOnPress_; }
    void setZoomScale(float extra) { zoomScale_ = extra; }
    void setSwallowTouches(bool swallow);
    bool isHighlighted() const { return highlighted_; }

    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
    void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }

    bool hitTest(const Vec2& worldPoint) const;
    void cancelPress();  // the touch was taken over (by a scroll view)

    void onEnter() override;
    void onExit() override;
    // A cleaned-up button is done: it drops its callbacks, so that whatever
    // they hold (often the screen that owns the button) is not kept alive.
    void cleanup() override;

private:
    void notify(TouchEventType type);
    void showState();
    void updateTitle();
    void forwardToScrollView(int phase, Touch* touch);

    RefPtr<Node> face_;  // holds the picture and the title; scaled when zoomed
    RefPtr<Sprite> image_;
    RefPtr<Texture> normal_, pressed_, disabled_;
    RefPtr<Label> title_;
    std::string titleText_;
    std::string titleFont_;
    float titleSize_ = 24.0f;
    Color3B titleColor_ = Color3B::WHITE;

    RefPtr<TouchListener> listener_;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    bool enabled_ = true;
    bool touchEnabled_ = true;
    bool zoomOnPress_ = false;
    float zoomScale_ = 0.1f;
    bool highlighted_ = false;
    bool pressActive_ = false;
};

}  // namespace eng
