/*
 * Plays a scripted battle lesson on top of the ordinary GameScene run, with fixed cards, fixed
 * occupants and spoken guidance. A group of static functions holds the script: given the room, its
 * occupant, the actions left and the ring's stage, they say which lines are spoken, which card may
 * be lifted, which hand takes it and where an arrow belongs. The instance methods read that state
 * from the scene and act on the answers, so a change to one rule usually needs the matching change
 * in the others. A talk blocks touches until it ends and then loads an arrow; touches pick up,
 * throw or equip cards, and each frame sets the arrows again. The arrow counter, the ring lesson
 * flag and the lizardman watch flag carry progress between these steps.
 */
#include "tutorial/BattleTutorial.h"

#include "app/GameManager.h"
#include "app/LoadingScene.h"
#include "app/SettingLayer.h"
#include "app/SettingOption.h"
#include "battle/DungeonClass.h"
#include "battle/DungeonEvent.h"
#include "battle/GameOverLayer.h"
#include "battle/Monster.h"
#include "battle/RegionClass.h"
#include "cards/Card.h"
#include "db/DatabaseManager.h"
#include "gear/Gear.h"
#include "gear/SkillTurnBase.h"
#include "town/DetailSprite.h"
#include "tutorial/TalkGuide.h"

#include "engine/Actions.h"
#include "engine/AudioEngine.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "db/SettingsKeys.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const kBold = "fonts/bold.otf";
const char* const kNum = "fonts/num.otf";
// How far above its pick-up point a card must be released to count as thrown. A card lifted at y
// 300 is thrown when released at 501, but not at exactly 500.
constexpr float kThrowLine = 200.0f;

// The two speakers of the battle tutorial.
eng::RefPtr<TutorialTalk> oldBarbarian(const std::string& line) {
    return TutorialTalk::create("Old Barbarian", line, true, true, 4, false);
}
eng::RefPtr<TutorialTalk> barbarian(const std::string& line) {
    return TutorialTalk::create("Barbarian", line, false, false, 0, false);
}

}  // namespace

// ---- The script ----------------------------------------------------------------------

const std::vector<std::string>& BattleTutorial::arrowPaths() {
    // Indexed by the lesson counter, in the same order as the cases of arrowPlace. loadArrow
    // clamps the counter to ARROW_COUNT - 1, so the table must hold at least that many entries.
    static const std::vector<std::string> paths = {
        "tutorial/tuto1_1.png", "tutorial/tuto1_2.png", "tutorial/tuto2.png", "tutorial/tuto3_1.png",
        "tutorial/tuto3_2.png", "tutorial/tuto3_3.png", "tutorial/tuto4.png", "tutorial/tuto5_1.png",
        "tutorial/tuto5_2.png", "tutorial/tuto6.png",   "tutorial/tuto7.png", "tutorial/tuto8.png",
    };
    return paths;
}

// The order matters: buildAdventurer pushes the cards as listed and the first four form the row.
// Room 1 accepts food in the first two places alone, so the cards for that lesson have to lead the
// list.
const std::vector<int>& BattleTutorial::deckCards() {
    static const std::vector<int> cards = {4004, 4004, 3000, 3001, 3002, 3003, 1002,
                                           4003, 1000, 2000, 2001, 4001, 1005};
    return cards;
}

// Gives the count buildAdventurer sets on each card before it is constructed. Gear and other types
// not listed get 0.
int BattleTutorial::deckCount(int cardType) {
    switch (cardType) {
        case CARD_SKILL:
            return 1;
        case CARD_TOOL:
            return 5;
        case CARD_FOOD:
            return 1;
        default:
            return 0;
    }
}

// Picks the lines by occupant first and room second, so one room can speak on arrival and again
// once it is cleared. ringLesson matters just in room 5 while the lizardman stands, and
// actionCount just in room 3 when it is empty. A combination without a script gives an empty list.
std::vector<eng::RefPtr<TutorialTalk>> BattleTutorial::talkLines(int room, bool occupant, bool ringLesson,
                                                                 int actionCount) {
    if (occupant) {
        switch (room) {
            case 2:
                return {barbarian("Darn it! The passage is blocked!"),
                        oldBarbarian("You need a variety of items to break through the situations. Or you'll "
                                     "be dead in this dungeon."),
                        oldBarbarian("At this time, use this one.")};
            case 3:
                return {oldBarbarian("A goblin in such this place..."), barbarian("Back off, old man!"),
                        oldBarbarian("This is your first battle, eh?"),
                        barbarian("First, just like this situation!"),
                        oldBarbarian("Goblins are pretty fast. If you try to attack'em, they attack you in "
                                     "advance. \nJust deal with them by using one weapon and a torch.")};
            case 4:
                return {
                    oldBarbarian("Dang, this passage is blocked, too. Hmm... we used the shovel before... "
                                 "In this situation, use your weapon instead of the shovel. When you don't "
                                 "have the proper item, so be it."),
                    oldBarbarian("The more you use weapon, the more damage your weapon has. That leads "
                                 "you to take disadvantage in a battle. The worst? it'll be broken. You "
                                 "can't fight the enemy with bare hands."),
                    oldBarbarian("Consider as many situations as you can.")};
            case 5:
                // This room speaks twice with its occupant still there: on arrival, and again when
                // onTouchBegan starts the ring lesson.
                if (!ringLesson)
                    return {barbarian("Oldie! It really shows up!!"),
                            oldBarbarian("This one is very brutal. You must use your skills aggressively to "
                                         "beat the monster!")};
                return {
                    oldBarbarian("Wait for a second!! Why so rush?!"),
                    barbarian("Don't bother!! I can beat it at once!!"),
                    oldBarbarian("I know you are the true warrior. I admire your hostility, but just calm "
                                 "down a little bit. Don't you realize while you were fighting?"),
                    barbarian("What you mean??"),
                    oldBarbarian("Every time you tried to attack the lizard man, it was hit you in "
                                 "advance. It is overwhelmingly faster than you."),
                    barbarian("Ahh.. That's right.. What do I do, then?I am gonna be dead..."),
                    oldBarbarian("Don't too worry. It is dying as well. \nThere's a ring I previously lent "
                                 "to you.\nThe ring gathers enough power, you can kill the enemy by "
                                 "launching the ray."),
                    oldBarbarian("The skills in the equipment build up strength based on the user's "
                                 "ability to act. By now, strength is enough. Use the ring to beat the "
                                 "monster."),
                    barbarian("Got it!!")};
            default:
                return {};
        }
    }
    switch (room) {
        case 1:
            return {
                oldBarbarian("....Hey, ........Hey"),
                oldBarbarian("Hey!! Wake up!!"),
                barbarian("My... My head is killing me.. YUCK!"),
                oldBarbarian("Dear, dear! The old got a broken leg, and the young got a concussion."),
                barbarian("Where is this? Why is here so dark?"),
                oldBarbarian("A little concussion makes you dumb. We fell down the pit while hunting. This "
                             "is the dungeon under the ground. Argh... I can't move right now. I'll let you "
                             "know what you gotta do."),
                oldBarbarian("...Argh... I can't move right now. I'll let you know what you gotta do."),
                barbarian("All right, old man. Let me help you."),
                oldBarbarian("You got hurt. Take this potion and recover yourself.")};
        case 2:
            return {barbarian("The passage is open!"),
                    oldBarbarian("Remember. You have to prepare for every situation in the dungeon by using "
                                 "proper items."),
                    oldBarbarian("And you gotta hold weapons when you are in safe zone. At any time, you "
                                 "encounter the monster."),
                    oldBarbarian("You can also use tools as weapon.")};
        case 3:
            // One action left means the potion has just been drunk: dropOnHand asks for a new talk
            // at that point. With any other count the room gives its full opening talk.
            if (actionCount == 1)
                return {
                    oldBarbarian("You can take the maintenance action one more. Hold the weapon again."),
                    oldBarbarian("You can cause more damage to the enemy with two weapons. But remember, if "
                                 "you have the situation to heal yourself, you should abandon one weapon.")};
            return {
                barbarian("Gasp... gasp..."),
                oldBarbarian("Not bad. Catch a breath for awhile and repair your weapon. Don't rush to get "
                             "out of the dungeon. You have to continuously check your health, weapon and "
                             "items to safely go out."),
                oldBarbarian("Use this potion to heal the wound. weapon and items are reusable. But you can "
                             "use every potions just one time."),
                oldBarbarian("Using the hand that hold the torch to drink the potion. If you use the hand "
                             "that hold weapon or item, you're gonna drop it. So carefully decide your "
                             "action.")};
        case 4:
            return {
                oldBarbarian("Wait.. There's a Lizardman howling nearby. You can't deal with the creature "
                             "with just one weapon. Do you have any barbarian skill?"),
                barbarian("I do. But I need to prepare for it first."),
                oldBarbarian("Just take what you need right now. Hurry up and be prepared for the battle!")};
        case 5:
            return {
                barbarian("Oldie! We are out of the dungeon!! We are safe!!!"),
                oldBarbarian("Thank you for that. I owe you my life. Let's go to my town. I'll reward you.")};
        default:
            return {};
    }
}

// Decides whether a touched card may be lifted. onTouchBegan still consumes the touch on a
// refusal, so the card just stays put. Only the four cards of the row qualify, whatever the length
// of the deck behind them.
bool BattleTutorial::mayPickCard(int room, bool occupant, bool arrowShown, int actionCount, int index,
                                 int cardType, int refID) {
    if (index < 0 || index >= 4) return false;
    if (occupant) {
        switch (room) {
            case 2:
                // The shovel wherever it lies in the row: a potion drunk
                // earlier moves the cards up.
                return refID == 3000;
            case 5:
                // With no arrow up, a touch in this room opens the ring lesson instead, so a skill
                // can be taken only while one is shown.
                return arrowShown && cardType == CARD_SKILL;
            default:
                return false;  // the goblin and the second passage are struck by a tap
        }
    }
    switch (room) {
        case 1:
            // Either of the first two places will do, as long as it holds food; the rest of the
            // row is locked.
            return index < 2 && cardType == CARD_FOOD;
        case 2:
            // refID 3001 is the torch. It and the weapon can be taken in either order; handDrop
            // then sorts out which hand each may go to.
            return refID == 3001 || cardType == CARD_GEAR;
        case 3:
            // Enforces the order of the two actions: with 2 left only food can be lifted, with 1
            // left only gear, and with 0 nothing.
            return (actionCount == 2 && cardType == CARD_FOOD) || (actionCount == 1 && cardType == CARD_GEAR);
        case 4:
            // Skills are to stay in the row. The others can be lifted so that throwSelected can
            // cycle them away.
            return cardType != CARD_SKILL;
        default:
            return false;
    }
}

// Rules on a card released over a hand. HAND_USE lets dropOnHand try to equip it; HAND_SHAKE and
// HAND_UNKNOWN both end in a refused card, the latter with a log line as well.
BattleTutorial::HandDrop BattleTutorial::handDrop(int room, int cardType, bool handable, bool left) {
    switch (room) {
        case 1:
            return handable ? HAND_USE : HAND_SHAKE;
        case 2:
            // Keeps the hands apart: tools go left and gear goes right. Room 3 builds on this,
            // since its potion and weapon must both go to the left hand, where the torch is.
            if (cardType == CARD_TOOL) return left ? HAND_USE : HAND_SHAKE;
            if (cardType == CARD_GEAR) return left ? HAND_SHAKE : HAND_USE;
            return HAND_UNKNOWN;
        case 3:
            // The right hand is refused so that the weapon taken there in room 2 is not replaced.
            return left && handable ? HAND_USE : HAND_SHAKE;
        default:
            return HAND_SHAKE;
    }
}

// Works out the next move as a card slot and a target, from its arguments alone. A slot of -1
// means no card is involved, and an empty Step means there is nothing to point at. Its advice has
// to agree with mayPickCard and handDrop, or an arrow would mark a move that is then refused.
BattleTutorial::Step BattleTutorial::stepFor(int room, bool occupant, int actionCount, bool ringLesson,
                                             RingStage ring, const std::vector<RowCard>& row) {
    // Finds the first matching card among at most four, or -1. For a row of refIDs 4004, 4004,
    // 3000, 3001, a search for 3000 gives slot 2. A shorter row is searched only as far as it
    // goes.
    auto first = [&row](auto wanted) {
        for (size_t i = 0; i < std::min<size_t>(4, row.size()); ++i)
            if (wanted(row[i])) return static_cast<int>(i);
        return -1;
    };
    // A card that was not found turns the whole move into an empty Step, so no arrow marks a hand
    // while there is nothing to put in it.
    auto move = [](int card, Step::Target target) { return card >= 0 ? Step{card, target} : Step{}; };
    const auto isType = [](int type) { return [type](const RowCard& c) { return c.cardType == type; }; };
    if (occupant) {
        switch (room) {
            case 2:
                return move(first([](const RowCard& c) { return c.refID == 3000; }), Step::ROOM);
            case 3:
            case 4:
                return {-1, Step::OCCUPANT};
            case 5:
                // Follows the ring through the screens: open the gear, open the ring, press its
                // button. After RING_USED none of these match, and the advice falls back to skills
                // or bare hands.
                if (ringLesson && ring == RING_CLOSED) return {-1, Step::ADVENTURER};
                if (ringLesson && ring == RING_GEAR_OPEN) return {-1, Step::RING};
                if (ringLesson && ring == RING_DETAIL_OPEN) return {-1, Step::USE};
                // A skill at the lizardman; with none in the row the hands strike it.
                if (int skill = first(isType(CARD_SKILL)); skill >= 0) return {skill, Step::ROOM};
                return {-1, Step::OCCUPANT};
            default:
                return {};
        }
    }
    switch (room) {
        case 1:  // a potion into each hand
            // With 2 actions left the arrow suggests the left hand and with 1 left the right. This
            // is advice only, as handDrop accepts either hand in room 1.
            for (int i = 0; i < 2 && i < static_cast<int>(row.size()); ++i)
                if (row[static_cast<size_t>(i)].cardType == CARD_FOOD)
                    return {i, actionCount >= 2 ? Step::LEFT_HAND : Step::RIGHT_HAND};
            return {};
        case 2:  // the torch into the left hand, a weapon into the right
            if (actionCount >= 2)
                return move(first([](const RowCard& c) { return c.refID == 3001; }), Step::LEFT_HAND);
            return move(first(isType(CARD_GEAR)), Step::RIGHT_HAND);
        case 3:  // the potion drunk with the torch's hand, then a weapon held in it
            return move(first(isType(actionCount >= 2 ? CARD_FOOD : CARD_GEAR)), Step::LEFT_HAND);
        case 4:  // what is not needed goes to the back of the deck, the skills come up
            // When the row holds nothing but skills there is no match and the Step is empty: the
            // preparation is done.
            return move(first([](const RowCard& c) { return c.cardType != CARD_SKILL; }), Step::ROOM);
        case 5:
            return {-1, Step::CLEAR};
        default:
            return {};
    }
}

// Derives the stage from the ring and the open layers on each call, so no separate stage variable
// has to be kept in step. The used check comes first and wins even while a layer is still open. A
// missing player, ring or turn skill simply skips that check.
BattleTutorial::RingStage BattleTutorial::ringStage() const {
    RegionClass* player = getCurrentCharacter();
    Gear* ring = player ? player->getArtifact(0) : nullptr;
    if (ring && ring->getTurnSkill() && !ring->getTurnSkill()->runableSkill()) return RING_USED;
    // Tested before the gear layer, so that with both open the step points at the button in the
    // detail.
    if (getChildByTag(GAMESCENE_TAG_DETAIL)) return RING_DETAIL_OPEN;
    if (getChildByTag(GAMESCENE_TAG_GEAR_LAYER)) return RING_GEAR_OPEN;
    return RING_CLOSED;
}

// Gathers the live state for stepFor, copying just the type and refID of each card.
BattleTutorial::Step BattleTutorial::currentStep() const {
    std::vector<RowCard> row;
    if (RegionClass* player = getCurrentCharacter())
        for (const eng::RefPtr<Card>& card : player->getDeck())
            row.push_back({card->getCardType(), card->getRefID()});
    // Once the clear screen has its button, the way out overrides whatever the last room would
    // advise.
    if (getClearButton()) return {-1, Step::CLEAR};
    return stepFor(getRoomCount(), getCurrentDungeonClass() != nullptr, getActionCount(), ringLesson_,
                   ringStage(), row);
}

// ---- Creation ------------------------------------------------------------------------

eng::RefPtr<eng::Scene> BattleTutorial::createScene() {
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    eng::RefPtr<BattleTutorial> layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

// init() has to succeed before the talk is made, because the talk is chosen by room, occupant and
// action count. scheduleUpdate then starts the per-frame update that moves the arrows.
eng::RefPtr<BattleTutorial> BattleTutorial::create() {
    eng::RefPtr<BattleTutorial> layer(new BattleTutorial());
    if (!layer->init()) return nullptr;
    eng::log("The battle tutorial begins");
    layer->updateTalkGuide();
    layer->scheduleUpdate();
    return layer;
}

// Returns null only if the adventurer itself cannot be created; a ring or card that cannot be read
// is left out and the rest is still built.
eng::RefPtr<RegionClass> BattleTutorial::buildAdventurer() const {
    // Built as the save's adventurers are, as a town figure (a replay starts
    // from a battle state); the run gives it its battle panel (initUI).
    RegionClass::setSceneState(STATE_MAINFRAME);
    eng::RefPtr<RegionClass> player = RegionClass::create(-1, 5, "Babarian", 5, 0, 30, 0, 0, 3,
                                                          static_cast<ClassType>(1), "character/baba/", 10);
    if (!player) return nullptr;
    DatabaseManager* db = DatabaseManager::getInstance();
    auto ring = db->selectAs<Gear>(
        "select ID, NAME, STAT, TYPE, TIER, USABLE, PATH, TAKE, ZORDER, ERASE_DEFAULT from TB_GEAR where ID "
        "in (select GEAR_ID from TB_GEAR_ACTIVE where ID=?)",
        {RING_GEAR_ACTIVE}, GEAR_DEFINE);
    if (ring && !ring->empty()) {
        // Slot 0 is where ringStage and placeArrows look for the ring, so it has to go there.
        player->setArtifact(ring->front(), 0);
    } else {
        eng::log("what the hell is it?");
    }
    std::vector<eng::RefPtr<Card>>& deck = player->getDeck();
    for (int id : deckCards()) {
        auto cards = db->selectAs<Card>(
            "select ID, NAME, PATH_IMG, TYPE, USING_CLASS from TB_CARD where ID=?", {id}, CARD_DEFINE);
        if (!cards || cards->empty()) continue;  // a card that cannot be read is left out
        eng::RefPtr<Card> card = cards->front();
        // All the scripted cards share this ID, so it cannot tell them apart. The lesson goes by
        // refID and card type instead.
        card->setID(-100);
        card->setCount(deckCount(card->getCardType()));
        card->selfConstruct();
        deck.push_back(card);
    }
    return player;
}

// Builds a new event on each call, since rooms 2 and 4 each need an obstacle of their own. On
// failure it returns null and initData skips the entry, which moves the later occupants forward in
// the list.
eng::RefPtr<DungeonClass> BattleTutorial::blockedEntrance() const {
    eng::RefPtr<DungeonEvent> event =
        DungeonEvent::create(-1, 1, "Blocked entrance", EVENT_OBSTACLE, 1, 3000);
    if (!event) return nullptr;
    event->setBackgroundPath(getStagePath() + "ui_bg.png");
    if (!event->selfConstruct()) return nullptr;
    return event;
}

// The monster has to start with its hp equal to its base hp, because update() takes any gap
// between them for the first wound.
eng::RefPtr<DungeonClass> BattleTutorial::buildMonster(const std::string& name, int atk, int hp, int def,
                                                       int spd, int goldTier, int classType,
                                                       const std::string& folder) const {
    eng::RefPtr<Monster> monster = Monster::createMonster(-1, -1, name, atk, 0, hp, def, 0, spd, goldTier,
                                                          static_cast<ClassType>(classType), folder, 0,
                                                          getStagePath() + "ui_bg.png", hp);
    if (monster) monster->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    return monster;
}

// The stage path is set first because the room builders read it for their backgrounds. The
// adventurer has to be prepared before the rooms, and if that fails the method stops without
// building any.
void BattleTutorial::initData() {
    setStagePath(STAGE_FOLDER);
    setMusicPath("bgm/cave.mp3");
    eng::RefPtr<RegionClass> player = buildAdventurer();
    RunState place;
    place.place = RunState::TUTORIAL;
    if (!prepareAdventurer(player, STATE_TUTORIAL, place)) return;
    initLayoutLines();
    rooms_.clear();
    // Listed in walking order for rooms 2 to 5; room 1 has no occupant. The script functions go by
    // room number, so a new or moved entry here needs its cases moved too.
    for (eng::RefPtr<DungeonClass> occupant :
         {blockedEntrance(), buildMonster("Amored Goblin", 6, 14, 2, 4, 1, 8, "character/goblin1/"),
          blockedEntrance(), buildMonster("Lizardman", 14, 35, 5, 5, 2, 1, "character/lizard1/")})
        if (occupant) rooms_.push_back(occupant);
    // The run walks the same rooms, in order; the barbarian wakes up wounded.
    RunState& state = getRun()->editState();
    // Fills the run's list in the same order as rooms_, so that the scene's occupants and the
    // run's rooms stay matched.
    for (const eng::RefPtr<DungeonClass>& occupant : rooms_)
        state.scriptedRooms.push_back(getRunView().adoptScripted(occupant));
    state.player.hp = 10;
    // Comes after both edits, so the rooms and the lowered hp are pushed together.
    getRunView().push();
}

// The base scene sets up first, since the hp label belongs to the battle panel made there. That
// label is refreshed at the end to show the hp changed in initData.
void BattleTutorial::initUI() {
    GameScene::initUI();
    for (const eng::RefPtr<DungeonClass>& occupant : rooms_) {
        // Parks the occupants beyond the right edge: on a screen 1080 wide they wait at x 1620,
        // out of view.
        occupant->setPosition(screenWidth() + 540, getRoomCentreY());
        addChild(occupant, 1);
    }
    getCurrentCharacter()->updateLabelHp();
}

// Heights are measured down from the top of the screen and lowered by the same revision height r.
// With a height of 1920 and r at 0, the stage name stands at y 1855. A label that cannot be
// created is skipped without affecting the others.
void BattleTutorial::initLabel() {
    float h = screenHeight();
    float r = static_cast<float>(GameManager::getInstance()->getRivisionHeight());
    if (auto name = eng::Label::createWithTTF("Under the ground", kBold, 70)) {
        name->setAnchorPoint(eng::Vec2(0, 0.5f));
        name->setPosition(screenWidth() / 20, h - 65 - r);
        addChild(name, 6, GAMESCENE_TAG_STAGE_NAME);
    }
    if (auto floor = eng::Label::createWithTTF("1F", kNum, 80)) {
        floor->setTextColor(eng::Color4B(175, 175, 175, 255));
        floor->setPosition(884, h - 194 - r);
        addChild(floor, 6, GAMESCENE_TAG_FLOOR_LABEL);
    }
    if (auto last = eng::Label::createWithTTF("1F", kNum, 48)) {
        last->setTextColor(eng::Color4B(93, 93, 93, 255));
        last->setPosition(948, h - 230 - r);
        addChild(last, 6, GAMESCENE_TAG_LAST_FLOOR_LABEL);
    }
    if (auto gold = eng::Label::createWithTTF("0", kNum, 70)) {
        gold->setAnchorPoint(eng::Vec2(0, 0.5f));
        gold->setPosition(913, h - 61 - r);
        addChild(gold, 6, GAMESCENE_TAG_GOLD_LABEL);
    }
}

// ---- Talk and arrows -----------------------------------------------------------------

void BattleTutorial::updateTalkGuide() {
    eng::RefPtr<TalkGuide> talk = TalkGuide::create(
        TUTORIAL_BATTLE,
        talkLines(getRoomCount(), getCurrentDungeonClass() != nullptr, ringLesson_, getActionCount()));
    if (!talk) return;
    // Both callbacks load an arrow, one when the talk asks for it and one when it ends. Each call
    // advances the lesson counter by one.
    talk->setArrowRequest([this] { loadArrow(); });
    talk->setOnFinished([this] { loadArrow(); });
    addChild(talk, 100, GAMESCENE_TAG_GUIDE_TALK);
}

// Replaces the main arrow and moves the lesson counter on by one, before the sprite is created. A
// counter of 12 gives index 11, the last picture.
void BattleTutorial::loadArrow() {
    removeArrow();
    // Past the twelfth the last picture stands again: a lesson never runs out of arrows.
    int index = std::clamp(arrowIndex_, 0, ARROW_COUNT - 1);
    ++arrowIndex_;
    eng::RefPtr<eng::Sprite> arrow = eng::Sprite::create(arrowPaths()[static_cast<size_t>(index)]);
    if (!arrow) return;
    // Our arrows are small pictures: each is set with its tip at the control
    // its lesson names, instead of a full-screen picture hung from a corner.
    eng::Vec2 anchor;
    // A starting position only: placeArrows follows at once and moves the arrow to the current
    // step's control. This place remains when that step has no control to stand at.
    arrow->setPosition(arrowPlace(index, anchor));
    arrow->setAnchorPoint(anchor);
    addChild(arrow, 11, TAG_ARROW);
    placeArrows();
}

eng::RefPtr<eng::Sprite> BattleTutorial::makeArrow(const char* direction) {
    const std::string dir = direction;
    const char* file = dir == "up"     ? "tutorial/tuto2.png"
                       : dir == "left" ? "tutorial/tuto4.png"
                                       : "tutorial/tuto1_1.png";
    eng::RefPtr<eng::Sprite> arrow = eng::Sprite::create(file);
    // The name records the direction, which placeArrows compares to see whether an arrow still
    // fits. The sprite made in loadArrow gets no such name, so it is swapped for one of these as
    // soon as it has a target.
    if (arrow) arrow->setName(dir);
    return arrow;
}

// Runs each frame and again after loadArrow, because cards and occupants move while an arrow marks
// them. It manages three arrows: the main one at the target, one over the card to take, and a
// separate hint that can stand when the main arrow is gone.
void BattleTutorial::placeArrows() {
    // Where the lesson's arrows stand follows the step the room is at: over
    // the card to take, and at the control it goes to (a hand, the room, the
    // occupant, the adventurer, the ring, its use, the way out).
    const bool shown = isArrowShown() || getClearButton();
    // True in the gap after the lizardman's first wound: update() has removed the arrow and the
    // ring lesson has not begun. A touch is needed to go on, so the hint marks the lizardman.
    const bool hint = !shown && watchLizardman_ == false && !ringLesson_ && getRoomCount() == 5 &&
                      getCurrentDungeonClass() && !getChildByTag(GAMESCENE_TAG_GUIDE_TALK) && arrowIndex_ > 0;
    Step step = shown || hint ? currentStep() : Step{};
    // Overrides the skill card that currentStep would advise here, since the next touch opens the
    // ring lesson rather than lifting a card.
    if (hint) step = {-1, Step::OCCUPANT};
    RegionClass* player = getCurrentCharacter();
    eng::Node* card = nullptr;
    if (step.card >= 0 && player && static_cast<size_t>(step.card) < player->getDeck().size())
        card = player->getDeck()[static_cast<size_t>(step.card)].get();

    eng::Node* target = nullptr;
    const char* direction = "down";
    switch (step.target) {
        case Step::LEFT_HAND:
            target = getChildByTag(GAMESCENE_TAG_HAND_LEFT);
            break;
        case Step::RIGHT_HAND:
            target = getChildByTag(GAMESCENE_TAG_HAND_RIGHT);
            break;
        case Step::ROOM:
            // A card meant for the room is marked itself, with an arrow pointing up to show the
            // throw.
            target = card;
            direction = "up";
            break;
        case Step::OCCUPANT:
            target = getCurrentDungeonClass();
            direction = "left";
            break;
        case Step::ADVENTURER:
            target = player;
            break;
        case Step::RING:
            target = player ? player->getArtifact(0) : nullptr;
            break;
        case Step::USE:
            // The use button belongs to a sprite inside the detail, so the children are searched
            // for it. Without one the target stays null.
            if (eng::Node* detail = getChildByTag(GAMESCENE_TAG_DETAIL))
                for (const eng::RefPtr<eng::Node>& child : detail->getChildren())
                    if (auto* face = dynamic_cast<DetailSprite*>(child.get())) target = face->getUseButton();
            break;
        case Step::CLEAR:
            target = getClearButton();
            break;
        case Step::NONE:
            break;
    }
    // Puts the arrow with the given tag at a control, creating it if needed. When the control is
    // missing or detached, the card and hint arrows are removed, but the main one is left where
    // loadArrow put it.
    auto stand = [this](int tag, eng::Node* at, const char* dir) {
        eng::Node* arrow = getChildByTag(tag);
        if (!at || !at->getParent()) {
            if (arrow && tag != TAG_ARROW) removeChildByTag(tag);
            return;
        }
        // Each direction has its own picture, so an arrow that must turn is removed and made
        // again.
        if (arrow && arrow->getName() != dir) {
            removeChildByTag(tag);
            arrow = nullptr;
        }
        if (!arrow) {
            eng::RefPtr<eng::Sprite> made = makeArrow(dir);
            if (!made) return;
            addChild(made, 60, tag);
            arrow = made.get();
        }
        // A world box used as a position in this layer, which holds while the layer lies at the
        // origin. For a box from x 100 to 300 and y 400 to 600, a left arrow stands at (290, 500),
        // an up arrow at (200, 610) and a down arrow at (200, 590).
        const eng::Rect box = at->getWorldBoundingBox();
        const std::string d = dir;
        if (d == "left") {
            arrow->setAnchorPoint(eng::Vec2(0, 0.5f));
            arrow->setPosition(box.getMaxX() - 10, box.getMidY());
        } else if (d == "up") {
            arrow->setAnchorPoint(eng::Vec2(0.5f, 0));
            arrow->setPosition(box.getMidX(), box.getMaxY() + 10);
        } else {
            arrow->setAnchorPoint(eng::Vec2(0.5f, 0));
            arrow->setPosition(box.getMidX(), box.getMaxY() - 10);
        }
    };
    if (hint) {
        stand(TAG_ARROW_HINT, target, direction);
        removeChildByTag(TAG_ARROW_CARD);
        return;
    }
    removeChildByTag(TAG_ARROW_HINT);
    if (!shown) {
        removeChildByTag(TAG_ARROW_CARD);
        return;
    }
    // The main arrow is gone by now, so the hint arrow marks the button. A null target during the
    // last talk keeps it away until the player can press.
    if (getClearButton() && !isArrowShown()) {
        // The way out, once the last talk is over.
        if (getChildByTag(GAMESCENE_TAG_GUIDE_TALK)) target = nullptr;
        stand(TAG_ARROW_HINT, target, direction);
        return;
    }
    stand(TAG_ARROW, target, direction);
    // For a throw the main arrow already stands on the card, so null is passed to remove the
    // second one.
    stand(TAG_ARROW_CARD, step.target == Step::ROOM ? nullptr : card, "down");
}

// Gives the starting place for a lesson index and, through anchor, the point of the picture that
// is put there: bottom centre for arrows above a control, a side edge for arrows beside one. The
// ring lesson and the rooms struck by a tap are settled first and ignore the index.
eng::Vec2 BattleTutorial::arrowPlace(int index, eng::Vec2& anchor) const {
    const float rowTop = getCardRowY() + 175;
    const float handTop = getHandSlotY() + 125;
    const float middle = getRoomCentreY();
    const eng::Vec2 down(0.5f, 0);
    anchor = down;
    // After the ring lesson: the adventurer, whose gear holds the ring.
    if (ringLesson_) return eng::Vec2(540, handTop + 20);
    // The goblin and the second passage are struck: the arrow marks them.
    int room = getRoomCount();
    if (getCurrentDungeonClass() && (room == 3 || room == 4)) {
        anchor = eng::Vec2(0, 0.5f);
        return eng::Vec2(860, getRoomCentreY());
    }
    switch (index) {
        case 0:  // the potions into a hand
        case 1:
            return eng::Vec2(RegionClass::getCardRowX(0), rowTop);
        case 2:  // the shovel thrown up at the rocks
            return eng::Vec2(RegionClass::getCardRowX(0), rowTop);
        case 3:  // the torch and a weapon
            return eng::Vec2(RegionClass::getCardRowX(0), rowTop);
        case 4:  // the right hand
            return eng::Vec2(912, handTop);
        case 5:  // the left hand
        case 7:
        case 8:
            return eng::Vec2(163, handTop);
        case 6:  // the goblin, from its right
            anchor = eng::Vec2(0, 0.5f);
            return eng::Vec2(860, middle);
        case 9:  // the second passage, from its left
            anchor = eng::Vec2(1, 0.5f);
            return eng::Vec2(220, middle);
        // Reached by the last two indices, 10 and 11.
        default:  // the row: cards to cycle, the skills for the lizardman
            return eng::Vec2(540, rowTop);
    }
}

// Takes away the main and card arrows only; the hint arrow is left to placeArrows, which decides
// on it each frame.
void BattleTutorial::removeArrow() {
    removeChildByTag(TAG_ARROW);
    removeChildByTag(TAG_ARROW_CARD);
}

// ---- Rooms ---------------------------------------------------------------------------

void BattleTutorial::nextRoom() {
    // The list shrinks by one with each move. Its four entries cover the four moves from room 1 to
    // room 5, after which a further call does nothing.
    if (rooms_.empty()) return;
    rooms_.erase(rooms_.begin());
    GameScene::nextRoom();
}

void BattleTutorial::occupantArrived(DungeonClass* occupant, bool /*lastRoom*/) {
    // A call for an occupant that is not the current one is ignored, so it cannot start the wrong
    // talk.
    if (occupant != getCurrentDungeonClass()) return;
    handCardUsable();
    // The tutorial's rooms hold no passes or meeting passives: the occupant just stands there.
    getRun()->arrive();
    updateTalkGuide();
}

void BattleTutorial::createReward() {
    if (!isRewardDue()) return;
    // Stops the watch here too, because a blow that kills the lizardman ends the fight without a
    // ring lesson.
    watchLizardman_ = false;
    payRoom(true);
    // The room is safe now: its own talk, and no arrow of the fight.
    removeArrow();
    // Has to come after payRoom, since talkLines chooses between the fight and the cleared room by
    // whether an occupant is still there.
    updateTalkGuide();
}

void BattleTutorial::showNextRoomSprite() {
    getRunView().pull();
    if (getRun()->roomPaid()) {
        // The overload without a selector builds the clear screen; it is not the end of a lost
        // run.
        gameOver();
        return;
    }
    showNextRoomButton();
}

void BattleTutorial::gameOver(GameOverSelector selector) {
    // The lesson's arrows have to go first, as the base scene's end handling knows nothing of them
    // being part of the tutorial.
    removeArrow();
    GameScene::gameOver(selector);
}

void BattleTutorial::gameOver() {
    // A second call would stack another clear screen on the first, so it stops while one is up.
    if (getChildByTag(GAMESCENE_TAG_GAMEOVER)) return;
    // The way out: the run is over as it stands.
    getRun()->finish(RunState::CLEARED);
    eng::AudioEngine::stopBackgroundMusic(false);
    SettingOption::getInstance()->playBackgroundMusic("bgm/leave.mp3", true);
    float r = static_cast<float>(GameManager::getInstance()->getRivisionHeight());
    float h = screenHeight();
    eng::RefPtr<eng::Layer> layer = eng::Layer::create();
    // Lets the fade reach the children. Without it the pictures would show at full strength at
    // once, whatever the layer's own opacity.
    layer->setCascadeOpacityEnabled(true);
    if (auto back = eng::Sprite::create("popup/bg_none.png")) {
        back->setPosition(screenWidth() / 2, h / 2);
        layer->addChild(back, 0);
    }
    if (auto title = eng::Sprite::create("ui/game_clear.png")) {
        title->setPosition(540, h - 300 - r);
        layer->addChild(title, 1);
    }
    if (auto emblem = eng::Sprite::create(getStagePath() + "stage_clear.png")) {
        emblem->setPosition(540, getRoomCentreY());
        layer->addChild(emblem, 1);
    }
    // From here on currentStep answers CLEAR, because it tests for this button before it looks at
    // the room.
    clearButton_ = eng::Button::create("ui/enter_main.png");
    if (clearButton_) {
        clearButton_->setPosition(520, 283);
        clearButton_->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
            if (type == eng::Button::TouchEventType::ENDED) leaveCleared();
        });
        layer->addChild(clearButton_, 2);
    }
    layer->setOpacity(0);
    // Layer 50 keeps the screen below the arrows that placeArrows adds at 60 and below the talk at
    // 100.
    addChild(layer, 50, GAMESCENE_TAG_GAMEOVER);
    layer->runAction(eng::FadeIn::create(0.3f));
}

void BattleTutorial::backOnEndLayer(eng::Node* layer) {
    // A death's end layer is the run's own; the clear screen is the tutorial's.
    if (dynamic_cast<GameOverLayer*>(layer)) {
        GameScene::backOnEndLayer(layer);
        return;
    }
    // Uses the same exit as the button, so going back from the clear screen also records the
    // tutorial as done.
    leaveCleared();
}

void BattleTutorial::leaveCleared() {
    // The old barbarian has the last word.
    if (getChildByTag(GAMESCENE_TAG_GUIDE_TALK) || isLeaving()) return;
    eng::AudioEngine::stopBackgroundMusic(false);
    // Written before the scene is left. A death's end layer does not come through here, so losing
    // does not set it on this path.
    eng::SettingsStore::getInstance().setBoolForKey(SettingsKeys::GAME_TUTORIAL, true);
    leaveToTown();
}

// ---- Touches -------------------------------------------------------------------------

bool BattleTutorial::onNode(eng::Node* node, const eng::Vec2& at) const {
    return node && node->getParent() && node->getWorldBoundingBox().containsPoint(at);
}

// The order of the tests is the rule: talk, open gear, the adventurer, rooms struck by a tap, the
// start of the ring lesson, bare hands, and cards last. Returning true claims the touch even when
// nothing comes of it.
bool BattleTutorial::onTouchBegan(eng::Touch* touch) {
    // The guide talk takes its touches itself while it is shown.
    if (getChildByTag(GAMESCENE_TAG_GUIDE_TALK)) return false;
    if (!checkTouchEnabled()) return false;
    if (gearLayerTakes(touch)) return true;
    bool notch = GameManager::getInstance()->getNotchDesign();
    eng::Vec2 at = touch->getLocation();
    RegionClass* player = getCurrentCharacter();
    if (ringLesson_) {
        // With the notch design the gear hears the touch as well, and the tests below still run.
        // onTouchEnded makes the matching call.
        if (notch) onTouchBeganGear(touch);
        if (onNode(player, at)) {
            // Only remembers the press; the gear opens if the release is on the adventurer too.
            touchOnPlayer_ = true;
            return true;
        }
    }
    DungeonClass* occupant = getCurrentDungeonClass();
    int room = getRoomCount();
    // The whole touch is used up here, hit or miss, so no card can be lifted while these occupants
    // stand.
    if (occupant && (room == 3 || room == 4)) {
        if (onNode(occupant, at)) strikeOccupant();
        return true;
    }
    // Must come before the card loop: once the first wound has removed the arrow, a touch anywhere
    // starts the lesson instead of picking a card.
    if (occupant && room == 5 && !isArrowShown()) {
        ringLesson_ = true;
        updateTalkGuide();
        return true;
    }
    std::vector<eng::RefPtr<Card>>& deck = player->getDeck();
    // The lizardman is fought with skills; a row that holds none lets the
    // hands strike, so that the fight can always go on.
    if (occupant && room == 5 && onNode(occupant, at) && !rowHoldsSkill()) {
        strikeOccupant();
        return true;
    }
    for (size_t i = 0; i < std::min<size_t>(4, deck.size()); ++i) {
        Card* card = deck[i].get();
        if (!onNode(card, at)) continue;
        // The first card under the finger decides. If it is refused, the cards after it are not
        // tried.
        if (!mayPickCard(room, occupant != nullptr, isArrowShown(), getActionCount(), static_cast<int>(i),
                         card->getCardType(), card->getRefID()))
            return true;
        pickUpCard(card, at);
        return true;
    }
    return true;
}

// Looks at the four cards of the row only; a skill deeper in the deck cannot be reached yet and
// does not count.
bool BattleTutorial::rowHoldsSkill() const {
    std::vector<eng::RefPtr<Card>>& deck = getCurrentCharacter()->getDeck();
    for (size_t i = 0; i < std::min<size_t>(4, deck.size()); ++i)
        if (deck[i]->getCardType() == CARD_SKILL) return true;
    return false;
}

// A blow without a card, hence the null passed to the fight. The gear is charged after it just as
// after a thrown card, which is how the ring gains strength. An occupant already cleared is not
// struck again.
void BattleTutorial::strikeOccupant() {
    DungeonClass* occupant = getCurrentDungeonClass();
    if (!occupant || occupant->isClear()) return;
    fightLoop(nullptr);
    chargeGear();
}

void BattleTutorial::onTouchMoved(eng::Touch* touch) {
    GameScene::onTouchMoved(touch);
}

// Settles a touch in the order gear, adventurer, throw, hand. A card that fits none of these
// slides back to where it was lifted.
void BattleTutorial::onTouchEnded(eng::Touch* touch) {
    bool notch = GameManager::getInstance()->getNotchDesign();
    eng::Vec2 at = touch->getLocation();
    if (getChildByTag(GAMESCENE_TAG_GEAR_LAYER) && !notch) {
        onTouchEndedGear(touch);
        return;
    }
    if (notch && ringLesson_) onTouchEndedGear(touch);
    if (touchOnPlayer_) {
        // Reset wherever the release falls, so an abandoned press cannot open the gear on a later
        // touch.
        touchOnPlayer_ = false;
        if (onNode(getCurrentCharacter(), at)) {
            initGearLayer(this);
            loadArrow();
        }
        return;
    }
    Card* card = getSelectedCard();
    if (!card) return;
    // Ends any movement still running on the card, which would otherwise compete with the ones
    // started below.
    card->stopAllActions();
    const eng::Vec2 from = getPickedFrom();
    if (at.y > from.y + kThrowLine) {
        throwSelected(at);
        return;
    }
    if (at.y <= getHandAreaTop()) {
        // The left hand is tested first and wins if the two boxes overlap.
        bool left = onNode(getChildByTag(GAMESCENE_TAG_HAND_LEFT), at);
        bool right = !left && onNode(getChildByTag(GAMESCENE_TAG_HAND_RIGHT), at);
        if (left || right) {
            dropOnHand(left, at);
            return;
        }
    }
    card->runAction(eng::MoveTo::create(0.2f, from));
    selectedCardEnd(false);
}

void BattleTutorial::throwSelected(const eng::Vec2& at) {
    // Held by a counted reference because selectedCardEnd drops the selection before fightLoop
    // receives the card.
    eng::RefPtr<Card> card = eng::refOf(getSelectedCard());
    int room = getRoomCount();
    int dx = static_cast<int>(std::abs(at.x - getPickedFrom().x));
    if (getCurrentDungeonClass()) {
        if (room == 2) removeArrow();
        // Set before the fight so that update() can notice a wound from this very throw.
        if (room == 5 && !ringLesson_) watchLizardman_ = true;
        selectedCardEnd(false);
        fightLoop(card.get());
        chargeGear();
        return;
    }
    // In an empty room 3 or 4 the throw cycles the card. If cycling is refused, the card is shaken
    // like any other throw with no effect.
    if ((room == 3 || room == 4) && cycleSelected()) return;
    shakeCard(dx);
}

// Refuses in three ways, by the room's rule, by a card that has no handable, and by equipSelected
// failing. Each shakes the card and leaves the arrows alone.
void BattleTutorial::dropOnHand(bool left, const eng::Vec2& at) {
    Card* card = getSelectedCard();
    int dx = static_cast<int>(std::abs(at.x - getPickedFrom().x));
    int room = getRoomCount();
    HandDrop drop = handDrop(room, card->getCardType(), card->getHandable() != nullptr, left);
    if (drop == HAND_UNKNOWN) eng::log("what?");
    if (drop != HAND_USE || !card->getHandable()) {
        shakeCard(dx);
        return;
    }
    if (!equipSelected(left, false)) {
        shakeCard(dx);
        return;
    }
    // Read after equipping, so it is the number of actions left. In room 1, 1 left brings an arrow
    // for the second potion and 0 brings none.
    int actions = getActionCount();
    switch (room) {
        case 1:
            removeArrow();
            if (actions > 0) loadArrow();
            break;
        case 2:
            if (actions == 0) {
                removeArrow();
            } else if (actions == 1) {
                // Arrow 4 is for the right hand and 5 for the left. With the counter at 4, a torch
                // put in the left hand loads 4; a weapon put in the right hand skips to 5.
                if (!left) ++arrowIndex_;
                loadArrow();
            }
            break;
        case 3:
            removeArrow();
            // The potion is drunk, so the talk about holding the weapon again follows, and its end
            // brings the next arrow.
            if (actions == 1) updateTalkGuide();
            break;
        default:
            break;
    }
    selectedCardEnd(true);
}

void BattleTutorial::onTouchEndedGear(eng::Touch* touch) {
    eng::Node* layer = getChildByTag(GAMESCENE_TAG_GEAR_LAYER);
    // A release while the gear layer is still moving is not passed on. Stepping the counter back
    // by two and loading again shows the arrow before the last one: from 11 it goes to 9, loads
    // that and ends at 10. The floor of 0 keeps it from going negative.
    if (ringLesson_ && layer && layer->getNumberOfRunningActions() > 0) {
        arrowIndex_ = std::max(0, arrowIndex_ - 2);
        loadArrow();
        return;
    }
    GameScene::onTouchEndedGear(touch);
}

void BattleTutorial::update(float /*dt*/) {
    placeArrows();
    // The lizardman's first wound takes the arrow away; the next touch
    // starts the lesson of the ring.
    if (!watchLizardman_ || ringLesson_) return;
    // The cast gives null for an empty room or an obstacle, so the hp check applies to monsters
    // alone.
    auto* monster = dynamic_cast<Monster*>(getCurrentDungeonClass());
    if (monster && getRoomCount() == 5 && monster->getHp() < monster->getBaseHp()) {
        // Clearing the flag makes this happen once. With 35 base hp, a drop to 34 is already
        // enough.
        watchLizardman_ = false;
        removeArrow();
    }
}
