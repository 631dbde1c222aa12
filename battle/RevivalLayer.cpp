/*
 * Puts a question with two buttons and a running number over the battle and hands the answer to
 * the scene once. initWithScene builds the panel and starts a one-second tick that lowers the
 * number or, at zero, refuses. Taps and ticks end in chooseRevival or chooseCancel, which first
 * close the layer and then call the scene. They share closing_: once it is set, later taps and
 * ticks change nothing.
 */
#include "battle/RevivalLayer.h"

#include "battle/GameScene.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Sprite.h"

namespace {
const char* const kBold = "fonts/bold.otf";
// Names the scheduled tick; closeLayer must use the same key to stop it.
const char* const kTick = "revivalTick";
}  // namespace

eng::RefPtr<RevivalLayer> RevivalLayer::create(GameScene* scene) {
    eng::RefPtr<RevivalLayer> layer(new RevivalLayer());
    if (!layer->initWithScene(scene)) return nullptr;
    return layer;
}

// A null scene or a missing panel or button picture fails the build, and create then returns null.
// The backdrop, the texts and the diamond may be missing.
bool RevivalLayer::initWithScene(GameScene* scene) {
    if (!eng::Layer::init() || !scene) return false;
    scene_ = scene;
    count_ = 5;
    eng::Size win = eng::Director::getInstance()->getWinSize();
    if (auto back = eng::Sprite::create("popup/bg_none.png")) {
        back->setPosition(win.width / 2, win.height / 2);
        addChild(back, 0);
    }
    eng::RefPtr<eng::Sprite> panel = eng::Sprite::create("popup/panel.png");
    if (!panel) return false;
    panel->setPosition(540, 1120);
    panel->setCascadeOpacityEnabled(true);
    addChild(panel, 1, TAG_PANEL);
    float w = panel->getContentSize().width;
    if (auto text = eng::Label::createWithTTF("Will you resurrect?", kBold, 55, eng::Size(),
                                              eng::TextHAlignment::CENTER)) {
        text->setPosition(w / 2, 255);
        panel->addChild(text, 1);
    }
    countLabel_ = eng::Label::createWithTTF("5", kBold, 55, eng::Size(), eng::TextHAlignment::CENTER);
    if (countLabel_) {
        countLabel_->setPosition(w / 2, 200);
        panel->addChild(countLabel_, 1, TAG_COUNT);
    }
    auto makeButton = [&](const std::string& title, float x) {
        eng::RefPtr<eng::Button> button = eng::Button::create("popup/button.png");
        if (!button) return button;
        button->setTitleText(title);
        button->setTitleFontName(kBold);
        button->setTitleFontSize(55);
        button->setTitleColor(eng::Color3B(230, 230, 230));
        button->setPosition(x, 103);
        panel->addChild(button, 2);
        return button;
    };
    reviveButton_ = makeButton(std::to_string(kPrice), 438);
    refuseButton_ = makeButton("NO", 265);
    if (!reviveButton_ || !refuseButton_) return false;
    if (auto diamond = eng::Sprite::create("mainframe/diamond.png")) {
        eng::Size size = reviveButton_->getContentSize();
        // Scales the diamond to half the button's height, so 0.6 for a 100 high picture on a 120
        // high button; the floor of 1 prevents a division by zero. The scale comes before the
        // position, which uses the scaled width.
        diamond->setScale(size.height * 0.5f / std::max(1.0f, diamond->getContentSize().height));
        diamond->setPosition(size.width / 10 + diamond->getBoundingBox().size.width / 2, size.height / 2);
        reviveButton_->addChild(diamond, 1, TAG_DIAMOND);
    }
    reviveButton_->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
        // An action running on the layer, such as the closing fade, blocks the tap. The number's
        // own animation runs on the label and does not.
        if (type == eng::Button::TouchEventType::ENDED && getNumberOfRunningActions() == 0) chooseRevival();
    });
    refuseButton_->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
        if (type == eng::Button::TouchEventType::ENDED && getNumberOfRunningActions() == 0) chooseCancel();
    });
    showCount();
    schedule([this](float dt) { timeScheduleCallback(dt); }, 1.0f, kTick);
    return true;
}

void RevivalLayer::showCount() {
    if (!countLabel_) return;
    countLabel_->setString(std::to_string(count_));
    // Ends the previous pop first, so that two animations never pull at the same scale and
    // opacity.
    countLabel_->stopAllActions();
    countLabel_->setScale(2.0f);
    countLabel_->setOpacity(0);
    countLabel_->runAction(eng::Spawn::create(eng::ScaleTo::create(0.8f, 1.0f), eng::FadeIn::create(0.5f)));
}

// The 5 is already on show when the first tick comes: five ticks lead to 0, and the sixth refuses,
// about six seconds after the start.
void RevivalLayer::timeScheduleCallback(float /*dt*/) {
    if (closing_) return;
    if (count_ < 1) {
        chooseCancel();
        return;
    }
    --count_;
    showCount();
}

void RevivalLayer::chooseRevival() {
    if (closing_) return;
    // Closing only starts a 0.3 second fade before the removal, so the layer still exists when the
    // scene is called on the next line.
    closeLayer();
    scene_->activeRevival();
}

void RevivalLayer::chooseCancel() {
    if (closing_) return;
    closeLayer();
    scene_->gameOver(GAMEOVER_DEATH);
}

void RevivalLayer::closeLayer() {
    if (closing_) return;
    closing_ = true;
    unschedule(kTick);
    runAction(eng::Sequence::create(eng::FadeOut::create(0.3f), eng::RemoveSelf::create()));
}
