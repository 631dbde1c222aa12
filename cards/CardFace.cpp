/*
 * Builds a card's three faces by adding sprites and labels as children of the card: the full
 * panel, the skill face and the slot face. Each builder first removes the card's children, sets
 * the selector and calls initCardPanel, then adds the parts for the card's type. Icons come from
 * one table searched by iconFor, and a choice without an entry draws no icon. The two area boxes
 * have one picture per content size, so the number of icons or rows is worked out before the box
 * is loaded. Tags on some children let later code find them, as showSkillAmount does to replace
 * the rows of a skill face.
 */
#include "cards/CardFace.h"

#include "cards/Card.h"
#include "cards/Character.h"

#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <cstdio>

namespace {

// Every label of the faces is made with this font, the level text of a skill's slot face included.
const char* kNumFont = "fonts/num.otf";

// Face layout, in card pixels from the lower-left corner.
constexpr float kEdge = 6.0f;           // margin of the areas from the card's edges
constexpr float kLineTop = 36.0f;       // first row of the throw area, below its top
constexpr float kLineStep = 42.0f;      // one row of the throw area
constexpr float kHandIconStep = 72.0f;  // icon and number pairs of the hand area, side by side
// addSamplePill moves its x by this much after each icon, so the text that follows shifts right
// when the pill has two icons.
constexpr float kPillIconStep = 40.0f;  // icons of a skill's sample pill

// The text colour tells the card types apart. buildFull hands the gear, tool or food colour down
// to the area builders, while the skill parts use kSkillColour directly.
const eng::Color4B kGearColour(94, 78, 71, 255);
const eng::Color4B kToolColour(72, 91, 107, 255);
const eng::Color4B kFoodColour(95, 158, 78, 255);
const eng::Color4B kSkillColour(122, 52, 52, 255);
const eng::Color4B kNumberOutline(240, 236, 228, 255);

// Every icon choice of the faces: for a kind of choice and a value (a card
// id, a TargetStat, an EffectType or a HandableType), the file under the
// card type's folder and, for the skill face's stat effects, the arrow.
struct IconChoice {
    // The kind has to be part of the key because the values come from several enums and card ids.
    // The same effect can also look different on two faces: EFFECT_ATK_DOWN is break_weapon.png as
    // a CardEffect but effect_atk.png with a down arrow as a SkillEffect.
    FaceIcon kind;
    int value;
    const char* file;
    int arrow;
};
// iconFor takes the first match, so a second entry with the same kind and value would never be
// reached. A pair that is left out means no icon, as with HandMagic and HAND_HEAL. The names hold
// no folder, because the caller puts its own in front: throw.png is loaded from a different folder
// for each card type.
const IconChoice kIcons[] = {
    // The tool a tool card is made for.
    {FaceIcon::Tool, 3000, "rock.png", 0},
    {FaceIcon::Tool, 3001, "web.png", 0},
    {FaceIcon::Tool, 3002, "chest.png", 0},
    {FaceIcon::Tool, 3003, "cup.png", 0},
    // The stat a skill's amount is sampled from.
    {FaceIcon::Sample, STAT_HP, "hp.png", 0},
    {FaceIcon::Sample, STAT_HP_LOST, "hp_decrease.png", 0},
    {FaceIcon::Sample, STAT_HP_MAX, "hp_max.png", 0},
    {FaceIcon::Sample, STAT_ATK, "atk.png", 0},
    {FaceIcon::Sample, STAT_DEF, "def.png", 0},
    {FaceIcon::Sample, STAT_MGC, "mgc.png", 0},
    {FaceIcon::Sample, STAT_MRG, "mrg.png", 0},
    // The effect row of the full face.
    {FaceIcon::CardEffect, EFFECT_ATK_DOWN, "break_weapon.png", 0},
    {FaceIcon::CardEffect, EFFECT_DEF_DOWN, "break_shield.png", 0},
    {FaceIcon::CardEffect, EFFECT_STUN, "stun.png", 0},
    {FaceIcon::CardEffect, EFFECT_POISON, "poison.png", 0},
    {FaceIcon::CardEffect, EFFECT_BLEEDING, "bleeding.png", 0},
    {FaceIcon::CardEffect, EFFECT_HEALING, "healing.png", 0},
    // The effect row of the skill face: stat changes carry an arrow.
    {FaceIcon::SkillEffect, EFFECT_ATK_UP, "effect_atk.png", 1},
    {FaceIcon::SkillEffect, EFFECT_ATK_DOWN, "effect_atk.png", -1},
    {FaceIcon::SkillEffect, EFFECT_DEF_UP, "effect_def.png", 1},
    {FaceIcon::SkillEffect, EFFECT_DEF_DOWN, "effect_def.png", -1},
    {FaceIcon::SkillEffect, EFFECT_MGC_UP, "effect_mgc.png", 1},
    {FaceIcon::SkillEffect, EFFECT_MGC_DOWN, "effect_mgc.png", -1},
    {FaceIcon::SkillEffect, EFFECT_MRG_UP, "effect_mrg.png", 1},
    {FaceIcon::SkillEffect, EFFECT_MRG_DOWN, "effect_mrg.png", -1},
    {FaceIcon::SkillEffect, EFFECT_STUN, "stun.png", 0},
    {FaceIcon::SkillEffect, EFFECT_POISON, "poison.png", 0},
    {FaceIcon::SkillEffect, EFFECT_BLEEDING, "bleeding.png", 0},
    {FaceIcon::SkillEffect, EFFECT_HEALING, "healing.png", 0},
    // The hand area: the physical and the magic part by the hand type.
    {FaceIcon::HandPhysical, HAND_SHIELD, "def.png", 0},
    {FaceIcon::HandPhysical, HAND_HEAL, "heal.png", 0},
    {FaceIcon::HandPhysical, HAND_WEAPON, "atk.png", 0},
    {FaceIcon::HandPhysical, HAND_TOOL, "atk.png", 0},
    {FaceIcon::HandMagic, HAND_WEAPON, "mgc.png", 0},
    {FaceIcon::HandMagic, HAND_TOOL, "mgc.png", 0},
    {FaceIcon::HandMagic, HAND_SHIELD, "mrg.png", 0},
    // The target row of the full face (hit points only for physical and
    // magic skill types, which the face checks).
    {FaceIcon::ThrowTarget, STAT_BREAK_SHIELD, "break_shield.png", 0},
    {FaceIcon::ThrowTarget, STAT_BREAK_WEAPON, "break_weapon.png", 0},
    {FaceIcon::ThrowTarget, STAT_HP, "throw.png", 0},
    // The target row of the skill face: a loss of hit points or a gain.
    {FaceIcon::SkillTargetLoss, STAT_HP, "throw.png", 0},
    {FaceIcon::SkillTargetGain, STAT_HP, "healing.png", 0},
    {FaceIcon::SkillTargetLoss, STAT_BREAK_WEAPON, "break_weapon.png", 0},
    {FaceIcon::SkillTargetGain, STAT_BREAK_WEAPON, "break_weapon.png", 0},
    {FaceIcon::SkillTargetLoss, STAT_BREAK_SHIELD, "break_shield.png", 0},
    {FaceIcon::SkillTargetGain, STAT_BREAK_SHIELD, "break_shield.png", 0},
};

std::string damageText(int count) {
    // The longest 32-bit int has 11 characters; with the added minus sign and the terminator that
    // makes 13, so the buffer holds any count.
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

// Rows of a throw area: row k sits kLineTop + kLineStep * k below its top.
struct RowCursor {
    // Both values are in the area's own coordinates, whose origin is its lower-left corner. The
    // callers pass the area's height as top and half its width as x, which centres the rows.
    float top = 0.0f;
    float x = 0.0f;
    int row = 0;
    // Each call uses up a row, so the order of calls is the order on screen. With a top of 200 the
    // first call gives y = 200 - 36 = 164 and the second 164 - 42 = 122.
    eng::Vec2 next() { return eng::Vec2(x, top - kLineTop - kLineStep * static_cast<float>(row++)); }
};

}  // namespace

CardFace::Icon CardFace::iconFor(FaceIcon kind, int value) {
    // A plain search from the top is enough for a table this small. The file pointer that is
    // returned refers to a string literal, so callers may keep it without copying.
    for (const IconChoice& choice : kIcons)
        if (choice.kind == kind && choice.value == value) return {choice.file, choice.arrow};
    return {nullptr, 0};
}

bool CardFace::beginFullPanel(Card* card) {
    // Clearing comes first, so a card can be built again or change from its slot face to the full
    // panel without old parts staying underneath. It also means that a card whose panel fails to
    // load is left without children.
    card->removeAllChildren();
    card->setSelector(PANEL_CARD);
    if (!card->initCardPanel()) {
        eng::log("Panel init Error!!");
        return false;
    }
    // The art goes on here, before the builders add their boxes at z-order 2, so it lies behind
    // them.
    addFadePanel(card);
    return true;
}

void CardFace::buildFull(Card* card) {
    // This branch comes before beginFullPanel because buildSkill makes that call itself; the other
    // order would set up the panel twice.
    if (card->getCardType() == CARD_SKILL) {
        buildSkill(card);
        return;
    }
    if (!beginFullPanel(card)) return;

    // Colour and folder are settled once here and passed to both areas, so the icons and numbers
    // of one card match.
    eng::Color4B colour;
    std::string folder;
    switch (card->getCardType()) {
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

    eng::Size size = card->getContentSize();
    // The count of a gear card is its damage, shown from the first point on. An undamaged gear
    // card gets no badge at all rather than a zero.
    if (card->getCardType() == CARD_GEAR && card->getCount() >= 1) {
        eng::Vec2 at(size.width - kEdge - 30.0f, size.height * 0.5f - 20.0f);
        if (auto badge = eng::Sprite::create("card/gear_damage.png")) {
            badge->setScale(0.9f);
            badge->setPosition(at);
            card->addChild(badge, 2, CARD_TAG_DAMAGE_BADGE);
        }
        // The number is a sibling of the badge, not its child, so the badge's 0.9 scale doesn't
        // shrink it. Its z-order of 3 keeps it above the badge at 2.
        if (auto label = faceNumber(damageText(card->getCount()), 32, colour)) {
            label->setPosition(at);
            card->addChild(label, 3, CARD_TAG_DAMAGE_LABEL);
        }
    }
    addHandArea(card, folder, colour);
    addThrowArea(card, folder, colour);
}

void CardFace::addFadePanel(Card* card) {
    eng::Size size = card->getContentSize();
    if (auto art = eng::Sprite::create(card->getImagePath())) {
        art->setPosition(size.width / 2, size.height / 2);
        card->addChild(art);
    }
    // The fade panel starts fully transparent, and its z-order of 1000 puts it above the other
    // parts, which use 3 at most. The tag is how other code can reach it.
    if (auto fade = eng::Sprite::create("card/fade_panel.png")) {
        fade->setPosition(size.width / 2, size.height / 2);
        fade->setOpacity(0);
        card->addChild(fade, 1000, CARD_TAG_FADE_PANEL);
    }
}

void CardFace::addHandArea(Card* card, const std::string& folder, const eng::Color4B& colour) {
    // A card without a hand part just has no hand area, and unlike a missing throw part this isn't
    // logged.
    if (!card->getHandable()) return;
    struct HandIcon {
        std::string file;
        int value;
    };
    std::vector<HandIcon> icons;
    HandableType type = card->getHandable()->getType();
    // Physical, then magic: each with its icon by the hand type.
    const struct {
        int value;
        FaceIcon kind;
    } parts[] = {{card->getHandable()->getPhy(), FaceIcon::HandPhysical},
                 {card->getHandable()->getMgc(), FaceIcon::HandMagic}};
    // A part below 1 is skipped and leaves no gap. With phy 0 and mgc 3 the list holds one icon,
    // so the box is area_hand_1.png and the magic icon takes the first place.
    for (const auto& part : parts) {
        if (part.value < 1) continue;
        const char* file = iconFor(part.kind, type).file;
        if (file) {
            icons.push_back({file, part.value});
        } else {
            eng::log("unknown type...");
        }
    }
    if (icons.empty()) return;  // nothing to show: no empty box
    // The list has one or two entries here, so the picture is area_hand_1.png or area_hand_2.png.
    auto area = eng::Sprite::create("card/area_hand_" + std::to_string(icons.size()) + ".png");
    if (!area) return;
    area->setAnchorPoint(eng::Vec2(0, 0));
    area->setPosition(kEdge, kEdge);
    card->addChild(area, 2);
    float midY = area->getContentSize().height / 2;
    for (size_t k = 0; k < icons.size(); ++k) {
        // Positions are relative to the box because the icons are its children. The first pair has
        // its icon at x = 26 and its number at 62, the second at 98 and 134.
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

void CardFace::addThrowArea(Card* card, const std::string& folder, const eng::Color4B& colour) {
    // A full face is expected to have a throw part, so its absence is logged. The panel and the
    // hand area that are already drawn stay.
    if (!card->getThrowable()) {
        eng::log("please check throwable...");
        return;
    }
    float stat = card->getLevelledStat();
    float turn = card->getLevelledTurn();
    float effect = card->getLevelledEffectStat();
    // The index is the number of rows minus one. A tool icon takes one row, a stat two (icon and
    // number), an effect one, or two when it has an amount. Gear with stat 5, turn 2 and effect 3
    // gives -1 + 2 + 2 = 3, a box of four rows; a tool with neither stat nor turn gives 0, a box
    // of one.
    int index = (card->getCardType() == CARD_TOOL ? 0 : -1) + (stat >= 1 ? 2 : 0) +
                (turn >= 1 ? (effect > 0 ? 2 : 1) : 0);
    if (index < 0) return;  // no row to show: no empty box
    auto area = eng::Sprite::create("card/area_throw_" + std::to_string(index) + ".png");
    if (!area) return;
    eng::Size size = card->getContentSize();
    // The box is pinned by its upper-right corner, so a taller picture grows downwards and the
    // margin to the card's edges stays the same.
    area->setAnchorPoint(eng::Vec2(1, 1));
    area->setPosition(size.width - kEdge, size.height - kEdge);
    card->addChild(area, 2);

    RowCursor rows{area->getContentSize().height, area->getContentSize().width / 2, 0};
    // Accepts a null file, so the result of iconFor can be passed on without a test. The folder of
    // the card's type is put in front here.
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

    if (card->getCardType() == CARD_TOOL) {
        // The count is written over the lower right of the tool icon and takes no row, which is
        // why the index counts only one for a tool.
        eng::Vec2 at = rows.next();
        addIcon(iconFor(FaceIcon::Tool, card->getRefID()).file, at);
        addNumber(std::to_string(card->getCount()), 37, at + eng::Vec2(16, -12));
    }
    if (stat >= 1) {
        // A hit point throw shows its icon only for the physical and magic skill types.
        TargetStat target = card->getThrowable()->getTarget();
        SkillType skill = card->getThrowable()->getSkillType();
        const char* icon = target != STAT_HP || skill == SKILL_PHYSICAL || skill == SKILL_MAGICAL
                               ? iconFor(FaceIcon::ThrowTarget, target).file
                               : nullptr;
        // The row is used up even when there is no icon. The number then still stands in the
        // second of the two rows that the index counted, and the effect below keeps its place.
        addIcon(icon, rows.next());
        addNumber(std::to_string(static_cast<int>(card->getThrowable()->getNormalStat())), 42, rows.next());
    }
    // The conditions on turn and effect have to stay the same as in the index above, or the rows
    // would no longer fit the box. The turn count sits on the icon and needs no row; only an
    // effect amount takes a second one.
    if (turn >= 1) {
        eng::Vec2 at = rows.next();
        addIcon(iconFor(FaceIcon::CardEffect, card->getThrowable()->getEffectType()).file, at);
        addNumber(std::to_string(static_cast<int>(turn)), 37, at + eng::Vec2(16, -12));
        if (effect > 0) addNumber(std::to_string(static_cast<int>(effect)), 42, rows.next());
    }
}

void CardFace::buildSkill(Card* card) {
    // Other card types leave before anything is removed, so the face they already show is kept.
    if (card->getCardType() != CARD_SKILL) return;
    // A skill shown in a slot comes back to its full panel as well.
    if (!beginFullPanel(card)) return;
    // Tested after the panel is set up, so a skill card without a throw part still shows its panel
    // and art.
    if (!card->getThrowable()) {
        eng::log("please check throwable...");
        return;
    }
    addSamplePill(card);
    // A sampled amount is only known in battle (updateSkillThrowStat).
    const Throwable* throwable = card->getThrowable();
    // With a sample stat or a stat type set, the levelled stat is only an ingredient of the
    // amount. It then appears in the pill, and the rows start without a number.
    bool known = throwable->getSample() == STAT_NONE && !throwable->getStatType();
    addSkillRows(card, known ? static_cast<int>(card->getLevelledStat()) : kAmountUnknown);
}

void CardFace::addSamplePill(Card* card) {
    // The sample pill: which stat the amount comes from, and how.
    const Throwable* throwable = card->getThrowable();
    const std::string folder = "card/skill/";
    float stat = card->getLevelledStat();
    TargetStat sample = throwable->getSample();
    // A skill that samples nothing, or whose stat isn't positive, gets no pill.
    if (sample == STAT_NONE || stat <= 0) return;
    std::string text = throwable->getStatType() ? "x" : "+";
    // The stat type decides between a factor and an added amount: a stat of 1.5 reads "x1.50" as a
    // factor, while 12 reads "+12" as an addition.
    if (throwable->getStatType()) {
        char buffer[32];
        std::snprintf(buffer, sizeof(buffer), "%.2f", static_cast<double>(stat));
        text += buffer;
    } else {
        text += std::to_string(static_cast<int>(stat));
    }
    bool onOpponent = throwable->getSampleSelector();
    // The pill is widened for a second icon and for longer text, with a whole-number division on
    // the length. "+5" has 2 characters and adds nothing, so the factor is 1.0; "x1.50" has 5 and
    // adds 0.4, which gives 1.4, or 1.8 when the monster icon is shown too.
    float stretch = (onOpponent ? 1.4f : 1.0f) + 0.4f * static_cast<float>(text.size() / 3);
    auto pill = eng::Sprite::create("card/area_hand_1.png");
    if (!pill) return;
    pill->setAnchorPoint(eng::Vec2(0, 0));
    pill->setPosition(kEdge, kEdge);
    pill->setScaleX(stretch);
    // Icons and text are added to the card and not to the pill, since the pill's horizontal scale
    // would stretch its children. Their positions therefore include kEdge.
    card->addChild(pill, 2);
    float midY = kEdge + pill->getContentSize().height / 2;
    float x = kEdge + 26.0f;
    // Without a file x stays where it is, so the text moves up close. A file that is named but
    // fails to load still takes its step.
    auto addPillIcon = [&](const char* file) {
        if (!file) return;
        if (auto icon = eng::Sprite::create(folder + file)) {
            icon->setPosition(x, midY);
            card->addChild(icon, 3);
        }
        x += kPillIconStep;
    };
    if (onOpponent) addPillIcon("monster.png");
    addPillIcon(iconFor(FaceIcon::Sample, sample).file);
    if (auto label = faceNumber(text, 38, kSkillColour)) {
        // Anchored at its left edge, the text grows to the right, away from the icons. After one
        // icon x is 6 + 26 + 40 = 72 and the text starts at 56; after two it starts at 96.
        label->setAnchorPoint(eng::Vec2(0, 0.5f));
        label->setPosition(x - 16.0f, midY);
        card->addChild(label, 3);
    }
}

void CardFace::addSkillRows(Card* card, int amount) {
    // The rows: target and effect. The area holds one line for each icon
    // and each number it shows.
    const Throwable* throwable = card->getThrowable();
    // The sign of the skill picks the kind: for STAT_HP a loss shows throw.png and a gain
    // healing.png.
    const char* targetIcon =
        iconFor(throwable->getMinus() ? FaceIcon::SkillTargetLoss : FaceIcon::SkillTargetGain,
                throwable->getTarget())
            .file;
    Icon effectIcon = iconFor(FaceIcon::SkillEffect, throwable->getEffectType());
    float effect = card->getLevelledEffectStat();
    // The number belongs to the target icon, so without an icon it is left out even when the
    // amount is known. An amount of zero counts as known and is shown.
    const bool amountShown = targetIcon && amount != kAmountUnknown;
    // The box pictures are numbered from 0, hence lines - 1 below. A target with its amount and an
    // effect with its own make four lines and load area_throw_3.png; a target alone loads
    // area_throw_0.png.
    int lines = (targetIcon ? (amountShown ? 2 : 1) : 0) + (effectIcon.file ? (effect >= 1 ? 2 : 1) : 0);
    if (lines == 0) return;  // nothing to show: no empty box
    auto area = eng::Sprite::create("card/area_throw_" + std::to_string(lines - 1) + ".png");
    if (!area) return;
    eng::Size size = card->getContentSize();
    area->setAnchorPoint(eng::Vec2(1, 1));
    area->setPosition(size.width - kEdge, size.height - kEdge);
    // showSkillAmount finds the box by this tag. Everything in the rows is a child of the box, so
    // removing it takes the whole set away.
    card->addChild(area, 2, CARD_TAG_SKILL_AREA);
    RowCursor rows{area->getContentSize().height, area->getContentSize().width / 2, 0};
    if (targetIcon) {
        if (auto icon = eng::Sprite::create(std::string("card/skill/") + targetIcon)) {
            icon->setPosition(rows.next());
            area->addChild(icon, 1);
        }
        if (amountShown) {
            // The row is taken before the label is made, so the effect rows below keep their place
            // even if the label fails.
            eng::Vec2 numberAt = rows.next();
            if (auto number = faceNumber(std::to_string(amount), 42, kSkillColour)) {
                number->setPosition(numberAt);
                area->addChild(number, 2, CARD_TAG_SKILL_NUMBER);
            }
        }
    }
    if (effectIcon.file) {
        // The icon's row is taken in a statement of its own because C++ doesn't fix the order in
        // which arguments are evaluated. With two next() calls in the call below, icon and number
        // could swap rows.
        eng::Vec2 at = rows.next();
        addSkillEffect(card, area.get(), effectIcon, at, effect >= 1 ? rows.next() : at);
    }
}

void CardFace::addSkillEffect(Card* card, eng::Node* area, const Icon& effectIcon, const eng::Vec2& iconAt,
                              const eng::Vec2& numberAt) {
    const std::string folder = "card/skill/";
    if (auto icon = eng::Sprite::create(folder + effectIcon.file)) {
        icon->setPosition(iconAt);
        area->addChild(icon, 1);
        // The arrow is a child of the icon and is placed in the icon's coordinates, near its
        // upper-right corner. One picture serves both directions: turned by 180 degrees it points
        // down.
        if (effectIcon.arrow != 0) {
            if (auto mark = eng::Sprite::create(folder + "arrow.png")) {
                eng::Size iconSize = icon->getContentSize();
                mark->setPosition(iconSize.width - 6.0f, iconSize.height - 6.0f);
                if (effectIcon.arrow < 0) mark->setRotation(180.0f);
                icon->addChild(mark, 1);
            }
        }
        // The turns left are written on the middle of the icon and need no row, so addSkillRows
        // doesn't count them.
        if (auto turns = eng::Label::createWithTTF(std::to_string(static_cast<int>(card->getLevelledTurn())),
                                                   kNumFont, 37, eng::Size(), eng::TextHAlignment::CENTER)) {
            turns->setTextColor(kSkillColour);
            turns->enableOutline(eng::Color4B(199, 199, 199, 255), 2);
            turns->setPosition(icon->getContentSize().width / 2, icon->getContentSize().height / 2);
            icon->addChild(turns, 2);
        }
    }
    float effect = card->getLevelledEffectStat();
    // The same threshold as in addSkillRows, which reserves a row for this number only from 1 up.
    // Below that, numberAt is just the icon's position and isn't used.
    if (effect >= 1) {
        if (auto number = faceNumber(std::to_string(static_cast<int>(effect)), 42, kSkillColour)) {
            number->setPosition(numberAt);
            area->addChild(number, 2, eng::Node::INVALID_TAG);
        }
    }
}

void CardFace::buildSlot(Card* card) {
    card->removeAllChildren();
    card->setSelector(PANEL_SLOT);
    if (!card->initCardPanel()) {
        eng::log("Panel init Error!!");
        return;
    }
    eng::Size size = card->getContentSize();
    // The whole picture is loaded first only to learn its size; the sprite that is added is a
    // second one with the crop.
    if (auto whole = eng::Sprite::create(card->getImagePath())) {
        eng::Size art = whole->getContentSize();
        float w = std::min(art.width, size.width);
        float h = std::min(art.height, size.height);
        // Cuts the middle out of the art. For art of 300 x 400 on a slot of 200 x 200 the crop
        // starts at (50, 100) and is 200 x 200. The minimum above keeps the crop inside the
        // picture, so smaller art is shown whole and isn't enlarged.
        eng::Rect crop((art.width - w) / 2, (art.height - h) / 2, w, h);
        if (auto cropped = eng::Sprite::create(card->getImagePath(), crop)) {
            cropped->setPosition(size.width / 2, size.height / 2);
            card->addChild(cropped);
        }
    }
    const eng::Color4B slotColour(145, 118, 107, 255);
    // The main value of a tool or gear card, in the lower-right corner, tagged so that it can be
    // found later.
    auto bigNumber = [&](int value) {
        if (auto label = eng::Label::createWithTTF(std::to_string(value), kNumFont, 60, eng::Size(),
                                                   eng::TextHAlignment::CENTER)) {
            label->setTextColor(slotColour);
            label->enableOutline(kNumberOutline, 3);
            label->setPosition(size.width - 40.0f, 44.0f);
            card->addChild(label, 3, CARD_TAG_SLOT_NUMBER);
        }
    };
    switch (card->getCardType()) {
        case CARD_TOOL:
            if (!card->getHandable()) {
                eng::log("Tool handable is null...");
                break;
            }
            // A tool's count isn't taken off here, because it isn't damage as it is for gear.
            bigNumber(card->getHandable()->getPhy() + card->getHandable()->getMgc());
            break;
        // The braces are needed: without them the jump to the later cases would skip the
        // initialisation of phy and mgc, which C++ doesn't allow.
        case CARD_GEAR: {
            if (card->getCount() > 0) {
                eng::Vec2 at(40.0f, size.height - 40.0f);
                if (auto badge = eng::Sprite::create("card/gear_damage.png")) {
                    badge->setPosition(at);
                    card->addChild(badge, 2);
                }
                if (auto label = eng::Label::createWithTTF(damageText(card->getCount()), kNumFont, 32,
                                                           eng::Size(), eng::TextHAlignment::CENTER)) {
                    label->setTextColor(eng::Color4B(129, 102, 91, 255));
                    label->enableOutline(kNumberOutline, 2);
                    label->setPosition(at);
                    card->addChild(label, 3, CARD_TAG_SLOT_DAMAGE);
                }
            }
            int phy = card->getHandable() ? card->getHandable()->getPhy() : 0;
            int mgc = card->getHandable() ? card->getHandable()->getMgc() : 0;
            // What is left of the gear after its damage: phy 5, mgc 2 and a count of 3 show 4. A
            // gear card without a hand part counts as 0 for both values.
            bigNumber(phy - card->getCount() + mgc);
            break;
        }
        // A skill's slot shows only its level, with the colours the other way round: light text on
        // a thick rim in the skill colour.
        case CARD_SKILL:
            if (auto label = eng::Label::createWithTTF("LV " + std::to_string(card->getLevel()), kNumFont, 42,
                                                       eng::Size(), eng::TextHAlignment::CENTER)) {
                label->setTextColor(eng::Color4B::WHITE);
                label->enableOutline(kSkillColour, 5);
                label->setPosition(size.width / 2, 36.0f);
                card->addChild(label, 3, CARD_TAG_SLOT_LEVEL);
            }
            break;
        default:
            break;
    }
}

void CardFace::showSkillAmount(Card* card, const Character* user, const Character* opponent) {
    if (!card->getThrowable() || card->getThrowable()->getSample() == STAT_NONE) return;
    // Only the skill face has the rows; a card in a hand shows none.
    eng::Node* area = card->getChildByTag(CARD_TAG_SKILL_AREA);
    if (!area) return;
    // The skill's own flag says whose stats are read. If that character is missing, the amount
    // becomes unknown and the rows are drawn without a number.
    const Character* sampled = card->getThrowable()->getSampleSelector() ? opponent : user;
    int amount = sampled ? static_cast<int>(card->getResultStat(sampled)) : kAmountUnknown;
    // The rows are laid out again: the number takes a line of its own.
    card->removeChild(area, true);
    addSkillRows(card, amount);
}
