#pragma once

#include "battle/GameScene.h"
#include "battle/RunSettlement.h"
#include "battle/UnsavedEndPanel.h"
#include "gear/CardPack.h"

#include "engine/Button.h"
#include "engine/Layer.h"

#include <optional>
#include <string>
#include <vector>

class Dungeon;
class Quest;
class Stage;

// The layer that ends a dungeon run. After a clear it records the stage as
// cleared, unlocks the next stage or, after the dungeon's last one,
// completes the quest that led there and takes the dungeon off the map, and
// pays the run's gold, all as one unit (RunSettlement); after a death it pays
// nothing. It shows the clear or the game-over picture with its music and
// offers the way home and, while a stage remains (the next one after a
// clear, the same one after a death), a button straight into it; both go
// through a loading scene. A clear the save refused is not shown as one: the
// layer says so and offers to try the save again or to go home without it.
class GameOverLayer : public eng::Layer {
public:
    static constexpr int TAG_HOME = 1;
    static constexpr int TAG_NEXT = 2;

    // A run without a stage (the tutorial's) shows the pictures of the
    // stage folder given and offers only the way home.
    // clearPack: the first clear's pack picked up in the last room, stored
    // with the clear. end: what the run's end writes in the clear's unit
    // (its last rows, the kept run's deletion). history: the run's row of
    // the record of runs, stored with the clear.
    static eng::RefPtr<GameOverLayer> create(GameOverSelector selector, Dungeon* dungeon, Stage* stage,
                                             Quest* quest, int gold, const std::string& stageFolder = "",
                                             CardPack* clearPack = nullptr,
                                             const RunSettlement::RunEnd& end = {},
                                             const RunHistory::Entry* history = nullptr);
    ~GameOverLayer() override;

    GameOverSelector getSelector() const { return selector_; }
    Stage* getStage() const { return stage_.get(); }
    Dungeon* getDungeon() const { return dungeon_.get(); }
    Quest* getQuest() const { return quest_.get(); }
    int getGold() const { return gold_; }
    bool isSaved() const { return saved_; }
    // A clear whose writes the save refused: the layer says so and offers
    // to try again or to go home, and shows the clear once a try holds.
    bool isUnsaved() const;
    UnsavedEndPanel* getUnsavedPanel() const { return unsavedPanel_.get(); }
    const std::string& getStagePath() const { return stagePath_; }
    eng::Button* getHomeButton() const { return homeButton_.get(); }
    eng::Button* getNextButton() const { return nextButton_.get(); }
    // The home button's way: the music stops and the run leaves for the town.
    void goHome();

    // What a stored clear gave, as its lines are shown under the picture:
    // the gold taken home, the first clear's card pack, and the quest's
    // progress (done, its reward waiting in town; or the stage unlocked next).
    static std::vector<std::string> rewardLines(int gold, const CardPack* pack, const Quest* quest,
                                                bool questCompleted, const Stage* nextStage);
    static const char* packName(PackType type);
    const std::vector<std::string>& getShownRewards() const { return shownRewards_; }

private:
    GameOverLayer() = default;
    bool initWithResult(GameOverSelector selector, Dungeon* dungeon, Stage* stage, Quest* quest, int gold,
                        const std::string& stageFolder);
    void initData();
    // Settles the clear; true when it was stored.
    bool settle();
    bool initPicture();
    bool initUnsavedPicture();
    void goOn();
    GameScene* getBattle() const;

    GameOverSelector selector_ = GAMEOVER_DEATH;
    eng::RefPtr<Stage> stage_;
    eng::RefPtr<Quest> quest_;
    eng::RefPtr<Dungeon> dungeon_;
    int gold_ = 0;
    eng::RefPtr<CardPack> clearPack_;
    RunSettlement::RunEnd end_;
    std::optional<RunHistory::Entry> history_;
    bool questCompleted_ = false;
    std::vector<std::string> shownRewards_;
    std::string stagePath_;
    bool saved_ = false;
    bool toSettle_ = false;  // a clear of a stage: its result is for the save
    eng::RefPtr<UnsavedEndPanel> unsavedPanel_;
    eng::RefPtr<eng::Button> homeButton_;
    eng::RefPtr<eng::Button> nextButton_;
};
