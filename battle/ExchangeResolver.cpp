/*
 * Carries out the steps of an exchange between the adventurer and a room's occupant, along with
 * the card moves between rooms and the reward count. The steps change the RunState in the Context
 * directly and append RunEvents for showing and RunWrites for storing, so both lists follow the
 * order of the calls. The adventurer acts through playerAttack or, with a deck card, useOnRoom;
 * occupantTurn answers for the occupant and passes an event room to eventSprings. Gear passives
 * fire through runTriggers and reach the fighters by way of RunSide. Wear on held cards is only
 * counted during the moves, so removeBrokenHands and endTurn have to be called separately to clear
 * broken cards and run effects down.
 */
#include "battle/ExchangeResolver.h"

#include "battle/DungeonEvent.h"
#include "battle/Monster.h"
#include "battle/TurnTicks.h"
#include "cards/Character.h"
#include "gear/PassiveTrigger.h"
#include "gear/TriggerSide.h"

#include "engine/UniformDraw.h"

#include <algorithm>
#include <random>

namespace {

void emit(ExchangeResolver::Context& c, RunEvent e) {
    c.events.push_back(e);
}

// The side defaults to the adventurer, so events about the deck, the hands and thrown cards can
// leave it out.
RunEvent event(RunEvent::Kind kind, int side = RunEvent::PLAYER) {
    RunEvent e;
    e.kind = kind;
    e.side = side;
    return e;
}

int otherSide(int side) {
    return side == RunEvent::PLAYER ? RunEvent::OCCUPANT : RunEvent::PLAYER;
}

// Lasting effects lose a turn in endTurn. The four excluded here are counted down when they act
// instead: stun by the stunned side's own move, the others in applyTicks. An effect type treated
// as both would run out twice as fast.
bool isLasting(EffectType type) {
    return type != EFFECT_STUN && type != EFFECT_POISON && type != EFFECT_BLEEDING && type != EFFECT_HEALING;
}

}  // namespace

// Null for the occupant's side when the room is empty or holds an event, so callers check the
// result before use. The pointer leads into the run's state and is good only while the occupant
// stays in place.
RunFighter* ExchangeResolver::fighterOf(RunState& s, int side) {
    if (side == RunEvent::PLAYER) return &s.player;
    if (s.current && s.current->isMonster()) return &s.current->fighter;
    return nullptr;
}

// The run's random source is asked once for a seed, however large the deck is, and a generator
// local to this call does the shuffling.
void ExchangeResolver::shuffleDeck(RunState& s, RunRandom& random) {
    std::mt19937 generator(random.deviceSeed());
    eng::UniformDraw::shuffle(s.deck.begin(), s.deck.end(), generator);
}

// A negative id marks a card without a save row, so nothing is queued for it.
void ExchangeResolver::writeCount(Context& c, const RunCard& card) {
    if (card.id < 0) return;
    c.writes.push_back({RunWrite::UPDATE, card.key, card.id});
}

void ExchangeResolver::writeRemoval(Context& c, const RunCard& card) {
    if (card.id < 0) return;
    c.writes.push_back({RunWrite::REMOVE, card.key, card.id});
}

// Moves the card out and closes the gap, keeping the order of the rest. When the key is not in the
// deck, out stays as it was, so callers look the key up first. Pointers into the deck taken before
// this call must not be used after it.
void ExchangeResolver::takeFromDeck(RunState& s, int key, RunCard& out) {
    int index = s.deckIndexOf(key);
    if (index < 0) return;
    out = std::move(s.deck[static_cast<size_t>(index)]);
    s.deck.erase(s.deck.begin() + index);
}

// ---- Order ------------------------------------------------------------------------

bool ExchangeResolver::playerMovesFirst(bool monsterRoom, bool throwSelf, int playerSpeed, int monsterSpeed,
                                        int coin) {
    // With speeds 5 against 7 the monster goes first; at 5 against 5 a coin of 1 gives the
    // adventurer the move and 0 gives it to the monster. The coin is ignored when the speeds
    // differ.
    if (!monsterRoom || throwSelf) return true;
    if (monsterSpeed < playerSpeed) return true;
    if (monsterSpeed == playerSpeed) return coin == 1;
    return false;
}

bool ExchangeResolver::decideOrder(Context& c, const RunCard* card) {
    RunFighter* monster = fighterOf(c.state, RunEvent::OCCUPANT);
    bool throwSelf = card && card->isThrowSelf();
    // Against an event or an empty room the adventurer leads, and no random number is drawn.
    if (!monster) return true;
    int playerSpeed = c.state.player.getTotalSpd();
    int monsterSpeed = monster->getTotalSpd();
    // The coin is tossed on equal speed even when a card thrown at the self decides.
    int coin = monsterSpeed == playerSpeed ? c.random.randomInt(0, 1) : 0;
    return playerMovesFirst(true, throwSelf, playerSpeed, monsterSpeed, coin);
}

float ExchangeResolver::playerMoveTime(const RunState& s, const RunCard* card) {
    // A thrown card sets the time by itself, even for a stunned adventurer. A plain move at an
    // event takes no time, and only a plain blow at a monster or an empty room depends on the
    // effects.
    bool event = s.current && s.current->isEvent();
    if (card) return card->actionTime(event);
    if (event) return 0.0f;
    std::vector<EffectType> types;
    for (const RunEffect& e : s.player.effects) types.push_back(e.type);
    return TurnTicks::turnTimeFor(types, TurnTicks::kPlayerStunTime, TurnTicks::kPlayerAttackTime);
}

float ExchangeResolver::occupantMoveTime(const RunState& s) {
    return s.current ? s.current->actionTime() : 0.0f;
}

// ---- Blows ---------------------------------------------------------------------------

void ExchangeResolver::applyTicks(Context& c, int side) {
    // Runs at the start of a side's plain move, stunned or not; useOnRoom does not call it. Poison
    // of 3 for 2 turns on a fighter with 4 hit points leaves 1 after the first tick and -2 after
    // the second. A used-up effect stays in the list here, as erasing it would upset the loop;
    // endTurn drops the expired ones.
    RunFighter* f = fighterOf(c.state, side);
    if (!f) return;
    for (size_t i = 0; i < f->effects.size(); ++i) {
        RunEffect& effect = f->effects[i];
        int stat = effect.stat;
        switch (effect.type) {
            case EFFECT_POISON:
            case EFFECT_BLEEDING: {
                RunEvent e = event(RunEvent::TICK, side);
                e.effect = effect.type;
                e.amount = -stat;
                emit(c, e);
                --effect.turn;
                f->hp -= stat;  // no defence, no floor
                break;
            }
            case EFFECT_HEALING: {
                RunEvent e = event(RunEvent::TICK, side);
                e.effect = effect.type;
                e.amount = stat;
                emit(c, e);
                --effect.turn;
                f->addHp(stat);
                break;
            }
            default:
                break;
        }
    }
}

// Does nothing without a monster, so the adventurer's poison and healing do not tick on a plain
// move at an event. A stunned adventurer still takes the ticks but spends a turn of the stun
// instead of striking.
void ExchangeResolver::playerAttack(Context& c) {
    RunFighter* monster = fighterOf(c.state, RunEvent::OCCUPANT);
    if (!monster) return;
    RunFighter& player = c.state.player;
    bool stunned = player.findStun() != nullptr;
    applyTicks(c, RunEvent::PLAYER);
    if (!stunned) {
        monster->subHp(player.getTotalAtk(), player.getTotalMgc());
        // The monster's passives fire after the damage is in, so they see its reduced hit points,
        // and their events come before the HIT event.
        runTriggers(c, RunEvent::OCCUPANT, TRIGGER_ATTACKED);
        emit(c, event(RunEvent::HIT, RunEvent::PLAYER));
    } else {
        emit(c, event(RunEvent::WOBBLE, RunEvent::PLAYER));
        if (RunEffect* stun = player.findStun()) --stun->turn;
    }
}

// Mirrors playerAttack for a monster: ticks first, then either the blow or one turn off the stun.
// An event has no fighter to tick and springs instead.
void ExchangeResolver::occupantTurn(Context& c) {
    if (!c.state.current) return;
    if (c.state.current->isEvent()) {
        eventSprings(c);
        return;
    }
    RunFighter& monster = c.state.current->fighter;
    bool stunned = monster.findStun() != nullptr;
    applyTicks(c, RunEvent::OCCUPANT);
    if (!stunned) {
        c.state.player.subHp(monster.getTotalAtk(), monster.getTotalMgc());
        emit(c, event(RunEvent::HIT, RunEvent::OCCUPANT));
    } else {
        emit(c, event(RunEvent::WOBBLE, RunEvent::OCCUPANT));
        if (RunEffect* stun = monster.findStun()) --stun->turn;
    }
}

// The caller must make sure that there is an occupant, since it is dereferenced unchecked. The
// event counts as sprung even when it found nothing to act on, such as empty hands.
void ExchangeResolver::eventSprings(Context& c) {
    RunOccupant& room = *c.state.current;
    RunFighter& player = c.state.player;
    RunEvent sprung = event(RunEvent::SPRUNG, RunEvent::OCCUPANT);
    sprung.destroyed = room.overcome;  // overcome: the event goes quietly
    emit(c, sprung);
    switch (room.eventType) {
        case EVENT_DROP_HAND: {
            bool left = player.hand(RunFighter::LEFT) != nullptr;
            bool right = player.hand(RunFighter::RIGHT) != nullptr;
            int hand = -1;
            // A random number is drawn only when both hands are full; a single held card is
            // dropped without one.
            if (left && right) {
                hand = c.random.randomInt(0, 1);
            } else if (left) {
                hand = RunFighter::LEFT;
            } else if (right) {
                hand = RunFighter::RIGHT;
            }
            if (hand < 0) break;
            RunCard card = std::move(*player.hands[static_cast<size_t>(hand)]);
            player.hands[static_cast<size_t>(hand)].reset();
            RunEvent e = event(RunEvent::DROPPED);
            e.hand = hand;
            e.card = card.key;
            // The dropped card goes to the back of the deck with its count unchanged, so no row is
            // written. Its key is copied into the event beforehand because the card is moved away
            // here.
            c.state.deck.push_back(std::move(card));
            emit(c, e);
            break;
        }
        case EVENT_OBSTACLE: {
            if (room.overcome) break;
            const RunCard* left = player.hand(RunFighter::LEFT);
            const RunCard* right = player.hand(RunFighter::RIGHT);
            bool leftGear = left && left->type == CARD_GEAR;
            bool rightGear = right && right->type == CARD_GEAR;
            int hand = -1;
            if (leftGear && rightGear) {
                hand = c.random.randomInt(0, 1) == 1 ? RunFighter::RIGHT : RunFighter::LEFT;
            } else if (leftGear) {
                hand = RunFighter::LEFT;
            } else if (rightGear) {
                hand = RunFighter::RIGHT;
            }
            if (hand < 0) {
                // Exactly one hit point, whatever the defence.
                player.subHp(player.getTotalDef() + 1, 0);
                break;
            }
            RunCard* worn = player.hand(hand);
            if (!worn) break;
            // For gear the count is wear and goes up, while the charges of a tool go down. A card
            // worn out here stays in the hand until removeBrokenHands, so its row is first updated
            // and later removed.
            worn->count += 1;
            RunEvent e = event(RunEvent::WORN);
            e.hand = hand;
            e.card = worn->key;
            e.count = worn->count;
            emit(c, e);
            writeCount(c, *worn);
            break;
        }
        case EVENT_TRAP:
            player.subHp(room.eventStat, 0);
            break;
        case EVENT_HEAL:
            if (room.overcome) {
                player.hp = player.getTotalHp();
            } else {
                player.addHp(DungeonEvent::healAmountFor(player.hp, player.getTotalHp(), false));
            }
            break;
        case EVENT_TREASURE:
            break;  // the reward count pays it
    }
    room.sprung = true;
}

// A missing card, one that cannot be thrown, or an empty room ends this without a change or an
// event. Otherwise the card acts, then leaves the deck, and comes back at the end only if it is
// not used up.
void ExchangeResolver::useOnRoom(Context& c, int cardKey) {
    RunState& s = c.state;
    RunCard* found = s.findDeckCard(cardKey);
    if (!found || !found->toss || !s.current) return;

    if (s.current->isEvent()) {
        // A tool on an event overcomes it and spends a charge.
        s.current->overcome = true;
        // The charge is spent while the card is still in the deck; takeFromDeck then moves it out
        // and found must not be used again. A tool with 2 charges returns to the back with 1, and
        // one with a single charge has its row removed.
        found->subCount(1);
        RunCard card;
        takeFromDeck(s, cardKey, card);
        RunEvent e = event(RunEvent::TOOL_USED);
        e.card = card.key;
        e.amount = card.refID;
        e.destroyed = card.count <= 0;
        e.count = card.count;
        if (card.count > 0) {
            writeCount(c, card);
            s.deck.push_back(std::move(card));
        } else {
            writeRemoval(c, card);
        }
        emit(c, e);
        return;
    }

    RunFighter& player = s.player;
    RunFighter& monster = s.current->fighter;
    const Throwable& t = *found->toss;
    // The throwable's selectors choose a side separately for the sampled stat, the target and the
    // effect: true is the monster, false the adventurer. One card can thus draw its strength from
    // one side and act on the other.
    auto sideFighter = [&](bool opponent) -> RunFighter& { return opponent ? monster : player; };
    int sideOf = RunEvent::PLAYER;

    // The amount is fixed from the sampled side's stat before anything changes, and its fraction
    // is cut off.
    int amount =
        static_cast<int>(found->resultStat(sideFighter(t.getSampleSelector()).getSampleStat(t.getSample())));
    RunFighter& target = sideFighter(t.getTargetSelector());
    int targetSide = t.getTargetSelector() ? RunEvent::OCCUPANT : RunEvent::PLAYER;
    switch (t.getTarget()) {
        case STAT_HP:
            if (!t.getMinus()) {
                target.addHp(amount);
            } else if (t.getSkillType() == SKILL_MAGICAL) {
                target.subHp(0, amount);
            } else {
                target.subHp(amount, 0);
            }
            break;
        case STAT_BREAK_WEAPON:
        case STAT_BREAK_SHIELD:
            if (t.getMinus()) gearBreak(c, targetSide, amount, t.getTarget() == STAT_BREAK_SHIELD);
            break;
        default:
            break;
    }
    // The thrown card may have moved (a worn hand card is another card), so it is looked up again.
    found = s.findDeckCard(cardKey);
    // "Soul cutter" cuts through the monster's defence by the player's attack.
    if (found && found->refID == 2001) monster.subHp(player.getTotalAtk() + monster.getTotalDef(), 0);

    RunEvent thrown = event(RunEvent::THROWN);
    thrown.card = cardKey;
    if (found && t.getEffectType() != EFFECT_NONE) {
        int stat = static_cast<int>(found->levelledEffectStat());
        float turns = found->levelledTurn();
        RunFighter& e = sideFighter(t.getEffectSelector());
        sideOf = t.getEffectSelector() ? RunEvent::OCCUPANT : RunEvent::PLAYER;
        thrown.effectSide = sideOf;
        thrown.amount = stat;
        thrown.effect = t.getEffectType();
        RunEffect* stun = t.getEffectType() == EFFECT_STUN ? e.findStun() : nullptr;
        // A second stun lengthens the first: 2 turns left plus 1.5 thrown make 3.5, stored as 3.
        // Other effects are added as separate entries, so two poisons tick side by side.
        if (stun) {
            stun->turn = static_cast<int>(turns + static_cast<float>(stun->turn));
        } else {
            e.effects.push_back({t.getEffectType(), stat, static_cast<int>(turns)});
            thrown.newEffect = true;
        }
    }
    // Only this throw type uses the card up. Gear gains one wear and other cards lose one charge,
    // and isDestroyed then decides below whether the card returns to the deck.
    if (found && t.getType() == THROW_ITEM) {
        if (found->type == CARD_GEAR) {
            found->count += 1;
        } else {
            found->subCount(1);
        }
    }
    if (!found) return;
    RunCard card;
    takeFromDeck(s, cardKey, card);
    thrown.destroyed = card.isDestroyed();
    thrown.count = card.count;
    emit(c, thrown);
    if (thrown.newEffect) emit(c, event(RunEvent::SKILLS_SHOWN));
    if (thrown.destroyed) {
        writeRemoval(c, card);
    } else {
        writeCount(c, card);
        s.deck.push_back(std::move(card));
    }
}

// ---- Passives and wear ------------------------------------------------------------------

void ExchangeResolver::runTriggers(Context& c, int ownerSide, int condition) {
    // An event room has no fighter on the occupant's side, so nothing fires for it. The matching
    // triggers are gathered first and then run in gear order, which keeps the walk over the gear
    // apart from what the triggers change.
    RunFighter* owner = fighterOf(c.state, ownerSide);
    if (!owner) return;
    // The triggers are the dictionary's and never change; held while they fire.
    std::vector<eng::RefPtr<PassiveTrigger>> firing;
    for (const std::optional<RunGear>& g : owner->gear)
        if (g && g->trigger && g->trigger->getTrigger() == condition) firing.push_back(g->trigger);
    for (const eng::RefPtr<PassiveTrigger>& trigger : firing) activateTrigger(c, *trigger, ownerSide);
}

namespace {

// A fighter of the run as a side of a triggered passive: the changes go to
// the run's state, the showing to its events.
class RunSide : public TriggerSide {
public:
    // Keeps references only, so it must not outlive the context or the fighter. activateTrigger
    // builds its sides on the stack for the length of one call.
    RunSide(ExchangeResolver::Context& c, RunFighter& fighter, int side)
        : c_(c), fighter_(fighter), side_(side) {}

    int sampleStat(int sample) const override { return fighter().getSampleStat(sample); }
    int totalDef() const override { return fighter().getTotalDef(); }
    void loseHp(int phy, int mgc) override { fighter().subHp(phy, mgc); }
    void gainHp(int n) override { fighter().addHp(n); }
    void wearHand(int amount, bool shield) override {
        ExchangeResolver::gearBreak(c_, side_, amount, shield);
    }
    // Adds a new entry even when the fighter already has an effect of this type, unlike a thrown
    // stun, which extends the one in place.
    void takeEffect(int stat, int turn, EffectType type) override {
        fighter().effects.push_back({type, stat, turn});
    }
    void showHpChange(int delta) override {
        RunEvent e = event(RunEvent::HP_SHOWN, side_);
        e.amount = delta;
        emit(c_, e);
    }
    void showNumbers() override { emit(c_, event(RunEvent::REFRESHED, side_)); }
    bool isAdventurer() const override { return side_ == RunEvent::PLAYER; }
    // There is only one deck in the run, so the adventurer's deck is shuffled whichever side the
    // passive belongs to, and the other side is not consulted.
    void reshuffleAgainst(TriggerSide&) override {
        ExchangeResolver::shuffleDeck(c_.state, c_.random);
        emit(c_, event(RunEvent::SHUFFLED));
    }

private:
    RunFighter& fighter() const { return fighter_; }

    ExchangeResolver::Context& c_;
    RunFighter& fighter_;
    int side_;
};

}  // namespace

// The opponent is passed as null when there is no fighter opposite, as for the adventurer's
// passives in an event room.
void ExchangeResolver::activateTrigger(Context& c, const PassiveTrigger& t, int ownerSide) {
    int opponentSide = otherSide(ownerSide);
    RunFighter* ownerFighter = fighterOf(c.state, ownerSide);
    if (!ownerFighter) return;
    RunSide owner(c, *ownerFighter, ownerSide);
    RunFighter* opponentFighter = fighterOf(c.state, opponentSide);
    if (!opponentFighter) {
        t.activate(&owner, nullptr);
        return;
    }
    RunSide opponent(c, *opponentFighter, opponentSide);
    t.activate(&owner, &opponent);
}

// Adds wear to one held gear card, a shield or a weapon as asked, and answers the hand it hit, or
// -1 when neither hand holds such gear. The card is not taken away here even when this breaks it.
int ExchangeResolver::gearBreak(Context& c, int side, int amount, bool shield) {
    RunFighter* f = fighterOf(c.state, side);
    if (!f) return -1;
    bool left = f->holdsGearOf(RunFighter::LEFT, shield);
    bool right = f->holdsGearOf(RunFighter::RIGHT, shield);
    // The coin is tossed only when both hands are candidates.
    int coin = left && right ? c.random.randomInt(0, 1) : 0;
    int hand = Character::pickWornSide(left, right, coin);
    if (hand < 0) return -1;
    RunCard* card = f->hand(hand);
    if (!card) return -1;
    card->count += amount;
    RunEvent e = event(RunEvent::WORN, side);
    e.hand = hand;
    e.card = card->key;
    e.count = card->count;
    emit(c, e);
    // Only the adventurer's cards are stored.
    if (side == RunEvent::PLAYER) writeCount(c, *card);
    return hand;
}

// Clears only the adventurer's hands. The key and the removal are recorded before the reset, after
// which held points at nothing. The refresh at the end is sent even when no card broke.
void ExchangeResolver::removeBrokenHands(Context& c) {
    RunFighter& player = c.state.player;
    for (int hand : {RunFighter::LEFT, RunFighter::RIGHT}) {
        RunCard* held = player.hand(hand);
        if (!held || !held->isDestroyed()) continue;
        RunEvent e = event(RunEvent::BROKEN);
        e.hand = hand;
        e.card = held->key;
        writeRemoval(c, *held);
        player.hands[static_cast<size_t>(hand)].reset();
        emit(c, e);
    }
    emit(c, event(RunEvent::REFRESHED, RunEvent::PLAYER));
}

// The order decides how long effects from turn-end passives last. A lasting effect of 2 turns
// given to the adventurer here keeps both, because that side was already counted down, while the
// same effect on the monster drops to 1 at once. Without a monster only the adventurer's effects
// run down and no turn-end passives fire.
void ExchangeResolver::endTurn(Context& c) {
    auto tickDown = [&c](int side) {
        RunFighter* f = fighterOf(c.state, side);
        if (!f) return;
        for (RunEffect& e : f->effects)
            if (isLasting(e.type)) --e.turn;
        f->dropExpiredEffects();
        emit(c, event(RunEvent::TURN_ENDED, side));
    };
    tickDown(RunEvent::PLAYER);
    if (!fighterOf(c.state, RunEvent::OCCUPANT)) return;
    runTriggers(c, RunEvent::PLAYER, TRIGGER_TURN_END);
    runTriggers(c, RunEvent::OCCUPANT, TRIGGER_TURN_END);
    tickDown(RunEvent::OCCUPANT);
}

// ---- Between rooms ----------------------------------------------------------------------

bool ExchangeResolver::canEquip(const RunState& s, const RunCard& card) {
    return mayHold(card.hand.get(), s.player.hp, s.player.getTotalHp(), s.current.has_value());
}

// Food is refused at full health: at 20 of 20 hit points it may not be used, at 19 of 20 it may.
// Other cards ignore health, but an occupant in the room blocks them all.
bool ExchangeResolver::mayHold(const Handable* hand, int hp, int totalHp, bool hasOccupant) {
    if (!hand || hasOccupant) return false;
    return hand->getType() != HAND_HEAL || hp < totalHp;
}

void ExchangeResolver::returnHandToDeck(Context& c, int hand) {
    RunFighter& player = c.state.player;
    if (!player.hand(hand)) return;
    RunCard card = std::move(*player.hands[static_cast<size_t>(hand)]);
    // Moving the card out leaves the slot still counted as filled, so it has to be reset or the
    // hand would go on holding an emptied card.
    player.hands[static_cast<size_t>(hand)].reset();
    RunEvent e = event(RunEvent::HAND_RETURNED);
    e.hand = hand;
    e.card = card.key;
    c.state.deck.push_back(std::move(card));
    emit(c, e);
}

// The checks come before the first change, so a refusal leaves the run untouched. Food at full
// health is not refused here; that rule sits in mayHold and is for the caller to apply.
bool ExchangeResolver::useInHand(Context& c, int cardKey, int hand) {
    RunState& s = c.state;
    RunCard* found = s.findDeckCard(cardKey);
    if (!found || s.current || !found->hand || (hand != RunFighter::LEFT && hand != RunFighter::RIGHT))
        return false;
    // Whatever the hand held goes to the back of the deck first, for food too. That append can
    // move the deck's storage, so the chosen card is then taken by its key and not through found.
    returnHandToDeck(c, hand);
    RunCard card;
    takeFromDeck(s, cardKey, card);
    if (card.hand->getType() != HAND_HEAL) {
        RunEvent e = event(RunEvent::EQUIPPED);
        e.hand = hand;
        e.card = card.key;
        s.player.hands[static_cast<size_t>(hand)] = std::move(card);
        emit(c, e);
    } else {
        RunEvent e = event(RunEvent::EATEN);
        e.hand = hand;
        e.card = card.key;
        // Eaten food goes neither to the hand nor back to the deck: the hand is left empty and the
        // card's row is removed. The event carries the amount that addHp answers.
        e.amount = s.player.addHp(card.hand->getPhy());
        writeRemoval(c, card);
        emit(c, e);
    }
    return true;
}

// Cycling the first card of A, B, C leaves B, C, A. Only the order changes, so no row is written.
bool ExchangeResolver::cycle(Context& c, int cardKey) {
    RunState& s = c.state;
    if (s.current || !s.findDeckCard(cardKey)) return false;
    RunCard card;
    takeFromDeck(s, cardKey, card);
    RunEvent e = event(RunEvent::CYCLED);
    e.card = card.key;
    s.deck.push_back(std::move(card));
    emit(c, e);
    return true;
}

// The event is sent even when no worn gear has a turn skill.
void ExchangeResolver::addGearTurn(Context& c) {
    for (std::optional<RunGear>& g : c.state.player.gear)
        if (g && g->hasTurnSkill()) g->addTurn();
    emit(c, event(RunEvent::GEAR_TURNED));
}

// ---- Rewards ------------------------------------------------------------------------------

int ExchangeResolver::rewardCount(Context& c, const RunOccupant& occupant) {
    // A monster's reward depends on its gold tier and a roll from 0 to 99. An event's reward uses
    // no random number, only its type, its stat and whether it was overcome.
    if (occupant.isMonster()) return Monster::rewardCountFor(occupant.goldTier, c.random.randomInt(0, 99));
    return DungeonEvent::rewardCountFor(occupant.eventType, occupant.eventStat, occupant.overcome);
}
