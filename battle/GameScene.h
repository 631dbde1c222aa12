#pragma once

#include "app/BackgroundMusicProtocol.h"
#include "battle/BattleEffectHost.h"
#include "battle/RunHistory.h"
#include "battle/RunRecord.h"
#include "battle/RunSettlement.h"
#include "battle/RunView.h"
#include "cards/CustomSprite.h"
#include "db/CurrentState.h"

#include "engine/PeekListener.h"
#include "engine/KeyListener.h"
#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/TouchListener.h"
#include "engine/Vec2.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class Card;
class CardPack;
class CustomSprite;
class Dungeon;
class DungeonClass;
class Gear;
class Quest;
class SkillActive;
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

// One stage of a dungeon played room by room: the dungeon run, shown. The
// run's rules are its model (DungeonRun, held by the RunView that ties it to
// the pictures): this scene turns touches into the run's actions and plays
// what each action answers as the battle's animations, at their pace. Room 1
// is the empty entrance; every later room holds one occupant (a monster or a
// dungeon event), prepared one room ahead and parked below the screen. The
// player drags cards from the adventurer's row into a hand or onto the room,
// taps the occupant to strike, and between rooms has two free actions (equip
// or cycle a card) before walking on. Every exchange is paced by the
// fighters' action sequences; touches are refused while anything moves. A
// cleared room's pickups fly into the counters; after the last room the
// clear layer records the progress and pays the run's gold, and a death
// offers the one paid revival before the game-over layer. The tower and the
// battle tutorial derive from it with their own start, rooms and end.
// Its code reads in four parts: GameScene.cpp (creation, the run's start,
// layout, header, effects, leaving), GameSceneRooms.cpp (walking on, arrival,
// a room's pickups, the end and the revival), GameSceneMoves.cpp (cards, the
// exchange, active skills, the run's events shown) and GameSceneTouch.cpp
// (touches, keys, the talk, the detail view and the gear layer).
class GameScene : public eng::Layer, public BackgroundMusicProtocol, public BattleEffectHost {
public:
    // The hand slots' centres, about the middle of the screen where the
    // adventurer's panel stands.
    static constexpr float kLeftHandX = 163.0f;
    static constexpr float kRightHandX = 912.0f;
    // The run's rules draw from the random source given: the game's own
    // stream unless another is handed in (a generator of the run's own).
    static eng::RefPtr<eng::Scene> createScene(Dungeon* dungeon, Stage* stage, Quest* quest,
                                               RunRandom random = RunRandom::engine());
    static eng::RefPtr<GameScene> create(Dungeon* dungeon, Stage* stage, Quest* quest,
                                         RunRandom random = RunRandom::engine());
    // The run the save holds (battle/RunStore), taken up in the room where it
    // stood; none when there is none or it does not fit the save (it is then
    // dropped, with a log line).
    static eng::RefPtr<eng::Scene> createResumedScene(Dungeon* dungeon, Stage* stage, Quest* quest);
    ~GameScene() override;

    // ---- Virtual steps (the tower and the tutorial replace some) ---------------
    bool init() override;
    virtual bool onTouchBegan(eng::Touch* touch);
    virtual void onTouchMoved(eng::Touch* touch);
    virtual void onTouchEnded(eng::Touch* touch);
    // A touch the system took away: nothing is used, a held card goes back.
    virtual void onTouchCancelled(eng::Touch* touch);
    // The back key; in the window also the keys of the row: a digit 1-4
    // picks that card of the row up, then Left or Right puts it into that
    // hand, Up throws it at the room (or cycles it between rooms), Down, the
    // same digit or the back key puts it back; Space or Right with nothing
    // picked walks on. Each goes through the touch handlers, so the same
    // rules answer a key as a touch.
    virtual void onKeyReleased(eng::KeyCode key);
    // The detail view of the card of the row, the hand or the gear screen at
    // the point (a right click, a resting pointer); false when none is there
    // or the room is busy.
    bool inspectAt(const eng::Vec2& at);
    // The run is being left before its end (the exit question, the
    // settings' way to the pub): its row of the record of runs, as left.
    void recordLeaving();
    // A touch on the deck pile lists the cards to come (DeckListLayer); false elsewhere.
    bool openDeckList(const eng::Vec2& at);
    // The card a digit key holds up, or null.
    Card* getKeyPickedCard() const { return keyPicked_ ? selectedCard_.get() : nullptr; }
    virtual void nextRoom();
    virtual void gameOver(GameOverSelector selector);
    virtual void createReward();
    std::string getMusicPath() const override;

    virtual void initData();
    virtual void initBG();
    virtual void initUI();
    virtual void initLabel();
    virtual void showNextRoomSprite();

    // ---- Flow ------------------------------------------------------------------
    void climbFloor();
    // An exchange with the room: a card of the row thrown at it, or none for a plain blow.
    void fightLoop(Card* card);
    // The order of a blow as the run draws it (the coin on equal speed included).
    bool fightCheckAttackFlow(Card* card);
    void fightFirstCheck(bool playerActed, Card* card);
    void fightSecondCheck();
    void getReward(CustomSprite* reward);
    void showRevivalLayer();
    // Takes the revival's diamonds and revives; when the save refuses the
    // payment the death stands (the end layer opens) and nothing is taken.
    void activeRevival();
    // An active skill used from a worn gear's detail view (its charge spent),
    // or one of no worn gear acting as one would; false when it did nothing
    // (a damage skill with no living monster in the room).
    bool useActiveSkill(const SkillActive* skill);
    // A card of the row used as Card::UsingCard does: into a hand, eaten, or
    // on the room (to the back between rooms, thrown in a room).
    void useCard(Card* card, UsingOption option);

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
    void createTalkLayer(int timingNumber);
    void onTouchBeganTalk();
    void callBattleEffect(const std::string& picture, const eng::Vec2& position, bool hit) override;
    // The adventurer's card used through the run (useCard); false for any other user.
    bool useCardInRun(Card* card, RegionClass* user, UsingOption option) override;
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
    // Replaces the occupant prepared for the next room (a room set up by
    // hand); it waits parked below the screen.
    void setNextDungeonClass(const eng::RefPtr<DungeonClass>& occupant);
    Dungeon* getCurrentDungeon() const { return currentDungeon_.get(); }
    void setCurrentDungeon(Dungeon* dungeon);
    Stage* getPlayStage() const { return playStage_.get(); }
    void setPlayStage(Stage* stage);
    Quest* getCurrentQuest() const { return currentQuest_.get(); }
    void setCurrentQuest(Quest* quest);
    int getRoomCount() const;
    void setRoomCount(int n);
    int getFloor() const;
    void setFloor(int n);
    int getActionCount() const;
    void setActionCount(int n);
    int getTakeGold() const;
    void setTakeGold(int n);
    bool getRevival() const;
    void setRevival(bool used);
    Card* getSelectedCard() const { return selectedCard_.get(); }
    const std::string& getStagePath() const { return stagePath_; }
    int getPendingPickups() const { return pendingPickups_; }
    // The run the scene shows (empty before the start).
    DungeonRun* getRun() { return view_.hasRun() ? &view_.run() : nullptr; }
    RunView& getRunView() { return view_; }

    // Layout lines (design pixels).
    float getCardRowY() const { return cardRowY_; }
    float getHandAreaTop() const { return handAreaTop_; }
    float getDragCeiling() const { return dragCeiling_; }
    float getScreenBottom() const { return screenBottom_; }
    float getRoomCentreY() const { return roomCentreY_; }
    float getHandSlotY() const { return handSlotY_; }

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
    // The player leaves the run (the exit question, "go to pub"): nothing is
    // paid, and the run kept in the save is deleted.
    void abandonRun();
    // Whether the run is kept in the save as it is played (a run begun with
    // a random source of its own, as the loading scene begins them).
    bool isRunKept() const { return view_.isKept(); }
    bool isResumed() const { return resume_.has_value(); }

protected:
    GameScene() = default;
    // The record of the run to take up instead of a new one (createResumedScene).
    void setResume(const RunRecord& record) { resume_ = record; }
    void setRunRandom(RunRandom random) { runRandom_ = random; }
    // The scene laid out for a run taken up: the room's place, the occupant
    // in it, and what the run waits for (a touch, the room's pickups, the
    // revival's choice).
    void takeUpOnScene();
    // The run's end stored with the settlement that follows it: its last
    // rows, the kept run's deletion, and the ids of new rows drawn from the
    // run's own source (the same rows whether or not the run was stopped).
    RunSettlement::RunEnd runEnd();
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
    // A sound effect at the settings' volume.
    static void playEffect(const char* path);
    // Where the next occupant waits, below the screen.
    static eng::Vec2 parkingPlace();
    float screenWidth() const { return screenWidth_; }
    float screenHeight() const { return screenHeight_; }
    // After the rewards: the next-room sprite once the last pickup is in.
    void rewardsCollected();
    const std::vector<eng::RefPtr<CustomSprite>>& getHeldRewards() const { return heldRewards_; }
    CardPack* heldClearPack() const;

    // The run's start with the account's selected adventurer (full hit
    // points, the deck put together and shuffled or kept in its order, turn
    // skills reset, the counters at the start, the next room's occupant
    // prepared), in the place the state describes; false without an adventurer.
    bool prepareAdventurer(CurrentState state, RunState place);
    // The same with an adventurer of the caller's own (the tutorial's, built
    // in memory); its deck is taken in the order given.
    bool prepareAdventurer(const eng::RefPtr<RegionClass>& player, CurrentState state, RunState place);
    void initLayoutLines();
    void setStagePath(const std::string& path) { stagePath_ = path; }
    void setMusicPath(const std::string& path) { musicPath_ = path; }
    // The run's current and next occupants' pictures, after the run moved.
    void showOccupants();
    // The room's occupant slides in (an empty room lets the player walk on)
    // and the next one is parked below the screen.
    void bringInOccupant(bool floorChange, bool lastRoom);
    // The occupant is in its place: the hand cards, the talk, the passes and
    // the meeting passives.
    virtual void occupantArrived(DungeonClass* occupant, bool lastRoom);
    // Two free actions and the next-room button.
    void showNextRoomButton();
    // Whether the room's occupant has not been paid for yet.
    bool isRewardDue() const;
    // Pays the cleared room once: the occupant fades out, the pickups fly
    // (turned by a random angle when tilted) and the room moves on after the
    // last of them is in.
    void payRoom(bool tilted);
    // The end of a run on the scene and in the run: after a death the
    // occupant goes, the hands return to the deck and the deck is shuffled.
    // A settlement that follows stores the end's rows (settledLater, see runEnd).
    void endRunOnScene(GameOverSelector selector, bool settledLater = false);
    // The run's row of the record of runs, ended as `outcome`
    // (RunHistory::OUTCOME_...); false for the tutorial, which is not recorded.
    bool historyEntry(int outcome, RunHistory::Entry& out) const;
    // The deck cards, the hands and the worn gear leave the scene at rest:
    // they belong to the adventurer and outlive the run.
    void putAwayCardsAndGear();
    // Whether a new player sees the battle help first; the tutorial teaches its own way.
    virtual bool offersBattleHelp() const { return true; }
    // The pickups of the last room's packs as the scene shows them (the
    // dungeon's clear pack; the tower's block), matching the run's pickups.
    virtual std::vector<eng::RefPtr<CustomSprite>> packPickups();
    // Picks up a card of the row: it is held raised above the others, a
    // little larger, and remembers where it came from.
    void pickUpCard(Card* card, const eng::Vec2& at);
    const eng::Vec2& getPickedFrom() const { return originPosition_; }
    // The held card into a hand (food is eaten) or to the back of the deck,
    // for a free action; false when the run refused it.
    bool equipSelected(bool left, bool endSelection = true);
    bool cycleSelected();
    // One more turn of the gear's charge (the tutorial's strikes give one).
    void chargeGear();
    // The rows the run changed, stored as the player's action.
    void storeRun(const char* action);

private:
    void onNextRoomButton();
    // The run is kept in the save from its start (a run of its own source).
    void keepRun();
    void resumeInRoom();
    void askExit();
    // The death or the clear that ended the exchange (none: false).
    bool handleVerdict(const DungeonRun::Check& check, bool firstCheck);
    // The move the run makes next, then `then` once its time is up.
    void nextMove(std::function<void()> then);
    void flyReward(CustomSprite* reward, int e, int n, bool tilted);
    Card* pickCard(const eng::Vec2& at) const;
    bool isOnNode(eng::Node* node, const eng::Vec2& at) const;
    void playEvents(const RunEvents& events);
    void playCardUse(const RunEvents& events);
    void playPlayerMove(const RunEvents& events);
    void playOccupantMove(const RunEvents& events);
    void playSideEvent(const RunEvent& e);
    Character* fighterOf(int side) const;

    eng::RefPtr<RegionClass> currentCharacter_;
    RunView view_;
    RunRandom runRandom_ = RunRandom::engine();  // the source the run starts with
    std::optional<RunRecord> resume_;            // the stored run taken up
    eng::RefPtr<DungeonClass> currentDungeonClass_;
    eng::RefPtr<DungeonClass> nextDungeonClass_;
    eng::RefPtr<Card> selectedCard_;
    eng::Vec2 originPosition_;
    eng::Vec2 touchStart_;
    std::string stagePath_;
    std::string musicPath_;
    eng::RefPtr<Gear> selectedGear_;
    bool tapPending_ = false;
    eng::RefPtr<Dungeon> currentDungeon_;
    eng::RefPtr<Stage> playStage_;
    bool touchOnOccupant_ = false;
    bool touchOnPlayer_ = false;
    bool keyPicked_ = false;  // the selected card was picked by a digit key
    // A touch of the keys at a design point: began, or ended after the pick.
    bool keyTouchBegan(const eng::Vec2& at);
    void keyTouchEnded(const eng::Vec2& at);
    bool onRowKey(eng::KeyCode key);
    eng::RefPtr<Quest> currentQuest_;
    float cardRowY_ = 0;
    float handAreaTop_ = 0;
    float dragCeiling_ = 0;
    float screenBottom_ = 0;
    float roomCentreY_ = 0;
    float handSlotY_ = 0;
    float screenWidth_ = 0;
    float screenHeight_ = 0;

    // Soundness of the flow.
    int pendingPickups_ = 0;                              // pickups still in flight
    bool waitingForPickups_ = false;                      // the room waits for them before moving on
    bool leaving_ = false;                                // a scene change is under way
    std::vector<eng::RefPtr<CustomSprite>> heldRewards_;  // stored with the run's end, not at their pickup
    std::vector<DungeonRun::Pickup> pickups_;             // the run's pickups of the room being paid
    eng::RefPtr<eng::Button> nextRoomButton_;
    eng::RefPtr<eng::TouchListener> touchListener_;
    eng::RefPtr<eng::KeyListener> keyListener_;
    eng::RefPtr<eng::PeekListener> inspectListener_;
};
