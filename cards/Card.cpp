#include "cards/Card.h"

#include "battle/DungeonClass.h"
#include "cards/Character.h"

#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Log.h"

#include <cstdio>

namespace {

const char* kNumFont = "fonts/num.otf";

// Face layout, in card pixels from the lower-left corner.
constexpr float kEdge = 6.0f;           // margin of the areas from the card's edges
constexpr float kLineTop = 36.0f;       // first row of the throw area, below its top
constexpr float kLineStep = 42.0f;      // one row of the throw area
constexpr float kHandIconStep = 72.0f;  // icon and number pairs of the hand area, side by side
constexpr float kPillIconStep = 40.0f;  // icons of a skill's sample pill

const eng::Color4B kGearColour(94, 78, 71, 255);
const eng::Color4B kToolColour(72, 91, 107, 255);
const eng::Color4B kFoodColour(95, 158, 78, 255);
const eng::Color4B kSkillColour(122, 52, 52, 255);
const eng::Color4B kNumberOutline(240, 236, 228, 255);

std::string damageText(int count) {
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "-%d", count);
    return buffer;
}

// A number of a face: the type colour on a light rim, so that it reads on
// the dark areas.
eng::RefPtr<eng::Label> faceNumber(const std::string& text, float size, const eng::Color4B& colour) {
    auto label = eng::Label::createWithTTF(text, kNumFont, size, eng::Size(), eng::TextHAlignment::CENTER);
    if (!label) return nullptr;
    label->setTextColor(colour);
    label->enableOutline(kNumberOutline, 2);
    return label;
}

// Amounts that print as "?" until the battle knows them.
std::string amountText(int value) {
    return value < 1 ? std::string("?") : std::to_string(value);
}

const char* toolIcon(int refID) {
    switch (refID) {
        case 3000:
            return "rock.png";
        case 3001:
            return "web.png";
        case 3002:
            return "chest.png";
        case 3003:
            return "cup.png";
        default:
            return nullptr;
    }
}

const char* sampleIcon(int sample) {
    switch (sample) {
        case STAT_HP:
            return "hp.png";
        case STAT_HP_LOST:
            return "hp_decrease.png";
        case STAT_HP_MAX:
            return "hp_max.png";
        case STAT_ATK:
            return "atk.png";
        case STAT_DEF:
            return "def.png";
        case STAT_MGC:
            return "mgc.png";
        case STAT_MRG:
            return "mrg.png";
        default:
            return nullptr;
    }
}

// The effect icon of the full face.
const char* cardEffectIcon(int effect) {
    switch (effect) {
        case EFFECT_ATK_DOWN:
            return "break_weapon.png";
        case EFFECT_DEF_DOWN:
            return "break_shield.png";
        case EFFECT_STUN:
            return "stun.png";
        case EFFECT_POISON:
            return "poison.png";
        case EFFECT_BLEEDING:
            return "bleeding.png";
        case EFFECT_HEALING:
            return "healing.png";
        default:
            return nullptr;
    }
}

// The effect icon of the skill face, and whether it carries an arrow (up or down).
const char* skillEffectIcon(int effect, int& arrow) {
    arrow = 0;
    switch (effect) {
        case EFFECT_ATK_UP:
            arrow = 1;
            return "effect_atk.png";
        case EFFECT_ATK_DOWN:
            arrow = -1;
            return "effect_atk.png";
        case EFFECT_DEF_UP:
            arrow = 1;
            return "effect_def.png";
        case EFFECT_DEF_DOWN:
            arrow = -1;
            return "effect_def.png";
        case EFFECT_MGC_UP:
            arrow = 1;
            return "effect_mgc.png";
        case EFFECT_MGC_DOWN:
            arrow = -1;
            return "effect_mgc.png";
        case EFFECT_MRG_UP:
            arrow = 1;
            return "effect_mrg.png";
        case EFFECT_MRG_DOWN:
            arrow = -1;
            return "effect_mrg.png";
        case EFFECT_STUN:
            return "stun.png";
        case EFFECT_POISON:
            return "poison.png";
        case EFFECT_BLEEDING:
            return "bleeding.png";
        case EFFECT_HEALING:
            return "healing.png";
        default:
            return nullptr;
    }
}

// Rows of a throw area: row k sits kLineTop + kLineStep * k below its top.
struct RowCursor {
    float top = 0.0f;
    float x = 0.0f;
    int row = 0;
    eng::Vec2 next() { return eng::Vec2(x, top - kLineTop - kLineStep * static_cast<float>(row++)); }
};

}  // namespace

// ---- Creation --------------------------------------------------------------

eng::RefPtr<Card> Card::createCard(int id, int count, int level, int refID, const std::string& name,
                                   const std::string& imagePath, CardType type, PanelSelector selector,
                                   int usingClass, int priority) {
    auto card = eng::makeRef<Card>();
    card->id_ = id;
    card->count_ = count;
    card->level_ = level;
    card->refID_ = refID;
    card->cardName_ = name;
    card->imagePath_ = imagePath;
    card->cardType_ = type;
    card->selector_ = selector;
    card->usingClass_ = usingClass;
    card->priority_ = priority;
    if (!card->init()) return nullptr;
    card->setCascadeColorEnabled(true);
    card->setCascadeOpacityEnabled(true);
    if (!card->initCardPanel()) return nullptr;
    return card;
}

eng::RefPtr<Card> Card::createCard(const Card* card) {
    if (!card) return nullptr;
    auto copy = eng::makeRef<Card>(card);
    if (!copy->init()) return nullptr;
    copy->setCascadeColorEnabled(true);
    copy->setCascadeOpacityEnabled(true);
    if (!copy->initCardPanel()) return nullptr;
    return copy;
}

Card::Card(const Card* other) : CustomSprite() {
    if (!other) return;
    id_ = other->id_;
    count_ = other->count_;
    refID_ = other->refID_;
    level_ = other->level_;
    cardName_ = other->cardName_;
    imagePath_ = other->imagePath_;
    cardType_ = other->cardType_;
    selector_ = other->selector_;
    usingClass_ = other->usingClass_;
    priority_ = other->priority_;
    if (other->handable_) handable_ = eng::makeRef<Handable>(*other->handable_);
    if (other->throwable_) throwable_ = eng::makeRef<Throwable>(*other->throwable_);
}

Card::Card(const Card& other) : Card(&other) {}

void Card::subCount(int n) {
    count_ -= n;
    if (count_ < 0) count_ = 0;
}

std::string Card::getTypeWord(int type) {
    switch (type) {
        case CARD_GEAR:
            return "gear";
        case CARD_SKILL:
            return "skill";
        case CARD_TOOL:
            return "tool";
        case CARD_FOOD:
            return "food";
        default:
            return "";
    }
}

// ---- Rules -----------------------------------------------------------------

float Card::getLevelledStat() const {
    return throwable_ ? throwable_->getLevelledStat(level_) : 0.0f;
}

float Card::getLevelledEffectStat() const {
    return throwable_ ? throwable_->getLevelledEffectStat(level_) : 0.0f;
}

float Card::getLevelledTurn() const {
    return throwable_ ? throwable_->getLevelledTurn(level_) : 0.0f;
}

float Card::getResultStat(const Character* c) const {
    if (!throwable_) return 0.0f;
    float s = getLevelledStat();
    float x = c ? static_cast<float>(c->getSampleStat(throwable_->getSample())) : 0.0f;
    return throwable_->getStatType() ? s * x : s + x;
}

bool Card::isTouchableAgainst(int cardType, int refID, bool hasOccupant, int occupantType, int toolKey) {
    if (!hasOccupant) return true;
    if (cardType < CARD_GEAR || cardType > CARD_FOOD) return false;
    if (cardType == CARD_TOOL && occupantType == 1) return toolKey == refID;
    return occupantType == 0;
}

bool Card::isTouchable(DungeonClass* dc) const {
    if (!dc) return isTouchableAgainst(cardType_, refID_, false, 0, 0);
    return isTouchableAgainst(cardType_, refID_, true, dc->getType(), dc->getToolKey());
}

void Card::changeTouchable(DungeonClass* dc, bool force) {
    showTouchable(!force && isTouchable(dc));
}

void Card::showTouchable(bool touchable) {
    setLocalZOrder(touchable ? 4 : 0);
    eng::Node* fade = getChildByTag(CARD_TAG_FADE_PANEL);
    if (!fade) return;
    fade->stopAllActions();
    if (touchable) {
        fade->runAction(eng::FadeOut::create(0.3f));
    } else {
        fade->runAction(eng::FadeIn::create(0.3f));
    }
}

bool Card::isDestoryCheck() const {
    switch (cardType_) {
        case CARD_TOOL:
        case CARD_FOOD:
            return count_ == 0;
        case CARD_GEAR: {
            int durability = handable_ ? handable_->getPhy() + handable_->getMgc() : 0;
            return count_ >= durability;
        }
        default:
            return false;
    }
}

float Card::getActionTimeFor(int cardType, bool occupantIsEvent) {
    switch (cardType) {
        case CARD_GEAR:
        case CARD_SKILL:
        case CARD_FOOD:
            return 0.95f;
        case CARD_TOOL:
            return occupantIsEvent ? 0.55f : 0.95f;
        default:
            return 0.0f;
    }
}

float Card::getActionTime(DungeonClass* dc) const {
    return getActionTimeFor(cardType_, dc && dc->getType() == 1);
}

// ---- Faces -----------------------------------------------------------------

bool Card::initCardPanel() {
    static const char* suffix[] = {"/panel.png", "/slot.png", "/detail.png"};
    int s = (selector_ >= PANEL_CARD && selector_ <= PANEL_DETAIL) ? selector_ : PANEL_CARD;
    std::string file = getTypeWord(cardType_) + suffix[s];
    return setTexture(file);
}

eng::RefPtr<eng::Sprite> Card::getCardDetail() const {
    return eng::Sprite::create(getTypeWord(cardType_) + "/detail.png");
}

void Card::addFadePanel() {
    eng::Size size = getContentSize();
    if (auto art = eng::Sprite::create(imagePath_)) {
        art->setPosition(size.width / 2, size.height / 2);
        addChild(art);
    }
    if (auto fade = eng::Sprite::create("card/fade_panel.png")) {
        fade->setPosition(size.width / 2, size.height / 2);
        fade->setOpacity(0);
        addChild(fade, 1000, CARD_TAG_FADE_PANEL);
    }
}

void Card::selfConstruct() {
    if (cardType_ == CARD_SKILL) {
        selfConstructForSkill();
        return;
    }
    removeAllChildren();
    selector_ = PANEL_CARD;
    if (!initCardPanel()) {
        eng::log("Panel init Error!!");
        return;
    }
    addFadePanel();

    eng::Color4B colour;
    std::string folder;
    switch (cardType_) {
        case CARD_GEAR:
            colour = kGearColour;
            folder = "card/gear/";
            break;
        case CARD_TOOL:
            colour = kToolColour;
            folder = "card/tool/";
            break;
        case CARD_FOOD:
            colour = kFoodColour;
            folder = "card/food/";
            break;
        default:
            break;
    }

    eng::Size size = getContentSize();
    if (cardType_ == CARD_GEAR && count_ >= 1) {
        eng::Vec2 at(size.width - kEdge - 30.0f, size.height * 0.5f - 20.0f);
        if (auto badge = eng::Sprite::create("card/gear_damage.png")) {
            badge->setScale(0.9f);
            badge->setPosition(at);
            addChild(badge, 2, CARD_TAG_DAMAGE_BADGE);
        }
        if (auto label = faceNumber(damageText(count_), 32, colour)) {
            label->setPosition(at);
            addChild(label, 3, CARD_TAG_DAMAGE_LABEL);
        }
    }
    buildHandArea(folder, colour);
    buildThrowArea(folder, colour);
}

void Card::buildHandArea(const std::string& folder, const eng::Color4B& colour) {
    if (!handable_) return;
    struct Icon {
        std::string file;
        int value;
    };
    std::vector<Icon> icons;
    HandableType type = handable_->getType();
    if (handable_->getPhy() >= 1) {
        switch (type) {
            case HAND_SHIELD:
                icons.push_back({"def.png", handable_->getPhy()});
                break;
            case HAND_HEAL:
                icons.push_back({"heal.png", handable_->getPhy()});
                break;
            case HAND_WEAPON:
            case HAND_TOOL:
                icons.push_back({"atk.png", handable_->getPhy()});
                break;
            default:
                eng::log("unknown type...");
                break;
        }
    }
    if (handable_->getMgc() >= 1) {
        switch (type) {
            case HAND_WEAPON:
            case HAND_TOOL:
                icons.push_back({"mgc.png", handable_->getMgc()});
                break;
            case HAND_SHIELD:
                icons.push_back({"mrg.png", handable_->getMgc()});
                break;
            default:
                eng::log("unknown type...");
                break;
        }
    }
    auto area = eng::Sprite::create("card/area_hand_" + std::to_string(icons.size()) + ".png");
    if (!area) return;
    area->setAnchorPoint(eng::Vec2(0, 0));
    area->setPosition(kEdge, kEdge);
    addChild(area, 2);
    float midY = area->getContentSize().height / 2;
    for (size_t k = 0; k < icons.size(); ++k) {
        float x = 26.0f + kHandIconStep * static_cast<float>(k);
        if (auto icon = eng::Sprite::create(folder + icons[k].file)) {
            icon->setPosition(x, midY);
            area->addChild(icon, 1);
        }
        if (auto number = faceNumber(std::to_string(icons[k].value), 40, colour)) {
            number->setPosition(x + 36.0f, midY);
            area->addChild(number, 2);
        }
    }
}

void Card::buildThrowArea(const std::string& folder, const eng::Color4B& colour) {
    if (!throwable_) {
        eng::log("please check throwable...");
        return;
    }
    float stat = getLevelledStat();
    float turn = getLevelledTurn();
    float effect = getLevelledEffectStat();
    int index =
        (cardType_ == CARD_TOOL ? 0 : -1) + (stat >= 1 ? 2 : 0) + (turn >= 1 ? (effect > 0 ? 2 : 1) : 0);
    auto area = eng::Sprite::create("card/area_throw_" + std::to_string(index) + ".png");
    if (!area) return;
    eng::Size size = getContentSize();
    area->setAnchorPoint(eng::Vec2(1, 1));
    area->setPosition(size.width - kEdge, size.height - kEdge);
    addChild(area, 2);

    RowCursor rows{area->getContentSize().height, area->getContentSize().width / 2, 0};
    auto addIcon = [&](const char* file, const eng::Vec2& at) -> eng::Sprite* {
        if (!file) return nullptr;
        auto icon = eng::Sprite::create(folder + file);
        if (!icon) return nullptr;
        icon->setPosition(at);
        area->addChild(icon, 1);
        return icon.get();
    };
    auto addNumber = [&](const std::string& text, float fontSize, const eng::Vec2& at) {
        if (auto number = faceNumber(text, fontSize, colour)) {
            number->setPosition(at);
            area->addChild(number, 2);
        }
    };

    if (cardType_ == CARD_TOOL) {
        eng::Vec2 at = rows.next();
        addIcon(toolIcon(refID_), at);
        addNumber(std::to_string(count_), 37, at + eng::Vec2(16, -12));
    }
    if (stat >= 1) {
        const char* icon = nullptr;
        switch (throwable_->getTarget()) {
            case STAT_BREAK_SHIELD:
                icon = "break_shield.png";
                break;
            case STAT_BREAK_WEAPON:
                icon = "break_weapon.png";
                break;
            case STAT_HP:
                if (throwable_->getSkillType() == SKILL_PHYSICAL ||
                    throwable_->getSkillType() == SKILL_MAGICAL)
                    icon = "throw.png";
                break;
            default:
                break;
        }
        addIcon(icon, rows.next());
        addNumber(std::to_string(static_cast<int>(throwable_->getNormalStat())), 42, rows.next());
    }
    if (turn >= 1) {
        eng::Vec2 at = rows.next();
        addIcon(cardEffectIcon(throwable_->getEffectType()), at);
        addNumber(std::to_string(static_cast<int>(turn)), 37, at + eng::Vec2(16, -12));
        if (effect > 0) addNumber(std::to_string(static_cast<int>(effect)), 42, rows.next());
    }
}

void Card::selfConstructForSkill() {
    if (cardType_ != CARD_SKILL) return;
    removeAllChildren();
    // A skill shown in a slot comes back to its full panel as well.
    selector_ = PANEL_CARD;
    if (!initCardPanel()) {
        eng::log("Panel init Error!!");
        return;
    }
    addFadePanel();
    if (!throwable_) {
        eng::log("please check throwable...");
        return;
    }
    const std::string folder = "card/skill/";
    const eng::Color4B colour = kSkillColour;
    eng::Size size = getContentSize();
    float stat = getLevelledStat();
    float turn = getLevelledTurn();
    float effect = getLevelledEffectStat();
    TargetStat sample = throwable_->getSample();

    // The sample pill: which stat the amount comes from, and how.
    if (sample != STAT_NONE && stat > 0) {
        std::string text = throwable_->getStatType() ? "x" : "+";
        if (throwable_->getStatType()) {
            char buffer[32];
            std::snprintf(buffer, sizeof(buffer), "%.2f", static_cast<double>(stat));
            text += buffer;
        } else {
            text += std::to_string(static_cast<int>(stat));
        }
        bool onOpponent = throwable_->getSampleSelector();
        float stretch = (onOpponent ? 1.4f : 1.0f) + 0.4f * static_cast<float>(text.size() / 3);
        if (auto pill = eng::Sprite::create("card/area_hand_1.png")) {
            pill->setAnchorPoint(eng::Vec2(0, 0));
            pill->setPosition(kEdge, kEdge);
            pill->setScaleX(stretch);
            addChild(pill, 2);
            float midY = kEdge + pill->getContentSize().height / 2;
            float x = kEdge + 26.0f;
            auto addPillIcon = [&](const char* file) {
                if (!file) return;
                if (auto icon = eng::Sprite::create(folder + file)) {
                    icon->setPosition(x, midY);
                    addChild(icon, 3);
                }
                x += kPillIconStep;
            };
            if (onOpponent) addPillIcon("monster.png");
            addPillIcon(sampleIcon(sample));
            if (auto label = faceNumber(text, 38, colour)) {
                label->setAnchorPoint(eng::Vec2(0, 0.5f));
                label->setPosition(x - 16.0f, midY);
                addChild(label, 3);
            }
        }
    }

    // The rows: target and effect.
    const char* targetIcon = nullptr;
    switch (throwable_->getTarget()) {
        case STAT_HP:
            targetIcon = throwable_->getMinus() ? "throw.png" : "healing.png";
            break;
        case STAT_BREAK_WEAPON:
            targetIcon = "break_weapon.png";
            break;
        case STAT_BREAK_SHIELD:
            targetIcon = "break_shield.png";
            break;
        default:
            break;
    }
    int arrow = 0;
    const char* effectIcon = skillEffectIcon(throwable_->getEffectType(), arrow);
    int index = (targetIcon ? 1 : -1) + (effectIcon ? (effect >= 1 ? 2 : 1) : 0);
    auto area = eng::Sprite::create("card/area_throw_" + std::to_string(index) + ".png");
    if (!area) return;
    area->setAnchorPoint(eng::Vec2(1, 1));
    area->setPosition(size.width - kEdge, size.height - kEdge);
    addChild(area, 2, CARD_TAG_SKILL_AREA);
    RowCursor rows{area->getContentSize().height, area->getContentSize().width / 2, 0};
    auto addNumber = [&](const std::string& text, float fontSize, const eng::Vec2& at, int tag) {
        if (auto number = faceNumber(text, fontSize, colour)) {
            number->setPosition(at);
            area->addChild(number, 2, tag);
        }
    };

    if (targetIcon) {
        if (auto icon = eng::Sprite::create(folder + targetIcon)) {
            icon->setPosition(rows.next());
            area->addChild(icon, 1);
        } else {
            rows.next();
        }
        bool known = sample == STAT_NONE && !throwable_->getStatType();
        int amount = known ? static_cast<int>(stat) : 0;
        addNumber(amountText(amount), 42, rows.next(), CARD_TAG_SKILL_NUMBER);
    }
    if (effectIcon) {
        eng::Vec2 at = rows.next();
        if (auto icon = eng::Sprite::create(folder + effectIcon)) {
            icon->setPosition(at);
            area->addChild(icon, 1);
            if (arrow != 0) {
                if (auto mark = eng::Sprite::create(folder + "arrow.png")) {
                    eng::Size iconSize = icon->getContentSize();
                    mark->setPosition(iconSize.width - 6.0f, iconSize.height - 6.0f);
                    if (arrow < 0) mark->setRotation(180.0f);
                    icon->addChild(mark, 1);
                }
            }
            if (auto turns = eng::Label::createWithTTF(std::to_string(static_cast<int>(turn)), kNumFont, 37,
                                                       eng::Size(), eng::TextHAlignment::CENTER)) {
                turns->setTextColor(colour);
                turns->enableOutline(eng::Color4B(199, 199, 199, 255), 2);
                turns->setPosition(icon->getContentSize().width / 2, icon->getContentSize().height / 2);
                icon->addChild(turns, 2);
            }
        }
        if (effect >= 1)
            addNumber(std::to_string(static_cast<int>(effect)), 42, rows.next(), eng::Node::INVALID_TAG);
    }
}

void Card::selfConvertSlotSprite() {
    removeAllChildren();
    selector_ = PANEL_SLOT;
    if (!initCardPanel()) {
        eng::log("Panel init Error!!");
        return;
    }
    eng::Size size = getContentSize();
    if (auto whole = eng::Sprite::create(imagePath_)) {
        eng::Size art = whole->getContentSize();
        float w = std::min(art.width, size.width);
        float h = std::min(art.height, size.height);
        eng::Rect crop((art.width - w) / 2, (art.height - h) / 2, w, h);
        if (auto cropped = eng::Sprite::create(imagePath_, crop)) {
            cropped->setPosition(size.width / 2, size.height / 2);
            addChild(cropped);
        }
    }
    const eng::Color4B slotColour(145, 118, 107, 255);
    auto bigNumber = [&](int value) {
        if (auto label = eng::Label::createWithTTF(std::to_string(value), kNumFont, 60, eng::Size(),
                                                   eng::TextHAlignment::CENTER)) {
            label->setTextColor(slotColour);
            label->enableOutline(kNumberOutline, 3);
            label->setPosition(size.width - 40.0f, 44.0f);
            addChild(label, 3, CARD_TAG_SLOT_NUMBER);
        }
    };
    switch (cardType_) {
        case CARD_TOOL:
            if (!handable_) {
                eng::log("Tool handable is null...");
                break;
            }
            bigNumber(handable_->getPhy() + handable_->getMgc());
            break;
        case CARD_GEAR: {
            if (count_ > 0) {
                eng::Vec2 at(40.0f, size.height - 40.0f);
                if (auto badge = eng::Sprite::create("card/gear_damage.png")) {
                    badge->setPosition(at);
                    addChild(badge, 2);
                }
                if (auto label = eng::Label::createWithTTF(damageText(count_), kNumFont, 32, eng::Size(),
                                                           eng::TextHAlignment::CENTER)) {
                    label->setTextColor(eng::Color4B(129, 102, 91, 255));
                    label->enableOutline(kNumberOutline, 2);
                    label->setPosition(at);
                    addChild(label, 3, CARD_TAG_SLOT_DAMAGE);
                }
            }
            int phy = handable_ ? handable_->getPhy() : 0;
            int mgc = handable_ ? handable_->getMgc() : 0;
            bigNumber(phy - count_ + mgc);
            break;
        }
        case CARD_SKILL:
            if (auto label = eng::Label::createWithTTF("LV " + std::to_string(level_), kNumFont, 42,
                                                       eng::Size(), eng::TextHAlignment::CENTER)) {
                label->setTextColor(eng::Color4B::WHITE);
                label->enableOutline(kSkillColour, 5);
                label->setPosition(size.width / 2, 36.0f);
                addChild(label, 3, CARD_TAG_SLOT_LEVEL);
            }
            break;
        default:
            break;
    }
}

void Card::updateSkillThrowStat(const Character* user, const Character* opponent) {
    if (!throwable_ || throwable_->getSample() == STAT_NONE) return;
    eng::Node* area = getChildByTag(CARD_TAG_SKILL_AREA);
    auto* label = area ? dynamic_cast<eng::Label*>(area->getChildByTag(CARD_TAG_SKILL_NUMBER)) : nullptr;
    if (!label) return;
    const Character* sampled = throwable_->getSampleSelector() ? opponent : user;
    if (!sampled) {
        label->setString("?");
        return;
    }
    label->setString(std::to_string(static_cast<int>(getResultStat(sampled))));
}
