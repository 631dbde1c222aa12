/*
 * Plays a run automatically by simple rules. play() loops over choose(), which reads the run's
 * phase and state and returns a Choice without changing anything, and apply(), which carries that
 * Choice out on the run and collects its events. Between rooms the rules manage the hands and the
 * row; in a room they pick what to strike with. The greedy kind uses cards in a room just for
 * events, while the skilled kind also uses gear skills and skill cards.
 */
#include "battle/RunPolicy.h"

#include "cards/Character.h"

#include <algorithm>

namespace {

// Bounds play(), so a run that never reaches its end still stops after 2000 choices.
constexpr int kMoveLimit = 2000;

// The row is the front of the deck, at most four cards; a shorter deck gives a shorter row, and an
// empty one gives 0.
size_t rowSize(const RunState& s) {
    return std::min<size_t>(4, s.deck.size());
}

bool isFood(const RunCard& c) {
    const Handable* hand = c.hand.get();
    return hand && hand->getType() == HAND_HEAL;
}

bool isWeapon(const RunCard& c) {
    const Handable* hand = c.hand.get();
    return c.type == CARD_GEAR && hand && hand->getType() == HAND_WEAPON;
}

// The hit points a card thrown or cast now takes from the monster (0 for
// one that does not hurt it), as the rules would resolve it.
int throwDamage(const RunState& s, const RunCard& c) {
    if (!c.toss || !s.current || !s.current->isMonster()) return 0;
    const Throwable& t = *c.toss;
    const RunFighter& monster = s.current->fighter;
    // The amount can be sampled from either fighter, but the defence used below is always the
    // monster's.
    const RunFighter& sampled = t.getSampleSelector() ? monster : s.player;
    int amount = static_cast<int>(c.resultStat(sampled.getSampleStat(t.getSample())));
    int damage = 0;
    // Just a card that subtracts hit points from the monster's side counts; one that lowers
    // another stat is worth 0 here.
    if (t.getTarget() == STAT_HP && t.getMinus() && t.getTargetSelector()) {
        damage = t.getSkillType() == SKILL_MAGICAL
                     ? Character::lossFrom(0, amount, monster.getTotalDef(), monster.getTotalMrg())
                     : Character::lossFrom(amount, 0, monster.getTotalDef(), monster.getTotalMrg());
    }
    // This card adds the adventurer's total attack on top, without passing it through the
    // monster's defence.
    if (c.refID == 2001) damage += std::max(0, s.player.getTotalAtk());
    // Capped at what the monster has left, so overkill earns nothing and two cards that both kill
    // are worth the same.
    return std::min(damage, monster.hp);
}

// The hit points a card cast now gives back to the adventurer.
int throwHeal(const RunState& s, const RunCard& c) {
    if (!c.toss || c.type != CARD_SKILL) return 0;
    const Throwable& t = *c.toss;
    if (t.getTarget() != STAT_HP || t.getMinus() || t.getTargetSelector()) return 0;
    // Without a monster to sample, the adventurer's own stats are used.
    const RunFighter& sampled =
        t.getSampleSelector() && s.current && s.current->isMonster() ? s.current->fighter : s.player;
    int amount = static_cast<int>(c.resultStat(sampled.getSampleStat(t.getSample())));
    // Capped at the missing hit points, so at full health a heal is worth 0 and inRoom() does not
    // pick it.
    return std::min(amount, s.player.getTotalHp() - s.player.hp);
}

// Capped like throwDamage() so the two compare directly: when the plain blow already kills, no
// card can beat it and none is spent.
int plainBlow(const RunState& s) {
    if (!s.current || !s.current->isMonster()) return 0;
    const RunFighter& monster = s.current->fighter;
    return std::min(monster.hp, Character::lossFrom(s.player.getTotalAtk(), s.player.getTotalMgc(),
                                                    monster.getTotalDef(), monster.getTotalMrg()));
}

}  // namespace

// An unknown name returns false and leaves out unchanged.
bool RunPolicy::parse(const std::string& name, Kind& out) {
    if (name == "greedy") {
        out = GREEDY;
        return true;
    }
    if (name == "skilled") {
        out = SKILLED;
        return true;
    }
    return false;
}

const char* RunPolicy::getName(Kind kind) {
    return kind == SKILLED ? "skilled" : "greedy";
}

// Attack plus magic. Anything but a gear weapon is worth 0, so a shield or food in a hand ranks
// below a weapon with a positive value.
int RunPolicy::weaponValue(const RunCard& card) {
    if (!isWeapon(card)) return 0;
    Character::HandStats worn = Character::handStatsOf(card.hand.get(), card.count);
    return worn.atk + worn.mgc;
}

// Picks the hand to fill: an empty one first, left before right, otherwise the one with the lower
// weapon value. A tie goes to the left.
int RunPolicy::handFor(const RunFighter& player) {
    const RunCard* left = player.hand(RunFighter::LEFT);
    const RunCard* right = player.hand(RunFighter::RIGHT);
    if (!left) return RunFighter::LEFT;
    if (!right) return RunFighter::RIGHT;
    return weaponValue(*right) < weaponValue(*left) ? RunFighter::RIGHT : RunFighter::LEFT;
}

// The steps run by priority and the first that applies wins: eat, take a better weapon, clear the
// row, dig for a weapon, walk on. One choice is returned per call, so the next call judges the row
// afresh.
RunPolicy::Choice RunPolicy::betweenRooms(const DungeonRun& run, Kind kind) {
    const RunState& s = run.getState();
    Choice walk{Choice::WALK};
    if (s.actionCount < 1) return walk;
    const RunFighter& player = s.player;
    size_t row = rowSize(s);
    auto equip = [](int key, int hand) { return Choice{Choice::EQUIP, key, hand}; };
    auto cycle = [](int key) { return Choice{Choice::CYCLE, key}; };

    // Food below half (skilled: below 60%) of the total hit points.
    bool hungry =
        kind == SKILLED ? player.hp * 10 < player.getTotalHp() * 6 : player.hp * 2 < player.getTotalHp();
    // Comparing products avoids the rounding of a division. With 50 total hit points, greedy is
    // hungry at 24 but not at 25, skilled at 29 but not at 30.
    if (hungry) {
        for (size_t i = 0; i < row; ++i)
            if (isFood(s.deck[i]) && run.mayEquip(s.deck[i].key))
                return equip(s.deck[i].key, handFor(player));
    }

    // The row's best weapon into the empty or weaker hand.
    int best = -1;
    int bestValue = 0;
    for (size_t i = 0; i < row; ++i) {
        int value = weaponValue(s.deck[i]);
        // The test for best < 0 lets the first weapon in even when it is worth 0; after that only
        // a strictly higher value replaces it, so the earlier of two equals stays.
        if (isWeapon(s.deck[i]) && (best < 0 || value > bestValue)) {
            best = static_cast<int>(i);
            bestValue = value;
        }
    }
    if (best >= 0) {
        int hand = handFor(player);
        const RunCard* held = player.hand(hand);
        // An equal weapon is not taken, which keeps two alike from being swapped for each other
        // again and again.
        if (!held || bestValue > weaponValue(*held))
            return equip(s.deck[static_cast<size_t>(best)].key, hand);
    }

    // While a hand holds a weak weapon, dig for a better one.
    bool weak = false;
    // A held weapon worth 4 counts as weak, one worth 5 does not. An empty hand or a shield does
    // not count either.
    for (int hand : {RunFighter::LEFT, RunFighter::RIGHT}) {
        const RunCard* held = player.hand(hand);
        if (held && isWeapon(*held) && weaponValue(*held) < 5) weak = true;
    }
    if (kind == SKILLED) {
        // Food at full health and tools no room needs now clog the row: to the back with them.
        for (size_t i = 0; i < row; ++i) {
            const RunCard& c = s.deck[i];
            bool idleFood = isFood(c) && player.hp >= player.getTotalHp();
            bool idleTool = c.type == CARD_TOOL && !weak;
            // With four cards or fewer the row already shows the whole deck, so sending one to the
            // back would reveal nothing new.
            if ((idleFood || idleTool) && s.deck.size() > 4) return cycle(c.key);
        }
    }
    // Skill and tool cards make way here for both kinds of player, while gear and food keep their
    // place in the row.
    if (weak) {
        for (size_t i = 0; i < row; ++i)
            if (s.deck[i].type == CARD_SKILL || s.deck[i].type == CARD_TOOL) return cycle(s.deck[i].key);
    }
    return walk;
}

// Needs an occupant in the room, as s.current is read without a test; choose() makes sure of it.
RunPolicy::Choice RunPolicy::inRoom(const DungeonRun& run, Kind kind) {
    const RunState& s = run.getState();
    size_t row = rowSize(s);
    auto strike = [](int key) { return Choice{Choice::STRIKE, key}; };
    // An event is met with the first tool in the row whose refID matches its toolKey, or with no
    // card (-1) when there is none.
    if (s.current->isEvent()) {
        for (size_t i = 0; i < row; ++i)
            if (s.deck[i].type == CARD_TOOL && s.deck[i].refID == s.current->toolKey)
                return strike(s.deck[i].key);
        return strike(-1);
    }
    if (kind == SKILLED) {
        // A charged damage skill of the worn gear (a heal only when low).
        for (int place = 0; place < RunFighter::GEAR_PLACES; ++place) {
            const std::optional<RunGear>& g = s.player.gear[static_cast<size_t>(place)];
            // isRunnable() compares turn with turnMax, so a skill with both at 0 would pass as
            // charged; the turnMax test keeps it out.
            if (!g || g->skillKind != SKILL_ACTIVE || g->turnMax <= 0 || !g->isRunnable()) continue;
            bool damage = g->activeType == ACTIVE_PHYSICAL || g->activeType == ACTIVE_MAGICAL ||
                          g->activeType == ACTIVE_PIERCE;
            // Here low means below half, while the heal cards further down wait for less than 35%.
            bool heal = g->activeType == ACTIVE_HEAL && s.player.hp * 2 < s.player.getTotalHp();
            if (damage || heal) return Choice{Choice::ACTIVE, -1, 0, place};
        }
        // A heal when low, else the card that hurts the most when it beats the plain blow.
        int pick = -1;
        // With 40 total hit points this holds at 13 (1300 < 1400) but not at 14.
        if (s.player.hp * 100 < s.player.getTotalHp() * 35) {
            int bestHeal = 0;
            for (size_t i = 0; i < row; ++i) {
                int heal = throwHeal(s, s.deck[i]);
                if (heal > bestHeal) {
                    bestHeal = heal;
                    pick = static_cast<int>(i);
                }
            }
        }
        // Also reached when hit points are low but no card in the row heals.
        if (pick < 0) {
            // Starting from the plain blow means a card must take strictly more to be spent; if
            // the blow takes 6, a card worth 6 stays in the deck.
            int bestDamage = plainBlow(s);
            for (size_t i = 0; i < row; ++i) {
                if (s.deck[i].type != CARD_SKILL) continue;
                int damage = throwDamage(s, s.deck[i]);
                if (damage > bestDamage) {
                    bestDamage = damage;
                    pick = static_cast<int>(i);
                }
            }
        }
        if (pick >= 0) return strike(s.deck[static_cast<size_t>(pick)].key);
    }
    return strike(-1);
}

RunPolicy::Choice RunPolicy::choose(const DungeonRun& run, Kind kind, bool buyRevival) {
    switch (run.getPhase()) {
        case DungeonRun::BETWEEN_ROOMS:
            return betweenRooms(run, kind);
        case DungeonRun::IN_ROOM:
            // The reward comes before the occupant: while it is due, the room is settled rather
            // than fought on.
            if (run.isRewardDue()) return Choice{Choice::PAY};
            if (run.getState().current) return inRoom(run, kind);
            return Choice{Choice::NONE};
        case DungeonRun::REVIVAL:
            return Choice{buyRevival ? Choice::REVIVE : Choice::REFUSE_REVIVAL};
        default:
            return Choice{Choice::NONE};  // over, or moves left half done
    }
}

// Returns whether the move took place. Equipping and cycling show a refusal by returning no
// events, an active skill by SKILL_REFUSED; the other moves count as done. Events are appended, so
// earlier ones in the list stay.
bool RunPolicy::apply(DungeonRun& run, const Choice& choice, RunEvents& events) {
    auto add = [&events](const RunEvents& more) {
        events.insert(events.end(), more.begin(), more.end());
        return !more.empty();
    };
    switch (choice.kind) {
        case Choice::EQUIP:
            return add(run.equip(choice.card, choice.hand));
        case Choice::CYCLE:
            return add(run.cycle(choice.card));
        case Choice::WALK:
            run.walkIn(events);
            return true;
        case Choice::STRIKE:
            run.playExchange(choice.card, events);
            return true;
        case Choice::ACTIVE:
            return run.useActive(choice.place, events) != DungeonRun::SKILL_REFUSED;
        case Choice::PAY:
            run.settleRoom(events);
            return true;
        case Choice::REVIVE:
        case Choice::REFUSE_REVIVAL:
            run.decideRevival(choice.kind == Choice::REVIVE, events);
            return true;
        case Choice::NONE:
            break;
    }
    return false;
}

void RunPolicy::play(DungeonRun& run, Kind kind, bool buyRevival, RunEvents& events) {
    for (int moves = 0; moves < kMoveLimit && !run.isOver(); ++moves) {
        Choice choice = choose(run, kind, buyRevival);
        // choose() depends on the run's state alone, so asking again without a move would give the
        // same answer; the loop ends even though the run may not be over.
        if (choice.kind == Choice::NONE) return;
        // A card the run refused between rooms: walk on instead.
        if (!apply(run, choice, events) && (choice.kind == Choice::EQUIP || choice.kind == Choice::CYCLE))
            run.walkIn(events);
    }
}
