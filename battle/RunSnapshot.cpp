/*
 * Copies the game's objects into the values a run works on, so that playing the run does not
 * change hit points, counts or effects on the objects themselves. fighter gathers the character's
 * stats and calls card for the hands and gearAt with gear for the worn places; monster builds on
 * fighter. A card's hand and toss parts and a gear's trigger are not copied but held by reference,
 * shared with the source object. A null object gives a value with its defaults.
 */
#include "battle/RunSnapshot.h"

#include "battle/DungeonEvent.h"
#include "battle/Monster.h"
#include "cards/Card.h"
#include "cards/Character.h"
#include "gear/Gear.h"
#include "gear/PassivePass.h"
#include "gear/SkillActive.h"

// The key is set after the null test, so a null card comes back with the default key and not the
// one passed in.
RunCard RunSnapshot::card(const Card* card, int key) {
    RunCard out;
    if (!card) return out;
    out.key = key;
    out.id = card->getID();
    out.refID = card->getRefID();
    out.level = card->getLevel();
    out.count = card->getCount();
    out.priority = card->getPriority();
    out.type = card->getCardType();
    out.usingClass = card->getUsingClass();
    out.hand = eng::refOf(card->getHandable());
    out.toss = eng::refOf(card->getThrowable());
    return out;
}

RunGear RunSnapshot::gear(const Gear* gear) {
    RunGear out;
    if (!gear) return out;
    out.id = gear->getID();
    out.refID = gear->getRefID();
    out.defence = gear->getStat();
    // The selectors serve as indexes into bonus, so they have to stay consecutive from SELECT_HP
    // to SELECT_SPD, and bonus has to be large enough for the last one.
    for (int s = SELECT_HP; s <= SELECT_SPD; ++s)
        out.bonus[static_cast<size_t>(s)] = gear->getBonus(static_cast<Selector_Stat>(s));
    out.trigger = eng::refOf(gear->getPassiveTrigger());
    // Kind, refID and charge come from the base class; the two casts below add what only an active
    // skill or a pass has. Gear without a turn skill keeps the defaults.
    if (SkillTurnBase* skill = gear->getTurnSkill()) {
        out.skillKind = skill->getSkillType();
        out.skillRefID = skill->getRefID();
        out.turn = skill->getTurn();
        out.turnMax = skill->getTurnMax();
        if (auto* active = dynamic_cast<SkillActive*>(skill)) {
            out.activeStat = active->getStat();
            out.activeType = active->getType();
        }
        if (auto* pass = dynamic_cast<PassivePass*>(skill)) out.passTarget = pass->getTargetID();
    }
    return out;
}

// These numbers are also the indexes by which fighter fills out.gear, so both change together.
// Places 3 to 5 map to artifacts 0 to 2: place 4 is getArtifact(1). Other numbers give nullptr.
const Gear* RunSnapshot::gearAt(const Character* c, int place) {
    if (!c) return nullptr;
    switch (place) {
        case 0:
            return c->getGearHead();
        case 1:
            return c->getGearShoulder();
        case 2:
            return c->getGearBody();
        case 3:
        case 4:
        case 5:
            return c->getArtifact(place - 3);
        default:
            return nullptr;
    }
}

RunFighter RunSnapshot::fighter(const Character* c, int leftKey, int rightKey) {
    RunFighter out;
    if (!c) return out;
    out.refID = c->getRefID();
    out.name = c->getCharacterName();
    out.atk = c->getAtk();
    out.mgc = c->getMgc();
    out.baseHp = c->getBaseHp();
    out.def = c->getDef();
    out.mrg = c->getMrg();
    out.spd = c->getSpd();
    out.classType = static_cast<int>(c->getType());
    out.hp = c->getHp();
    // An empty hand is left unset and its key unused.
    if (const Card* left = c->getLeftHand()) out.hands[RunFighter::LEFT] = card(left, leftKey);
    if (const Card* right = c->getRightHand()) out.hands[RunFighter::RIGHT] = card(right, rightKey);
    for (int place = 0; place < RunFighter::GEAR_PLACES; ++place)
        if (const Gear* g = gearAt(c, place)) out.gear[static_cast<size_t>(place)] = gear(g);
    // The values go in as type, stat, turn, which has to match the field order of RunEffect.
    for (const eng::RefPtr<StatusEffect>& effect : c->getStatusEffects())
        if (effect) out.effects.push_back({effect->getType(), effect->getStat(), effect->getTurn()});
    return out;
}

// The kind is set before the null test, so even a null monster gives an occupant of the right
// kind. The hand cards get key -1, as no keys are passed.
RunOccupant RunSnapshot::monster(const Monster* monster) {
    RunOccupant out;
    out.kind = RunOccupant::MONSTER;
    if (!monster) return out;
    out.fighter = fighter(monster);
    out.level = monster->getLevel();
    out.goldTier = monster->getGoldTier();
    out.imagePath = monster->getImagePath();
    return out;
}

RunOccupant RunSnapshot::event(const DungeonEvent* event) {
    RunOccupant out;
    out.kind = RunOccupant::EVENT;
    if (!event) return out;
    out.eventRefID = event->getRefID();
    out.eventName = event->getEventName();
    out.eventType = event->getEventType();
    out.eventStat = event->getStat();
    out.toolKey = event->getToolKey();
    out.overcome = event->isOvercome();
    // sprung holds the event's clear flag; RunSolo::commit writes it back through setClear.
    out.sprung = event->isClear();
    return out;
}
