/*
 * Builds one piece of equipment as a sprite and answers questions about it: its summed bonuses,
 * its panel texts, its worn picture and its turn countdown. Both factories construct the object
 * and then run init(), which lays out the slot panel; selfConstruct() can later rebuild the same
 * node as the larger card panel. Pictures of the piece are read from imagePath_, which both
 * constructors derive from the gear type and path name. The attached skill and passive objects are
 * optional, so each use checks for null first, and the turn overlay exists only for a gear with a
 * turn skill.
 */
#include "gear/Gear.h"

#include "cards/Character.h"
#include "db/ObjectLoader.h"
#include "gear/PassivePass.h"
#include "gear/SkillActive.h"

#include "engine/Label.h"
#include "engine/Log.h"

namespace {

const char* kBoldFont = "fonts/bold.otf";
const eng::Color4B kNameColour(250, 246, 236, 255);
const eng::Color4B kLineColour(236, 230, 214, 255);
const eng::Color4B kOutline(40, 34, 30, 255);

// Copies by concrete class: getSkillType() decides the static_cast, so a skill must report the
// type that matches its real class. Null or another type gives null, which leaves the copied gear
// without a turn skill.
eng::RefPtr<SkillTurnBase> copyTurnSkill(const SkillTurnBase* skill) {
    if (!skill) return nullptr;
    switch (skill->getSkillType()) {
        case SKILL_ACTIVE:
            return SkillActive::create(static_cast<const SkillActive*>(skill));
        case SKILL_PASS:
            return PassivePass::create(static_cast<const PassivePass*>(skill));
        default:
            return nullptr;
    }
}

}  // namespace

// Loading pictures can fail and a constructor can't report that, so init() runs separately and a
// failure returns null. Callers must check the result.
eng::RefPtr<Gear> Gear::createGear(int id, int refID, const std::string& name, int stat, GearType type,
                                   int tier, int usingClass, const std::string& pathName, int zOrder,
                                   bool eraseDefault) {
    auto gear =
        eng::makeRef<Gear>(id, refID, name, stat, type, tier, usingClass, pathName, zOrder, eraseDefault);
    if (!gear->init()) return nullptr;
    return gear;
}

// The copy goes through init() as well, so it starts as a slot panel even when the source
// currently shows its card panel.
eng::RefPtr<Gear> Gear::createGear(const Gear* gear) {
    if (!gear) return nullptr;
    auto copy = eng::makeRef<Gear>(*gear);
    if (!copy->init()) return nullptr;
    return copy;
}

Gear::Gear(int id, int refID, const std::string& name, int stat, GearType type, int tier, int usingClass,
           const std::string& pathName, int zOrder, bool eraseDefault)
    : id_(id),
      refID_(refID),
      gearName_(name),
      stat_(stat),
      gearType_(type),
      tier_(tier),
      usingClass_(usingClass),
      spriteZOrder_(zOrder),
      eraseDefault_(eraseDefault),
      pathName_(pathName) {
    setImagePath();
}

// The sprite base is built fresh instead of copied, so children and placement don't carry over.
// Skills and passives go through their own create functions rather than having the source's
// pointers assigned.
Gear::Gear(const Gear& other)
    : CustomSprite(),
      id_(other.id_),
      refID_(other.refID_),
      gearName_(other.gearName_),
      stat_(other.stat_),
      gearType_(other.gearType_),
      tier_(other.tier_),
      usingClass_(other.usingClass_),
      spriteZOrder_(other.spriteZOrder_),
      eraseDefault_(other.eraseDefault_),
      passiveStat_(PassiveStatStatic::create(other.passiveStat_.get())),
      passiveSkill_(PassiveSkill::create(other.passiveSkill_.get())),
      turnSkill_(copyTurnSkill(other.turnSkill_.get())),
      passiveTrigger_(PassiveTrigger::create(other.passiveTrigger_.get())),
      pathName_(other.pathName_) {
    setImagePath();
    for (auto& stat : other.passiveStats_) passiveStats_.push_back(PassiveStat::create(stat.get()));
}

Gear::~Gear() {
    passiveStats_.clear();
    passiveStat_ = nullptr;
    passiveSkill_ = nullptr;
    turnSkill_ = nullptr;
    passiveTrigger_ = nullptr;
}

bool Gear::init() {
    if (!CustomSprite::init()) return false;
    setCascadeOpacityEnabled(true);
    return selfConstruct(GEAR_PANEL_SLOT);
}

// Each folder name brings its own slash, so an unknown type simply drops that level from the path.
std::string Gear::getTypeFolder(int type) {
    switch (type) {
        case GEAR_HEAD:
            return "head/";
        case GEAR_SHOULDER:
            return "shoulder/";
        case GEAR_BODY:
            return "body/";
        case GEAR_ARTIFACT:
            return "artifact/";
        default:
            return "";
    }
}

// Must run after the type and path name are set. A GEAR_HEAD with path name "iron" gives
// "suit/head/iron/"; the closing slash lets users append "slot.png" or "equip.png" directly.
void Gear::setImagePath() {
    imagePath_ = "suit/" + getTypeFolder(gearType_) + pathName_ + "/";
}

// Dropping null here lets getBonus() use the entries unchecked. Duplicates are kept and count
// twice.
void Gear::addPassiveStat(const eng::RefPtr<PassiveStat>& stat) {
    if (stat) passiveStats_.push_back(stat);
}

// Adds the list of bonuses and the single fixed one for the stat asked for. The gear's own stat_
// is not part of the sum.
int Gear::getBonus(Selector_Stat s) const {
    int sum = 0;
    for (auto& stat : passiveStats_) sum += stat->getStat(s);
    if (passiveStat_) sum += passiveStat_->getStat(s);
    return sum;
}

// ---- Panels -------------------------------------------------------------------

std::vector<std::string> Gear::getCardPanelLines() const {
    std::vector<std::string> lines;
    if (turnSkill_) lines.push_back(turnSkill_->getSkillName());
    if (passiveSkill_) lines.push_back(passiveSkill_->getPassiveName());
    if (passiveTrigger_) lines.push_back(passiveTrigger_->getPassiveName());
    if (stat_ > 0) lines.push_back("DEFENCE + " + std::to_string(stat_));
    if (passiveStat_)
        lines.push_back(passiveStat_->getPassiveName() + std::to_string(passiveStat_->getStat()));
    // The random bonuses of a gear that is not owned yet.
    if (id_ < 0) lines.push_back("???");
    return lines;
}

// Rebuilds the node in place. The old children go first, turn overlay included, so initTurn() has
// to run again afterwards. An unknown selector returns false before anything is changed.
bool Gear::selfConstruct(GearPanelSelector selector) {
    if (selector == GEAR_PANEL_SLOT) {
        CustomSprite::releaseChildren(this);
        if (!setTexture("suit/ui/panel_slot_" + std::to_string(tier_) + ".png")) return false;
        auto picture = eng::Sprite::create(imagePath_ + "slot.png");
        if (!picture) return false;
        picture->setAnchorPoint(eng::Vec2(0, 0));
        picture->setPosition(0, 0);
        addChild(picture);
        return true;
    }
    if (selector != GEAR_PANEL_CARD) return false;

    CustomSprite::releaseChildren(this);
    if (!setTexture("suit/ui/panel_cardtype_" + std::to_string(tier_) + ".png")) return false;
    float w = getContentSize().width;

    auto name = eng::Label::createWithTTF(gearName_, kBoldFont, 32, eng::Size(), eng::TextHAlignment::CENTER);
    if (!name) return false;
    name->setLineSpacing(-5);
    // Keeps 30 units spare: on a panel 200 wide, a name wider than 170 is broken at every space,
    // so three words become three lines. A single word stays as it is.
    if (w < name->getContentSize().width + 30) {
        std::string broken = gearName_;
        for (char& c : broken)
            if (c == ' ') c = '\n';
        name->setString(broken);
    }
    name->setTextColor(kNameColour);
    name->enableOutline(kOutline, 2);
    // A name of one line sits on the band at 322; one of more lines hangs
    // from the panel's top edge and grows downwards, never above the card.
    // A single word too wide for the panel is set smaller.
    name->setPosition(w / 2, 322);
    if (name->getStringNumLines() > 1) {
        name->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
        name->setPosition(w / 2, getContentSize().height - 4);
    }
    // Runs after the breaking so it works on the final text; 16 units less than the panel leaves 8
    // free on either side.
    name->fitWidth(w - 16);
    addChild(name, 1);

    auto picture = eng::Sprite::create(imagePath_ + "slot.png");
    if (!picture) return false;
    picture->setPosition(w / 2, 193);
    addChild(picture);

    // Lines go downwards in steps of 30: three of them sit at 89, 59 and 29.
    float y = 89;
    for (const std::string& text : getCardPanelLines()) {
        auto line = eng::Label::createWithTTF(text, kBoldFont, 22, eng::Size(), eng::TextHAlignment::CENTER);
        if (!line) return false;
        line->setTextColor(kLineColour);
        line->enableOutline(kOutline, 2);
        line->setPosition(w / 2, y);
        addChild(line, 1);
        y -= 30;
    }
    return true;
}

// An all-zero rectangle means the whole picture, anchored at its lower left corner; any other cuts
// out that part and anchors it at its centre. The tag carries the gear type, so the parent can
// find the piece by type.
eng::RefPtr<eng::Sprite> Gear::getSuitSprite(const eng::Rect& r) const {
    const std::string file = imagePath_ + "equip.png";
    bool whole = r.size.width == 0 && r.size.height == 0 && r.origin.x == 0 && r.origin.y == 0;
    auto sprite = whole ? eng::Sprite::create(file) : eng::Sprite::create(file, r);
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(whole ? eng::Vec2(0, 0) : eng::Vec2(0.5f, 0.5f));
    sprite->setTag(gearType_);
    sprite->setLocalZOrder(spriteZOrder_);
    return sprite;
}

// ---- Turn overlay -------------------------------------------------------------

void Gear::initTurn() {
    if (!turnSkill_) return;
    eng::Size size = getContentSize();
    // Looking the children up by tag before adding them makes repeated calls harmless, which is
    // why updateTurn() can simply call this again.
    if (!getChildByTag(GEAR_TAG_TURN_MARK)) {
        if (auto mark = eng::Sprite::create("suit/ui/use.png")) {
            mark->setPosition(size.width / 2, size.height / 2);
            mark->setOpacity(60);
            addChild(mark, 1, GEAR_TAG_TURN_MARK);
        }
    }
    if (!getChildByTag(GEAR_TAG_TURN_LABEL)) {
        if (auto label = eng::Label::createWithTTF("", kBoldFont, size.width / 2, eng::Size(),
                                                   eng::TextHAlignment::CENTER)) {
            label->setPosition(size.width / 2, size.height / 2);
            label->setTextColor(eng::Color4B(230, 230, 230, 255));
            addChild(label, 2, GEAR_TAG_TURN_LABEL);
        }
    }
    eng::Node* mark = getChildByTag(GEAR_TAG_TURN_MARK);
    auto* label = dynamic_cast<eng::Label*>(getChildByTag(GEAR_TAG_TURN_LABEL));
    // The overlay shows only while the skill can't run yet. With a maximum of 5 turns and 2
    // passed, the label reads "3".
    bool waiting = !turnSkill_->runableSkill();
    if (mark) mark->setVisible(waiting);
    if (label) {
        label->setVisible(waiting);
        if (waiting) label->setString(std::to_string(turnSkill_->getTurnMax() - turnSkill_->getTurn()));
    }
}

void Gear::updateTurn() {
    if (!turnSkill_) return;
    initTurn();
}

void Gear::acquire() {
    ObjectLoader::getCurrent()->acquireGear(this);
}

std::string Gear::classWords(int usingClass) {
    // No bits and all bits both mean no restriction.
    if (usingClass == 0 || (usingClass & CLASS_ALL) == CLASS_ALL) return "Any class";
    static const char* const names[] = {"Barbarian", "Assassin", "Mage",   "Warrior",  "Druid",
                                        "Monk",      "Cleric",   "Archer", "Sorcerer", "Adventurer"};
    std::string words;
    // Bit positions index the names, so their order must follow the class bits: 5 has bits 0 and 2
    // and gives "Barbarian / Mage". Bits from 10 up are ignored, and a mask with only those falls
    // back to "Any class".
    for (int bit = 0; bit < 10; ++bit) {
        if ((usingClass & (1 << bit)) == 0) continue;
        if (!words.empty()) words += " / ";
        words += names[bit];
    }
    return words.empty() ? "Any class" : words;
}
