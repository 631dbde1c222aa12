#pragma once

#include "app/BackgroundMusicProtocol.h"
#include "battle/BattleEffectHost.h"
#include "cards/CustomSprite.h"
#include "db/CurrentState.h"

#include "engine/KeyListener.h"
#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/TouchListener.h"
#include "engine/Vec2.h"

#include <functional>
#include <string>
#include <vector>

class Card;
class CardPack;
class CustomSprite;
class Dungeon;
class DungeonClass;
class Gear;
class Quest;
class RegionClass;
class Stage;

namespace eng {
class Button;
class Label;
class Sprite;
class Touch;
}  // namespace eng

// How a run ended.
enum GameOverSelector {
    GAMEOVER_DEATH = 100,  // the adventurer died
    GAMEOVER_CLEAR = 200,  // the stage (or the tower block) was cleared
};

// Tags of the battle scene's children, which other screens look up.
enum GameSceneTag {
    GAMESCENE_TAG_ROOM_MARKER = 10000,
    GAMESCENE_TAG_HAND_LEFT = 10001,
    GAMESCENE_TAG_HAND_RIGHT = 10002,
    GAMESCENE_TAG_CLEARING = 10003,  // an occupant fading out after it was cleared
    GAMESCENE_TAG_NEXT_ROOM = 10004,
    GAMESCENE_TAG_BACKGROUND_PICTURE = 10006,
    GAMESCENE_TAG_FLOOR_BANNER = 10007,
    GAMESCENE_TAG_ACTION_LABEL = 20008,  // on the next-room button
    GAMESCENE_TAG_BANNER_LABEL = 20009,  // on the floor banner
    GAMESCENE_TAG_STAGE_NAME = 20000,
    GAMESCENE_TAG_GOLD_LABEL = 20001,
    GAMESCENE_TAG_FLOOR_LABEL = 20010,
    GAMESCENE_TAG_LAST_FLOOR_LABEL = 20011,
    GAMESCENE_TAG_BACKGROUND = 30000,
    GAMESCENE_TAG_GAMEOVER = 30001,
    GAMESCENE_TAG_DETAIL = 30002,
    GAMESCENE_TAG_GEAR_LAYER = 30003,
    GAMESCENE_TAG_BATTLE_GUIDE = 30004,
    GAMESCENE_TAG_TALK = 30005,
    GAMESCENE_TAG_REVIVAL = 30006,
    GAMESCENE_TAG_POPUP = 55000,
    GAMESCENE_TAG_SETTING = 53000,
    GAMESCENE_TAG_GUIDE_TALK = 69697474,  // the tutorial's guide talk: it holds every touch
};

// One stage of a dungeon played room by room: the dungeon run. Room 1 is the
// empty entrance; every later room holds one occupant (a monster or a
// dungeon event), prepared one room ahead and parked below the screen. The
// player drags cards from the adventurer's row into a hand or onto the room,
// taps the occupant to strike, and between rooms has two free actions
// (equip or cycle a card) before walking on. Every exchange is paced by the
// fighters' action sequences; touches are refused while anything moves. A
// cleared room pays its gold (and the first clear of the last room the
// stage's card pack) in flying pickups; after the last room the clear layer
// records the progress and pays the run's gold, and a death offers the one
// paid revival before the game-over layer. The tower and the battle
// tutorial derive from it and replace the virtual steps.
class GameScene : public eng::Layer, public BackgroundMusicProtocol, public BattleEffectHost {
public:
    static eng::RefPtr<eng::Scene> createScene(Dungeon* dungeon, Stage* stage, Quest* quest);
    static eng::RefPtr<GameScene> create(Dungeon* dungeon, Stage* stage, Quest* quest);
    ~GameScene() override;

    // ---- Virtual steps (the tower and the tutorial replace some) ---------------
    bool init() override;
    virtual bool onTouchBegan(eng::Touch* touch);
    virtual void onTouchMoved(eng::Touch* touch);
    virtual void onTouchEnded(eng::Touch* touch);
    // A touch the system took away: nothing is used, a held card goes back.
    virtual void onTouchCancelled(eng::Touch* touch);
    virtual void onKeyReleased(eng::KeyCode key);
    virtual void nextRoom();
    virtual void gameOver(GameOverSelector selector);
    virtual void createReward();
    std::string getMusicPath() const override;

    virtual void initData();
    virtual void initBG();
    virtual void initUI();
    virtual void initLabel();
    // The occupant of a room ahead: the stage's boss, a stage monster, or
    // (about half of the time, unless forced) a dungeon event; none when
    // nothing could be built.
    virtual eng::RefPtr<DungeonClass> createDungeonClass(bool boss, bool forceMonster);
    virtual void showNextRoomSprite();
    // A dungeon event of the stage type (or of every type) drawn at random,
    // with its room picture; none when nothing could be built.
    static eng::RefPtr<DungeonClass> drawDungeonEvent(int stageTypeID, const std::string& background);

    // ---- Flow ------------------------------------------------------------------
    void climbFloor();
    void fightLoop(Card* card);
    bool fightCheckAttackFlow(Card* card);
    void fightFirstCheck(bool playerActed, Card* card);
    void fightSecondCheck();
    void getReward(CustomSprite* reward);
    void showRevivalLayer();
    // Takes the revival's diamonds and revives; when the save refuses the
    // payment the death stands (the end layer opens) and nothing is taken.
    void activeRevival();

    // ---- Hand and row ----------------------------------------------------------
    void initCardPlacement();
    void initHandPlacement();
    void handCardUsable();
    void handCardDisable();
    void shakeCard(int dx);
    void selectedCardEnd(bool keepScale);
    // Moves every deck card on the scene to its place in the row, leaving
    // which of them are pickable as it is.
    void layOutRow();
    bool checkTouchEnabled() const;
    int getRunningActionTotalCard() const;

    // ---- Passives, talk, effects, gear layer -------------------------------------
    void usingPassivePass();
    void createTalkLayer(int timingNumber);
    void onTouchBeganTalk();
    void callBattleEffect(const std::string& picture, const eng::Vec2& position, bool hit) override;
    void attackEffectShake();
    void initGearLayer(eng::Node* parent);
    void onTouchBeganGear(eng::Touch* touch);
    // An open gear layer takes the touch (it is handed to it): true then.
    bool gearLayerTakes(eng::Touch* touch);
    void onTouchEndedGear(eng::Touch* touch);
    void closeGearLayer();

    // ---- Accessors -------------------------------------------------------------
    RegionClass* getCurrentCharacter() const { return currentCharacter_.get(); }
    DungeonClass* getCurrentDungeonClass() const { return currentDungeonClass_.get(); }
    DungeonClass* getNextDungeonClass() const { return nextDungeonClass_.get(); }
    // Replaces the occupant prepared for the next room (a scripted room of
    // the tutorial); it waits parked below the screen.
    void setNextDungeonClass(const eng::RefPtr<DungeonClass>& occupant);
    Dungeon* getCurrentDungeon() const { return currentDungeon_.get(); }
    void setCurrentDungeon(Dungeon* dungeon);
    Stage* getPlayStage() const { return playStage_.get(); }
    void setPlayStage(Stage* stage);
    Quest* getCurrentQuest() const { return currentQuest_.get(); }
    void setCurrentQuest(Quest* quest);
    int getRoomCount() const { return roomCount_; }
    void setRoomCount(int n) { roomCount_ = n; }
    int getFloor() const { return floor_; }
    void setFloor(int n) { floor_ = n; }
    int getActionCount() const { return actionCount_; }
    void setActionCount(int n) { actionCount_ = n; }
    int getTakeGold() const { return takeGold_; }
    void setTakeGold(int n) { takeGold_ = n; }
    bool getRevival() const { return revival_; }
    void setRevival(bool used) { revival_ = used; }
    Card* getSelectedCard() const { return selectedCard_.get(); }
    const std::string& getStagePath() const { return stagePath_; }
    int getPendingPickups() const { return pendingPickups_; }

    // Layout lines (design pixels).
    float getCardRowY() const { return cardRowY_; }
    float getHandAreaTop() const { return handAreaTop_; }
    float getDragCeiling() const { return dragCeiling_; }
    float getScreenBottom() const { return screenBottom_; }
    float getRoomCentreY() const { return roomCentreY_; }
    float getHandSlotY() const { return handSlotY_; }

    // ---- Rules, for the flow and the tests ---------------------------------------
    // Whether the adventurer moves first: always with no monster or a card
    // thrown at the self; else the faster one, a coin (0 or 1) on equal speed.
    static bool playerMovesFirst(bool monsterRoom, bool throwSelf, int playerSpeed, int monsterSpeed,
                                 int coin);
    // What the room after b prepares, with R rooms in the stage: 2 the last
    // room's occupant (boss or forced monster), 1 an ordinary one, 0 none.
    static int preparedKind(int b, int rooms);
    // Whether a cleared room pays the stage's clear pack instead of gold.
    static bool paysClearPack(int roomCount, int lastFloor, bool stageClear, bool hasClearPack);
    // Where pickup e of n starts (screen width w): int(w * e / (n + 1)).
    static int rewardStartX(float width, int e, int n);
    // The music file of a stage type.
    static std::string musicPathFor(int stageTypeID);

    // ---- Overlays --------------------------------------------------------------
    // The battle guide (tag 30004) is built by the scene itself: while the
    // battle lesson is not marked as seen ("GAME_TUTORIAL") and the scene
    // offers battle help (offersBattleHelp), its start opens the six help
    // pages over the battle; their last page marks the lesson as seen.
    // Opens the detail view of a card or a gear (tag 30002); false when none opened.
    bool openDetailView(CustomSprite* item);

    // The scene change out of the battle, through a loading scene: the touch
    // and key listeners go first, so that no touch reaches a scene on its
    // way out. A second call while one is under way does nothing.
    void leaveToTown();
    void leaveToStage(Dungeon* dungeon, Stage* stage, Quest* quest);
    // The back key over the end of the run: the end layer's way home, once
    // the layer is still.
    virtual void backOnEndLayer(eng::Node* layer);

protected:
    GameScene() = default;
    bool initWithStage(Dungeon* dungeon, Stage* stage, Quest* quest);
    void removeListeners();
    bool isLeaving() const { return leaving_; }
    // Leaves for the loading scene given (the town when there is none), as
    // leaveToTown does.
    void leaveWith(const eng::RefPtr<eng::Scene>& next);

    eng::Button* getNextRoomButton() const { return nextRoomButton_.get(); }
    eng::Sprite* getBackgroundPicture() const;
    eng::Node* getRoomMarker() const;
    void updateGoldLabel();
    void updateActionLabel();
    float screenWidth() const { return screenWidth_; }
    float screenHeight() const { return screenHeight_; }
    // After the rewards: the next-room sprite once the last pickup is in.
    void rewardsCollected();
    // A pack of the run's last room (the first clear's, a tower block's) is
    // stored with the run's end in one unit rather than at its pickup, so a
    // kill in between cannot keep it and pay it again on the replay.
    void holdForTheEnd(const eng::RefPtr<CustomSprite>& reward) { heldRewards_.push_back(reward); }
    const std::vector<eng::RefPtr<CustomSprite>>& getHeldRewards() const { return heldRewards_; }
    bool isHeldForTheEnd(const CustomSprite* reward) const;
    CardPack* heldClearPack() const;

    // The pieces of the run the tower puts together in its own way.
    // Takes the account's selected adventurer into the run (full hit points,
    // the deck built or re-laid, turn skills reset, counters at the start)
    // and sets the game state; false without an adventurer.
    bool prepareAdventurer(CurrentState state);
    // The same with an adventurer of the caller's own (the tutorial's, built
    // in memory); its deck is taken in the order given.
    bool prepareAdventurer(const eng::RefPtr<RegionClass>& player, CurrentState state);
    void initLayoutLines();
    void setStagePath(const std::string& path) { stagePath_ = path; }
    void setMusicPath(const std::string& path) { musicPath_ = path; }
    // Keeps the occupant for the next room; the walk (or the start) parks it.
    void holdNextDungeonClass(const eng::RefPtr<DungeonClass>& occupant);
    // Walking on: the next-room button slides off, the walk or the floor
    // change plays; true on a floor change.
    bool walkOn();
    // The prepared occupant becomes the room's, the room count moves on;
    // returns the old room count.
    int advanceRoom();
    // The room's occupant slides in (an empty room lets the player walk on)
    // and the next one is parked below the screen.
    void bringInOccupant(bool floorChange, bool lastRoom);
    // The occupant is in its place: the hand cards, the talk, the passes and
    // the meeting triggers.
    virtual void occupantArrived(DungeonClass* occupant, bool lastRoom);
    // Two free actions and the next-room button.
    void showNextRoomButton();
    // Whether the room's occupant has not been paid for yet.
    bool isRewardDue() const;
    // Pays the cleared room once: the occupant fades out, the pickups fly
    // (turned by a random angle when tilted) and the room moves on after the
    // last of them is in.
    void payRoom(const std::vector<eng::RefPtr<CustomSprite>>& rewards, bool tilted);
    // The end of a run on the scene: after a death the occupant goes, the
    // hands return to the deck and the deck is shuffled.
    void endRunOnScene(GameOverSelector selector);
    // The deck cards, the hands and the worn gear leave the scene at rest:
    // they belong to the adventurer and outlive the run.
    void putAwayCardsAndGear();
    // Whether a death offers the paid revival (once a run); the tutorial offers none.
    virtual bool offersRevival() const { return true; }
    // Whether a new player sees the battle help first; the tutorial teaches its own way.
    virtual bool offersBattleHelp() const { return true; }
    // Picks up a card of the row: it is held raised above the others, a
    // little larger, and remembers where it came from.
    void pickUpCard(Card* card, const eng::Vec2& at);
    const eng::Vec2& getPickedFrom() const { return originPosition_; }

private:
    void onNextRoomButton();
    void askExit();
    void removeBrokenHands();
    bool handleDeathOrClear(bool afterPlayerFirst);
    // One side's blow of an exchange, then `then` once the blow's time is up:
    // the adventurer strikes with the card it used (or its bare hands), the
    // occupant strikes back.
    void playerStrikes(const eng::RefPtr<Card>& used, const eng::RefPtr<DungeonClass>& occupant,
                       std::function<void()> then);
    void occupantStrikes(const eng::RefPtr<DungeonClass>& occupant, std::function<void()> then);
    void flyReward(CustomSprite* reward, int e, int n, bool tilted);
    Card* pickCard(const eng::Vec2& at) const;
    void equipSelected(bool left);
    bool isOnNode(eng::Node* node, const eng::Vec2& at) const;
    static eng::RefPtr<eng::Node> makeOverlay(const std::function<eng::RefPtr<eng::Node>()>& build);

    eng::RefPtr<RegionClass> currentCharacter_;
    int roomCount_ = 1;
    int floor_ = 1;
    int actionCount_ = 2;
    eng::RefPtr<DungeonClass> currentDungeonClass_;
    eng::RefPtr<DungeonClass> nextDungeonClass_;
    eng::RefPtr<Card> selectedCard_;
    eng::Vec2 originPosition_;
    eng::Vec2 touchStart_;
    std::string stagePath_;
    std::string musicPath_;
    eng::RefPtr<Gear> selectedGear_;
    bool tapPending_ = false;
    int takeGold_ = 0;
    eng::RefPtr<Dungeon> currentDungeon_;
    eng::RefPtr<Stage> playStage_;
    bool touchOnOccupant_ = false;
    bool touchOnPlayer_ = false;
    eng::RefPtr<Quest> currentQuest_;
    float cardRowY_ = 0;
    float handAreaTop_ = 0;
    float dragCeiling_ = 0;
    float screenBottom_ = 0;
    float roomCentreY_ = 0;
    float handSlotY_ = 0;
    bool revival_ = false;
    float screenWidth_ = 0;
    float screenHeight_ = 0;

    // Soundness of the flow.
    // createReward ran for it (only once). Held, so that the next room's
    // occupant can never be built at its address and be taken for it.
    eng::RefPtr<DungeonClass> rewardedOccupant_;
    int pendingPickups_ = 0;                              // pickups still in flight
    bool waitingForPickups_ = false;                      // the room waits for them before moving on
    bool leaving_ = false;                                // a scene change is under way
    std::vector<eng::RefPtr<CustomSprite>> heldRewards_;  // stored with the run's end, not at their pickup
    eng::RefPtr<eng::Button> nextRoomButton_;
    eng::RefPtr<eng::TouchListener> touchListener_;
    eng::RefPtr<eng::KeyListener> keyListener_;
};
