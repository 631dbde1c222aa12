/*
 * Computes a fighter's totals on demand from its base stats, hand cards, worn gear and status
 * effects, and applies loss and healing against them. No total is stored, so a changed hand, gear
 * place or effect counts from the next call. subHp() and addHp() work out the totals they need
 * first and then write hp.
 */
#include "battle/RunFighter.h"

#include "cards/Character.h"

#include <algorithm>

namespace {

// Effects of the same type stack: two ups of 3 and one down of 4 net 2. The sum can be negative.
int statusStat(const std::vector<RunEffect>& effects, EffectType up, EffectType down) {
    int sum = 0;
    for (const RunEffect& e : effects) {
        if (e.type == up) sum += e.stat;
        if (e.type == down) sum -= e.stat;
    }
    return sum;
}

// Sums both hands and skips an empty one. The card's count goes into the calculation, so the
// totals follow it as it changes.
Character::HandStats handStats(const RunFighter& f) {
    Character::HandStats stats;
    for (const std::optional<RunCard>& card : f.hands) {
        if (!card) continue;
        Character::HandStats one = Character::handStatsOf(card->hand.get(), card->count);
        stats.atk += one.atk;
        stats.mgc += one.mgc;
        stats.def += one.def;
        stats.mrg += one.mrg;
    }
    return stats;
}

}  // namespace

int RunFighter::getGearBonus(Selector_Stat selector) const {
    int sum = 0;
    for (const std::optional<RunGear>& g : gear)
        if (g) sum += g->getBonus(selector);
    return sum;
}

int RunFighter::getTotalAtk() const {
    return atk + handStats(*this).atk + statusStat(effects, EFFECT_ATK_UP, EFFECT_ATK_DOWN) +
           getGearBonus(SELECT_ATK);
}

int RunFighter::getTotalMgc() const {
    return mgc + handStats(*this).mgc + statusStat(effects, EFFECT_MGC_UP, EFFECT_MGC_DOWN) +
           getGearBonus(SELECT_MGC);
}

// Gear adds two separate amounts here, its flat defence and its SELECT_DEF bonus; the other totals
// take the bonus alone.
int RunFighter::getTotalDef() const {
    int gearStat = 0;
    for (const std::optional<RunGear>& g : gear)
        if (g) gearStat += g->defence;
    return def + handStats(*this).def + gearStat + getGearBonus(SELECT_DEF) +
           statusStat(effects, EFFECT_DEF_UP, EFFECT_DEF_DOWN);
}

int RunFighter::getTotalMrg() const {
    return mrg + handStats(*this).mrg + getGearBonus(SELECT_MRG) +
           statusStat(effects, EFFECT_MRG_UP, EFFECT_MRG_DOWN);
}

// Hand cards and status effects have no part in this total, nor in the speed total.
int RunFighter::getTotalHp() const {
    return baseHp + getGearBonus(SELECT_HP);
}

int RunFighter::getTotalSpd() const {
    return spd + getGearBonus(SELECT_SPD);
}

int RunFighter::getSampleStat(int sample) const {
    switch (sample) {
        case STAT_HP:
            return hp;
        case STAT_HP_LOST:
            return getTotalHp() - hp;
        case STAT_HP_MAX:
            return getTotalHp();
        case STAT_ATK:
            return getTotalAtk();
        case STAT_DEF:
            return getTotalDef();
        case STAT_MGC:
            return getTotalMgc();
        case STAT_MRG:
            return getTotalMrg();
        case STAT_SPD:
            return getTotalSpd();
        default:
            return 0;
    }
}

// Returns what was really lost: a loss of 8 at 5 hit points leaves 0 and returns 5.
int RunFighter::subHp(int phy, int magic) {
    int before = hp;
    hp = std::max(0, hp - Character::lossFrom(phy, magic, getTotalDef(), getTotalMrg()));
    return before - hp;
}

int RunFighter::addHp(int n) {
    int before = hp;
    hp = Character::healedHp(hp, n, getTotalHp());
    return hp - before;
}

bool RunFighter::hasEffect(EffectType type) const {
    return std::any_of(effects.begin(), effects.end(), [type](const RunEffect& e) { return e.type == type; });
}

// The pointer leads into the effects vector, so adding or erasing effects, as dropExpiredEffects()
// does, can invalidate it.
RunEffect* RunFighter::findStun() {
    for (RunEffect& e : effects)
        if (e.type == EFFECT_STUN) return &e;
    return nullptr;
}

void RunFighter::dropExpiredEffects() {
    effects.erase(
        std::remove_if(effects.begin(), effects.end(), [](const RunEffect& e) { return e.turn <= 0; }),
        effects.end());
}

// side must be 0 or 1, as it indexes the hands array. An empty hand or a card that is not gear
// gives false for both kinds.
bool RunFighter::holdsGearOf(int side, bool shield) const {
    const RunCard* card = hand(side);
    if (!card || card->type != CARD_GEAR || !card->hand) return false;
    return card->hand->getType() == (shield ? HAND_SHIELD : HAND_WEAPON);
}
