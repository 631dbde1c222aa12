/*
 * Shows the skill cards in a three-column grid and sends a tap either to a card's detail view or,
 * through its button, to the level-up view. skillCardPlacing gathers the account's cards in cards_
 * and puts copies of them in the panel. A copy's tag is its dictionary id and its button's tag is
 * that id plus BUTTON_TAG_OFFSET, so touches, buttons and updateButton find their partner by tag.
 * Running actions on the layer and isCovered keep a second view or a close from starting while
 * something else is under way.
 */
#include "town/SkillLayer.h"

#include "app/GameManager.h"
#include "battle/RegionClass.h"
#include "cards/Card.h"
#include "db/Account.h"
#include "town/DetailLayer.h"
#include "town/DetailSprite.h"
#include "town/LevelUpLayer.h"
#include "town/SkillLevelUp.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Touch.h"

#include <algorithm>

namespace {

constexpr int kTownLayerTag = 69746974;

// Falls back in steps: the node's own scene, else the running one, and in it the town child, else
// the scene itself. The result is null only when no scene exists, so callers test for that.
eng::Node* townOf(const eng::Node* node) {
    eng::Scene* scene = node->getScene();
    if (!scene) scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    if (eng::Node* town = scene->getChildByTag(kTownLayerTag)) return town;
    return scene;
}

}  // namespace

// Integer division and remainder give row and column: index 4 is column 1 of row 1, so x = 438 and
// y = 775. Lower rows have the smaller y.
eng::Vec2 SkillLayer::cardPosition(int index) {
    return eng::Vec2(181.0f + 257.0f * static_cast<float>(index % 3),
                     1129.0f - 354.0f * static_cast<float>(index / 3));
}

std::string SkillLayer::buttonText(int count, int level) {
    return std::to_string(count) + " / " + std::to_string(SkillLevelUp::cost(level));
}

// Holding exactly the cost is enough. SkillLevelUp::run refuses on count < cost, so the two tests
// must stay opposites or an enabled button would lead to a refusal.
bool SkillLayer::canLevelUp(int count, int level) {
    return count >= SkillLevelUp::cost(level);
}

eng::RefPtr<SkillLayer> SkillLayer::create(RegionClass* region) {
    if (!region) return nullptr;
    eng::RefPtr<SkillLayer> layer(new SkillLayer());
    // Set before initUI, whose skillCardPlacing reads the class and the skill deck from region_.
    layer->region_ = eng::refOf(region);
    if (!layer->init() || !layer->initUI()) return nullptr;
    return layer;
}

SkillLayer::~SkillLayer() {
    GameManager::releaseBranchChild(this);
}

// The button callbacks capture this as a plain pointer, and the buttons are counted objects that
// others may still hold. Taking the callbacks off here keeps a late press from reaching a
// destroyed screen. The panel mixes cards and buttons, hence the cast.
void SkillLayer::cleanup() {
    if (back_) back_->addTouchEventListener(nullptr);
    if (panel_)
        for (const auto& child : panel_->getChildren())
            if (auto* button = dynamic_cast<eng::Button*>(child.get()))
                button->addTouchEventListener(nullptr);
    closeHandler_ = nullptr;
    eng::Layer::cleanup();
}

bool SkillLayer::initUI() {
    // Cascading lets the single fade that closeScreen runs on this layer carry the panel and its
    // contents along.
    setCascadeOpacityEnabled(true);
    panel_ = eng::Sprite::create("mainframe/pub_skill_panel.png");
    back_ = eng::Button::create("mainframe/pub_button_back.png");
    if (!panel_ || !back_) return false;
    panel_->setCascadeOpacityEnabled(true);
    panel_->setPosition(540, 1061);
    addChild(panel_, 1, PANEL_TAG);
    back_->setPosition(927, 286);
    back_->setPressedActionEnabled(true);
    back_->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
        if (type == eng::Button::TouchEventType::ENDED) closeScreen();
    });
    addChild(back_, 2);
    skillCardPlacing();

    listener_ = eng::TouchListener::create();
    // Only touches that onTouchBegan claims are swallowed; one that misses every card goes on to
    // the listeners below.
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
        // Opening or closing, the screen takes the touch and does nothing with it.
        if (isVisible() && !isSettled()) return true;
        return onTouchBegan(touch->getLocation());
    };
    listener_->onTouchMoved = [this](eng::Touch* touch, eng::Event*) { onTouchMoved(touch->getLocation()); };
    listener_->onTouchEnded = [this](eng::Touch* touch, eng::Event*) { onTouchEnded(touch->getLocation()); };
    listener_->onTouchCancelled = [this](eng::Touch*, eng::Event*) { touched_ = nullptr; };
    return true;
}

// The listener is registered on entering and removed in onExit, so it receives touches only while
// the layer is in a running scene, and entering again does not register it twice.
void SkillLayer::onEnter() {
    eng::Layer::onEnter();
    if (listener_)
        eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_,
                                                                                                   this);
}

void SkillLayer::onExit() {
    if (listener_) eng::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    eng::Layer::onExit();
}

// May be called again to rebuild the grid. The old cards and buttons are removed through the ids
// still in cards_, so that loop has to come before the clear. Inventory cards are kept when their
// class bits overlap the adventurer's type: bits 6 match type 2 or 4, but not 1. Deck cards skip
// that test, and an object already in the list is not added twice.
void SkillLayer::skillCardPlacing() {
    for (const eng::RefPtr<Card>& card : cards_) {
        if (eng::Node* shown = panel_->getChildByTag(card->getRefID())) shown->removeFromParent();
        if (eng::Node* button = panel_->getChildByTag(card->getRefID() + BUTTON_TAG_OFFSET))
            button->removeFromParent();
    }
    cards_.clear();
    const int classType = region_->getType();
    for (const eng::RefPtr<Card>& card : Account::getInstance()->getInventoryCards())
        if (card && card->getCardType() == CARD_SKILL && (card->getUsingClass() & classType) != 0)
            cards_.push_back(card);
    // The skill deck: the town's skill list, and skill cards still in the whole deck.
    for (auto* list : {&region_->getSkillCards(), &region_->getDeck()})
        for (const eng::RefPtr<Card>& card : *list)
            if (card && card->getCardType() == CARD_SKILL &&
                std::find(cards_.begin(), cards_.end(), card) == cards_.end())
                cards_.push_back(card);
    std::stable_sort(
        cards_.begin(), cards_.end(),
        [](const eng::RefPtr<Card>& a, const eng::RefPtr<Card>& b) { return a->getRefID() < b->getRefID(); });

    for (size_t i = 0; i < cards_.size(); ++i) {
        // The panel gets a copy, so changing it to its slot face leaves the account's card alone.
        // If no copy can be made, its grid place stays empty, because positions follow i.
        auto copy = Card::createCard(cards_[i].get());
        if (!copy) continue;
        copy->selfConvertSlotSprite();
        const eng::Vec2 at = cardPosition(static_cast<int>(i));
        copy->setPosition(at);
        panel_->addChild(copy, 1, copy->getRefID());

        auto button = eng::Button::create("skill/button_levelup.png");
        if (!button) continue;
        button->setTitleFontName("fonts/num.otf");
        button->setTitleFontSize(45);
        button->setTitleColor(eng::Color3B(51, 51, 51));
        button->setCascadeOpacityEnabled(true);
        button->setPressedActionEnabled(true);
        button->setZoomScale(BUTTON_ZOOM);
        // The button sits 50 below the card's half height: for a card 300 high at y = 1129 that is
        // 1129 - 50 - 150 = 929.
        button->setPosition(at.x, at.y - 50.0f - copy->getContentSize().height / 2);
        if (auto arrow = eng::Sprite::create("skill/arrow.png")) {
            arrow->setPosition(203, 41);
            button->addChild(arrow, 2, ARROW_TAG);
        }
        // A plain pointer, because a counted one inside the button's own callback would make the
        // button keep itself alive.
        eng::Button* raw = button.get();
        button->addTouchEventListener([this, raw](eng::Ref*, eng::Button::TouchEventType type) {
            eng::Node* arrow = raw->getChildByTag(ARROW_TAG);
            switch (type) {
                case eng::Button::TouchEventType::BEGAN:
                    // The arrow is a child sprite and is scaled by the same BUTTON_ZOOM as the
                    // press, to 1.1 while held; the other events set it back to 1.
                    if (arrow) arrow->setScale(1.0f + BUTTON_ZOOM);
                    break;
                case eng::Button::TouchEventType::ENDED: {
                    if (arrow) arrow->setScale(1.0f);
                    // While slotVisible fades the buttons out they are still visible, so a second
                    // tap could otherwise open another level-up view.
                    if (getNumberOfRunningActions() > 0 || getChildByTag(LevelUpLayer::TAG)) return;
                    // The card is looked up at the time of the tap from the button's tag: 100012
                    // leads to card 12.
                    auto* card =
                        dynamic_cast<Card*>(panel_->getChildByTag(raw->getTag() - BUTTON_TAG_OFFSET));
                    if (!card) {
                        eng::log("skill is not found... please check code.");
                        return;
                    }
                    skillLevelUp(card);
                    break;
                }
                default:
                    if (arrow) arrow->setScale(1.0f);
                    break;
            }
        });
        panel_->addChild(button, 2, copy->getRefID() + BUTTON_TAG_OFFSET);
        // Has to follow addChild, since updateButton finds the button by its tag in the panel.
        updateButton(copy.get());
    }
}

// Cards and buttons share one tag space in the panel, so dictionary ids must stay below
// BUTTON_TAG_OFFSET. The cast gives null for a child of another type.
eng::Button* SkillLayer::getLevelUpButton(int refID) const {
    return panel_ ? dynamic_cast<eng::Button*>(panel_->getChildByTag(refID + BUTTON_TAG_OFFSET)) : nullptr;
}

Card* SkillLayer::getShownCard(int refID) const {
    return panel_ ? dynamic_cast<Card*>(panel_->getChildByTag(refID)) : nullptr;
}

// Only the id links the card to its button, so any object with that id will do; the count and
// level shown are those of the object passed in.
void SkillLayer::updateButton(const Card* card) {
    eng::Button* button = card ? getLevelUpButton(card->getRefID()) : nullptr;
    if (!button) return;
    const bool ready = canLevelUp(card->getCount(), card->getLevel());
    button->setTitleText(buttonText(card->getCount(), card->getLevel()));
    button->setEnabled(ready);
    eng::Node* arrow = button->getChildByTag(ARROW_TAG);
    if (arrow) arrow->setVisible(ready);
    // The count stands clear of the arrow: in the part of the button left
    // of it while it shows, shrunk a little when it would not fit there.
    eng::Label* title = button->getTitleLabel();
    if (!title) return;
    const float width = button->getContentSize().width;
    // With a width of 250 and a visible arrow starting at 180, room is 160: a text 200 wide is
    // scaled to 0.8 and placed at x = 90. Without the arrow, room is 230 and x is 125, the middle.
    const float right = arrow && ready ? arrow->getBoundingBox().getMinX() : width;
    const float room = right - 2 * TITLE_MARGIN;
    // The content size leaves the scale out, so a shrink from an earlier call does not add to this
    // one.
    const float text = title->getContentSize().width;
    title->setScale(text > room && text > 0 ? room / text : 1.0f);
    title->setPositionX(TITLE_MARGIN + room / 2);
}

void SkillLayer::skillLevelUp(Card* card) {
    auto view = LevelUpLayer::create(card, 0);
    if (!view) return;
    view->setOnClose([this] { slotVisible(true); });
    view->setOnLevelUp([this](Card* levelled) {
        if (!getLevelUpButton(levelled->getRefID())) {
            eng::log("button is not found... check code");
            return;
        }
        updateButton(levelled);
    });
    view->setAnchorPoint(eng::Vec2(0, 0));
    view->setPosition(0, 0);
    view->setOpacity(0);
    addChild(view, 10, LevelUpLayer::TAG);
    // Fades only the panel's children; the view hangs on the layer itself and stays visible. Its
    // close callback brings them back.
    slotVisible(false);
    view->runAction(eng::FadeIn::create(0.3f));
}

void SkillLayer::slotVisible(bool show) {
    if (!panel_) {
        eng::log("node bg is not found...");
        return;
    }
    for (const auto& child : panel_->getChildren()) {
        // A fade-out still running would end in Hide and make a child vanish after it was shown
        // again, so old actions are stopped first.
        child->stopAllActions();
        if (show) {
            child->setVisible(true);
            child->runAction(eng::FadeIn::create(0.3f));
        } else {
            child->runAction(eng::Sequence::create(eng::FadeOut::create(0.3f), eng::Hide::create()));
        }
    }
}

// The level-up view is a child of this layer, but the detail view is a child of the town, so both
// places are searched.
bool SkillLayer::isCovered() const {
    eng::Node* town = townOf(this);
    return getChildByTag(LevelUpLayer::TAG) || (town && town->getChildByTag(DetailLayer::TOWN_TAG));
}

// The handler runs as the fade starts, not after it. The fade then counts as a running action,
// which makes a second call return at the guard.
void SkillLayer::closeScreen() {
    if (getNumberOfRunningActions() > 0 || isCovered()) return;
    if (closeHandler_) closeHandler_();
    runAction(eng::Sequence::create(eng::FadeOut::create(0.3f), eng::RemoveSelf::create()));
}

bool SkillLayer::onTouchBegan(const eng::Vec2& point) {
    touched_ = nullptr;
    if (!isVisible() || isCovered() || getNumberOfRunningActions() > 0) return false;
    // Card bounding boxes are in panel coordinates, so the point is converted before it is
    // compared.
    const eng::Vec2 local = panel_->convertToNodeSpace(point);
    for (const eng::RefPtr<Card>& card : cards_) {
        Card* shown = getShownCard(card->getRefID());
        if (shown && shown->getBoundingBox().containsPoint(local)) {
            touched_ = eng::refOf(shown);
            return true;
        }
    }
    return false;
}

// Sliding off the card gives up the tap for good; moving back onto it does not restore touched_.
void SkillLayer::onTouchMoved(const eng::Vec2& point) {
    if (touched_ && !touched_->getBoundingBox().containsPoint(panel_->convertToNodeSpace(point)))
        touched_ = nullptr;
}

void SkillLayer::onTouchEnded(const eng::Vec2& point) {
    // Moved to a local reference so that touched_ is empty on every way out while the card stays
    // alive for the detail view.
    eng::RefPtr<Card> card = touched_;
    touched_ = nullptr;
    if (!card || !card->getBoundingBox().containsPoint(panel_->convertToNodeSpace(point))) return;
    if (eng::Node* town = townOf(this)) DetailLayer::showOn(town, card.get(), DetailSprite::KIND_CARD);
}
