/*
 * Builds and refreshes the stat boxes, icons and numbers that lie on a character's picture. build
 * adds every part once under its tag, and the other methods find the parts again by tag, so the
 * visible icons themselves are the only record of which stats are shown. After updateStat shows or
 * hides a stat, updateBotArea or updateTopArea has to run to close the gaps and pick the box of
 * the right height. floatingNumber is separate: it adds a short-lived label and leaves the display
 * as it is.
 */
#include "battle/StatDisplay.h"

#include "cards/Character.h"

#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

#include <cstdio>
#include <string>

namespace {

const char* const kNumberFont = "fonts/num.otf";
const float kNumberSize = 55.0f;
// Dark ink: the numbers stand on the tan stat boxes.
const eng::Color4B kNumberColour(48, 32, 20, 255);
// Numbers keep this far inside their box's right edge (the top box's right
// edge is the owner's, less the layout's inset; the bottom box is 150 wide at 8).
constexpr float kTopRightRoom = 18.0f;
// The bottom box ends at 8 + 150 = 158, so this leaves a margin of 10. It can be a constant
// because build puts that box at x 8 for every layout.
constexpr float kBotAreaRight = 148.0f;

// Any tag other than these three is measured against the bottom box.
bool isTopNumber(int tag) {
    return tag == CHARACTER_TAG_LABEL_HP || tag == CHARACTER_TAG_LABEL_DEF || tag == CHARACTER_TAG_LABEL_MRG;
}

// Narrows a number that would run past its box, so every value fits.
void fitNumber(const eng::Node* owner, eng::Label* label, int tag) {
    // The labels are anchored at their left edge, so the room is the right limit less the label's
    // x. On an owner 743 wide the top limit is 725, and a label at x 653 may be 72 wide.
    const float right = isTopNumber(tag) ? owner->getContentSize().width - kTopRightRoom : kBotAreaRight;
    label->fitWidth(right - label->getPositionX());
}

// A part that was never added counts as hidden, so a missing picture does not take up a row.
bool isShown(const eng::Node* owner, int tag) {
    eng::Node* node = owner->getChildByTag(tag);
    return node && node->isVisible();
}

void show(const eng::Node* owner, int tag, bool visible) {
    if (eng::Node* node = owner->getChildByTag(tag)) node->setVisible(visible);
}

void place(const eng::Node* owner, int tag, const eng::Vec2& position) {
    if (eng::Node* node = owner->getChildByTag(tag)) node->setPosition(position);
}

void addPicture(eng::Node* owner, const std::string& file, const eng::Vec2& anchor, const eng::Vec2& position,
                int tag, bool visible) {
    eng::RefPtr<eng::Sprite> picture = eng::Sprite::create(file);
    // A picture that cannot be loaded is left out; the code that looks it up later copes with its
    // absence.
    if (!picture) return;
    picture->setAnchorPoint(anchor);
    picture->setPosition(position);
    picture->setVisible(visible);
    owner->addChild(picture, 10, tag);
}

void addNumber(eng::Node* owner, const eng::Vec2& position, int tag, bool visible) {
    eng::RefPtr<eng::Label> label = eng::Label::createWithTTF("0", kNumberFont, kNumberSize);
    if (!label) return;
    label->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
    label->setTextColor(kNumberColour);
    label->setPosition(position);
    label->setVisible(visible);
    // Numbers go one layer above the boxes and icons, which sit at 10.
    owner->addChild(label, 11, tag);
}

}  // namespace

const StatDisplay::Layout& StatDisplay::monsterLayout() {
    // Built on the first call and shared afterwards, so the returned reference stays valid. The
    // values are matched to the fields of Layout by position, so their order must follow the
    // struct.
    static const Layout layout{eng::Vec2(35, 47),
                               47,
                               40,
                               8,
                               120,
                               41,
                               47,
                               30,
                               eng::Color4B(0, 255, 0, 255),
                               eng::Color4B(6, 141, 204, 255),
                               eng::Color4B(255, 0, 0, 255)};
    return layout;
}

const StatDisplay::Layout& StatDisplay::playerLayout() {
    static const Layout layout{eng::Vec2(29, 45),
                               45,
                               40,
                               0,
                               120,
                               41,
                               45,
                               30,
                               eng::Color4B(38, 104, 29, 255),
                               eng::Color4B(6, 141, 204, 255),
                               eng::Color4B(110, 50, 50, 255)};
    return layout;
}

void StatDisplay::build(eng::Node* owner, const Layout& layout) {
    const eng::Size size = owner->getContentSize();
    // The three top boxes are anchored at their upper right corner, so this one point serves them
    // all and the taller ones reach further down.
    const eng::Vec2 corner(size.width - layout.topInset, size.height - layout.topInset);

    // The boxes are added before the icons of the same layer, so that the icons end up on top of
    // them.
    addPicture(owner, "character/ui/area_bot_1.png", eng::Vec2(0, 0), eng::Vec2(8, 8),
               CHARACTER_TAG_BOT_AREA_1, false);
    addPicture(owner, "character/ui/area_bot_2.png", eng::Vec2(0, 0), eng::Vec2(8, 8),
               CHARACTER_TAG_BOT_AREA_2, false);
    const eng::Vec2 bot = layout.botOrigin;
    const eng::Vec2 botLabel = bot + eng::Vec2(layout.botLabelGap, 0);
    // Both stats start hidden on the same spot; updateBotArea separates them once both are shown.
    addPicture(owner, "character/ui/icon_atk.png", eng::Vec2(0.5f, 0.5f), bot, CHARACTER_TAG_ICON_ATK, false);
    addPicture(owner, "character/ui/icon_mgc.png", eng::Vec2(0.5f, 0.5f), bot, CHARACTER_TAG_ICON_MGC, false);
    addNumber(owner, botLabel, CHARACTER_TAG_LABEL_ATK, false);
    addNumber(owner, botLabel, CHARACTER_TAG_LABEL_MGC, false);

    addPicture(owner, "character/ui/area_top_1.png", eng::Vec2(1, 1), corner, CHARACTER_TAG_TOP_AREA_1, true);
    addPicture(owner, "character/ui/area_top_2.png", eng::Vec2(1, 1), corner, CHARACTER_TAG_TOP_AREA_2,
               false);
    addPicture(owner, "character/ui/area_top_3.png", eng::Vec2(1, 1), corner, CHARACTER_TAG_TOP_AREA_3,
               false);
    const eng::Vec2 top(size.width - layout.topIconFromRight, size.height - layout.topIconFromTop);
    const eng::Vec2 topLabel = top + eng::Vec2(layout.topLabelGap, 0);
    addPicture(owner, "character/ui/icon_hp.png", eng::Vec2(0.5f, 0.5f), top, CHARACTER_TAG_ICON_HP, true);
    addPicture(owner, "character/ui/icon_def.png", eng::Vec2(0.5f, 0.5f), top, CHARACTER_TAG_ICON_DEF, false);
    addPicture(owner, "character/ui/icon_mrg.png", eng::Vec2(0.5f, 0.5f), top, CHARACTER_TAG_ICON_MRG, false);
    // Health is the one stat visible from the start, matching the one-row box above. It reads 0
    // until updateHp is called.
    addNumber(owner, topLabel, CHARACTER_TAG_LABEL_HP, true);
    addNumber(owner, topLabel, CHARACTER_TAG_LABEL_DEF, false);
    addNumber(owner, topLabel, CHARACTER_TAG_LABEL_MRG, false);
}

// Health stays visible at 0 or below, unlike the stats handled by updateStat. The text is set
// before the fit, which depends on its width.
void StatDisplay::updateHp(const eng::Node* owner, int hp) {
    if (auto* label = owner->getChildByTag<eng::Label>(CHARACTER_TAG_LABEL_HP)) {
        label->setString(std::to_string(hp));
        fitNumber(owner, label, CHARACTER_TAG_LABEL_HP);
    }
}

void StatDisplay::updateStat(const eng::Node* owner, int iconTag, int labelTag, int total) {
    eng::Node* icon = owner->getChildByTag(iconTag);
    auto* label = owner->getChildByTag<eng::Label>(labelTag);
    // Icon and number are switched together or not at all.
    if (!icon || !label) return;
    // A total of 0 or less hides the row. The old text stays in the hidden label and is replaced
    // before the stat is next seen.
    bool visible = total >= 1;
    icon->setVisible(visible);
    label->setVisible(visible);
    if (visible) {
        label->setString(std::to_string(total));
        fitNumber(owner, label, labelTag);
    }
}

// Gives 0 to 2, counted from the visible icons and not from the stat values.
int StatDisplay::visibleBotRows(const eng::Node* owner) {
    return (isShown(owner, CHARACTER_TAG_ICON_ATK) ? 1 : 0) +
           (isShown(owner, CHARACTER_TAG_ICON_MGC) ? 1 : 0);
}

int StatDisplay::visibleTopRows(const eng::Node* owner) {
    // The 1 stands for health, which is counted without a check, so the result is 1 to 3.
    return 1 + (isShown(owner, CHARACTER_TAG_ICON_DEF) ? 1 : 0) +
           (isShown(owner, CHARACTER_TAG_ICON_MRG) ? 1 : 0);
}

void StatDisplay::updateBotArea(const eng::Node* owner, const Layout& layout) {
    // An owner without the bottom box has no display to arrange.
    if (!owner->getChildByTag(CHARACTER_TAG_BOT_AREA_1)) return;
    const eng::Vec2 first = layout.botOrigin;
    const eng::Vec2 second = first + eng::Vec2(0, layout.botRowStep);
    const eng::Vec2 gap(layout.botLabelGap, 0);
    bool attack = isShown(owner, CHARACTER_TAG_ICON_ATK);
    bool magic = isShown(owner, CHARACTER_TAG_ICON_MGC);
    if (attack) {
        place(owner, CHARACTER_TAG_ICON_ATK, first);
        place(owner, CHARACTER_TAG_LABEL_ATK, first + gap);
    }
    if (magic) {
        // Magic moves down to the first row when attack is hidden. With a first row at y 47 and a
        // step of 47, it stands at 94 beside a visible attack and at 47 alone.
        const eng::Vec2 row = attack ? second : first;
        place(owner, CHARACTER_TAG_ICON_MGC, row);
        place(owner, CHARACTER_TAG_LABEL_MGC, row + gap);
    }
    // With no visible stat neither box is shown; otherwise exactly one is, sized for the rows.
    int rows = visibleBotRows(owner);
    show(owner, CHARACTER_TAG_BOT_AREA_1, rows == 1);
    show(owner, CHARACTER_TAG_BOT_AREA_2, rows == 2);
}

void StatDisplay::updateTopArea(const eng::Node* owner, const Layout& layout) {
    eng::Node* hpIcon = owner->getChildByTag(CHARACTER_TAG_ICON_HP);
    if (!hpIcon) return;
    // The rows hang from where the health icon stands now, not from the owner's size, so they
    // follow the icon if it was moved.
    const eng::Vec2 hp = hpIcon->getPosition();
    const eng::Vec2 gap(layout.topLabelGap, 0);
    const eng::Vec2 first = hp - eng::Vec2(0, layout.topRowStep);
    // Top rows grow downwards, so the step is subtracted. With health at y 284 and a step of 45,
    // defence stands at 239 and resistance at 194, or at 239 when defence is hidden.
    const eng::Vec2 second = hp - eng::Vec2(0, 2 * layout.topRowStep);
    bool defence = isShown(owner, CHARACTER_TAG_ICON_DEF);
    bool resistance = isShown(owner, CHARACTER_TAG_ICON_MRG);
    if (defence) {
        place(owner, CHARACTER_TAG_ICON_DEF, first);
        place(owner, CHARACTER_TAG_LABEL_DEF, first + gap);
    }
    if (resistance) {
        const eng::Vec2 row = defence ? second : first;
        place(owner, CHARACTER_TAG_ICON_MRG, row);
        place(owner, CHARACTER_TAG_LABEL_MRG, row + gap);
    }
    int rows = visibleTopRows(owner);
    show(owner, CHARACTER_TAG_TOP_AREA_1, rows == 1);
    show(owner, CHARACTER_TAG_TOP_AREA_2, rows == 2);
    show(owner, CHARACTER_TAG_TOP_AREA_3, rows == 3);
}

// Shows a change as a number that leaves from the stat's own label, copying its font, size, anchor
// and position. Each call makes a new label, so several changes can float at once. Without a label
// under the tag nothing happens.
void StatDisplay::floatingNumber(eng::Node* owner, int tag, int delta, const Layout& layout) {
    auto* source = owner->getChildByTag<eng::Label>(tag);
    if (!source) return;
    // The longest text, a sign and ten digits, needs 12 characters with the end mark, so 16 are
    // enough.
    char text[16];
    // Only gains need an added plus sign; %d writes the minus itself.
    std::snprintf(text, sizeof text, delta >= 1 ? "+%d" : "%d", delta);
    eng::RefPtr<eng::Label> label = eng::Label::createWithTTF(
        text, source->getFontFile(), source->getFontSize(), eng::Size(), source->getHorizontalAlignment());
    if (!label) return;
    label->setAnchorPoint(source->getAnchorPoint());
    label->setPosition(source->getPosition());
    label->enableOutline(eng::Color4B(255, 255, 255, 255), 5);
    float drift = 50.0f;
    if (delta >= 1) {
        label->setTextColor(tag == CHARACTER_TAG_LABEL_HP ? layout.riseHp : layout.riseOther);
    } else {
        label->setTextColor(layout.fall);
        drift = -50.0f;
    }
    // A zero change takes the falling branch but stays invisible, and its label is removed by the
    // same action as the others.
    if (delta == 0) label->setVisible(false);
    owner->addChild(label, 50);
    // The number drifts 50 units in 0.4 seconds, up for a gain and down for a loss, and fades
    // during the second half. Both parts end together, and then the label removes itself.
    label->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::MoveBy::create(0.4f, eng::Vec2(0, drift)),
                           eng::Sequence::create(eng::DelayTime::create(0.2f), eng::FadeOut::create(0.2f))),
        eng::RemoveSelf::create()));
}
