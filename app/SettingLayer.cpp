/*
 * Builds the settings panel over a scene and turns its buttons and sliders into changed options,
 * guide pages or a change of scene. showOn goes through create and initWithState, which read the
 * game state once and build the controls as children of one panel picture. A button passes
 * isTouchable before its handler runs; a slider calls its handler directly, and that makes the
 * same check. The switch and volume handlers write through SettingOption, then bring picture and
 * label in line. The scene actions cut the old scene's touches before they hand a loading scene to
 * the director.
 */
#include "app/SettingLayer.h"

#include "app/AnimationSpeed.h"
#include "battle/GameScene.h"
#include "app/BackgroundMusicProtocol.h"
#include "app/LoadingScene.h"
#include "app/PopupLayer.h"
#include "app/RunHistoryLayer.h"
#include "app/SettingOption.h"
#include "battle/GameScene.h"
#include "town/MainFrame.h"
#include "engine/Actions.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "db/SettingsKeys.h"
#include "engine/SettingsStore.h"
#include "tutorial/BattleGuide.h"

namespace {

const char* const kFont = "fonts/bold.otf";
constexpr float kFontSize = 42.0f;
const eng::Color4B kLabelColor(209, 209, 209, 255);

// Heights on the panel: the switches with their labels, then a row for
// each volume, then the guide and scene buttons and close at the bottom.
constexpr float kSwitchY = 1070.0f;
constexpr float kSwitchLabelY = 926.0f;
constexpr float kMusicVolumeY = 800.0f;
constexpr float kSoundVolumeY = 680.0f;

// The town's layer and its quest screen, whose timer a data reset stops.
constexpr int kTownLayerTag = 69746974;
constexpr int kQuestScreenTag = 24000;

// Nothing of a scene that is being left may react to touches any more.
void removeSceneTouches(eng::Node* scene) {
    if (scene) eng::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(scene, true);
}

}  // namespace

eng::RefPtr<SettingLayer> SettingLayer::create() {
    eng::RefPtr<SettingLayer> layer(new SettingLayer());
    // The state is read here once and kept in state_, so the scene button's title and its action
    // agree for as long as the panel lives.
    if (!layer->initWithState(Account::getInstance()->getGameState())) return nullptr;
    return layer;
}

SettingLayer* SettingLayer::showOn(eng::Node* scene) {
    // The tag is what keeps a scene to one panel: while a child with it is there, a second call
    // gets null.
    if (!scene || scene->getChildByTag(TAG)) return nullptr;
    eng::RefPtr<SettingLayer> layer = create();
    if (!layer) return nullptr;
    layer->setAnchorPoint(eng::Vec2(0, 0));
    layer->setPosition(0, 0);
    // The panel starts invisible and its children follow its opacity, so one fade brings in the
    // whole panel. While that action runs, isTouchable is false and the buttons stay deaf.
    layer->setCascadeOpacityEnabled(true);
    layer->setOpacity(0);
    scene->addChild(layer, Z_ORDER, TAG);
    layer->runAction(eng::FadeIn::create(FADE_SECONDS));
    // The local reference ends here and the scene's child list keeps the panel alive, so the plain
    // pointer is good only until the panel is removed, as onClose does.
    return layer.get();
}

std::string SettingLayer::sceneActionTitle(CurrentState state) {
    switch (state) {
        case STATE_MAINFRAME:
            return "data reset";
        case STATE_TUTORIAL:
            return "reset";
        case STATE_GAMESCENE:
        case STATE_INFINITY:
            return "go to pub";
    }
    // A state outside the cases gets an empty title, and onSceneAction does nothing for it.
    return "";
}

bool SettingLayer::initWithState(CurrentState state) {
    if (!ModalLayer::init()) return false;
    state_ = state;
    setCascadeOpacityEnabled(true);

    eng::RefPtr<eng::Sprite> dim = eng::Sprite::create("popup/bg_none.png");
    panel_ = eng::Sprite::create("setting/setting_panel.png");
    // This must come before the rows below, since addButton, addSwitchLabel and addVolumeRow use
    // panel_ without checking it.
    if (!dim || !panel_) return false;
    dim->setAnchorPoint(eng::Vec2(0, 0));
    dim->setPosition(0, 0);
    addChild(dim, 0);
    eng::Size size = getContentSize();
    panel_->setPosition(size.width * 0.5f, size.height * 0.5f);
    panel_->setCascadeOpacityEnabled(true);
    addChild(panel_, 1);

    SettingOption* option = SettingOption::getInstance();
    // The controls are children of the panel picture, so x and y count from the panel and not from
    // the screen; half is its middle column.
    float half = panel_->getContentSize().width * 0.5f;
    vibrateButton_ = addButton("setting/vibrate_" + stateWord(option->isVibrate()) + ".png", 209, kSwitchY,
                               &SettingLayer::onVibrate);
    musicButton_ = addButton("setting/music_" + stateWord(option->isMusic()) + ".png", half, kSwitchY,
                             &SettingLayer::onMusic);
    soundButton_ = addButton("setting/sound_" + stateWord(option->isSound()) + ".png", 649, kSwitchY,
                             &SettingLayer::onSound);
    // The switch labels' results are not checked: a label that could not be made does not fail the
    // panel, and the handlers look labels up by tag and skip a missing one.
    addSwitchLabel("Vibration\n" + stateWord(option->isVibrate()), 209, TAG_VIBRATE_LABEL);
    addSwitchLabel("Music\n" + stateWord(option->isMusic()), half, TAG_MUSIC_LABEL);
    addSwitchLabel("Sound\n" + stateWord(option->isSound()), 649, TAG_SOUND_LABEL);
    musicSlider_ = addVolumeRow("Music", kMusicVolumeY, option->getMusicVolume(), TAG_MUSIC_VOLUME_LABEL,
                                &SettingLayer::onMusicVolume);
    soundSlider_ = addVolumeRow("Sound", kSoundVolumeY, option->getSoundVolume(), TAG_SOUND_VOLUME_LABEL,
                                &SettingLayer::onSoundVolume);

    battleGuideButton_ = addButton("setting/button.png", half, 528, &SettingLayer::onBattleGuide);
    cardGuideButton_ = addButton("setting/button.png", half, 408, &SettingLayer::onCardGuide);
    sceneButton_ = addButton("setting/button.png", half, 288, &SettingLayer::onSceneAction);
    closeButton_ = addButton("ui/short_button.png", half, 96, &SettingLayer::onClose);
    speedButton_ = addButton("ui/short_button.png", half - 265, 96, &SettingLayer::onSpeed);
    historyButton_ = addButton("ui/short_button.png", half + 265, 96, &SettingLayer::onHistory);
    // The buttons and sliders are checked together before the first title is set, because the
    // lines below and the handlers use these members without a null check.
    if (!vibrateButton_ || !musicButton_ || !soundButton_ || !musicSlider_ || !soundSlider_ ||
        !battleGuideButton_ || !cardGuideButton_ || !sceneButton_ || !closeButton_ || !speedButton_ ||
        !historyButton_)
        return false;
    historyButton_->setTitleText("Runs");
    speedButton_->setTitleText(AnimationSpeed::label(AnimationSpeed::get()));
    battleGuideButton_->setTitleText(battleGuideTitle());
    cardGuideButton_->setTitleText(cardGuideTitle());
    sceneButton_->setTitleText(sceneActionTitle(state_));
    closeButton_->setTitleText("close");
    return true;
}

eng::RefPtr<eng::Button> SettingLayer::addButton(const std::string& image, float x, float y,
                                                 void (SettingLayer::*handler)()) {
    eng::RefPtr<eng::Button> button = eng::Button::create(image);
    if (!button) return nullptr;
    button->setTitleFontName(kFont);
    button->setTitleFontSize(kFontSize);
    button->setPressedActionEnabled(true);
    button->setPosition(x, y);
    // The callback holds a plain this: a counted reference would close a ring from panel to button
    // to callback and keep the panel alive. The touchable check is made at release, so a press
    // begun during the fade still counts if the finger lifts after it.
    button->addTouchEventListener([this, handler](eng::Ref*, eng::Button::TouchEventType type) {
        if (type == eng::Button::TouchEventType::ENDED && isTouchable()) (this->*handler)();
    });
    panel_->addChild(button);
    return button;
}

eng::RefPtr<eng::Label> SettingLayer::addSwitchLabel(const std::string& text, float x, int tag) {
    eng::RefPtr<eng::Label> label =
        eng::Label::createWithTTF(text, kFont, kFontSize, eng::Size(), eng::TextHAlignment::CENTER);
    if (!label) return nullptr;
    label->setTextColor(kLabelColor);
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setPosition(x, kSwitchLabelY);
    panel_->addChild(label, 0, tag);
    return label;
}

eng::RefPtr<eng::Slider> SettingLayer::addVolumeRow(const std::string& caption, float y, int value,
                                                    int numberTag, void (SettingLayer::*handler)(int, bool)) {
    eng::RefPtr<eng::Slider> slider =
        eng::Slider::create("setting/slider_track.png", "setting/slider_fill.png", "setting/slider_thumb.png",
                            0, SettingOption::VOLUME_MAX);
    eng::RefPtr<eng::Label> name =
        eng::Label::createWithTTF(caption, kFont, kFontSize, eng::Size(), eng::TextHAlignment::RIGHT);
    eng::RefPtr<eng::Label> number = eng::Label::createWithTTF(std::to_string(value), kFont, kFontSize,
                                                               eng::Size(), eng::TextHAlignment::LEFT);
    if (!slider || !name || !number) return nullptr;
    const float width = panel_->getContentSize().width;
    // The value is set before the callback is attached, so the starting value cannot reach the
    // handler while the row is half built and the slider member is not yet assigned.
    slider->setValue(value);
    slider->setPosition(width * 0.5f + 30.0f, y);
    slider->setChangeCallback(
        [this, handler](int volume, bool finished) { (this->*handler)(volume, finished); });
    panel_->addChild(slider);
    // The texts are placed from the slider's two ends, taking its position as its middle. With a
    // panel 860 wide and a slider 400 wide, the middle is 460 and the ends are 260 and 660; the
    // caption then ends at 216 and the number starts at 704. Their anchors make both texts grow
    // away from the slider.
    const float left = slider->getPositionX() - slider->getContentSize().width * 0.5f;
    const float right = left + slider->getContentSize().width;
    name->setTextColor(kLabelColor);
    name->setAnchorPoint(eng::Vec2(1.0f, 0.5f));
    name->setPosition(left - 44.0f, y);
    panel_->addChild(name);
    number->setTextColor(kLabelColor);
    number->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
    number->setPosition(right + 44.0f, y);
    // The tag lets the volume handlers find this number again; no member keeps it.
    panel_->addChild(number, 0, numberTag);
    return slider;
}

bool SettingLayer::isTouchable() const {
    // Both the opening and the closing fade are actions on this node, so either one blocks input.
    if (getNumberOfRunningActions() > 0) return false;
    // The guide and the overlay are the panel's siblings, so they are looked for on the parent. A
    // panel without a parent is held back only by its own actions.
    eng::Node* parent = getParent();
    if (parent && (parent->getChildByTag(TAG_BATTLE_GUIDE) || parent->getChildByTag(TAG_OVERLAY)))
        return false;
    return true;
}

void SettingLayer::onVibrate() {
    SettingOption* option = SettingOption::getInstance();
    bool on = !option->isVibrate();
    option->setVibrate(on);
    vibrateButton_->loadTextureNormal("setting/vibrate_" + stateWord(on) + ".png");
    if (auto* label = panel_->getChildByTag<eng::Label>(TAG_VIBRATE_LABEL))
        label->setString("Vibration\n" + stateWord(on));
    option->actionVibrate(0.1f);  // buzzes only when vibration was just turned on
}

void SettingLayer::onMusic() {
    SettingOption* option = SettingOption::getInstance();
    bool on = !option->isMusic();
    // The option must be set before playBackgroundMusic below, which plays nothing while music is
    // off.
    option->setMusic(on);
    musicButton_->loadTextureNormal("setting/music_" + stateWord(on) + ".png");
    if (auto* label = panel_->getChildByTag<eng::Label>(TAG_MUSIC_LABEL))
        label->setString("Music\n" + stateWord(on));
    if (!on) {
        // Turning music off has to stop the track here, as setMusic only stores the switch.
        // Turning it on starts the parent scene's own track, and a parent that names none stays
        // silent.
        eng::AudioEngine::stopBackgroundMusic(false);
    } else if (auto* scene = dynamic_cast<BackgroundMusicProtocol*>(getParent())) {
        option->playBackgroundMusic(scene->getMusicPath(), true);
    }
}

void SettingLayer::onSound() {
    SettingOption* option = SettingOption::getInstance();
    bool on = !option->isSound();
    option->setSound(on);
    soundButton_->loadTextureNormal("setting/sound_" + stateWord(on) + ".png");
    if (auto* label = panel_->getChildByTag<eng::Label>(TAG_SOUND_LABEL))
        label->setString("Sound\n" + stateWord(on));
}

void SettingLayer::onMusicVolume(int volume, bool finished) {
    SettingOption* option = SettingOption::getInstance();
    if (!isTouchable()) {  // fading, or something stands over the panel
        // The thumb has already moved by the time this is called, so it is put back to the volume
        // in force; option, label and store stay as they were.
        musicSlider_->setValue(option->getMusicVolume());
        return;
    }
    // During a drag finished is false: the volume is heard at once but not stored. The call with
    // finished true writes it. The label reads the option back, so it shows the value after
    // clamping.
    option->setMusicVolume(volume, finished);
    if (auto* label = panel_->getChildByTag<eng::Label>(TAG_MUSIC_VOLUME_LABEL))
        label->setString(std::to_string(option->getMusicVolume()));
}

void SettingLayer::onSoundVolume(int volume, bool finished) {
    SettingOption* option = SettingOption::getInstance();
    if (!isTouchable()) {
        soundSlider_->setValue(option->getSoundVolume());
        return;
    }
    option->setSoundVolume(volume, finished);
    if (auto* label = panel_->getChildByTag<eng::Label>(TAG_SOUND_VOLUME_LABEL))
        label->setString(std::to_string(option->getSoundVolume()));
    // Let go: one effect at the new volume, so that the player hears it.
    if (finished) option->playEffect("sound/coin.wav", false, 1.0f, 0.0f, 1.0f);
}

void SettingLayer::onSpeed() {
    int speed = AnimationSpeed::next(AnimationSpeed::get());
    AnimationSpeed::set(speed);
    speedButton_->setTitleText(AnimationSpeed::label(speed));
}

void SettingLayer::onHistory() {
    // The record opens beside the panel under tag 55000, the same as TAG_OVERLAY, so isTouchable
    // stays false until it is gone.
    RunHistoryLayer::showOn(getParent());
}

void SettingLayer::onBattleGuide() {
    // The two numbers pick the page and become the two flags of BattleGuide::create: 0, 0 for the
    // battle page, 0, 1 for the card page.
    openGuide(0, 0);
}

void SettingLayer::onCardGuide() {
    openGuide(0, 1);
}

void SettingLayer::openGuide(int first, int second) {
    eng::Node* parent = getParent();
    if (!parent) return;
    eng::RefPtr<BattleGuide> guide = BattleGuide::create(first != 0, second != 0);
    if (!guide) {
        eng::log("Guide page (%d, %d) could not be built", first, second);
        return;
    }
    guide->setAnchorPoint(eng::Vec2(0, 0));
    guide->setPosition(0, 0);
    guide->setOpacity(0);
    // The guide has the panel's own z of 30, so it is being added later, not a higher z, that puts
    // it on top.
    parent->addChild(guide, 30, BattleGuide::TAG_FROM_SETTINGS);
    guide->runAction(eng::FadeIn::create(0.3f));
}

void SettingLayer::onSceneAction() {
    switch (state_) {
        case STATE_MAINFRAME:
            askDataReset();
            break;
        case STATE_TUTORIAL:
            askTutorialReset();
            break;
        case STATE_GAMESCENE:
        case STATE_INFINITY:
            leaveRun();
            break;
    }
}

const char* SettingLayer::dataResetQuestion() {
    // A question, asked before anything is touched: "Ok" resets, "Cancel" keeps.
    return "Reset all data?\nThis cannot be undone.";
}

void SettingLayer::askDataReset() {
    // The pop-up is the scene's child, so the scene outlives its callbacks;
    // a plain pointer keeps the two from owning each other.
    eng::Node* scene = getParent();
    PopupLayer::showOn(
        scene,
        [scene] {
            // The flag is stored first, so it is in place before the database thread is started at
            // the end of this callback.
            eng::SettingsStore::getInstance().setBoolForKey(SettingsKeys::INIT_DB, true);
            removeSceneTouches(scene);
            // The panel sits on the town's frame or on the scene holding it.
            eng::Node* town = scene->getTag() == kTownLayerTag ? scene : scene->getChildByTag(kTownLayerTag);
            // A town that is a MainFrame stops itself; another node under that tag only has its
            // quest screen's callbacks taken off. With no town found, both branches are skipped.
            if (auto* frame = dynamic_cast<MainFrame*>(town)) {
                frame->stopForReset();
            } else if (town) {
                if (eng::Node* quests = town->getChildByTag(kQuestScreenTag))
                    quests->unscheduleAllCallbacks();
            }
            eng::RefPtr<eng::Scene> loading = LoadingScene::createScene(LOADING_MAINFRAME);
            // Checked before the switch, so the running scene is not replaced by null.
            if (!loading) return;
            eng::Director::getInstance()->replaceScene(loading);
            // The thread is started only after the loading scene has been handed to the director.
            if (auto* layer = loading->getChildByTag<LoadingScene>(LoadingScene::TAG_LOADING_LAYER))
                layer->callLoadingDatabaseThread();
        },
        nullptr, POPUP_CONFIRM, dataResetQuestion());
}

// Starts the tutorial over once the player agrees. Unlike the data reset it sets no flag and
// starts no thread; Cancel has no callback, so nothing here runs for it.
void SettingLayer::askTutorialReset() {
    eng::Node* scene = getParent();
    PopupLayer::showOn(
        scene,
        [scene] {
            removeSceneTouches(scene);
            eng::Director::getInstance()->replaceScene(LoadingScene::createScene(LOADING_TUTORIAL));
        },
        nullptr, POPUP_CONFIRM, "Do you want to start from the beginning?");
}

void SettingLayer::leaveRun() {
    // The run is abandoned as the exit question abandons it: nothing is
    // paid, what it wrote while it was played stays, the run kept in the save
    // goes, and the record of runs has it as left.
    if (auto* battle = dynamic_cast<GameScene*>(getParent())) battle->abandonRun();
    removeSceneTouches(getParent());
    eng::Director::getInstance()->replaceScene(LoadingScene::createScene(LOADING_MAINFRAME));
}

void SettingLayer::onClose() {
    // The order matters: the panel is removed only after the fade. The running sequence makes
    // isTouchable false, so a second press on close does nothing, and once the panel is gone its
    // tag is free for showOn.
    runAction(eng::Sequence::create(eng::FadeOut::create(FADE_SECONDS), eng::RemoveSelf::create()));
}
