/*
 * Draws the adventurer as a town figure or a battle panel, lays out the deck as a card row and
 * plays back a plain blow. Which picture is built depends on one scene state shared by all
 * adventurers, so it must be set before a build that is not given a state. Both pictures and the
 * clone read the worn suit through the same part numbers. The blow comes as run events: some act
 * on labels, cards or the effect host while the list is read, while ticks and wobbles are queued
 * into one action sequence.
 */
#include "battle/RegionClass.h"

#include "battle/BattleEffectHost.h"
#include "battle/DungeonClass.h"
#include "battle/ExchangeResolver.h"
#include "battle/RunSolo.h"
#include "battle/Monster.h"
#include "battle/StatDisplay.h"
#include "battle/TurnTicks.h"
#include "cards/Card.h"
#include "db/SaveWriter.h"
#include "gear/Gear.h"
#include "gear/PassiveTrigger.h"

#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/UniformDraw.h"

#include <algorithm>
#include <random>

RegionClass::RegionClass(int id, int refID, const std::string& name, int atk, int mgc, int baseHp, int def,
                         int mrg, int spd, ClassType type, const std::string& imagePath, int hp)
    : ShownCharacter(id, refID, name, atk, mgc, baseHp, def, mrg, spd, type, imagePath, hp) {}

eng::RefPtr<RegionClass> RegionClass::create(int id, int refID, const std::string& name, int atk, int mgc,
                                             int baseHp, int def, int mrg, int spd, ClassType type,
                                             const std::string& imagePath, int hp) {
    eng::RefPtr<RegionClass> region(
        new RegionClass(id, refID, name, atk, mgc, baseHp, def, mrg, spd, type, imagePath, hp));
    region->init();
    // Fading or tinting the figure then reaches the suit pieces and the bare body, which are child
    // sprites.
    region->setCascadeOpacityEnabled(true);
    region->setCascadeColorEnabled(true);
    if (!region->selfConstruct("")) return nullptr;
    return region;
}

RegionClass::~RegionClass() {
    eng::log("용병 소멸자 발생");
    removeAllChildren();
    gearCards_.clear();
    skillCards_.clear();
    toolCards_.clear();
    foodCards_.clear();
    deck_.clear();
}

// ---- Pictures ---------------------------------------------------------------------

Gear* RegionClass::getSuitPiece(int part) const {
    switch (part) {
        case 0:
            return getGearHead();
        case 1:
            return getGearShoulder();
        case 2:
            return getGearBody();
        // Any other part counts as an empty slot, which the callers skip. The pointer is only
        // lent; the caller does not own it.
        default:
            return nullptr;
    }
}

bool RegionClass::isDefaultErased() const {
    for (int part = 0; part < 3; ++part) {
        Gear* piece = getSuitPiece(part);
        // One erasing piece is enough, whatever the other two slots hold.
        if (piece && piece->isEraseDefault()) return true;
    }
    return false;
}

CurrentState RegionClass::sceneState_ = STATE_MAINFRAME;

bool RegionClass::selfConstruct(const std::string& panelFolder) {
    return selfConstruct(panelFolder, sceneState_);
}

bool RegionClass::selfConstruct(const std::string& panelFolder, CurrentState state) {
    // The children go before the new picture is tried, so a failed build leaves the node without
    // them.
    removeAllChildren();
    switch (state) {
        case STATE_MAINFRAME:
            return buildTownFigure();
        case STATE_GAMESCENE:
        case STATE_TUTORIAL:
        case STATE_INFINITY:
            return buildBattlePanel(panelFolder);
    }
    return false;
}

bool RegionClass::buildTownFigure() {
    if (!setTexture(getImagePath() + "0.png")) return false;
    equip(0);
    equip(1);
    equip(2);
    drawDefault();
    return true;
}

bool RegionClass::buildBattlePanel(const std::string& panelFolder) {
    if (!setTexture(panelFolder + "character_panel.png")) return false;
    // The panel stands by its centre at its own size, whatever a town page
    // (the pub's side places, the gear page) made of the figure.
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    setScale(1.0f);
    setRotation(0);
    const eng::Size size = getContentSize();
    const eng::Rect cut = getPanelRect();
    const eng::Vec2 centre(size.width / 2, size.height / 2);
    // Stretches the cut of the figure to the panel's full width. A panel 1080 wide would give 1080
    // / 743, about 1.45, and make the 325 high cut about 472 high.
    const float scale = size.width / cut.size.width;
    // Rises only for pieces that exist, so later ones lie on top: figure 0, head 1, shoulder 2,
    // body 3, bare body 4. With no head piece the shoulder gets 1. A suit sprite's own order is
    // not used here, unlike in the town figure.
    int z = 0;
    auto lay = [&](const eng::RefPtr<eng::Sprite>& piece) {
        if (!piece) return;
        piece->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        piece->setPosition(centre);
        piece->setScale(scale);
        addChild(piece, z++);
    };
    lay(eng::Sprite::create(getImagePath() + "0.png", cut));
    for (int part = 0; part < 3; ++part)
        if (Gear* piece = getSuitPiece(part)) lay(piece->getSuitSprite(cut));
    if (!isDefaultErased()) lay(eng::Sprite::create(getImagePath() + "default.png", cut));

    StatDisplay::build(this, StatDisplay::playerLayout());
    updateInformation();
    return true;
}

void RegionClass::equip(int part) {
    int tag = (part >= 0 && part <= 2) ? part : REGION_TAG_NO_GEAR;
    // The old picture goes first, so calling this after a piece was taken off just clears it. A
    // part outside 0 to 2 looks for tag 99 and then stops, as it has no piece.
    removeChildByTag(tag);
    Gear* piece = getSuitPiece(part);
    if (!piece) return;
    eng::RefPtr<eng::Sprite> suit = piece->getSuitSprite(eng::Rect());
    if (suit) addChild(suit, suit->getLocalZOrder(), tag);
}

void RegionClass::drawDefault() {
    if (isDefaultErased()) {
        removeChildByTag(REGION_TAG_DEFAULT);
        return;
    }
    // Repeated calls add no second body.
    if (getChildByTag(REGION_TAG_DEFAULT)) return;
    eng::RefPtr<eng::Sprite> body = eng::Sprite::create(getImagePath() + "default.png");
    if (!body) return;
    body->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    body->setPosition(0, 0);
    addChild(body, 0, REGION_TAG_DEFAULT);
}

// Builds from the picture files and the gear worn now, so later changes of gear do not reach the
// clone. A missing figure gives an empty pointer, while a missing body picture is only logged.
eng::RefPtr<eng::Sprite> RegionClass::getCloneSprite() const {
    eng::RefPtr<eng::Sprite> clone = eng::Sprite::create(getImagePath() + "0.png");
    if (!clone) {
        eng::log("Clone Error...");
        return nullptr;
    }
    clone->setCascadeOpacityEnabled(true);
    clone->setCascadeColorEnabled(true);
    for (int part = 0; part < 3; ++part) {
        Gear* piece = getSuitPiece(part);
        if (!piece) continue;
        if (eng::RefPtr<eng::Sprite> suit = piece->getSuitSprite(eng::Rect()))
            clone->addChild(suit, suit->getLocalZOrder(), part);
    }
    // The body is copied only if this node shows one under its tag. The battle panel adds its body
    // without a tag, so a clone taken from the panel has none.
    if (getChildByTag(REGION_TAG_DEFAULT) && !isDefaultErased()) {
        eng::RefPtr<eng::Sprite> body = eng::Sprite::create(getImagePath() + "default.png");
        if (body) {
            body->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
            clone->addChild(body, 0, REGION_TAG_DEFAULT);
        } else {
            eng::log("Clone Error...");
        }
    }
    return clone;
}

// ---- The card row -----------------------------------------------------------------

float RegionClass::getCardRowY() {
    return battleY(485);
}

void RegionClass::cardSorting(DungeonClass* dc) {
    const float y = getCardRowY();
    eng::RefPtr<DungeonClass> occupant = eng::refOf(dc);  // kept until the last card has landed
    for (size_t i = 0; i < deck_.size(); ++i) {
        Card* card = deck_[i].get();
        // An empty entry keeps its place in the row; the cards after it do not move up.
        if (!card) continue;
        // Index 3, at x = 143 + 235 * 3 = 848, is the last pickable card. From index 4, at 1083,
        // force is true.
        bool force = !isRowPickable(static_cast<int>(i));
        // The touch state changes only once the 0.3 s slide has ended, by a call queued behind the
        // move.
        card->runAction(
            eng::Sequence::create(eng::MoveTo::create(0.3f, eng::Vec2(getCardRowX(static_cast<int>(i)), y)),
                                  eng::CallFunc::create([card, occupant, force] {
                                      card->changeTouchable(occupant.get(), force);
                                  })));
    }
}

void RegionClass::onHandWorn(Card* card) {
    if (!card) return;
    // The base class handles the wear first, so the row is written from the card as that call
    // leaves it.
    Character::onHandWorn(card);
    SaveWriter::getCurrent()->update(card, DECK, card->getID());
}

void RegionClass::reshuffleDeckAgainst(Character* occupant) {
    // Seeded from the device on each call, so this order cannot be repeated from a run's own
    // random source.
    std::mt19937 generator(eng::Random::deviceSeed());
    eng::UniformDraw::shuffle(deck_.begin(), deck_.end(), generator);
    // Character and DungeonClass are separate bases of a monster, so only a dynamic cast can cross
    // between them. It gives null for a character that is no room occupant.
    cardSorting(dynamic_cast<DungeonClass*>(occupant));
}

void RegionClass::updateSkillCard(Character* user, Character* opponent) {
    // Covers the whole deck, not just the playable four, so a card moving up the row already shows
    // current numbers.
    for (const eng::RefPtr<Card>& card : deck_)
        if (card) card->updateSkillThrowStat(user, opponent);
}

// ---- The plain attack ---------------------------------------------------------------

void RegionClass::Action(DungeonClass* dc, const RunEvents& blow) {
    // Null when the occupant is not a monster. Events of the occupant's side then find no
    // character, which is why the cases below test c.
    auto* monster = dynamic_cast<Monster*>(dc);
    std::vector<eng::RefPtr<eng::FiniteTimeAction>> sequence;
    sequence.push_back(eng::DelayTime::create(0.0f));
    // Set by ticks, hits and wobbles. A list of label, card or shuffle events alone starts no
    // sequence on the panel.
    bool blew = false;
    auto side = [this, monster](int s) -> Character* {
        if (s == RunEvent::PLAYER) return this;
        return monster;
    };
    for (const RunEvent& e : blow) {
        Character* c = side(e.side);
        switch (e.kind) {
            case RunEvent::TICK:
                blew = true;
                // An occupant's tick still counts as part of the blow but adds no motion to this
                // panel.
                if (e.side == RunEvent::PLAYER) TurnTicks::appendTick(sequence, this, e.effect, e.amount);
                break;
            case RunEvent::HIT:
                blew = true;
                // Called while the list is being read, not queued behind the ticks in the
                // sequence.
                if (BattleEffectHost* host = BattleEffectHost::find(this)) {
                    host->callBattleEffect("ui/battle_effect/normal.png", eng::Vec2(540, battleY(1163)),
                                           true);
                }
                break;
            case RunEvent::WOBBLE:
                blew = true;
                TurnTicks::appendWobble(sequence, {-4, 3, -2, 1, 0});
                break;
            case RunEvent::HP_SHOWN:
                if (c) c->statUpdateAction(CHARACTER_TAG_LABEL_HP, e.amount);
                break;
            case RunEvent::REFRESHED:
                if (c) c->updateInformation();
                break;
            case RunEvent::WORN:
                if (c) {
                    // Hand 0 is the left and any other value the right. The hand may be empty by
                    // now, so the card is tested before its slot picture is redrawn.
                    Card* held = e.hand == 0 ? c->getLeftHand() : c->getRightHand();
                    if (held) held->selfConvertSlotSprite();
                }
                break;
            case RunEvent::SHUFFLED:
                // Only slides the cards to the places the deck's present order gives them; nothing
                // is shuffled here.
                cardSorting(dc);
                break;
            default:
                break;
        }
    }
    if (blew) runAction(eng::Sequence::create(sequence));
}

void RegionClass::Action(DungeonClass* dc) {
    // Checked before the solo is made, so against an event no rules run and nothing is committed.
    if (!dynamic_cast<Monster*>(dc)) return;
    RunSolo solo(this, dc);
    ExchangeResolver::playerAttack(solo.context());
    solo.commit();
    Action(dc, solo.getEvents());
}

float RegionClass::getActionTime(DungeonClass* dc) const {
    // An occupant of type 1 takes no blow and so costs no time; a monster reports type 0. A null
    // occupant falls through to the normal stun or attack time.
    if (dc && dc->getType() == 1) return 0.0f;
    return TurnTicks::turnTime(this, TurnTicks::kPlayerStunTime, TurnTicks::kPlayerAttackTime);
}

// ---- Labels -----------------------------------------------------------------------

eng::Node* RegionClass::getStatNode() const {
    // The stat display needs a node it can change, though this getter is const; the labels hang on
    // the adventurer itself.
    return const_cast<RegionClass*>(this);
}

const StatDisplay::Layout& RegionClass::getStatLayout() const {
    return StatDisplay::playerLayout();
}
