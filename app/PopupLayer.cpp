/*
 * Builds a modal message box and carries it from its fade-in to its removal. A button release and
 * the Enter key both end in press(), which runs the chosen callback and then starts the closing
 * fade. The running actions serve as the state: while a fade runs, isTouchable() is false and
 * presses are dropped. The message is fitted to the panel once, when the box is built.
 */
#include "app/PopupLayer.h"

#include "app/GameManager.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/KeyListener.h"
#include "engine/Label.h"
#include "engine/Log.h"

#include <algorithm>

namespace {

const char* const kFont = "fonts/bold.otf";
const eng::Color3B kTitleColor(230, 230, 230);
constexpr float kButtonY = 103.0f;
constexpr float kButtonHalfHeight = 48.0f;
constexpr float kMessageY = 255.0f;
constexpr float kMessageMargin = 40.0f;  // between the message and the panel's edges

}  // namespace

eng::RefPtr<PopupLayer> PopupLayer::create(Callback first, Callback second, Type_Popup type,
                                           const std::string& message) {
    eng::RefPtr<PopupLayer> layer(new PopupLayer());
    if (!layer->initWithMessage(std::move(first), std::move(second), type, message)) return nullptr;
    return layer;
}

// The parent's child list is what keeps the pop-up alive once the local reference is gone, so the
// returned pointer is good only until the pop-up removes itself. Opacity is set to 0 before it is
// added, so it cannot show at full strength ahead of the fade.
PopupLayer* PopupLayer::showOn(eng::Node* parent, Callback first, Callback second, Type_Popup type,
                               const std::string& message) {
    if (!parent) return nullptr;
    eng::RefPtr<PopupLayer> popup = create(std::move(first), std::move(second), type, message);
    if (!popup) return nullptr;
    popup->setPosition(0, 0);
    popup->setTag(TAG);
    popup->setOpacity(0);
    parent->addChild(popup, zOrderOn(parent), TAG);
    popup->runAction(eng::FadeIn::create(FADE_SECONDS));
    return popup.get();
}

// Children at z 5 and 10 leave the result at 30; a child at 30 gives 31 and one at 40 gives 41. A
// second pop-up on the same parent therefore lands above the first.
int PopupLayer::zOrderOn(const eng::Node* parent) {
    int z = Z_ORDER;
    if (parent)
        for (const eng::RefPtr<eng::Node>& child : parent->getChildren())
            z = std::max(z, child->getLocalZOrder() + 1);
    return z;
}

PopupLayer::~PopupLayer() {
    GameManager::releaseBranchChild(this);
}

bool PopupLayer::initWithMessage(Callback first, Callback second, Type_Popup type,
                                 const std::string& message) {
    if (!ModalLayer::init()) return false;
    first_ = std::move(first);
    second_ = std::move(second);
    type_ = type;
    message_ = message;
    // Needed here and again on the panel: the fades run on the layer, and its opacity has to pass
    // through the panel to reach the message and the buttons.
    setCascadeOpacityEnabled(true);

    eng::RefPtr<eng::Sprite> dim = eng::Sprite::create("popup/bg_none.png");
    panel_ = eng::Sprite::create("popup/panel.png");
    if (!dim || !panel_) return false;
    dim->setAnchorPoint(eng::Vec2(0, 0));
    dim->setPosition(0, 0);
    addChild(dim, 0);
    panel_->setPosition(540, 1120);
    panel_->setCascadeOpacityEnabled(true);
    addChild(panel_, 1);

    float half = panel_->getContentSize().width * 0.5f;
    messageLabel_ = eng::Label::createWithTTF(message, kFont, 55, eng::Size(), eng::TextHAlignment::CENTER);
    if (messageLabel_) {
        // The message stays on the panel, between its edges and above the
        // buttons: as written when that fits, else wrapped to the panel's
        // width or shrunk, whichever keeps it the larger.
        const eng::Size panel = panel_->getContentSize();
        // The message is centred on y 255, so its height is twice the smaller free distance.
        // Downwards that is 255 - (103 + 48 + 20) = 84, which allows at most 168.
        const eng::Size room(panel.width - 2 * kMessageMargin,
                             2 * std::min(kMessageY - (kButtonY + kButtonHalfHeight + kMessageMargin / 2),
                                          panel.height - kMessageMargin - kMessageY));
        // Gives the largest scale, up to 1, at which the text fits both ways. In a room of 800 by
        // 168 a text of 1000 by 300 first gets 0.8 for its width; it would still be 240 high, so
        // the height decides and gives 0.56.
        auto fit = [&room](const eng::Size& text) {
            float scale = 1.0f;
            if (text.width > room.width) scale = room.width / text.width;
            if (text.height * scale > room.height) scale = room.height / text.height;
            return scale;
        };
        const float asWritten = fit(messageLabel_->getContentSize());
        // Both ways are measured at full size. With 0.5 as written and 0.8 wrapped, the wrapping
        // stays and the scale is 0.8. If wrapping comes out smaller, the line limit is taken off
        // again before the scale is set.
        if (asWritten < 1.0f) {
            messageLabel_->setMaxLineWidth(room.width);
            const float wrapped = fit(messageLabel_->getContentSize());
            if (wrapped < asWritten) messageLabel_->setMaxLineWidth(0);
            messageLabel_->setScale(std::max(wrapped, asWritten));
        }
        messageLabel_->setPosition(half, kMessageY);
        panel_->addChild(messageLabel_);
    }

    // In the window Enter is the front pop-up's "Done" or "Ok": the pop-up in
    // front hears the key first and keeps it from everything behind.
    eng::RefPtr<eng::KeyListener> keys = eng::KeyListener::create();
    keys->onKeyReleased = [this](eng::KeyCode key, eng::Event* event) {
        if (key != eng::KeyCode::ENTER) return;
        // Stopped before confirm(), so Enter is used up even while the pop-up fades and confirm()
        // does nothing.
        event->stopPropagation();
        confirm();
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    // A notice is wired to the second callback, here and in confirm(); a first callback passed
    // with a notice is not run.
    if (type_ == POPUP_NOTICE) {
        okButton_ = makeButton("Done", 50, half, second_);
        if (!okButton_) return false;
    } else {
        // An unknown type is only logged. It gets both buttons, and confirm() treats it as a
        // confirmation too.
        if (type_ != POPUP_CONFIRM && type_ != POPUP_CONFIRM_ALT)
            eng::log("Popup type %d is unknown; shown as a confirmation", static_cast<int>(type_));
        cancelButton_ = makeButton("Cancel", 50, 438, second_);
        okButton_ = makeButton("Ok", 55, 265, first_);
        if (!cancelButton_ || !okButton_) return false;
    }
    return true;
}

eng::RefPtr<eng::Button> PopupLayer::makeButton(const std::string& title, float size, float x,
                                                const Callback& action) {
    eng::RefPtr<eng::Button> button = eng::Button::create("popup/button.png");
    if (!button) return nullptr;
    button->setTitleFontName(kFont);
    button->setTitleFontSize(size);
    button->setTitleColor(kTitleColor);
    button->setTitleText(title);
    button->setPressedActionEnabled(true);
    button->setPosition(x, kButtonY);
    Callback copy = action;
    button->addTouchEventListener([this, copy](eng::Ref*, eng::Button::TouchEventType type) {
        if (type == eng::Button::TouchEventType::ENDED) press(copy);
    });
    panel_->addChild(button);
    return button;
}

void PopupLayer::confirm() {
    press(type_ == POPUP_NOTICE ? second_ : first_);
}

void PopupLayer::press(const Callback& action) {
    // Once closing has begun the fade counts as a running action, so a second release or Enter
    // does not run the callback again.
    if (!isTouchable()) return;
    // The pop-up may be closed or its scene replaced by the callback; keep it
    // alive until it has started closing.
    eng::RefPtr<PopupLayer> self(this);
    // The callback runs before the closing fade starts. An empty one is skipped, which makes the
    // button a plain close.
    if (action) action();
    closeLayer();
}

void PopupLayer::cleanup() {
    first_ = nullptr;
    second_ = nullptr;
    eng::ModalLayer::cleanup();
}

void PopupLayer::closeLayer() {
    // TAG also marks the closing action, so finding it means the fade-out is under way. Any other
    // action, such as the fade-in, is stopped and replaced by the closing one; the tag must be set
    // before runAction() for this test to work.
    if (getNumberOfRunningActions() > 0 && getActionByTag(TAG)) return;  // already closing
    stopAllActions();
    auto close = eng::Sequence::create(eng::FadeOut::create(FADE_SECONDS), eng::RemoveSelf::create());
    close->setTag(TAG);
    runAction(close);
}
