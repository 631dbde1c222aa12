/*
 * Runs a drag-and-drop screen that moves gear between an adventurer's slots and a paged bag.
 * setRegionClass adopts the figure and fills bag_, the class-filtered copy of the account's list
 * that paging and layout work on. A touch puts one gear in selected_, and its release opens the
 * details, equips, takes off or shakes the gear back. GearMove and GearDisassembly do the saving,
 * and bag_ changes after they report success. closeScreen hands the data back through releaseData,
 * after which region_ is null and touches are ignored.
 */
#include "town/GearLayer.h"

#include "app/GameManager.h"
#include "battle/RegionClass.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "gear/Gear.h"
#include "town/DetailLayer.h"
#include "town/DetailSprite.h"
#include "town/DisassemblyLayer.h"
#include "town/GearDisassembly.h"
#include "town/GearMove.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/MouseWheel.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const kBold = "fonts/bold.otf";
const char* const kFolder = "suit/ui/";
// How far a touch may stray on either axis and still count as a tap.
constexpr float kTapSlop = 7.0f;

// The pub page the screen belongs to and the town layer above it.
constexpr int kTownLayerTag = 69746974;
constexpr int kPubTag = 22000;

// Looks at the direct children first and then goes down at most depth further levels, so depth 0
// means direct children alone. A null root gives null, which lets calls be nested without a check
// between them.
eng::Node* findTagged(eng::Node* root, int tag, int depth) {
    if (!root) return nullptr;
    if (eng::Node* found = root->getChildByTag(tag)) return found;
    if (depth <= 0) return nullptr;
    for (const auto& child : root->getChildren())
        if (eng::Node* found = findTagged(child.get(), tag, depth - 1)) return found;
    return nullptr;
}

eng::RefPtr<eng::Label> caption(const std::string& text) {
    auto label = eng::Label::createWithTTF(text, kBold, 45, eng::Size(), eng::TextHAlignment::CENTER);
    if (label) label->setTextColor(eng::Color4B(240, 236, 228, 255));
    return label;
}

}  // namespace

eng::RefPtr<GearLayer> GearLayer::create() {
    eng::RefPtr<GearLayer> layer(new GearLayer());
    if (!layer->init() || !layer->initUI()) return nullptr;
    return layer;
}

GearLayer* GearLayer::findOpen() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    // With no pub page in the scene the search starts from the scene itself. The cast guards
    // against another node carrying the same tag, and a null region_ marks a closed screen.
    eng::Node* pub = findTagged(findTagged(scene, kTownLayerTag, 0), kPubTag, 0);
    auto* layer = dynamic_cast<GearLayer*>(findTagged(pub ? pub : scene, TAG, 2));
    return layer && layer->isVisible() && layer->region_ ? layer : nullptr;
}

GearLayer::~GearLayer() {
    GameManager::releaseBranchChild(this);
}

// ---- Rules ------------------------------------------------------------------------

eng::Vec2 GearLayer::bagPosition(int index) {
    // The grid is four columns by two rows and repeats every eight gears, in step with PER_PAGE.
    // Index 5 gives column 1 and the lower row, (359, 319); index 13 lands on the same place, one
    // page later.
    return eng::Vec2(179.0f + 180.0f * static_cast<float>(index % 4), (index & 4) ? 319.0f : 499.0f);
}

bool GearLayer::isOnPage(int index, int count, int page) {
    // Pages count from 1. With 11 gears, page 2 shows indices 8 to 10, because the count cuts the
    // page short.
    return (page - 1) * PER_PAGE <= index && index < std::min(count, page * PER_PAGE);
}

int GearLayer::lastPageFor(int count) {
    // An empty bag still has page 1, since integer division truncates toward zero: (0 - 1) / 8 + 1
    // = 1. setEnabledPageButton relies on the result never falling below 1 for a bag's size.
    return (count - 1) / PER_PAGE + 1;
}

int GearLayer::pageLimitFor(int count) {
    return std::max(1, (count + PER_PAGE - 1) / PER_PAGE);
}

float GearLayer::returnSeconds(float distance) {
    // Each started 100 px costs 0.05 s: a drag of 250 px returns in 0.15 s, and one of 0 px still
    // takes 0.05 s.
    return (std::floor(distance / 100.0f) + 1.0f) * 0.05f;
}

eng::Vec2 GearLayer::slotPosition(int selection) {
    switch (selection) {
        case SELECT_HEAD:
            return eng::Vec2(615, 1236);
        case SELECT_SHOULDER:
            return eng::Vec2(864, 1236);
        case SELECT_BODY:
            return eng::Vec2(864, 906);
        case SELECT_ARTIFACT_0:
        case SELECT_ARTIFACT_1:
        case SELECT_ARTIFACT_2:
            return eng::Vec2(345.0f + 180.0f * static_cast<float>(selection - SELECT_ARTIFACT_0), 1559.0f);
        default:
            return eng::Vec2();
    }
}

int GearLayer::artifactSlotFor(int placeholder, const bool taken[3]) {
    // A placeholder the player aimed at wins even when its slot is taken, so the artifact there is
    // swapped out. Without one, slots 0 and 1 taken or all three taken both give slot 2.
    if (placeholder >= 0 && placeholder < 3) return placeholder;
    for (int k = 0; k < 3; ++k)
        if (!taken[k]) return k;
    return 2;
}

std::string GearLayer::pageText(int page, int lastPage) {
    return std::to_string(page) + " / " + std::to_string(lastPage);
}

// ---- Building -----------------------------------------------------------------------

bool GearLayer::initUI() {
    setCascadeOpacityEnabled(true);
    auto bottom = eng::Sprite::create("mainframe/panel_bottom.png");
    if (!bottom) return false;
    bottom->setAnchorPoint(eng::Vec2(0, 0));
    bottom->setPosition(0, 0);
    addChild(bottom, 1);
    // The panel is anchored by its lower-left corner at (0, 0), so its height is also the y of its
    // upper edge. onTouchEnded compares drops with this line to tell the bag from the figure.
    dropLine_ = bottom->getContentSize().height;

    auto sprite = [this](const std::string& file, const eng::Vec2& at, int z, int tag) -> bool {
        auto s = eng::Sprite::create(kFolder + file);
        if (!s) return false;
        s->setPosition(at);
        addChild(s, z, tag);
        return true;
    };
    auto text = [this](const std::string& words, const eng::Vec2& at, int tag) -> bool {
        auto label = caption(words);
        if (!label) return false;
        label->setPosition(at);
        addChild(label, 2, tag);
        return true;
    };
    // The chain stops at the first picture or label that can't be made, and create then returns
    // null instead of a partly built screen.
    bool built = sprite("panel_artifact.png", {522, 1598}, 1, -1) && text("Artifact", {522, 1706}, 1000) &&
                 sprite("panel_head.png", {615, 1273}, 1, -1) && text("head", {615, 1379}, 2000) &&
                 sprite("empty.png", {615, 1236}, 2, 2100) &&
                 sprite("panel_shoulder.png", {864, 1273}, 1, -1) && text("shoulder", {864, 1379}, 3000) &&
                 sprite("empty.png", {864, 1236}, 2, 3100) && sprite("panel_body.png", {864, 944}, 1, -1) &&
                 text("body", {864, 1050}, 4000) && sprite("empty.png", {864, 906}, 2, 4100);
    for (int k = 0; k < 3 && built; ++k)
        built = sprite("empty.png", slotPosition(SELECT_ARTIFACT_0 + k), 2, 1100 + k);
    for (int k = 0; k < PER_PAGE && built; ++k) built = sprite("empty.png", bagPosition(k), 2, 5000 + k);
    if (!built) return false;

    pageLabel_ = eng::Label::createWithTTF(pageText(page_, lastPage_), kBold, 45, eng::Size(),
                                           eng::TextHAlignment::CENTER);
    if (!pageLabel_) return false;
    pageLabel_->setPosition(927, 514);
    addChild(pageLabel_, 2, PAGE_LABEL_TAG);

    back_ = eng::Button::create("mainframe/pub_button_back.png");
    previous_ = eng::Button::create(std::string(kFolder) + "arrow_left.png");
    next_ = eng::Button::create(std::string(kFolder) + "arrow_right.png");
    if (!back_ || !previous_ || !next_) return false;
    back_->setPosition(927, 286);
    previous_->setPosition(872, 400);
    next_->setPosition(978, 400);
    for (eng::Button* b : {back_.get(), previous_.get(), next_.get()}) b->setPressedActionEnabled(true);
    addChild(back_, 3, BACK_TAG);
    addChild(previous_, 3, PREVIOUS_TAG);
    addChild(next_, 3, NEXT_TAG);
    // Unlike the arrows, this button leaves the check for a covering view to closeScreen, which
    // makes it for every caller.
    back_->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
        if (type == eng::Button::TouchEventType::ENDED) closeScreen();
    });
    previous_->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
        if (type == eng::Button::TouchEventType::ENDED && !isCovered()) updatePage(false);
    });
    next_->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
        if (type == eng::Button::TouchEventType::ENDED && !isCovered()) updatePage(true);
    });
    // A notch of the mouse wheel over the bag turns its page as the arrows
    // do (down: the next page).
    setWheelGesture([this](int toward, const eng::Vec2& pointer, eng::Vec2& from, eng::Vec2& to) {
        // Slots 0 and 7 are opposite corners of the grid, and slot 7 lies below slot 0, hence the
        // min and fabs. In the layer's own coordinates the area starts at (94, 234) and measures
        // 710 by 350: the 540 by 180 between the centres plus half a slot on each side.
        eng::Vec2 first = convertToWorldSpace(bagPosition(0));
        eng::Vec2 last = convertToWorldSpace(bagPosition(PER_PAGE - 1));
        eng::Rect bag(std::min(first.x, last.x) - BAG_HALF_SIDE, std::min(first.y, last.y) - BAG_HALF_SIDE,
                      std::fabs(last.x - first.x) + 2 * BAG_HALF_SIDE,
                      std::fabs(last.y - first.y) + 2 * BAG_HALF_SIDE);
        if (!bag.containsPoint(pointer)) return false;
        return eng::MouseWheel::tapOn(toward < 0 ? next_.get() : previous_.get(), from, to);
    });

    listener_ = eng::TouchListener::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
        // Closed, the screen hears nothing of the town's touches; opening or
        // closing, it takes them and does nothing with them.
        if (!isVisible() || !region_) return false;
        if (!isSettled()) return true;
        return onTouchBegan(touch->getLocation());
    };
    listener_->onTouchMoved = [this](eng::Touch* touch, eng::Event*) { onTouchMoved(touch->getLocation()); };
    listener_->onTouchEnded = [this](eng::Touch* touch, eng::Event*) { onTouchEnded(touch->getLocation()); };
    // A cancelled touch is a drop where nothing can go.
    listener_->onTouchCancelled = [this](eng::Touch*, eng::Event*) {
        if (selected_) shakeGear(static_cast<int>(std::fabs(selected_->getPositionX() - origin_.x)));
    };
    return true;
}

void GearLayer::onEnter() {
    eng::Layer::onEnter();
    // Registered here and removed in onExit, so the listener is active just while the layer is on
    // stage, and entering again does not add it twice.
    if (listener_)
        eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_,
                                                                                                   this);
}

void GearLayer::onExit() {
    if (listener_) eng::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    eng::Layer::onExit();
}

void GearLayer::cleanup() {
    // The button callbacks capture this layer, and the close handler may hold whatever its owner
    // captured. Dropping them here ends those ties before the nodes go away.
    for (eng::Button* b : {back_.get(), previous_.get(), next_.get()})
        if (b) b->addTouchEventListener(nullptr);
    closeHandler_ = nullptr;
    eng::Layer::cleanup();
}

void GearLayer::setRegionClass(RegionClass* region) {
    if (!region) return;
    // The previous adventurer's gear must go back to the account before region_ changes, because
    // releaseData finds the worn pieces through region_.
    if (region_) releaseData();
    region_ = eng::refOf(region);
    // The figure may still hang under another parent and has to leave it before it is added here;
    // region_ already holds a reference, so it survives in between. It is detached without
    // cleanup.
    region->removeFromParentAndCleanup(false);
    region->selfConstruct("");
    region->setAnchorPoint(eng::Vec2(0, 0));
    region->setPosition(0, 555);
    region->setLocalZOrder(0);
    addChild(eng::refOf(static_cast<eng::Node*>(region)), 0);
    initData();
}

void GearLayer::placeGear(Gear* gear, const eng::Vec2& at, bool visible) {
    // Holds the gear while it has no parent, since the parent's reference may be the last one. The
    // resets that follow undo what an interrupted fade, shake or lift left on opacity, scale and
    // rotation.
    eng::RefPtr<Gear> keep = eng::refOf(gear);
    gear->removeFromParent();
    gear->setOpacity(255);
    gear->setScale(1.0f);
    gear->setRotation(0);
    gear->setPosition(at);
    gear->setVisible(visible);
    addChild(keep, GEAR_Z);
}

void GearLayer::initData() {
    if (!region_) return;
    for (int kind = SELECT_HEAD; kind <= SELECT_ARTIFACT_2; ++kind)
        if (Gear* worn = wornGear(kind)) {
            worn->selfConstruct(GEAR_PANEL_SLOT);
            placeGear(worn, slotPosition(kind), true);
        }
    // bag_ is a filtered view: gear the class can't use stays in the account's list and is not
    // shown. Its order follows the account's, and the index in bag_ decides both the page and the
    // place in the grid. page_ is left as it was.
    bag_.clear();
    const int classType = region_->getType();
    for (const eng::RefPtr<Gear>& gear : Account::getInstance()->getInventoryGears())
        if (gear && gear->isUsableBy(classType)) bag_.push_back(gear);
    const int n = static_cast<int>(bag_.size());
    lastPage_ = lastPageFor(n);
    for (int i = 0; i < n; ++i) placeGear(bag_[i].get(), bagPosition(i), isOnPage(i, n, page_));
    // closeScreen disables this button when it starts closing, so opening has to enable it again.
    back_->setEnabled(true);
    pageLabel_->setString(pageText(page_, lastPage_));
}

void GearLayer::releaseData() {
    if (selected_) {
        selected_->stopAllActions();
        selected_ = nullptr;
        selection_ = SELECT_NOTHING;
    }
    // Brings the account's list in line with the screen: worn gear is taken out of it, and gear in
    // bag_ is added if it is missing. The searches before each change prevent duplicates. region_
    // is cleared last because wornGear returns null without it.
    auto& accountBag = Account::getInstance()->getInventoryGears();
    if (region_) {
        region_->removeFromParentAndCleanup(false);
        for (int kind = SELECT_HEAD; kind <= SELECT_ARTIFACT_2; ++kind)
            if (Gear* worn = wornGear(kind)) {
                worn->removeFromParent();
                auto it = std::find(accountBag.begin(), accountBag.end(), eng::refOf(worn));
                if (it != accountBag.end()) accountBag.erase(it);
            }
    }
    for (const eng::RefPtr<Gear>& gear : bag_) {
        gear->removeFromParent();
        if (std::find(accountBag.begin(), accountBag.end(), gear) == accountBag.end())
            accountBag.push_back(gear);
    }
    bag_.clear();
    region_ = nullptr;
}

Gear* GearLayer::wornGear(int selection) const {
    if (!region_) return nullptr;
    switch (selection) {
        case SELECT_HEAD:
            return region_->getGearHead();
        case SELECT_SHOULDER:
            return region_->getGearShoulder();
        case SELECT_BODY:
            return region_->getGearBody();
        case SELECT_ARTIFACT_0:
        case SELECT_ARTIFACT_1:
        case SELECT_ARTIFACT_2:
            return region_->getArtifact(selection - SELECT_ARTIFACT_0);
        default:
            return nullptr;
    }
}

bool GearLayer::isCovered() const {
    eng::Scene* scene = getScene();
    if (!scene) scene = eng::Director::getInstance()->getRunningScene();
    // Depth 1 reaches the scene's children and grandchildren, which covers views opened on the
    // town layer as well as views opened on the scene itself, the two parents onTouchEnded uses.
    return findTagged(scene, DetailLayer::TOWN_TAG, 1) || findTagged(scene, DisassemblyLayer::TAG, 1);
}

// ---- Touch ---------------------------------------------------------------------------

bool GearLayer::onTouchBegan(const eng::Vec2& point) {
    eng::log("GearLayer touch event");
    if (!isVisible()) {
        eng::log("What the ?!");
        return false;
    }
    // One gear is held at a time: while selected_ is set, a second finger is refused and can't
    // replace origin_ or touchStart_.
    if (!region_ || selected_ || isCovered()) return false;
    const eng::Vec2 local = convertToNodeSpace(point);
    // Remembers where the gear came from, in this layer's coordinates, so that shakeGear can send
    // it back. Every touch starts as a tap until onTouchMoved decides otherwise.
    auto take = [&](Gear* gear, int kind) {
        selected_ = eng::refOf(gear);
        origin_ = gear->getPosition();
        touchStart_ = local;
        selection_ = kind;
        tap_ = true;
        gear->setLocalZOrder(GEAR_HELD_Z);
        gear->runAction(eng::ScaleTo::create(0.1f, 1.1f));
    };
    for (int kind = SELECT_HEAD; kind <= SELECT_ARTIFACT_2; ++kind) {
        Gear* worn = wornGear(kind);
        // Gear that is still moving can't be taken. Its position in the middle of a slide would
        // become origin_, and a refused drop would then return it to a spot between two slots.
        if (worn && worn->getParent() == this && worn->getNumberOfRunningActions() == 0 &&
            worn->getBoundingBox().containsPoint(local)) {
            take(worn, kind);
            return true;
        }
    }
    const int n = static_cast<int>(bag_.size());
    for (int i = 0; i < n; ++i) {
        Gear* gear = bag_[i].get();
        if (isOnPage(i, n, page_) && gear->getNumberOfRunningActions() == 0 &&
            gear->getBoundingBox().containsPoint(local)) {
            take(gear, SELECT_BAG);
            return true;
        }
    }
    return false;
}

void GearLayer::onTouchMoved(const eng::Vec2& point) {
    if (!selected_) return;
    const eng::Vec2 local = convertToNodeSpace(point);
    // Both axes are checked separately, so a shift of (7, 7) is still a tap and one of (8, 0) is a
    // drag. Once tap_ is false it stays false for this touch, even if the finger returns to where
    // it started.
    if (tap_ && std::fabs(local.x - touchStart_.x) <= kTapSlop &&
        std::fabs(local.y - touchStart_.y) <= kTapSlop)
        return;
    tap_ = false;
    selected_->setPosition(local);
}

void GearLayer::onTouchEnded(const eng::Vec2& point) {
    if (!selected_) return;
    const eng::Vec2 local = convertToNodeSpace(point);
    // Just the horizontal way counts; it sets how long a refused gear takes to return, not whether
    // the drop is accepted.
    const float distance = std::fabs(local.x - origin_.x);
    if (tap_) {
        eng::Node* scene = getScene();
        eng::Node* town = findTagged(scene, kTownLayerTag, 0);
        if (scene && !isCovered())
            DetailLayer::showOn(town ? town : scene, selected_.get(), DetailSprite::KIND_GEAR);
        // A tap never moved the gear, so it needs no return, just its scale and layer order back.
        selectedGearEnd(false);
        return;
    }
    if (selection_ == SELECT_BAG) {
        // A drop exactly on the line belongs to the bag: gear from the bag is shaken back, while
        // worn gear is taken off.
        if (local.y > dropLine_) {
            equipFromBag(local, distance);
        } else {
            shakeGear(static_cast<int>(distance));
        }
    } else if (selection_ >= SELECT_HEAD && selection_ <= SELECT_ARTIFACT_2) {
        if (local.y <= dropLine_) {
            takeOff(distance);
        } else {
            shakeGear(static_cast<int>(distance));
        }
    } else {
        eng::log("니가 여기 왜 있어?");
    }
}

int GearLayer::placeholderUnder(const eng::Vec2& point) const {
    for (int k = 0; k < 3; ++k) {
        eng::Node* holder = getChildByTag(1100 + k);
        if (holder && holder->getBoundingBox().containsPoint(point)) return k;
    }
    return -1;
}

void GearLayer::equipFromBag(const eng::Vec2& point, float distance) {
    // Keeps the gear alive on its own, as bag_ and selected_ both let go of it below.
    eng::RefPtr<Gear> gear = selected_;
    int kind = SELECT_NOTHING;
    bool onPlaceholder = false;
    switch (gear->getGearType()) {
        case GEAR_HEAD:
            kind = SELECT_HEAD;
            break;
        case GEAR_SHOULDER:
            kind = SELECT_SHOULDER;
            break;
        case GEAR_BODY:
            kind = SELECT_BODY;
            break;
        case GEAR_ARTIFACT: {
            // The drop point matters for artifacts alone. Head, shoulder and body gear goes to the
            // slot of its type wherever on the figure it is dropped.
            const int holder = placeholderUnder(point);
            const bool taken[3] = {region_->getArtifact(0) != nullptr, region_->getArtifact(1) != nullptr,
                                   region_->getArtifact(2) != nullptr};
            onPlaceholder = holder >= 0;
            kind = SELECT_ARTIFACT_0 + artifactSlotFor(holder, taken);
            break;
        }
        default:
            shakeGear(static_cast<int>(distance));
            return;
    }
    // GearMove counts slots from 0 and Selection from 1, hence the subtraction: SELECT_ARTIFACT_1
    // is 5 and becomes slot 4. The move is saved before bag_ or the nodes change, so a refusal
    // needs nothing but the shake.
    GearMove::Equipped moved = GearMove(DatabaseManager::getInstance(), Account::getInstance())
                                   .equip(region_.get(), gear.get(), kind - SELECT_HEAD);
    if (moved.outcome != GearMove::MOVED) {
        shakeGear(static_cast<int>(distance));
        return;
    }
    eng::RefPtr<Gear> previous = moved.previous;
    auto mine = std::find(bag_.begin(), bag_.end(), gear);
    if (mine != bag_.end()) bag_.erase(mine);
    const eng::Vec2 slot = slotPosition(kind);
    // Slots 0 to 2 are passed on to the figure's equip; artifacts skip this step, here as in
    // takeOff and gearDisassembly.
    if (kind <= SELECT_BODY) region_->equip(kind - SELECT_HEAD);
    gear->stopAllActions();
    gear->setScale(1.0f);
    // Dropped on a placeholder, the artifact snaps into its slot. Otherwise the slot may be far
    // from the finger, so the gear fades in there instead of jumping across the screen.
    if (onPlaceholder) {
        gear->setPosition(slot);
    } else {
        gear->setOpacity(0);
        gear->setPosition(slot);
        gear->runAction(eng::FadeIn::create(0.3f));
        region_->drawDefault();
    }
    if (previous) {
        previous->stopAllActions();
        // The replaced piece goes to the end of bag_, where replaceInventory(true) expects the
        // newcomer and fades it in.
        bag_.push_back(previous);
        replaceInventory(true);
    } else {
        replaceInventory(false);
    }
    // Comes after stopAllActions above, which would otherwise cancel the scaling this call starts.
    selectedGearEnd(false);
}

void GearLayer::takeOff(float distance) {
    eng::RefPtr<Gear> gear = selected_;
    const int kind = selection_;
    if (wornGear(kind) != gear.get()) {
        eng::log("아니! 장비양반! 이게 무슨 소리요!");
        shakeGear(static_cast<int>(distance));
        return;
    }
    if (GearMove(DatabaseManager::getInstance(), Account::getInstance())
            .takeOff(region_.get(), kind - SELECT_HEAD) != GearMove::MOVED) {
        shakeGear(static_cast<int>(distance));
        return;
    }
    if (kind <= SELECT_BODY) region_->equip(kind - SELECT_HEAD);
    // Appended last without the added flag, so replaceInventory slides the gear from where the
    // finger let go to its place in the bag.
    bag_.push_back(gear);
    replaceInventory(false);
    region_->drawDefault();
    selectedGearEnd(false);
}

void GearLayer::selectedGearEnd(bool animated) {
    if (!selected_) return;
    // With animated set, the caller runs its own animation, including the scale, and a second
    // ScaleTo would compete with it.
    if (!animated) selected_->runAction(eng::ScaleTo::create(0.1f, 1.0f));
    selected_->setLocalZOrder(GEAR_Z);
    selection_ = SELECT_NOTHING;
    selected_ = nullptr;
}

void GearLayer::shakeGear(int distance) {
    eng::RefPtr<Gear> gear = selected_;
    if (!gear) return;
    // The position and the gear are copied to locals because selectedGearEnd clears selected_, and
    // the next touch may overwrite origin_ while this animation is still running.
    const eng::Vec2 origin = origin_;
    const float back = returnSeconds(static_cast<float>(distance));
    selectedGearEnd(true);
    // Ends the lift to scale 1.1 if it is still running. The wobble takes 0.5 s and the return
    // follows it, so a drag of 250 px is over after 0.65 s; until then onTouchBegan does not take
    // this gear.
    gear->stopAllActions();
    gear->runAction(eng::Sequence::create(
        eng::RotateTo::create(0.1f, -4.0f), eng::RotateTo::create(0.1f, 3.0f),
        eng::RotateTo::create(0.1f, -2.0f), eng::RotateTo::create(0.1f, 1.0f),
        eng::RotateTo::create(0.1f, 0.0f),
        eng::Spawn::create(eng::MoveTo::create(back, origin), eng::ScaleTo::create(back, 1.0f))));
}

void GearLayer::replaceInventory(bool added) {
    const int n = static_cast<int>(bag_.size());
    // With added set, the last gear is left out of the loop and fades in below. The count is -1
    // for an empty bag, which the check after the loop catches.
    const int c = added ? n - 1 : n;
    lastPage_ = lastPageFor(n);
    for (int i = 0; i < c; ++i) {
        Gear* gear = bag_[i].get();
        if (gear->getParent() != this) placeGear(gear, gear->getPosition(), true);
        const eng::Vec2 target = bagPosition(i);
        // When a gear leaves, the ones behind it move up one index. Index 8 becomes 7 and goes
        // from the first place of page 2 to the last place of page 1; a slide would cross the
        // whole bag, so it fades in. The last gear slides in any case, since it may be one just
        // taken off.
        if (i == 0 || i == c - 1 || (i + 1) % PER_PAGE != 0) {
            gear->setLocalZOrder(GEAR_SLIDING_Z);
            gear->runAction(
                eng::Sequence::create(eng::MoveTo::create(0.3f, target),
                                      eng::CallFunc::create([gear] { gear->setLocalZOrder(GEAR_Z); })));
        } else {
            gear->setOpacity(0);
            gear->setLocalZOrder(GEAR_Z);
            gear->setPosition(target);
            gear->runAction(eng::FadeIn::create(0.3f));
        }
    }
    if (added && c >= 0) {
        Gear* gear = bag_[c].get();
        if (gear->getParent() != this) placeGear(gear, bagPosition(c), true);
        gear->setOpacity(0);
        gear->setLocalZOrder(GEAR_Z);
        gear->setPosition(bagPosition(c));
        gear->runAction(eng::FadeIn::create(0.3f));
    }
    // Has to come last: placeGear above shows gear whatever its page, and this hides what is not
    // on the current one.
    visibleInventory();
}

void GearLayer::visibleInventory() {
    const int n = static_cast<int>(bag_.size());
    for (int i = 0; i < n; ++i) bag_[i]->setVisible(isOnPage(i, n, page_));
    pageLabel_->setString(pageText(page_, lastPage_));
}

void GearLayer::updatePage(bool next) {
    const int n = static_cast<int>(bag_.size());
    if (next) {
        // At either end the call returns before the buttons are refreshed, which also ends the
        // exchange of calls with setEnabledPageButton.
        if (page_ >= pageLimitFor(n)) return;
        ++page_;
    } else {
        if (page_ <= 1) {
            page_ = 1;
            return;
        }
        --page_;
    }
    visibleInventory();
    setEnabledPageButton();
}

void GearLayer::setEnabledPageButton() {
    // When the bag shrank below the current page, this steps back one page, and updatePage calls
    // here again until the page exists. From page 3 with one page left it goes to 2, then 1, and
    // only then sets the arrows.
    if (lastPage_ < page_) {
        updatePage(false);
        return;
    }
    const bool previous = page_ > 1;
    const bool next = lastPage_ >= 2 && lastPage_ != page_;
    previous_->setVisible(previous);
    previous_->setEnabled(previous);
    next_->setVisible(next);
    next_->setEnabled(next);
}

void GearLayer::refreshInventory() {
    if (!isVisible() || !region_) return;
    // The old panels are detached before the list is refilled, so a gear that has left the
    // account's list does not stay on the screen.
    for (const eng::RefPtr<Gear>& gear : bag_) gear->removeFromParent();
    bag_.clear();
    const int classType = region_->getType();
    for (const eng::RefPtr<Gear>& gear : Account::getInstance()->getInventoryGears())
        if (gear && gear->isUsableBy(classType)) bag_.push_back(gear);
    const int n = static_cast<int>(bag_.size());
    for (int i = 0; i < n; ++i) placeGear(bag_[i].get(), bagPosition(i), isOnPage(i, n, page_));
    // Gear that starts a page of its own must be reachable: the page count,
    // its label and the arrows follow the bag.
    lastPage_ = lastPageFor(n);
    pageLabel_->setString(pageText(page_, lastPage_));
    setEnabledPageButton();
}

bool GearLayer::gearDisassembly(int gearID) {
    // The panel this screen shows of it, held over the destruction.
    eng::RefPtr<Gear> shown;
    for (const eng::RefPtr<Gear>& gear : bag_)
        if (gear->getID() == gearID) shown = gear;
    // The panel has to be found before the destruction, because a successful run empties the slot
    // and wornGear would no longer return it.
    for (int kind = SELECT_HEAD; kind <= SELECT_ARTIFACT_2 && !shown; ++kind)
        if (Gear* worn = wornGear(kind))
            if (worn->getID() == gearID) shown = eng::refOf(worn);
    GearDisassembly::Result result =
        GearDisassembly(DatabaseManager::getInstance(), Account::getInstance()).run(gearID);
    if (result.outcome != GearDisassembly::DESTROYED) return false;
    // Worn: the figure drops the piece.
    if (result.wearer && result.slot <= 2) {
        result.wearer->equip(result.slot);
        result.wearer->drawDefault();
    }
    // An owned gear this screen does not show, such as one of another class, leaves nothing here
    // to remove.
    if (!shown) return true;
    shown->removeFromParent();
    auto inBag = std::find(bag_.begin(), bag_.end(), shown);
    // Gear from the bag leaves a gap that the rest must close. Worn gear is not in bag_, so
    // removing its panel is enough.
    if (inBag != bag_.end()) {
        bag_.erase(inBag);
        replaceInventory(false);
    }
    return true;
}

void GearLayer::closeScreen() {
    // The disabled button doubles as the mark of a close in progress, so a second call during the
    // 0.3 s can't queue the sequence again.
    if (!back_->isEnabled() || getNumberOfRunningActions() > 0) return;
    if (isCovered()) return;  // the detail view or the confirmation still works on this screen's gear
    // Closing while a finger holds a gear would release the data in the middle of the drag.
    if (selected_) return;
    back_->setEnabled(false);
    if (region_) region_->setLocalZOrder(0);
    // The close handler runs first, while the figure and the gear are still on this layer. They
    // are released and the layer hidden 0.3 s later, which leaves time for what the handler
    // starts.
    runAction(eng::Sequence::create(eng::CallFunc::create([this] {
                                        if (closeHandler_) closeHandler_();
                                    }),
                                    eng::DelayTime::create(0.3f), eng::CallFunc::create([this] {
                                        releaseData();
                                        setVisible(false);
                                    })));
}
