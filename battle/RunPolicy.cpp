#include "battle/RunPolicy.h"

#include "cards/Character.h"

#include <algorithm>

namespace {

constexpr int kMoveLimit = 2000;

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
    const RunFighter& sampled = t.getSampleSelector() ? monster : s.player;
    int amount = static_cast<int>(c.resultStat(sampled.getSampleStat(t.getSample())));
    int damage = 0;
    if (t.getTarget() == STAT_HP && t.getMinus() && t.getTargetSelector()) {
        damage = t.getSkillType() == SKILL_MAGICAL
                     ? Character::lossFrom(0, amount, monster.getTotalDef(), monster.getTotalMrg())
                     : Character::lossFrom(amount, 0, monster.getTotalDef(), monster.getTotalMrg());
    }
    if (c.refID == 2001) damage += std::max(0, s.player.getTotalAtk());
    return std::min(damage, monster.hp);
}

// The hit points a card cast now gives back to the adventurer.
int throwHeal(const RunState& s, const RunCard& c) {
    if (!c.toss || c.type != CARD_SKILL) return 0;
    const Throwable& t = *c.toss;
    if (t.getTarget() != STAT_HP || t.getMinus() || t.getTargetSelector()) return 0;
    const RunFighter& sampled =
        t.getSampleSelector() && s.current && s.current->isMonster() ? s.current->fighter : s.player;
    int amount = static_cast<int>(c.resultStat(sampled.getSampleStat(t.getSample())));
    return std::min(amount, s.player.getTotalHp() - s.player.hp);
}

int plainBlow(const RunState& s) {
    if (!s.current || !s.current->isMonster()) return 0;
    const RunFighter& monster = s.current->fighter;
    return std::min(monster.hp, Character::lossFrom(s.player.getTotalAtk(), s.player.getTotalMgc(),
                                                    monster.getTotalDef(), monster.getTotalMrg()));
}

}  // namespace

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

int RunPolicy::weaponValue(const RunCard& card) {
    if (!isWeapon(card)) return 0;
    Character::HandStats worn = Character::handStatsOf(card.hand.get(), card.count);
    return worn.atk + worn.mgc;
}

int RunPolicy::handFor(const RunFighter& player) {
    const RunCard* left = player.hand(RunFighter::LEFT);
    const RunCard* right = player.hand(RunFighter::RIGHT);
    if (!left) return RunFighter::LEFT;
    if (!right) return RunFighter::RIGHT;
    return weaponValue(*right) < weaponValue(*left) ? RunFighter::RIGHT : RunFighter::LEFT;
}

bool RunPolicy::betweenRooms(DungeonRun& run, Kind kind, RunEvents& events) {
    const RunState& s = run.getState();
    if (s.actionCount < 1) return false;
    const RunFighter& player = s.player;
    size_t row = rowSize(s);
    auto add = [&events](const RunEvents& more) {
        events.insert(events.end(), more.begin(), more.end());
        return !more.empty();
    };

    // Food below half (skilled: below 60%) of the total hit points.
    bool hungry =
        kind == SKILLED ? player.hp * 10 < player.getTotalHp() * 6 : player.hp * 2 < player.getTotalHp();
    if (hungry) {
        for (size_t i = 0; i < row; ++i)
            if (isFood(s.deck[i]) && run.mayEquip(s.deck[i].key))
                return add(run.equip(s.deck[i].key, handFor(player)));
    }

    // The row's best weapon into the empty or weaker hand.
    int best = -1;
    int bestValue = 0;
    for (size_t i = 0; i < row; ++i) {
        int value = weaponValue(s.deck[i]);
        if (isWeapon(s.deck[i]) && (best < 0 || value > bestValue)) {
            best = static_cast<int>(i);
            bestValue = value;
        }
    }
    if (best >= 0) {
        int hand = handFor(player);
        const RunCard* held = player.hand(hand);
        if (!held || bestValue > weaponValue(*held))
            return add(run.equip(s.deck[static_cast<size_t>(best)].key, hand));
    }

    // While a hand holds a weak weapon, dig for a better one.
    bool weak = false;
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
            if ((idleFood || idleTool) && s.deck.size() > 4) return add(run.cycle(c.key));
        }
    }
    if (weak) {
        for (size_t i = 0; i < row; ++i)
            if (s.deck[i].type == CARD_SKILL || s.deck[i].type == CARD_TOOL)
                return add(run.cycle(s.deck[i].key));
    }
    return false;
}

void RunPolicy::inRoom(DungeonRun& run, Kind kind, RunEvents& events) {
    const RunState& s = run.getState();
    size_t row = rowSize(s);
    if (s.current->isEvent()) {
        for (size_t i = 0; i < row; ++i)
            if (s.deck[i].type == CARD_TOOL && s.deck[i].refID == s.current->toolKey) {
                run.playExchange(s.deck[i].key, events);
                return;
            }
        run.playExchange(-1, events);
        return;
    }
    if (kind == SKILLED) {
        // A charged damage skill of the worn gear.
        for (int place = 0; place < RunFighter::GEAR_PLACES; ++place) {
            const std::optional<RunGear>& g = s.player.gear[static_cast<size_t>(place)];
            if (!g || g->skillKind != SKILL_ACTIVE || !g->isRunnable()) continue;
            bool damage = g->activeType == ACTIVE_PHYSICAL || g->activeType == ACTIVE_MAGICAL ||
                          g->activeType == ACTIVE_PIERCE;
            bool heal = g->activeType == ACTIVE_HEAL && s.player.hp * 2 < s.player.getTotalHp();
            if (!damage && !heal) continue;
            if (run.useActive(place, events)) {
                run.settleRoom(events);
                return;
            }
            if (damage) break;
        }
        // A heal when low, else the card that hurts the most when it beats the plain blow.
        int pick = -1;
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
        if (pick < 0) {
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
        if (pick >= 0) {
            run.playExchange(s.deck[static_cast<size_t>(pick)].key, events);
            return;
        }
    }
    run.playExchange(-1, events);
}

void RunPolicy::play(DungeonRun& run, Kind kind, bool buyRevival, RunEvents& events) {
    for (int moves = 0; moves < kMoveLimit && !run.isOver(); ++moves) {
        switch (run.getPhase()) {
            case DungeonRun::BETWEEN_ROOMS:
                if (!betweenRooms(run, kind, events)) run.walkIn(events);
                if (run.shouldWalkOn() && run.getPhase() == DungeonRun::BETWEEN_ROOMS) run.walkIn(events);
                break;
            case DungeonRun::IN_ROOM:
                if (run.isRewardDue()) {
                    run.settleRoom(events);
                } else if (run.getState().current) {
                    inRoom(run, kind, events);
                } else {
                    return;
                }
                break;
            case DungeonRun::REVIVAL:
                run.decideRevival(buyRevival, events);
                break;
            default:
                return;  // a run a policy cannot go on with (its moves are left half done)
        }
    }
}
