/*
 * Shows the end of a dungeon run and, after a clear of a stage, has RunSettlement store the result
 * before the picture is built. The outcome picks the route: while a clear is still owed to the
 * save, the unsaved panel stands in for the picture, and its retry settles again and rebuilds this
 * same layer. Settling replaces the stage and the dungeon held here with what comes next, so
 * buttons and reward lines are built after it. Both ways out stop the music and go through the
 * GameScene that is this layer's parent.
 */
#include "battle/GameOverLayer.h"

#include "app/GameManager.h"
#include "app/SettingOption.h"
#include "battle/RunSettlement.h"
#include "battle/UnsavedEndPanel.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "quests/Quest.h"
#include "world/Dungeon.h"
#include "world/Stage.h"

#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

eng::RefPtr<GameOverLayer> GameOverLayer::create(GameOverSelector selector, Dungeon* dungeon, Stage* stage,
                                                 Quest* quest, int gold, const std::string& stageFolder,
                                                 CardPack* clearPack, const RunSettlement::RunEnd& end,
                                                 const RunHistory::Entry* history) {
    eng::RefPtr<GameOverLayer> layer(new GameOverLayer());
    // The pack, the end and the history are set before initWithResult, because a clear is settled
    // inside it.
    layer->clearPack_ = eng::refOf(clearPack);
    layer->end_ = end;
    // Copied, since a retry from the unsaved panel needs the entry after create has returned.
    if (history) layer->history_ = *history;
    if (!layer->initWithResult(selector, dungeon, stage, quest, gold, stageFolder)) return nullptr;
    return layer;
}

GameOverLayer::~GameOverLayer() = default;

bool GameOverLayer::initWithResult(GameOverSelector selector, Dungeon* dungeon, Stage* stage, Quest* quest,
                                   int gold, const std::string& stageFolder) {
    if (!eng::Layer::init()) return false;
    selector_ = selector;
    dungeon_ = eng::refOf(dungeon);
    stage_ = eng::refOf(stage);
    quest_ = eng::refOf(quest);
    gold_ = gold;
    stagePath_ = stageFolder;
    setCascadeOpacityEnabled(true);
    eng::AudioEngine::stopBackgroundMusic(false);
    // Comes before initPicture, which reads the stage folder, the saved state and the stage that
    // settling leaves behind.
    initData();
    return initPicture();
}

void GameOverLayer::initData() {
    if (stage_)
        stagePath_ = DatabaseManager::getInstance()->selectPathStageBG(
            "select PATH_IMG from TB_STAGE_TYPE where ID=?", {stage_->getStageTypeID()});
    if (stagePath_.empty()) stagePath_ = "dungeon/type/cave/";
    // Without a stage nothing was played for the save: nothing is settled.
    if (selector_ != GAMEOVER_CLEAR || !stage_) return;
    // The result of settle() is not checked here: a refusal stays visible as toSettle_ without
    // saved_, which initPicture asks about through isUnsaved().
    toSettle_ = true;
    settle();
}

bool GameOverLayer::settle() {
    RunSettlement::Clear clear = RunSettlement::settleClear(
        DatabaseManager::getInstance(), Account::getInstance(), dungeon_.get(), stage_.get(), quest_.get(),
        gold_, clearPack_.get(), history_ ? &*history_ : nullptr, end_);
    saved_ = clear.saved;
    // A refusal leaves stage_, dungeon_ and quest_ as they were, so the next try settles the same
    // clear.
    if (!clear.saved) return false;
    questCompleted_ = clear.questCompleted;
    // From here on stage_ and dungeon_ mean what can be played next; if either is null,
    // initPicture offers only the way home.
    stage_ = eng::refOf(clear.nextStage);
    dungeon_ = eng::refOf(clear.dungeon);
    return true;
}

bool GameOverLayer::isUnsaved() const {
    // False after a death or a run without a stage, since toSettle_ is set for a stage's clear
    // alone.
    return toSettle_ && !saved_;
}

bool GameOverLayer::initUnsavedPicture() {
    eng::Size win = eng::Director::getInstance()->getWinSize();
    if (auto back = eng::Sprite::create("popup/bg_none.png")) {
        back->setPosition(win.width / 2, win.height / 2);
        addChild(back, 0);
    }
    unsavedPanel_ = UnsavedEndPanel::create(
        [this] {
            // A failed try leaves the panel in place, so the player can try again or go home.
            if (!settle()) return false;
            // Stored now: the clear is shown as it is.
            removeAllChildren();
            unsavedPanel_ = nullptr;
            // saved_ is true by now, so this call builds the clear picture and does not come back
            // to the panel.
            if (!initPicture()) {
                eng::log("The end layer could not be built; back to town");
                goHome();
            }
            return true;
        },
        [this] { goHome(); }, 283);
    if (!unsavedPanel_) return false;
    addChild(unsavedPanel_, 1, UnsavedEndPanel::TAG);
    return true;
}

bool GameOverLayer::initPicture() {
    // A clear the save refused is never shown as one.
    if (isUnsaved()) return initUnsavedPicture();
    eng::Size win = eng::Director::getInstance()->getWinSize();
    float r = static_cast<float>(GameManager::getInstance()->getRivisionHeight());
    bool clear = selector_ == GAMEOVER_CLEAR;
    if (auto back = eng::Sprite::create("popup/bg_none.png")) {
        back->setPosition(win.width / 2, win.height / 2);
        addChild(back, 0);
    }
    if (auto title = eng::Sprite::create(clear ? "ui/game_clear.png" : "ui/game_over.png")) {
        title->setPosition(540, win.height - 300 - r);
        addChild(title, 1);
    }
    if (auto emblem = eng::Sprite::create(stagePath_ + (clear ? "stage_clear.png" : "dead_mask.png"))) {
        emblem->setPosition(540, win.height - 757 - r);
        addChild(emblem, 1);
    }
    SettingOption::getInstance()->playBackgroundMusic(clear ? "bgm/leave.mp3" : "bgm/dead.mp3", true);
    if (clear && saved_) {
        // What the run gave, under the emblem and above the buttons.
        shownRewards_ = rewardLines(gold_, clearPack_.get(), quest_.get(), questCompleted_, stage_.get());
        // The last line ends at y 560 and the others stack above it, 62 apart: three lines stand
        // at 684, 622 and 560. rewardLines gives at least the gold line, so size() - 1 does not
        // wrap.
        float y = 560.0f + 62.0f * static_cast<float>(shownRewards_.size() - 1);
        for (const std::string& line : shownRewards_) {
            auto label = eng::Label::createWithTTF(line, "fonts/bold.otf", 50);
            if (!label) continue;
            label->setTextColor(eng::Color4B(250, 236, 190, 255));
            label->enableOutline(eng::Color4B(40, 26, 12, 255), 3);
            label->fitWidth(980);
            label->setPosition(540, y);
            addChild(label, 2);
            y -= 62.0f;
        }
    }

    bool stageRemains = stage_ && dungeon_;
    homeButton_ = eng::Button::create("ui/enter_main.png");
    // Without the home button the layer would have no sure way out, so building fails; a missing
    // next button is tolerated.
    if (!homeButton_) return false;
    homeButton_->setPosition(stageRemains ? 350 : 530, 283);
    homeButton_->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
        // A release counts only while the layer itself runs no action.
        if (type == eng::Button::TouchEventType::ENDED && getNumberOfRunningActions() == 0) goHome();
    });
    addChild(homeButton_, 2, TAG_HOME);
    if (stageRemains) {
        nextButton_ = eng::Button::create(clear ? "ui/next_stage.png" : "ui/restart.png");
        if (nextButton_) {
            nextButton_->setPosition(740, 283);
            nextButton_->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
                if (type == eng::Button::TouchEventType::ENDED && getNumberOfRunningActions() == 0) goOn();
            });
            addChild(nextButton_, 2, TAG_NEXT);
        }
    }
    return true;
}

const char* GameOverLayer::packName(PackType type) {
    switch (type) {
        case PACK_WEAPON:
            return "weapon pack";
        case PACK_SKILL:
            return "skill pack";
        case PACK_POTION:
            return "potion pack";
        case PACK_REWARD:
            return "reward pack";
        case PACK_ALL:
            return "card pack";
        case PACK_TOOL:
            return "tool pack";
    }
    // Reached by a value outside the listed types.
    return "card pack";
}

std::vector<std::string> GameOverLayer::rewardLines(int gold, const CardPack* pack, const Quest* quest,
                                                    bool questCompleted, const Stage* nextStage) {
    std::vector<std::string> lines;
    lines.push_back("Gold taken home: " + std::to_string(gold));
    if (pack) lines.push_back(std::string("Card pack: ") + packName(pack->getType()));
    // A completed quest takes the place of the next-stage line, so the two are not shown together.
    if (quest && questCompleted)
        lines.push_back("Quest \"" + quest->getTitle() + "\" done: its reward waits in town");
    else if (nextStage)
        lines.push_back("Next stage open: " + nextStage->getStageName());
    return lines;
}

GameScene* GameOverLayer::getBattle() const {
    // Null when the parent is not a GameScene; goHome and goOn then stop the music and go nowhere.
    return dynamic_cast<GameScene*>(getParent());
}

void GameOverLayer::goHome() {
    eng::AudioEngine::stopBackgroundMusic(false);
    if (GameScene* battle = getBattle()) battle->leaveToTown();
}

void GameOverLayer::goOn() {
    eng::AudioEngine::stopBackgroundMusic(false);
    // One call serves both endings: after a stored clear stage_ is the next stage, after a death
    // it is still the one just played.
    if (GameScene* battle = getBattle()) battle->leaveToStage(dungeon_.get(), stage_.get(), quest_.get());
}
