#pragma once

#include "cards/CustomSprite.h"
#include "gear/PassiveSkill.h"
#include "gear/PassiveStat.h"
#include "gear/PassiveStatStatic.h"
#include "gear/PassiveTrigger.h"
#include "gear/SkillTurnBase.h"

#include "engine/Rect.h"
#include "engine/RefPtr.h"

#include <string>
#include <vector>

// The slot kind of a gear (TB_GEAR.TYPE) and its picture folder.
enum GearType : int {
    GEAR_HEAD = 0,      // "head/"
    GEAR_SHOULDER = 1,  // "shoulder/"
    GEAR_BODY = 2,      // "body/"
    GEAR_ARTIFACT = 3,  // "artifact/": one of three artifact slots
    GEAR_NONE = 99,     // an empty gear; no folder
};

// The panel a gear draws itself as.
enum GearPanelSelector : int {
    GEAR_PANEL_SLOT = 0,  // the small inventory panel
    GEAR_PANEL_CARD = 1,  // the large card panel
};

// Tags of the turn overlay a gear shows in battle.
enum GearTag : int {
    GEAR_TAG_TURN_MARK = 13,   // "suit/ui/use.png"
    GEAR_TAG_TURN_LABEL = 31,  // the turns still to wait
};

// A piece of equipment: head, shoulder, body or artifact. It adds a flat
// defence, carries up to four fixed parts from the dictionary (a static stat
// bonus, a skill-up, a triggered passive, a turn skill) and, once owned, the
// stat bonuses rolled for it when it was acquired. It is also a sprite: the
// small inventory panel or the large card panel, with a turn counter in
// battle, and it hands out the picture that is layered onto the wearer. A
// gear built from the dictionary alone has id -1; an owned one carries its
// TB_GEAR_INVENTORY id.
class Gear : public CustomSprite {
public:
    // Arguments in the dictionary's order; empty when the panel cannot be built.
    static eng::RefPtr<Gear> createGear(int id, int refID, const std::string& name, int stat, GearType type,
                                        int tier, int usingClass, const std::string& pathName, int zOrder,
                                        bool eraseDefault);
    // A deep copy: every part and rolled bonus copied, nothing shared.
    static eng::RefPtr<Gear> createGear(const Gear* gear);

    Gear() = default;
    Gear(int id, int refID, const std::string& name, int stat, GearType type, int tier, int usingClass,
         const std::string& pathName, int zOrder, bool eraseDefault);
    Gear(const Gear& other);
    Gear& operator=(const Gear&) = delete;
    ~Gear() override;

    // The sprite, cascading opacity, and the slot panel.
    bool init() override;
    int getDetailType() const override { return 2; }

    int getID() const { return id_; }
    void setID(int id) { id_ = id; }
    int getRefID() const { return refID_; }
    void setRefID(int id) { refID_ = id; }
    const std::string& getGearName() const { return gearName_; }
    void setGearName(const std::string& name) { gearName_ = name; }
    int getStat() const { return stat_; }
    void setStat(int stat) { stat_ = stat; }
    GearType getGearType() const { return gearType_; }
    void setGearType(GearType type) {
        gearType_ = type;
        setImagePath();
    }
    int getTier() const { return tier_; }
    void setTier(int tier) { tier_ = tier; }
    int getUsingClass() const { return usingClass_; }
    void setUsingClass(int usingClass) { usingClass_ = usingClass; }
    int getSpriteZOrder() const { return spriteZOrder_; }
    void setSpriteZOrder(int z) { spriteZOrder_ = z; }
    bool isEraseDefault() const { return eraseDefault_; }
    void setEraseDefault(bool erase) { eraseDefault_ = erase; }
    const std::string& getPathName() const { return pathName_; }
    void setPathName(const std::string& name) {
        pathName_ = name;
        setImagePath();
    }
    const std::string& getImagePath() const { return imagePath_; }
    // Recomputes the image path: "suit/" + type folder + path name + "/".
    void setImagePath();
    static std::string getTypeFolder(int type);

    PassiveStatStatic* getPassiveStat() const { return passiveStat_.get(); }
    void setPassiveStat(const eng::RefPtr<PassiveStatStatic>& part) { passiveStat_ = part; }
    PassiveSkill* getPassiveSkill() const { return passiveSkill_.get(); }
    void setPassiveSkill(const eng::RefPtr<PassiveSkill>& part) { passiveSkill_ = part; }
    SkillTurnBase* getTurnSkill() const { return turnSkill_.get(); }
    void setTurnSkill(const eng::RefPtr<SkillTurnBase>& part) { turnSkill_ = part; }
    PassiveTrigger* getPassiveTrigger() const { return passiveTrigger_.get(); }
    void setPassiveTrigger(const eng::RefPtr<PassiveTrigger>& part) { passiveTrigger_ = part; }

    // The rolled bonuses of an owned item, in row order.
    const std::vector<eng::RefPtr<PassiveStat>>& getPassiveStats() const { return passiveStats_; }
    void addPassiveStat(const eng::RefPtr<PassiveStat>& stat);
    void clearPassiveStats() { passiveStats_.clear(); }
    // The rolled bonuses and the fixed one for the total of s.
    int getBonus(Selector_Stat s) const;
    // Whether an adventurer of this class may wear it (no restriction, or a shared bit).
    bool isUsableBy(int classType) const { return usingClass_ == 0 || (usingClass_ & classType) != 0; }
    // Who may wear gear of a using-class value, in words: "Any class", or
    // the classes' names joined by " / " ("Barbarian / Mage").
    static std::string classWords(int usingClass);

    // Rebuilds the sprite as a slot panel or a card panel; false when a
    // picture or label cannot be made (and for any other selector).
    bool selfConstruct(GearPanelSelector selector);
    // The lines of the card panel under the picture, in order.
    std::vector<std::string> getCardPanelLines() const;
    // The worn picture: the whole "equip.png" anchored lower-left for the zero
    // rectangle, else the part r anchored in the middle; tag = gear type, z = sprite z-order.
    eng::RefPtr<eng::Sprite> getSuitSprite(const eng::Rect& r) const;

    // The turn skill's overlay: a mark and the turns still to wait, hidden once runnable.
    void initTurn();
    void updateTurn();
    // Gives the gear its first owned state: a save row id, the
    // TB_GEAR_INVENTORY row (in the bag), the turn skill row and the rolled
    // bonuses, then the slot panel; it joins the account's bag gear. The
    // storage layer does it (ObjectLoader::acquireGear).
    void acquire();

private:
    int id_ = -1;
    int refID_ = -1;
    std::string gearName_;
    int stat_ = 0;
    GearType gearType_ = GEAR_NONE;
    int tier_ = 0;
    int usingClass_ = 0;
    int spriteZOrder_ = 0;
    bool eraseDefault_ = false;
    eng::RefPtr<PassiveStatStatic> passiveStat_;
    eng::RefPtr<PassiveSkill> passiveSkill_;
    eng::RefPtr<SkillTurnBase> turnSkill_;
    eng::RefPtr<PassiveTrigger> passiveTrigger_;
    std::string pathName_;
    std::string imagePath_;
    std::vector<eng::RefPtr<PassiveStat>> passiveStats_;
};
