/*
 * Builds a button from an inner node that carries a sprite and an optional label, and turns
 * touches into press, click and cancel reports. The touch handlers, setEnabled, cancelPress and
 * onExit change highlighted_ and pressActive_, then call showState, which derives the texture and
 * the zoom from them. Once a touch has begun on the button, its phases are also passed to the
 * nearest enclosing scroll view, which may end the press through cancelPress. initWithImages has
 * to run first, because it makes the inner node, the sprite and the listener.
 */
#include "engine/Button.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FontCache.h"
#include "engine/ScrollView.h"
#include "engine/TextureCache.h"

namespace eng {
namespace {

// The search starts at the parent and stops at the first match, so the innermost of nested scroll
// views wins; null when there is none.
ScrollView* enclosingScrollView(Node* node) {
    for (Node* p = node->getParent(); p; p = p->getParent())
        if (auto* sv = dynamic_cast<ScrollView*>(p)) return sv;
    return nullptr;
}

}  // namespace

RefPtr<Button> Button::create(const std::string& normalImage, const std::string& pressedImage,
                              const std::string& disabledImage) {
    RefPtr<Button> button(new Button());
    if (!button->initWithImages(normalImage, pressedImage, disabledImage)) return nullptr;
    return button;
}

bool Button::initWithImages(const std::string& normalImage, const std::string& pressedImage,
                            const std::string& disabledImage) {
    if (!init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    // The zoom scales this inner node and not the button itself, so the box used by hitTest stays
    // the same size while the picture grows about its centre.
    face_ = Node::create();
    face_->setAnchorPoint(Vec2(0.5f, 0.5f));
    face_->setCascadeOpacityEnabled(true);
    face_->setCascadeColorEnabled(true);
    addOwnChild(face_, -1, INVALID_TAG);
    image_ = Sprite::create();
    image_->setAnchorPoint(Vec2(0, 0));
    face_->addChild(image_, 0);
    // Only the normal picture is required: without it creation fails and create returns null. A
    // pressed or disabled picture that fails to load is tolerated, since showState falls back to
    // the normal one.
    if (!loadTextureNormal(normalImage)) return false;
    if (!pressedImage.empty()) loadTexturePressed(pressedImage);
    if (!disabledImage.empty()) loadTextureDisabled(disabledImage);

    listener_ = TouchListener::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* touch, Event*) {
        if (!enabled_ || !touchEnabled_ || !hitTest(touch->getLocation())) return false;
        highlighted_ = true;
        pressActive_ = true;
        showState();
        // A handler may release the last outside reference to the button; this one keeps it alive
        // for the forwarding that follows.
        RefPtr<Button> hold = refOf(this);
        notify(TouchEventType::BEGAN);
        forwardToScrollView(0, touch);
        return true;
    };
    listener_->onTouchMoved = [this](Touch* touch, Event*) {
        RefPtr<Button> hold = refOf(this);
        forwardToScrollView(1, touch);  // may take the touch over and cancel the press
        if (!pressActive_) return;
        // Sliding off the button drops the highlight but leaves the press active, so sliding back
        // on lights it up again.
        highlighted_ = hitTest(touch->getLocation());
        showState();
        notify(TouchEventType::MOVED);
    };
    listener_->onTouchEnded = [this](Touch* touch, Event*) {
        RefPtr<Button> hold = refOf(this);
        forwardToScrollView(2, touch);
        // Worked out before the flags are cleared below, and after the forwarding, which may
        // already have cancelled the press. A touch dragged off and released outside has inside
        // false and wasActive true, so it reports CANCELED; one that was taken over has both false
        // and reports nothing more.
        bool inside = pressActive_ && highlighted_ && hitTest(touch->getLocation());
        bool wasActive = pressActive_;
        highlighted_ = false;
        pressActive_ = false;
        showState();
        if (!wasActive) return;
        if (inside) {
            if (clickCallback_) {
                ClickCallback click = clickCallback_;  // the handler may clean the button up
                click(this);
            }
            // One release gives the click first and ENDED second. If the click handler cleaned the
            // button up, touchCallback_ is empty by now and notify returns at once.
            notify(TouchEventType::ENDED);
        } else {
            notify(TouchEventType::CANCELED);
        }
    };
    listener_->onTouchCancelled = [this](Touch* touch, Event*) {
        RefPtr<Button> hold = refOf(this);
        forwardToScrollView(3, touch);
        bool wasActive = pressActive_;
        highlighted_ = false;
        pressActive_ = false;
        showState();
        if (wasActive) notify(TouchEventType::CANCELED);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
    return true;
}

void Button::onEnter() {
    Node::onEnter();
}

// Clears the press without a report, so a button that leaves the scene while held does not come
// back highlighted.
void Button::onExit() {
    highlighted_ = false;
    pressActive_ = false;
    showState();
    Node::onExit();
}

void Button::notify(TouchEventType type) {
    if (!touchCallback_) return;
    TouchCallback callback = touchCallback_;  // the handler may clean the button up
    callback(this, type);
}

void Button::cleanup() {
    touchCallback_ = nullptr;
    clickCallback_ = nullptr;
    Node::cleanup();
}

// A missing file returns before anything changes. Otherwise the button takes the picture's size
// and the inner node is centred in it: a 200 by 80 picture puts face_ at (100, 40). The title is
// then centred again for the new size.
bool Button::loadTextureNormal(const std::string& file) {
    RefPtr<Texture> texture = Director::getInstance()->getTextureCache()->addImage(file);
    if (!texture) return false;
    normal_ = texture;
    setContentSize(texture->getContentSize());
    face_->setContentSize(texture->getContentSize());
    face_->setPosition(texture->getContentSize().width * 0.5f, texture->getContentSize().height * 0.5f);
    showState();
    updateTitle();
    return true;
}

bool Button::loadTexturePressed(const std::string& file) {
    RefPtr<Texture> texture = Director::getInstance()->getTextureCache()->addImage(file);
    if (!texture) return false;
    pressed_ = texture;
    showState();
    return true;
}

bool Button::loadTextureDisabled(const std::string& file) {
    RefPtr<Texture> texture = Director::getInstance()->getTextureCache()->addImage(file);
    if (!texture) return false;
    disabled_ = texture;
    showState();
    return true;
}

// The disabled picture comes before the pressed one, and a state without its own picture shows the
// normal one. With the default zoomScale_ of 0.1, a held button with zoom on is drawn at 1.1 times
// its size.
void Button::showState() {
    if (!image_) return;
    RefPtr<Texture> shown = normal_;
    if (!enabled_ && disabled_)
        shown = disabled_;
    else if (highlighted_ && pressed_)
        shown = pressed_;
    if (shown && image_->getTexture() != shown.get()) image_->setTexture(shown);
    if (face_) face_->setScale(highlighted_ && zoomOnPress_ ? 1.0f + zoomScale_ : 1.0f);
}

void Button::setTitleText(const std::string& text) {
    titleText_ = text;
    updateTitle();
}

std::string Button::getTitleText() const {
    return titleText_;
}

void Button::setTitleFontName(const std::string& fontFile) {
    titleFont_ = fontFile;
    // The font is chosen when the label is created, so a new font discards the label and
    // updateTitle builds another from the stored text, size and colour.
    if (title_) {
        title_->removeFromParent();
        title_ = nullptr;
    }
    updateTitle();
}

void Button::setTitleFontSize(float size) {
    titleSize_ = size;
    if (title_) title_->setFontSize(size);
    updateTitle();
}

void Button::setTitleColor(const Color3B& color) {
    titleColor_ = color;
    if (title_) title_->setTextColor(Color4B(color));
}

// The label is made on the first non-empty text. From then on an empty text only blanks it, and if
// creation fails title_ stays null, so the next call tries again.
void Button::updateTitle() {
    if (!face_) return;
    if (titleText_.empty() && !title_) return;
    if (!title_) {
        title_ =
            Label::createWithTTF(titleText_, titleFont_.empty() ? FontCache::getDefaultFont() : titleFont_,
                                 titleSize_, Size(), TextHAlignment::CENTER);
        if (!title_) return;
        title_->setTextColor(Color4B(titleColor_));
        face_->addChild(title_, 1);
    }
    title_->setString(titleText_);
    title_->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
}

void Button::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Disabling during a press ends it silently: with pressActive_ false, the rest of that touch
    // reports nothing.
    if (!enabled) {
        highlighted_ = false;
        pressActive_ = false;
    }
    showState();
}

void Button::setSwallowTouches(bool swallow) {
    if (listener_) listener_->setSwallowTouches(swallow);
}

// The point is tested in the button's own coordinates, and must also be visible through clipping,
// so a part scrolled out of view cannot be pressed.
bool Button::hitTest(const Vec2& worldPoint) const {
    if (!isVisibleInTree()) return false;
    Vec2 local = convertToNodeSpace(worldPoint);
    Rect box(0, 0, getContentSize().width, getContentSize().height);
    return box.containsPoint(local) && isPointVisibleThroughClipping(worldPoint);
}

// The flags are cleared before the report, so the handler sees a released button and the later
// phases of the same touch stay quiet.
void Button::cancelPress() {
    highlighted_ = false;
    pressActive_ = false;
    showState();
    RefPtr<Button> hold = refOf(this);
    notify(TouchEventType::CANCELED);
}

// The phases are 0 began, 1 moved, 2 ended and 3 cancelled, matching the calls in the listener.
void Button::forwardToScrollView(int phase, Touch* touch) {
    if (ScrollView* scroll = enclosingScrollView(this)) scroll->interceptTouch(phase, touch, this);
}

}  // namespace eng
