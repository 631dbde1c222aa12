#pragma once

#include "battle/GameScene.h"
#include "tutorial/TutorialTalk.h"

#include "engine/Sprite.h"

#include <string>
#include <vector>

// The scripted first battle of a new player: five rooms of a cave (a
// wake-up room, a blocked passage, a goblin, a second blocked passage, a
// lizardman) walked with a fixed, wounded barbarian, a fixed 13-card deck
// and a borrowed ring, while the old barbarian talks the young one through
// each lesson. In every room only the cards (or the occupant) the lesson
// needs respond; numbered arrows point at what to do next. It is the dungeon
// run with its own start, touches, rooms and end; everything is built in
// memory and nothing of it is written to the save. Its clear screen marks
// the battle tutorial as seen and leads to the town.
class BattleTutorial : public GameScene {
public:
    static constexpr const char* STAGE_FOLDER = "dungeon/type/cave/";
    static constexpr int TAG_ARROW = 74746969;
    // The second arrow of a move: over the card of the row to take.
    static constexpr int TAG_ARROW_CARD = 74746970;
    // The arrow of a touch the lesson waits for while no lesson arrow stands
    // (the lizardman after its first wound: the next touch starts the ring's lesson).
    static constexpr int TAG_ARROW_HINT = 74746971;
    static constexpr int ARROW_COUNT = 12;
    static constexpr int RING_GEAR_ACTIVE = 1;

    static eng::RefPtr<eng::Scene> createScene();
    static eng::RefPtr<BattleTutorial> create();

    void initData() override;
    void initUI() override;
    void initLabel() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void nextRoom() override;
    void createReward() override;
    void showNextRoomSprite() override;
    void update(float dt) override;
    // A death: the arrow goes with the run.
    void gameOver(GameOverSelector selector) override;
    // The tutorial's clear screen.
    void gameOver();
    // Over the clear screen the back key leaves as its button does.
    void backOnEndLayer(eng::Node* layer) override;

    void updateTalkGuide();
    void loadArrow();
    void removeArrow();
    // Where arrow `index` stands (and how it is anchored) so that its tip
    // marks its lesson's control.
    eng::Vec2 arrowPlace(int index, eng::Vec2& anchor) const;
    void onTouchEndedGear(eng::Touch* touch);

    int getArrowIndex() const { return arrowIndex_; }
    bool isRingLesson() const { return ringLesson_; }
    bool isArrowShown() const { return getChildByTag(TAG_ARROW) != nullptr; }
    const std::vector<eng::RefPtr<DungeonClass>>& getRooms() const { return rooms_; }
    eng::Button* getClearButton() const { return clearButton_.get(); }

    // ---- The script, for the scene and the tests -----------------------------------
    // What the arrows of the moment ask for: the card of the row to move (its
    // place, -1 for none) and where it goes. Every step is a move the room's
    // rules accept (mayPickCard, handDrop).
    struct Step {
        enum Target { NONE, LEFT_HAND, RIGHT_HAND, ROOM, OCCUPANT, ADVENTURER, RING, USE, CLEAR };
        int card = -1;
        Target target = NONE;
        bool operator==(const Step& o) const { return card == o.card && target == o.target; }
    };
    struct RowCard {
        int cardType;
        int refID;
    };
    // The ring lesson's progress: the gear screen closed, open, the ring's detail open, the ring used.
    enum RingStage { RING_CLOSED, RING_GEAR_OPEN, RING_DETAIL_OPEN, RING_USED };
    static Step stepFor(int room, bool occupant, int actionCount, bool ringLesson, RingStage ring,
                        const std::vector<RowCard>& row);
    Step currentStep() const;
    RingStage ringStage() const;
    static const std::vector<std::string>& arrowPaths();
    // The deck's dictionary ids in their order.
    static const std::vector<int>& deckCards();
    // A deck card's count by its card type (weapons 0, skills 1, tools 5, food 1).
    static int deckCount(int cardType);
    // The guide talk of a room, with or without its occupant.
    static std::vector<eng::RefPtr<TutorialTalk>> talkLines(int room, bool occupant, bool ringLesson,
                                                            int actionCount);
    // Whether the card at row place `index` may be picked up in the room.
    static bool mayPickCard(int room, bool occupant, bool arrowShown, int actionCount, int index,
                            int cardType, int refID);
    // What a card released on a hand slot does.
    enum HandDrop { HAND_USE, HAND_SHAKE, HAND_UNKNOWN };
    static HandDrop handDrop(int room, int cardType, bool handable, bool left);

protected:
    bool offersBattleHelp() const override { return false; }
    void occupantArrived(DungeonClass* occupant, bool lastRoom) override;

private:
    BattleTutorial() = default;
    eng::RefPtr<RegionClass> buildAdventurer() const;
    eng::RefPtr<DungeonClass> blockedEntrance() const;
    eng::RefPtr<DungeonClass> buildMonster(const std::string& name, int atk, int hp, int def, int spd,
                                           int goldTier, int classType, const std::string& folder) const;
    bool onNode(eng::Node* node, const eng::Vec2& at) const;
    void strikeOccupant();
    bool rowHoldsSkill() const;
    void throwSelected(const eng::Vec2& at);
    void dropOnHand(bool left, const eng::Vec2& at);
    void leaveCleared();
    // Sets the arrows at the current step's card and target.
    void placeArrows();
    eng::RefPtr<eng::Sprite> makeArrow(const char* direction);

    std::vector<eng::RefPtr<DungeonClass>> rooms_;
    int arrowIndex_ = 0;
    bool ringLesson_ = false;
    bool watchLizardman_ = false;  // a card was thrown at it: its first wound takes the arrow away
    bool touchOnPlayer_ = false;
    eng::RefPtr<eng::Button> clearButton_;
};
