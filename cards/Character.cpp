/*
 * Holds a fighter's base values, hand cards, worn gear and status effects, and works out its
 * current stats from them. The totals are summed afresh on each call, so a change of gear, card
 * wear or effect counts at once without any refresh. Damage and healing go through these totals,
 * and wear on a hand card is kept in the card's own count. The display methods act on child labels
 * and a stun marker found by tag, and updateEffect does nothing for a character that isn't a scene
 * node.
 */
#include "cards/Character.h"

#include "gear/Gear.h"
#include "gear/PassiveTrigger.h"
#include "gear/SkillTurnBase.h"

#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Sprite.h"

#include <algorithm>

namespace {

// Text colours that updateEffect gives the stat labels. The healing colour is used for hit points
// only.
const eng::Color4B kLabelUp(6, 141, 204, 255);
const eng::Color4B kLabelDown(110, 50, 50, 255);
const eng::Color4B kLabelPlain(78, 78, 78, 255);
const eng::Color4B kLabelHealing(38, 104, 29, 255);

// Null stays null, so empty slots can be copied without a test at each call.
eng::RefPtr<Gear> copyGear(const Gear* gear) {
    return gear ? Gear::createGear(gear) : nullptr;
}
eng::RefPtr<Card> copyCard(const Card* card) {
    return card ? Card::createCard(card) : nullptr;
}

}  // namespace

// Maximum and current hit points are separate: baseHp is the maximum before gear bonuses and hp
// the value that fighting changes. They stand far apart in the parameter list, with defence and
// speed between them.
Character::Character(int id, int refID, const std::string& name, int atk, int mgc, int baseHp, int def,
                     int mrg, int spd, ClassType type, const std::string& imagePath, int hp)
    : id_(id),
      refID_(refID),
      characterName_(name),
      atk_(atk),
      mgc_(mgc),
      baseHp_(baseHp),
      def_(def),
      mrg_(mrg),
      spd_(spd),
      type_(type),
      imagePath_(imagePath),
      hp_(hp) {}

Character::Character(const Character* other) {
    // With no source, the members keep the values of their own initialisers.
    if (!other) return;
    id_ = other->id_;
    refID_ = other->refID_;
    characterName_ = other->characterName_;
    atk_ = other->atk_;
    mgc_ = other->mgc_;
    baseHp_ = other->baseHp_;
    def_ = other->def_;
    mrg_ = other->mrg_;
    spd_ = other->spd_;
    type_ = other->type_;
    imagePath_ = other->imagePath_;
    hp_ = other->hp_;
    // Cards and gear go through createCard and createGear instead of having their pointers shared.
    // Status effects aren't carried over to the copy.
    leftHand_ = copyCard(other->leftHand_.get());
    rightHand_ = copyCard(other->rightHand_.get());
    gearHead_ = copyGear(other->gearHead_.get());
    gearBody_ = copyGear(other->gearBody_.get());
    gearShoulder_ = copyGear(other->gearShoulder_.get());
    for (int i = 0; i < 3; ++i) artifacts_[i] = copyGear(other->artifacts_[i].get());
}

Character::~Character() {
    statusEffects_.clear();
}

// ---- Gear slots -------------------------------------------------------------

namespace {

bool fitsSlot(const eng::RefPtr<Gear>& gear, GearType slot) {
    // Null passes, so a setter can also empty its slot. Gear of another type is refused with a
    // log, and the slot keeps what it had.
    if (!gear || gear->getGearType() == slot) return true;
    eng::log("잘못해써요~~~ 응기잇~!~! 응기이이이이잇~!~!~!");
    return false;
}

}  // namespace

void Character::setGearHead(const eng::RefPtr<Gear>& gear) {
    if (fitsSlot(gear, GEAR_HEAD)) gearHead_ = gear;
}

void Character::setGearShoulder(const eng::RefPtr<Gear>& gear) {
    if (fitsSlot(gear, GEAR_SHOULDER)) gearShoulder_ = gear;
}

void Character::setGearBody(const eng::RefPtr<Gear>& gear) {
    if (fitsSlot(gear, GEAR_BODY)) gearBody_ = gear;
}

Gear* Character::getArtifact(int index) const {
    if (index < 0 || index > 2) {
        eng::log("Artifact selector error..!");
        return nullptr;
    }
    return artifacts_[index].get();
}

void Character::setArtifact(const eng::RefPtr<Gear>& gear, int index) {
    // Valid places are 0 to 2. Null clears a place, while a wrong index or gear of another type
    // leaves all three as they were.
    if (index < 0 || index > 2 || (gear && gear->getGearType() != GEAR_ARTIFACT)) {
        eng::log("Artifact Setting error..!");
        return;
    }
    artifacts_[index] = gear;
}

// Lists only the filled slots, always in the same order: head, shoulder, body, then the artifacts.
// The order doesn't matter to the sums, but it is the order in which passive triggers run. The
// pointers are borrowed; the slots own the gear.
std::vector<Gear*> Character::getWornGear() const {
    std::vector<Gear*> worn;
    for (Gear* g : {gearHead_.get(), gearShoulder_.get(), gearBody_.get(), artifacts_[0].get(),
                    artifacts_[1].get(), artifacts_[2].get()})
        if (g) worn.push_back(g);
    return worn;
}

// ---- Effects ----------------------------------------------------------------

void Character::addStatusEffect(const eng::RefPtr<StatusEffect>& effect) {
    // Nulls are dropped here, so the loops over the effects can use each entry without a test.
    if (effect) statusEffects_.push_back(effect);
}

bool Character::hasEffect(EffectType type) const {
    return std::any_of(statusEffects_.begin(), statusEffects_.end(),
                       [type](const eng::RefPtr<StatusEffect>& e) { return e->getType() == type; });
}

// Effects of one type add up, and the two directions are set against each other: increases of 3
// and 2 with a decrease of 4 give 1.
int Character::getStatusStat(EffectType up, EffectType down) const {
    int sum = 0;
    for (auto& e : statusEffects_) {
        if (e->getType() == up) sum += e->getStat();
        if (e->getType() == down) sum -= e->getStat();
    }
    return sum;
}

// ---- Totals -----------------------------------------------------------------

Character::HandStats Character::handStatsOf(const Handable* hand, int damage) {
    HandStats stats;
    if (!hand) return stats;
    int p = hand->getPhy();
    int m = hand->getMgc();
    // Damage wears phy first and then magic.
    int wornPhy = p - std::min(damage, p);
    int wornMgc = m - std::max(0, damage - p);
    switch (hand->getType()) {
        case HAND_WEAPON:
            stats.atk = wornPhy;
            stats.mgc = wornMgc;
            break;
        case HAND_SHIELD:
            stats.def = wornPhy;
            stats.mrg = wornMgc;
            break;
        // A tool gives its full values whatever its count is, because only weapons and shields
        // wear.
        case HAND_TOOL:
            stats.atk = p;
            stats.mgc = m;
            break;
        default:
            break;
    }
    return stats;
}

Character::HandStats Character::getHandStats() const {
    HandStats stats;
    for (Card* card : {leftHand_.get(), rightHand_.get()}) {
        if (!card) continue;
        // The card's count is passed as damage. Both hands add up, so a weapon and a shield each
        // bring their own pair of stats.
        HandStats one = handStatsOf(card->getHandable(), card->getCount());
        stats.atk += one.atk;
        stats.mgc += one.mgc;
        stats.def += one.def;
        stats.mrg += one.mrg;
    }
    return stats;
}

int Character::getGearBonus(Selector_Stat selector) const {
    int sum = 0;
    for (Gear* g : getWornGear()) sum += g->getBonus(selector);
    return sum;
}

// Four sources are added: the base value, the cards in hand, the status effects and the gear
// bonus. The magic total is built in the same way.
int Character::getTotalAtk() const {
    return atk_ + getHandStats().atk + getStatusStat(EFFECT_ATK_UP, EFFECT_ATK_DOWN) +
           getGearBonus(SELECT_ATK);
}

int Character::getTotalMgc() const {
    return mgc_ + getHandStats().mgc + getStatusStat(EFFECT_MGC_UP, EFFECT_MGC_DOWN) +
           getGearBonus(SELECT_MGC);
}

int Character::getTotalDef() const {
    // Besides its bonuses, each worn piece has a stat of its own that counts towards defence only;
    // the other totals leave it out.
    int gearStat = 0;
    for (Gear* g : getWornGear()) gearStat += g->getStat();
    return def_ + getHandStats().def + gearStat + getGearBonus(SELECT_DEF) +
           getStatusStat(EFFECT_DEF_UP, EFFECT_DEF_DOWN);
}

int Character::getTotalMrg() const {
    return mrg_ + getHandStats().mrg + getGearBonus(SELECT_MRG) +
           getStatusStat(EFFECT_MRG_UP, EFFECT_MRG_DOWN);
}

// This is the upper limit for hit points, not the current value. Only gear raises it, so taking
// gear off can lower it.
int Character::getTotalHp() const {
    return baseHp_ + getGearBonus(SELECT_HP);
}

int Character::getTotalSpd() const {
    return spd_ + getGearBonus(SELECT_SPD);
}

int Character::getSampleStat(int sample) const {
    switch (sample) {
        case STAT_HP:
            return hp_;
        case STAT_HP_LOST:
            // With a total of 30 and 22 hit points left this gives 8.
            return getTotalHp() - hp_;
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

// ---- Hit points ---------------------------------------------------------------

int Character::lossFrom(int phy, int mgc, int totalDef, int totalMrg) {
    // Each kind of damage meets its own defence and stops at zero, so spare defence against one
    // kind doesn't help against the other. Phy 7 and mgc 3 against 4 and 5 cost 3 + 0 = 3.
    return std::max(0, phy - totalDef) + std::max(0, mgc - totalMrg);
}

int Character::healedHp(int hp, int n, int totalHp) {
    // Healing stops at the total: 18 plus 5 with a total of 20 gives 20. If hp is already above
    // the total, the result comes down to it.
    return hp + n < totalHp ? hp + n : totalHp;
}

int Character::subHp(int phy, int mgc) {
    // Defence is taken off in lossFrom, so callers pass the raw damage. The return value is the
    // hit points left, not the loss.
    hp_ = std::max(0, hp_ - lossFrom(phy, mgc, getTotalDef(), getTotalMrg()));
    return hp_;
}

int Character::addHp(int n) {
    hp_ = healedHp(hp_, n, getTotalHp());
    return hp_;
}

Card* Character::pickWornHand(Card* left, Card* right, bool shield, int coin) {
    HandableType wanted = shield ? HAND_SHIELD : HAND_WEAPON;
    // Only gear cards of the wanted hand type qualify, so a tool or a skill in the hand is passed
    // over. A hand that fails the test is then treated as empty.
    auto candidate = [wanted](Card* card) {
        return card && card->getCardType() == CARD_GEAR && card->getHandable() &&
               card->getHandable()->getType() == wanted;
    };
    if (!candidate(left)) left = nullptr;
    if (!candidate(right)) right = nullptr;
    // The coin matters only when both hands qualify: 0 takes the right one, any other value the
    // left. pickWornSide below follows the same rule, so the same coin gives the same side.
    if (left && right) return coin == 0 ? right : left;
    return left ? left : right;
}

// Returns 0 for the left side, 1 for the right and -1 when neither qualifies.
int Character::pickWornSide(bool leftHolds, bool rightHolds, int coin) {
    if (leftHolds && rightHolds) return coin == 0 ? 1 : 0;
    if (leftHolds) return 0;
    return rightHolds ? 1 : -1;
}

Card* Character::gearBreak(int amount, bool shield) {
    Card* left = leftHand_.get();
    Card* right = rightHand_.get();
    // The coin is tossed only when both hands are candidates.
    bool both = pickWornHand(left, nullptr, shield, 0) && pickWornHand(nullptr, right, shield, 0);
    // With a single candidate no random number is drawn, and the 0 passed instead has no effect on
    // the choice.
    Card* chosen = pickWornHand(left, right, shield, both ? eng::Random::randomInt(0, 1) : 0);
    if (!chosen) return nullptr;
    // The count is what getHandStats reads as damage, so the wear lowers the stats from the next
    // query on. The slot face is redrawn after that, since it shows the count.
    chosen->addCount(amount);
    onHandWorn(chosen);
    return chosen;
}

void Character::onHandWorn(Card* card) {
    if (card) card->selfConvertSlotSprite();
}

void Character::reshuffleDeckAgainst(Character*) {}

void Character::takeEffect(int stat, int turn, EffectType type) {
    addStatusEffect(StatusEffect::create(stat, turn, type));
}

void Character::showHpChange(int delta) {
    statUpdateAction(CHARACTER_TAG_LABEL_HP, delta);
}

void Character::reshuffleAgainst(TriggerSide& owner) {
    // The cast gives null when the owner isn't a Character, so reshuffleDeckAgainst has to accept
    // null.
    reshuffleDeckAgainst(dynamic_cast<Character*>(&owner));
}

// ---- Turns and effects --------------------------------------------------------

void Character::updateInformation() const {
    updateLabelHp();
    updateLabelDef();
    updateLabelMrg();
    updateLabelAtk();
    updateLabelMgc();
    updateBotArea();
    updateTopArea();
}

void Character::managementEffect() {
    // Effects that have run out go first, so the labels and colours below reflect only those still
    // active. The turns themselves aren't counted down here.
    statusEffects_.erase(std::remove_if(statusEffects_.begin(), statusEffects_.end(),
                                        [](const eng::RefPtr<StatusEffect>& e) { return e->getTurn() <= 0; }),
                         statusEffects_.end());
    updateInformation();
    updateEffect();
}

void Character::updateEffect() {
    // Only a character with a sprite on screen shows its effects.
    auto* node = dynamic_cast<eng::Node*>(this);
    if (!node) return;

    eng::Node* stun = node->getChildByTag(CHARACTER_TAG_STUN);
    if (hasEffect(EFFECT_STUN)) {
        // The marker is added only when there is none yet, so repeated calls don't stack markers.
        // When the last stun effect is gone, the marker is removed.
        if (!stun) {
            if (auto marker = eng::Sprite::create(imagePath_ + "stun.png")) {
                marker->setAnchorPoint(eng::Vec2(0, 1));
                marker->setPosition(0, node->getContentSize().height);
                node->addChild(marker, 20, CHARACTER_TAG_STUN);
            }
        }
    } else if (stun) {
        node->removeChildByTag(CHARACTER_TAG_STUN);
    }

    auto paint = [node](int tag, const eng::Color4B& colour) {
        // A missing child, or one that isn't a label, is passed over.
        if (auto* label = dynamic_cast<eng::Label*>(node->getChildByTag(tag))) label->setTextColor(colour);
    };
    auto upDown = [this](EffectType up, EffectType down) {
        // An increase wins the colour whenever one is active, even if a stronger decrease makes
        // the sum negative.
        if (hasEffect(up)) return kLabelUp;
        if (hasEffect(down)) return kLabelDown;
        return kLabelPlain;
    };
    paint(CHARACTER_TAG_LABEL_ATK, upDown(EFFECT_ATK_UP, EFFECT_ATK_DOWN));
    paint(CHARACTER_TAG_LABEL_MGC, upDown(EFFECT_MGC_UP, EFFECT_MGC_DOWN));
    paint(CHARACTER_TAG_LABEL_DEF, upDown(EFFECT_DEF_UP, EFFECT_DEF_DOWN));
    paint(CHARACTER_TAG_LABEL_MRG, upDown(EFFECT_MRG_UP, EFFECT_MRG_DOWN));
    eng::Color4B hp = kLabelPlain;
    // Poison or bleeding takes precedence over healing when they are active together.
    if (hasEffect(EFFECT_POISON) || hasEffect(EFFECT_BLEEDING)) {
        hp = kLabelDown;
    } else if (hasEffect(EFFECT_HEALING)) {
        hp = kLabelHealing;
    }
    paint(CHARACTER_TAG_LABEL_HP, hp);
}

void Character::addGearTurn() {
    for (Gear* g : getWornGear()) {
        // Gear without a turn skill has nothing to count. For the rest the turn is added before
        // updateTurn is called.
        if (!g->getTurnSkill()) continue;
        g->getTurnSkill()->addTurn();
        g->updateTurn();
    }
}

void Character::runPassiveTrigger(Character* other, int condition) {
    for (Gear* g : getWornGear()) {
        PassiveTrigger* trigger = g->getPassiveTrigger();
        // Only triggers set to exactly this condition fire, each with this character first and the
        // other one second. Several pieces of gear can fire in one call.
        if (trigger && trigger->getTrigger() == condition) trigger->activationTrigger(this, other);
    }
}
