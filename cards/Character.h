#pragma once

#include "cards/Card.h"
#include "cards/StatusEffect.h"
#include "gear/PassiveStat.h"
#include "gear/TriggerSide.h"

#include "engine/RefPtr.h"

#include <string>
#include <vector>

class Gear;

// Character classes are single bits, so that a card's or a gear's class mask
// can name several; 1023 is every class.
enum ClassType : int {
    CLASS_NONE = 0,
    CLASS_BARBARIAN = 1,
    CLASS_ASSASSIN = 2,
    CLASS_MAGE = 4,
    CLASS_WARRIOR = 8,
    CLASS_DRUID = 16,
    CLASS_MONK = 32,
    CLASS_CLERIC = 64,
    CLASS_ARCHER = 128,
    CLASS_SORCERER = 256,
    CLASS_ADVENTURER = 512,
    CLASS_ALL = 1023,
};

// Tags of a character's stat display (children of its sprite), shared by the
// adventurer and the monsters.
enum CharacterTag : int {
    CHARACTER_TAG_BOT_AREA_1 = 1002,
    CHARACTER_TAG_BOT_AREA_2 = 1003,
    CHARACTER_TAG_TOP_AREA_1 = 1004,
    CHARACTER_TAG_TOP_AREA_2 = 1005,
    CHARACTER_TAG_TOP_AREA_3 = 1006,
    CHARACTER_TAG_LABEL_ATK = 1007,
    CHARACTER_TAG_LABEL_MGC = 1008,
    CHARACTER_TAG_LABEL_HP = 1009,
    CHARACTER_TAG_LABEL_DEF = 1010,
    CHARACTER_TAG_LABEL_MRG = 1011,
    CHARACTER_TAG_ICON_HP = 1012,
    CHARACTER_TAG_ICON_ATK = 1013,
    CHARACTER_TAG_ICON_MGC = 1014,
    CHARACTER_TAG_ICON_DEF = 1015,
    CHARACTER_TAG_ICON_MRG = 1016,
    CHARACTER_TAG_STUN = 1017,
};

// The stat-bearing core of the player's adventurer and of the monsters: base
// stats from TB_CHARACTER_BASE, current hit points, the two hand cards, six
// gear slots (head, shoulder, body and three artifacts) and the active status
// effects. It computes every total the battle uses, applies damage and
// healing, wears the hand-held weapons and shields, counts the gear's turn
// skills, fires the gear's triggered passives and shows the effects on the
// character's labels. It is no sprite itself: the adventurer and the monster
// classes add the sprite and draw the labels (the pure operations below).
class Character : public TriggerSide {
public:
    Character(int id, int refID, const std::string& name, int atk, int mgc, int baseHp, int def, int mrg,
              int spd, ClassType type, const std::string& imagePath, int hp);
    // Copies stats, name, image path and hp; deep-copies the hand cards and
    // the worn gear; the status effects are not copied.
    explicit Character(const Character* other);
    Character(const Character&) = delete;
    Character& operator=(const Character&) = delete;
    virtual ~Character();

    // ---- Display, drawn by the adventurer and the monsters ---------------
    virtual void updateLabelHp() const = 0;
    virtual void updateLabelDef() const = 0;
    virtual void updateLabelMrg() const = 0;
    virtual void updateLabelAtk() const = 0;
    virtual void updateLabelMgc() const = 0;
    virtual void updateBotArea() const = 0;  // the attack/magic row
    virtual void updateTopArea() const = 0;  // the hit point/defence/resistance column
    virtual void statUpdateAction(int tag, int delta) = 0;
    virtual int getCharacterType() const = 0;  // 0 the player, 1 a monster

    // ---- Fields -----------------------------------------------------------
    int getID() const { return id_; }
    void setID(int id) { id_ = id; }
    int getRefID() const { return refID_; }
    void setRefID(int refID) { refID_ = refID; }
    const std::string& getCharacterName() const { return characterName_; }
    void setCharacterName(const std::string& name) { characterName_ = name; }
    int getAtk() const { return atk_; }
    void setAtk(int atk) { atk_ = atk; }
    int getMgc() const { return mgc_; }
    void setMgc(int mgc) { mgc_ = mgc; }
    int getBaseHp() const { return baseHp_; }
    void setBaseHp(int hp) { baseHp_ = hp; }
    int getDef() const { return def_; }
    void setDef(int def) { def_ = def; }
    int getMrg() const { return mrg_; }
    void setMrg(int mrg) { mrg_ = mrg; }
    int getSpd() const { return spd_; }
    void setSpd(int spd) { spd_ = spd; }
    ClassType getType() const { return type_; }
    void setType(ClassType type) { type_ = type; }
    const std::string& getImagePath() const { return imagePath_; }
    void setImagePath(const std::string& path) { imagePath_ = path; }
    int getHp() const { return hp_; }
    void setHp(int hp) { hp_ = hp; }  // no bound

    // ---- Hands and gear ---------------------------------------------------
    Card* getLeftHand() const { return leftHand_.get(); }
    void setLeftHand(const eng::RefPtr<Card>& card) { leftHand_ = card; }
    Card* getRightHand() const { return rightHand_.get(); }
    void setRightHand(const eng::RefPtr<Card>& card) { rightHand_ = card; }

    // Only gear of the slot's type (head 0, shoulder 1, body 2) or none; a
    // wrong type is refused with a log line and the slot keeps its gear.
    Gear* getGearHead() const { return gearHead_.get(); }
    void setGearHead(const eng::RefPtr<Gear>& gear);
    Gear* getGearShoulder() const { return gearShoulder_.get(); }
    void setGearShoulder(const eng::RefPtr<Gear>& gear);
    Gear* getGearBody() const { return gearBody_.get(); }
    void setGearBody(const eng::RefPtr<Gear>& gear);
    // Slots 0-2, artifacts (type 3) or none only.
    Gear* getArtifact(int index) const;
    void setArtifact(const eng::RefPtr<Gear>& gear, int index);
    // Head, shoulder, body and artifacts 0-2, empty slots left out.
    std::vector<Gear*> getWornGear() const;

    // ---- Status effects ---------------------------------------------------
    const std::vector<eng::RefPtr<StatusEffect>>& getStatusEffects() const { return statusEffects_; }
    std::vector<eng::RefPtr<StatusEffect>>& getStatusEffects() { return statusEffects_; }
    void addStatusEffect(const eng::RefPtr<StatusEffect>& effect);
    void clearStatusEffects() { statusEffects_.clear(); }
    bool hasEffect(EffectType type) const;

    // ---- Totals -----------------------------------------------------------
    int getTotalAtk() const;
    int getTotalMgc() const;
    int getTotalHp() const;
    int getTotalDef() const;
    int getTotalMrg() const;
    int getTotalSpd() const;
    // The sum over the worn gear of the rolled and fixed bonuses for one stat.
    int getGearBonus(Selector_Stat selector) const;
    // A stat read by its TargetStat number: 10 hp, 11 lost hp, 12 total hp,
    // 20 attack, 22 defence, 30 magic, 32 magic resistance, 40 speed; 0 otherwise.
    int getSampleStat(int sample) const;

    // ---- Hit points -------------------------------------------------------
    // Physical and magic parts are reduced by defence and magic resistance
    // apart; hp never drops below 0. Returns the new hp.
    int subHp(int phy, int mgc);
    // Never beyond the total hit points. Returns the new hp.
    int addHp(int n);
    bool isDead() const { return hp_ <= 0; }

    // Wears a hand-held weapon (shield true: a shield) by amount damage points
    // and hands the worn card to onHandWorn. Returns the card, or none when
    // neither hand holds one of the kind.
    Card* gearBreak(int amount, bool shield);
    // Which hand gearBreak wears: the hand holding gear of the kind; with
    // both, the coin (0 or 1) picks: 0 the right hand, 1 the left.
    static Card* pickWornHand(Card* left, Card* right, bool shield, int coin);
    // The same by hands: 0 the left, 1 the right, -1 neither holds one of the kind.
    static int pickWornSide(bool leftHolds, bool rightHolds, int coin);

    // ---- The arithmetic, shared with the run's own fighters ---------------
    // What a hand card gives: its hand part worn by its damage points
    // (phy first, then magic) for weapons and shields, unworn for tools,
    // nothing for food.
    struct HandStats {
        int atk = 0, mgc = 0, def = 0, mrg = 0;
    };
    static HandStats handStatsOf(const Handable* hand, int damage);
    // The hit points a blow of (phy, mgc) takes against the defences.
    static int lossFrom(int phy, int mgc, int totalDef, int totalMrg);
    // The hit points after healing n, never beyond the total.
    static int healedHp(int hp, int n, int totalHp);

    // ---- Hooks the adventurer and the monsters fill in -------------------
    // A hand card was worn down by gearBreak: the base redraws its slot face;
    // the adventurer also writes its deck row.
    virtual void onHandWorn(Card* card);
    // A trigger of the occupant's gear shuffles this character's cards and
    // lays them out again against the occupant; only the adventurer has a
    // card row, the base does nothing.
    virtual void reshuffleDeckAgainst(Character* occupant);

    // ---- Turns and effects ------------------------------------------------
    void updateInformation() const;  // every label, then both areas
    void managementEffect();         // drops expired effects, refreshes
    void updateEffect();             // stun marker and label colours
    void addGearTurn();
    void runPassiveTrigger(Character* other, int condition);

    // ---- A side of a triggered passive -----------------------------------
    int sampleStat(int sample) const override { return getSampleStat(sample); }
    int totalDef() const override { return getTotalDef(); }
    void loseHp(int phy, int mgc) override { subHp(phy, mgc); }
    void gainHp(int n) override { addHp(n); }
    void wearHand(int amount, bool shield) override { gearBreak(amount, shield); }
    void takeEffect(int stat, int turn, EffectType type) override;
    void showHpChange(int delta) override;
    void showNumbers() override { updateInformation(); }
    bool isAdventurer() const override { return getCharacterType() == 0; }
    void reshuffleAgainst(TriggerSide& owner) override;

private:
    HandStats getHandStats() const;
    int getStatusStat(EffectType up, EffectType down) const;

    int id_ = -1;
    int refID_ = -1;
    std::string characterName_;
    int atk_ = 0;
    int mgc_ = 0;
    int baseHp_ = 0;
    int def_ = 0;
    int mrg_ = 0;
    int spd_ = 0;
    ClassType type_ = CLASS_NONE;
    std::string imagePath_;
    int hp_ = 0;
    eng::RefPtr<Card> leftHand_;
    eng::RefPtr<Card> rightHand_;
    eng::RefPtr<Gear> gearHead_;
    eng::RefPtr<Gear> gearBody_;
    eng::RefPtr<Gear> gearShoulder_;
    eng::RefPtr<Gear> artifacts_[3];
    std::vector<eng::RefPtr<StatusEffect>> statusEffects_;
};
