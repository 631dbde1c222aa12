/*
 * Builds a layer with a message and two buttons, and passes their releases on to the two callbacks
 * given at creation. The retry callback's result steers the panel: true ends the handling, false
 * counts the try and changes the message. Neither handler removes the panel itself, but a callback
 * may, so both guard against losing the object while they run.
 */
#include "battle/UnsavedEndPanel.h"

#include "app/GameManager.h"

#include "engine/Director.h"
#include "engine/Sprite.h"

namespace {

const char* const kBold = "fonts/bold.otf";
constexpr float kTextWidth = 620.0f;
const char* const kNotSaved = "The end of this run could not be saved.";
const char* const kStillNotSaved = "It still could not be saved.";
const char* const kChoice = "RETRY saves it again; TOWN goes home without it.";

}  // namespace

eng::RefPtr<UnsavedEndPanel> UnsavedEndPanel::create(std::function<bool()> retry, std::function<void()> home,
                                                     float buttonY) {
    eng::RefPtr<UnsavedEndPanel> panel(new UnsavedEndPanel());
    if (!panel->initWithCallbacks(std::move(retry), std::move(home), buttonY)) return nullptr;
    return panel;
}

bool UnsavedEndPanel::initWithCallbacks(std::function<bool()> retry, std::function<void()> home,
                                        float buttonY) {
    if (!eng::Layer::init()) return false;
    retry_ = std::move(retry);
    home_ = std::move(home);
    // Set on the layer and again on the panel sprite, because opacity is handed down one level at
    // a time; the labels inside the panel need both to fade with the layer.
    setCascadeOpacityEnabled(true);
    eng::Size win = eng::Director::getInstance()->getWinSize();
    float r = static_cast<float>(GameManager::getInstance()->getRivisionHeight());

    eng::RefPtr<eng::Sprite> panel = eng::Sprite::create("popup/panel.png");
    if (!panel) return false;
    // Measured down from the top of the window: a height of 1920 with a revision height of 0 gives
    // y = 1163.
    panel->setPosition(540, win.height - 757 - r);
    panel->setCascadeOpacityEnabled(true);
    addChild(panel, 0);
    eng::Size size = panel->getContentSize();
    message_ = eng::Label::createWithTTF(kNotSaved, kBold, 55, eng::Size(), eng::TextHAlignment::CENTER);
    // A label that can't be made is left out and the panel still works; a missing button makes the
    // whole creation fail.
    if (message_) {
        message_->setMaxLineWidth(kTextWidth);
        message_->setPosition(size.width / 2, size.height * 0.65f);
        panel->addChild(message_, 1);
    }
    if (auto choice =
            eng::Label::createWithTTF(kChoice, kBold, 40, eng::Size(), eng::TextHAlignment::CENTER)) {
        choice->setMaxLineWidth(kTextWidth);
        choice->setTextColor(eng::Color4B(200, 200, 200, 255));
        choice->setPosition(size.width / 2, size.height * 0.27f);
        panel->addChild(choice, 1);
    }

    homeButton_ = eng::Button::create("ui/enter_main.png");
    retryButton_ = eng::Button::create("ui/restart.png");
    if (!homeButton_ || !retryButton_) return false;
    homeButton_->setPosition(350, buttonY);
    homeButton_->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
        if (type == eng::Button::TouchEventType::ENDED && isStill()) onHome();
    });
    addChild(homeButton_, 1, TAG_HOME);
    retryButton_->setPosition(740, buttonY);
    retryButton_->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
        if (type == eng::Button::TouchEventType::ENDED && isStill()) onRetry();
    });
    addChild(retryButton_, 1, TAG_RETRY);
    return true;
}

// An action running on this layer or on its direct parent, such as a fade or a slide, blocks both
// buttons. Without a parent only the layer's own actions count.
bool UnsavedEndPanel::isStill() const {
    if (getNumberOfRunningActions() > 0) return false;
    return !getParent() || getParent()->getNumberOfRunningActions() == 0;
}

void UnsavedEndPanel::onRetry() {
    // A try that holds takes the panel away: it stays alive to the end of
    // this call, and the callback is called from a copy of its own.
    eng::RefPtr<UnsavedEndPanel> keep = eng::refOf(this);
    std::function<bool()> retry = retry_;
    if (retry && retry()) return;
    // Reached also when no retry callback was given, which counts as a failed try.
    ++failedTries_;
    if (message_) message_->setString(kStillNotSaved);
}

void UnsavedEndPanel::onHome() {
    // Leaving may release the panel, so it is held here and the callback copied, as in onRetry.
    eng::RefPtr<UnsavedEndPanel> keep = eng::refOf(this);
    std::function<void()> home = home_;
    if (home) home();
}
