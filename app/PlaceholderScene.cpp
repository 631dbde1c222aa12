/*
 * Maps one LOADING_SCENE value to a title, a game state and a music path and builds a simple
 * screen from them. createScene() lays out the nodes and switches the account's game state before
 * the scene is shown, while the music waits until the enter transition is over. SettingLayer reads
 * that state from the account when it is created, so it has to be set before the settings button
 * can be used.
 */
#include "app/PlaceholderScene.h"

#include "app/GameManager.h"
#include "app/SettingLayer.h"
#include "app/SettingOption.h"
#include "db/Account.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

namespace {

const char* const kFont = "fonts/bold.otf";

}  // namespace

eng::RefPtr<eng::Scene> PlaceholderScene::createScene(LOADING_SCENE destination) {
    eng::RefPtr<PlaceholderScene> scene(new PlaceholderScene());
    if (!scene->initWithDestination(destination)) return nullptr;
    return scene;
}

std::string PlaceholderScene::destinationName(LOADING_SCENE destination) {
    switch (destination) {
        case LOADING_MAINFRAME:
            return "Town";
        case LOADING_GAMESCENE:
            return "Dungeon battle";
        case LOADING_INFINITY:
            return "Infinity tower";
        case LOADING_TUTORIAL:
            return "Battle tutorial";
    }
    // Reached only by a value outside the four cases, for example one cast from an int.
    return "Unknown";
}

CurrentState PlaceholderScene::stateOf(LOADING_SCENE destination) {
    switch (destination) {
        case LOADING_MAINFRAME:
            return STATE_MAINFRAME;
        case LOADING_GAMESCENE:
            return STATE_GAMESCENE;
        case LOADING_INFINITY:
            return STATE_INFINITY;
        case LOADING_TUTORIAL:
            return STATE_TUTORIAL;
    }
    return STATE_MAINFRAME;
}

// Returns the path instead of playing it, because SettingLayer asks for it too when music is
// switched back on.
std::string PlaceholderScene::getMusicPath() const {
    return destination_ == LOADING_MAINFRAME ? "bgm/ready.mp3" : "bgm/cave.mp3";
}

bool PlaceholderScene::initWithDestination(LOADING_SCENE destination) {
    if (!Scene::init()) return false;
    destination_ = destination;
    eng::Size win = eng::Director::getInstance()->getWinSize();
    int revision = GameManager::getInstance()->getRivisionHeight();

    // The picture and the two labels are optional: one that cannot be created is left out. Only
    // the settings button makes init fail.
    if (auto back = eng::Sprite::create("intro/back.png")) {
        back->setAnchorPoint(eng::Vec2(0, 0));
        back->setPosition(0, 0);
        back->setColor(eng::Color3B(120, 120, 120));
        addChild(back, 0);
    }
    if (auto title = eng::Label::createWithTTF(destinationName(destination_), kFont, 96, eng::Size(),
                                               eng::TextHAlignment::CENTER)) {
        title->enableOutline(eng::Color4B(0, 0, 0, 255), 4);
        title->setPosition(win.width * 0.5f, win.height * 0.55f);
        addChild(title, 1);
    }
    if (auto note = eng::Label::createWithTTF("This place is still being built.", kFont, 44, eng::Size(),
                                              eng::TextHAlignment::CENTER)) {
        note->setTextColor(eng::Color4B(209, 209, 209, 255));
        note->setPosition(win.width * 0.5f, win.height * 0.55f - 120);
        addChild(note, 1);
    }
    settingButton_ = eng::Button::create("ui/setting.png");
    if (!settingButton_) return false;
    settingButton_->setAnchorPoint(eng::Vec2(1, 1));
    // The anchor is the top right corner, so the button ends 20 from the right edge and 20 plus
    // the revision height from the top; a revision of 60 puts its top 80 below the edge.
    settingButton_->setPosition(win.width - 20, win.height - 20 - static_cast<float>(revision));
    settingButton_->setPressedActionEnabled(true);
    // The plain this avoids a cycle, since the scene already owns the button that holds this
    // listener.
    settingButton_->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
        if (type == eng::Button::TouchEventType::ENDED) openSettings();
    });
    addChild(settingButton_, 2);
    // Comes after the last step that can fail, so a failed init leaves the account's state as it
    // was.
    Account::getInstance()->setGameState(stateOf(destination_));
    eng::log("Destination scene : %s", destinationName(destination_).c_str());
    return true;
}

void PlaceholderScene::onEnterTransitionDidFinish() {
    Scene::onEnterTransitionDidFinish();
    SettingOption::getInstance()->playBackgroundMusic(getMusicPath(), true);
}

void PlaceholderScene::openSettings() {
    if (getChildByTag(SettingLayer::TAG)) return;
    SettingLayer::showOn(this);
}
