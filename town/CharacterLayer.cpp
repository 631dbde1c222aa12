/*
 * Shows the account's adventurers as a sideways row and lets the player browse them and select
 * one. The figures belong to the account and are only borrowed: initCharacter adopts them as
 * children after the layer is built, and closeLayer hands them back in a neutral state. index_ is
 * the adventurer in the middle, and is separate from the account's selection until choose stores
 * it. Touches change index_, then characterPositionAction slides the row and refreshes the texts
 * and gear. Running actions lock input until a move or fade is over.
 */
#include "town/CharacterLayer.h"

#include "app/GameManager.h"
#include "battle/RegionClass.h"
#include "db/Account.h"
#include "gear/Gear.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const kBold = "fonts/bold.otf";
const char* const kNumber = "fonts/num.otf";
const eng::Color3B kDark(51, 51, 51);

}  // namespace

// The middle adventurer stands at half the width and the others 440 apart. With width 1080 and
// index 1, adventurers 0, 1 and 2 stand at 100, 540 and 980. The cast drops fractions, so figures
// rest on whole coordinates.
float CharacterLayer::rowX(int i, int index, float width) {
    return static_cast<float>(static_cast<int>(ROW_STEP * static_cast<float>(i - index) + width / 2));
}

// With n = 3, next from 2 gives 0 and previous from 0 gives 2. An empty row gives 0, which
// regionAt then turns into null.
int CharacterLayer::stepIndex(int index, int n, bool next) {
    if (n <= 0) return 0;
    if (next) return index + 1 >= n ? 0 : index + 1;
    return index - 1 < 0 ? n - 1 : index - 1;
}

std::string CharacterLayer::statText(int value) {
    return value < 1 ? "-" : std::to_string(value);
}

eng::RefPtr<CharacterLayer> CharacterLayer::create() {
    eng::RefPtr<CharacterLayer> layer(new CharacterLayer());
    if (!layer->init()) return nullptr;
    return layer;
}

bool CharacterLayer::init() {
    if (!Layer::init()) return false;
    account_ = Account::getInstance();
    setCascadeOpacityEnabled(true);
    // Over the row, a notch is a swipe of WHEEL_SWIPE beside the figures: a
    // notch down shows the next adventurer, up the previous one.
    setWheelGesture([this](int toward, const eng::Vec2& pointer, eng::Vec2& from, eng::Vec2& to) {
        return wheelSwipe(toward, pointer, from, to);
    });
    return initUI();
}

// Turns a wheel notch into a made-up swipe that the touch methods handle like a finger's. Returns
// false, leaving from and to untouched, when the pointer is over none of the three figures around
// the middle.
bool CharacterLayer::wheelSwipe(int toward, const eng::Vec2& pointer, eng::Vec2& from, eng::Vec2& to) const {
    int n = static_cast<int>(account_->getRegions().size());
    // The row: the figures a touch can land on.
    bool over = false;
    float top = 0;
    for (int candidate : {stepIndex(index_, n, false), index_, stepIndex(index_, n, true)}) {
        RegionClass* region = regionAt(candidate);
        // Figures standing under another parent are not part of this row and must not catch the
        // wheel.
        if (!region || region->getParent() != this) continue;
        eng::Rect box = region->getWorldBoundingBox();
        over = over || box.containsPoint(pointer);
        top = std::max(top, box.getMaxY());
    }
    if (!over) return false;
    float width = eng::Director::getInstance()->getWinSize().width;
    // Starting 40 above the tallest figure makes onTouchBegan find no figure, so onTouchEnded
    // scrolls by direction alone. The clamp keeps both ends at least 20 inside the screen: at
    // width 1080 the start lies in 80 to 1000.
    from = eng::Vec2(std::clamp(pointer.x, WHEEL_SWIPE + 20, width - WHEEL_SWIPE - 20), top + 40);
    // A positive toward swipes right, so onTouchEnded sees a negative distance and steps to the
    // previous adventurer.
    to = from + eng::Vec2(toward > 0 ? WHEEL_SWIPE : -WHEEL_SWIPE, 0);
    return true;
}

bool CharacterLayer::initUI() {
    float width = eng::Director::getInstance()->getWinSize().width;
    eng::RefPtr<eng::Label> name =
        eng::Label::createWithTTF("", kBold, 69, eng::Size(), eng::TextHAlignment::CENTER);
    eng::RefPtr<eng::Label> captions = eng::Label::createWithTTF("atk\nmgc\ndef\nmrg\nhp", kBold, 41,
                                                                 eng::Size(), eng::TextHAlignment::RIGHT);
    eng::RefPtr<eng::Label> stats =
        eng::Label::createWithTTF("-\n-\n-\n-\n0", kNumber, 41, eng::Size(), eng::TextHAlignment::LEFT);
    eng::RefPtr<eng::Sprite> bottom = eng::Sprite::create("mainframe/panel_bottom.png");
    // Everything is checked before use; a failure here makes create return null instead of a
    // half-built layer.
    if (!name || !captions || !stats || !bottom) return false;
    name->setTextColor(eng::Color4B(153, 153, 153, 255));
    name->setAnchorPoint(eng::Vec2(0.5f, 1));
    name->setPosition(width / 2, 1670);
    addChild(name, 4, TAG_NAME);
    captions->setTextColor(eng::Color4B(204, 204, 204, 255));
    captions->setAnchorPoint(eng::Vec2(1, 1));
    captions->setPosition(width / 2 + 20, 1577);
    addChild(captions, 4, TAG_CAPTIONS);
    stats->setTextColor(eng::Color4B(204, 204, 204, 255));
    stats->setAnchorPoint(eng::Vec2(0, 1));
    stats->setPosition(width / 2 + 55, 1577);
    addChild(stats, 4, TAG_STATS);
    bottom->setAnchorPoint(eng::Vec2(0, 0));
    bottom->setPosition(0, 0);
    addChild(bottom, 2);

    // Slot i gets the base tag plus i, and viewCharacterInformation relies on that order to find
    // the place for each piece of gear. Both groups are spaced by the armour picture's width plus
    // a gap of 5.
    for (int i = 0; i < 3; ++i) {
        eng::RefPtr<eng::Sprite> armour = eng::Sprite::create("suit/ui/empty.png");
        eng::RefPtr<eng::Sprite> artifact = eng::Sprite::create("suit/ui/empty.png");
        if (!armour || !artifact) return false;
        float w = armour->getContentSize().width;
        armour->setPosition(102 + (w + 5) * static_cast<float>(i), ROW_Y);
        addChild(armour, 3, TAG_ARMOUR_SLOT + i);
        artifact->setPosition(633 + (w + 5) * static_cast<float>(i), ROW_Y);
        addChild(artifact, 3, TAG_ARTIFACT_SLOT + i);
    }

    choice_ = eng::Button::create("ui/long_button.png");
    back_ = eng::Button::create("mainframe/pub_button_back.png");
    if (!choice_ || !back_) return false;
    choice_->setTitleFontName(kBold);
    choice_->setTitleFontSize(50);
    choice_->setTitleText("Selected Character");
    choice_->setPosition(width / 2, 321);
    choice_->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
        if (type == eng::Button::TouchEventType::ENDED) choose();
    });
    addChild(choice_, 3, TAG_CHOICE);
    back_->setPosition(927, 286);
    back_->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
        if (type == eng::Button::TouchEventType::ENDED) leave();
    });
    addChild(back_, 3);
    return true;
}

// Null for an index outside the row, which covers an account without adventurers. The pointer is
// borrowed; the account's list keeps the reference.
RegionClass* CharacterLayer::regionAt(int index) const {
    std::vector<eng::RefPtr<RegionClass>>& regions = account_->getRegions();
    if (index < 0 || index >= static_cast<int>(regions.size())) return nullptr;
    return regions[static_cast<size_t>(index)].get();
}

// Fills the row from the account and must run before the layer is shown, since initUI builds only
// the fixed parts. It can run again on each opening, because figures are detached before they are
// added.
void CharacterLayer::initCharacter() {
    std::vector<eng::RefPtr<RegionClass>>& regions = account_->getRegions();
    for (const eng::RefPtr<RegionClass>& region : regions) {
        // A node can have only one parent, so a figure still standing elsewhere, or here from an
        // earlier call, has to leave first. Passing false skips the node's cleanup, as the figure
        // is used again at once.
        if (region->getParent()) region->removeFromParentAndCleanup(false);
        region->selfConstruct("");
    }
    index_ = account_->getSelectedCharacter();
    // A selection that no longer fits the list falls back to the first adventurer.
    if (index_ < 0 || index_ >= static_cast<int>(regions.size())) index_ = 0;
    float width = eng::Director::getInstance()->getWinSize().width;
    for (size_t i = 0; i < regions.size(); ++i) {
        RegionClass* region = regions[i].get();
        bool middle = static_cast<int>(i) == index_;
        region->setCascadeColorEnabled(true);
        region->setColor(middle ? eng::Color3B(255, 255, 255) : kDark);
        region->setScale(middle ? 1.0f : 0.9f);
        region->setAnchorPoint(eng::Vec2(0.5f, 0));
        region->setPosition(rowX(static_cast<int>(i), index_, width), ROW_Y);
        // The middle figure is drawn above its darkened, smaller neighbours, which it may overlap.
        addChild(eng::refOf(static_cast<eng::Node*>(region)), middle ? 1 : 0);
    }
    touched_ = nullptr;
    touchStart_ = eng::Vec2(0, 0);
    viewCharacterInformation();
}

void CharacterLayer::removeShownGear() {
    for (int i = 0; i < 3; ++i)
        for (int tag : {TAG_ARMOUR_SHOWN + i, TAG_ARTIFACT_SHOWN + i})
            if (eng::Node* shown = getChildByTag(tag)) {
                // Clearing the tag first means a lookup by tag can no longer return the outgoing
                // copy.
                shown->setTag(-1);
                shown->removeFromParent();
            }
}

// Brings the button title, name, stats and gear in line with index_. Does nothing for an empty
// row. The old gear copies go first, so an adventurer with fewer pieces shows bare slots.
void CharacterLayer::viewCharacterInformation() {
    RegionClass* region = regionAt(index_);
    if (!region) return;
    choice_->setTitleText(index_ == account_->getSelectedCharacter() ? "Selected Character"
                                                                     : "Character Choice");
    if (auto* name = getChildByTag<eng::Label>(TAG_NAME)) name->setString(region->getCharacterName());
    // The lines must keep the order of the captions: atk, mgc, def, mrg, hp. Hp skips statText, so
    // zero shows as 0 and not as a dash.
    if (auto* stats = getChildByTag<eng::Label>(TAG_STATS))
        stats->setString(statText(region->getTotalAtk()) + "\n" + statText(region->getTotalMgc()) + "\n" +
                         statText(region->getTotalDef()) + "\n" + statText(region->getTotalMrg()) + "\n" +
                         std::to_string(region->getTotalHp()));
    removeShownGear();
    Gear* worn[6] = {region->getGearHead(),  region->getGearShoulder(), region->getGearBody(),
                     region->getArtifact(0), region->getArtifact(1),    region->getArtifact(2)};
    // Entries 0 to 2 are armour and 3 to 5 artifacts. For k = 4 the slot tag is 3200 + 1 = 3201
    // and the copy's tag 3301.
    for (int k = 0; k < 6; ++k) {
        if (!worn[k]) continue;
        int slotTag = k < 3 ? TAG_ARMOUR_SLOT + k : TAG_ARTIFACT_SLOT + k - 3;
        int shownTag = k < 3 ? TAG_ARMOUR_SHOWN + k : TAG_ARTIFACT_SHOWN + k - 3;
        eng::Node* slot = getChildByTag(slotTag);
        // A copy: the worn gear itself may stand on the gear screen.
        eng::RefPtr<Gear> shown = Gear::createGear(worn[k]);
        if (!slot || !shown || !shown->selfConstruct(GEAR_PANEL_SLOT)) continue;
        shown->setPosition(slot->getPosition());
        addChild(shown, 5, shownTag);
    }
}

// Slides every figure to its place for the current index_, so callers set index_ first. The texts
// and gear change at once, without waiting for the slide.
void CharacterLayer::characterPositionAction() {
    std::vector<eng::RefPtr<RegionClass>>& regions = account_->getRegions();
    float width = eng::Director::getInstance()->getWinSize().width;
    for (size_t i = 0; i < regions.size(); ++i) {
        RegionClass* region = regions[i].get();
        bool middle = static_cast<int>(i) == index_;
        eng::Color3B tint = middle ? eng::Color3B(255, 255, 255) : kDark;
        region->setLocalZOrder(middle ? 1 : 0);
        // Stops any earlier action, so that two moves never pull one figure towards different
        // places.
        region->stopAllActions();
        region->runAction(eng::Spawn::create(
            eng::TintTo::create(MOVE_SECONDS, tint.r, tint.g, tint.b),
            eng::ScaleTo::create(MOVE_SECONDS, middle ? 1.0f : 0.9f),
            eng::MoveTo::create(MOVE_SECONDS, eng::Vec2(rowX(static_cast<int>(i), index_, width), ROW_Y))));
    }
    viewCharacterInformation();
}

void CharacterLayer::scrollAction(bool next) {
    index_ = stepIndex(index_, static_cast<int>(account_->getRegions().size()), next);
    characterPositionAction();
}

// True when nothing is running, neither on the layer nor on any adventurer; the name reads the
// other way round.
bool CharacterLayer::checkRunningAction() const {
    if (getNumberOfRunningActions() > 0) return false;
    for (const eng::RefPtr<RegionClass>& region : account_->getRegions())
        if (region->getNumberOfRunningActions() > 0) return false;
    return true;
}

// Refuses the touch while the row moves or the layer fades. Otherwise it accepts even when no
// figure is hit, because a swipe or tap beside the figures also moves the row.
bool CharacterLayer::onTouchBegan(const eng::Vec2& point) {
    if (!checkRunningAction()) return false;
    touchStart_ = point;
    touched_ = nullptr;
    int n = static_cast<int>(account_->getRegions().size());
    eng::Vec2 local = convertToNodeSpace(point);
    // Only the middle figure and its two neighbours can be touched. Where boxes overlap, the first
    // hit wins, in the order previous, middle, next.
    for (int candidate : {stepIndex(index_, n, false), index_, stepIndex(index_, n, true)}) {
        RegionClass* region = regionAt(candidate);
        if (region && region->getParent() == this && region->getBoundingBox().containsPoint(local)) {
            touched_ = region;
            break;
        }
    }
    return true;
}

void CharacterLayer::onTouchMoved(const eng::Vec2& point) {
    // Once let go, the figure is not picked up again if the finger returns; the release then
    // counts as a swipe beside the row.
    if (touched_ && std::fabs(point.x - touchStart_.x) > TOUCH_LEAVES) touched_ = nullptr;
}

void CharacterLayer::onTouchEnded(const eng::Vec2& point) {
    if (getNumberOfRunningActions() == 0) {
        // Positive when the finger moved left, which brings the next adventurer: from 600 to 540
        // gives 60.
        float d = touchStart_.x - point.x;
        // Released on the figure it began on, the touch is a tap: a neighbour moves to the middle,
        // while the middle figure itself changes nothing.
        if (touched_ && touched_->getBoundingBox().containsPoint(convertToNodeSpace(point))) {
            int position = -1;
            std::vector<eng::RefPtr<RegionClass>>& regions = account_->getRegions();
            for (size_t i = 0; i < regions.size(); ++i)
                if (regions[i].get() == touched_) position = static_cast<int>(i);
            if (position >= 0 && position != index_) {
                index_ = position;
                characterPositionAction();
            }
        } else if (touched_) {
            // The finger slid off the figure without being let go, so short slips are ignored: 50
            // does nothing, 51 moves the row.
            if (std::fabs(d) > SWIPE_MIN) scrollAction(d >= 0);
        } else {
            // No minimum distance applies here, so a plain tap beside the figures has d = 0 and
            // steps to the next adventurer.
            scrollAction(d >= 0);
        }
    }
    touched_ = nullptr;
    touchStart_ = eng::Vec2(0, 0);
}

void CharacterLayer::choose() {
    if (!checkRunningAction() || index_ == account_->getSelectedCharacter()) return;
    // Has to run before the selection changes, while the account still names the old adventurer.
    if (choiceHandler_) choiceHandler_();
    account_->setSelectedCharacter(index_);
    choice_->setTitleText("Selected Character");
    // The fade is an action on this layer, so checkRunningAction turns away further touches and
    // presses until closeLayer has run.
    runAction(eng::Sequence::create(eng::FadeOut::create(MOVE_SECONDS), eng::Hide::create(),
                                    eng::CallFunc::create([this] { closeLayer(); })));
}

// Closes with the same fade as choose but keeps the account's selection, wherever the row was
// scrolled.
void CharacterLayer::leave() {
    if (!checkRunningAction()) return;
    runAction(eng::Sequence::create(eng::FadeOut::create(MOVE_SECONDS), eng::Hide::create(),
                                    eng::CallFunc::create([this] { closeLayer(); })));
}

// Runs once the layer is hidden. Figures are detached only if they still stand here, but every
// adventurer gets its actions, tint, scale and order reset, so the next screen doesn't inherit the
// row's dark, shrunken look. The close handler comes last, when the figures are free to be placed
// elsewhere.
void CharacterLayer::closeLayer() {
    removeShownGear();
    for (const eng::RefPtr<RegionClass>& region : account_->getRegions()) {
        if (region->getParent() == this) region->removeFromParentAndCleanup(false);
        region->stopAllActions();
        region->setColor(eng::Color3B(255, 255, 255));
        region->setScale(1.0f);
        region->setLocalZOrder(0);
    }
    if (closeHandler_) closeHandler_();
}
