#include "town/LevelUpLayer.h"

#include "app/GameManager.h"
#include "battle/RegionClass.h"
#include "cards/Card.h"
#include "db/Account.h"
#include "db/SaveTransaction.h"
#include "db/SaveWriter.h"
#include "town/DetailLayer.h"
#include "town/DetailSprite.h"

#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

const char* const kBold = "fonts/bold.otf";
// The view stands on the middle of the screen: the two faces one above the
// other over the panel, the buttons under them, the title over them.
constexpr float kCentreX = 540.0f;
constexpr float kButtonY = 613.0f;
constexpr float kButtonsApart = 248.0f;  // between the two buttons' middles
constexpr float kFaceGap = 30.0f;        // between the faces, and above the buttons (with their half height)
constexpr float kButtonHalfHeight = 50.0f;
constexpr float kPanelMargin = 20.0f;

// The owned card of the ref id and the kind of its row: the inventory first,
// then the selected adventurer's skill deck.
Card* findOwned(int refID, Request& kind) {
    Account* account = Account::getInstance();
    for (const eng::RefPtr<Card>& card : account->getInventoryCards())
        if (card && card->getRefID() == refID) {
            kind = CARD;
            return card.get();
        }
    auto& regions = account->getRegions();
    const int selected = account->getSelectedCharacter();
    if (selected < 0 || selected >= static_cast<int>(regions.size()) || !regions[selected]) return nullptr;
    RegionClass* region = regions[selected].get();
    for (auto* list : {&region->getSkillCards(), &region->getDeck()})
        for (const eng::RefPtr<Card>& card : *list)
            if (card && card->getCardType() == CARD_SKILL && card->getRefID() == refID) {
                kind = DECK;
                return card.get();
            }
    return nullptr;
}

}  // namespace

int LevelUpLayer::levelUpCost(int level) {
    const double cost = 10.0 * std::pow(2.0, static_cast<double>(level - 1));
    return cost >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(cost);
}

const char* LevelUpLayer::titleWord(int cardType) {
    switch (cardType) {
        case CARD_GEAR:
            return "Weapon ";
        case CARD_SKILL:
            return "skill ";
        case CARD_TOOL:
            return "tool ";
        default:
            return "";
    }
}

eng::RefPtr<LevelUpLayer> LevelUpLayer::create(CustomSprite* item, int kind) {
    auto* card = dynamic_cast<Card*>(item);
    if (kind != 0 || !card || std::string(titleWord(card->getCardType())).empty()) return nullptr;
    eng::RefPtr<LevelUpLayer> layer(new LevelUpLayer());
    layer->card_ = eng::refOf(card);
    layer->kind_ = kind;
    if (!layer->init() || !layer->initUI()) return nullptr;
    return layer;
}

LevelUpLayer::~LevelUpLayer() {
    GameManager::releaseBranchChild(this);
}

void LevelUpLayer::cleanup() {
    if (close_) close_->addTouchEventListener(nullptr);
    if (upgrade_) upgrade_->addTouchEventListener(nullptr);
    eng::ModalLayer::cleanup();
}

bool LevelUpLayer::initUI() {
    setCascadeOpacityEnabled(true);
    auto title = eng::Label::createWithTTF(std::string(titleWord(card_->getCardType())) + "upgrade", kBold,
                                           55, eng::Size(), eng::TextHAlignment::CENTER);
    auto panel = eng::Sprite::create("mainframe/levelup_panel.png");
    if (!title || !panel) return false;
    addChild(title, 0);
    addChild(panel, 1);

    before_ = DetailSprite::create(card_.get(), DetailSprite::KIND_CARD);
    auto raised = Card::createCard(card_.get());
    if (!before_ || !raised) return false;
    raised->setLevel(card_->getLevel() + 1);
    after_ = DetailSprite::create(raised.get(), DetailSprite::KIND_CARD);
    if (!after_) return false;
    const eng::Size face = before_->getContentSize();
    const float afterY = kButtonY + kButtonHalfHeight + kFaceGap + face.height / 2;
    const float beforeY = afterY + face.height + kFaceGap;
    before_->setPosition(kCentreX, beforeY);
    addChild(before_, 2);
    after_->setPosition(kCentreX, afterY);
    addChild(after_, 3);
    title->setPosition(kCentreX,
                       beforeY + face.height / 2 + kPanelMargin + title->getContentSize().height / 2);

    // The panel frames both faces: stretched to hold them with a margin when its picture is smaller.
    panel->setPosition(kCentreX, (beforeY + afterY) / 2);
    const eng::Size art = panel->getContentSize();
    const float needH = beforeY - afterY + face.height + 2 * kPanelMargin;
    const float needW = face.width + 2 * kPanelMargin;
    if (art.height > 0 && art.height < needH) panel->setScaleY(needH / art.height);
    if (art.width > 0 && art.width < needW) panel->setScaleX(needW / art.width);

    auto makeButton = [this](const char* picture, const char* text, const eng::Color3B& colour, float x,
                             int z) -> eng::RefPtr<eng::Button> {
        auto button = eng::Button::create(picture);
        if (!button) return nullptr;
        button->setTitleFontName(kBold);
        button->setTitleFontSize(48);
        button->setTitleColor(colour);
        button->setTitleText(text);
        DetailLayer::fitButtonTitle(button.get());
        button->setPressedActionEnabled(true);
        button->setPosition(x, kButtonY);
        addChild(button, z);
        return button;
    };
    close_ = makeButton("ui/cancel.png", "close", eng::Color3B(33, 33, 33), kCentreX - kButtonsApart / 2, 4);
    upgrade_ = makeButton("ui/short_button.png", "Upgrade", eng::Color3B(56, 55, 54),
                          kCentreX + kButtonsApart / 2, 5);
    if (!close_ || !upgrade_) return false;
    close_->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
        if (type == eng::Button::TouchEventType::ENDED && getNumberOfRunningActions() == 0) closeView();
    });
    upgrade_->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
        if (type != eng::Button::TouchEventType::ENDED || getNumberOfRunningActions() > 0) return;
        levelUp();
        closeView();
    });
    return true;
}

void LevelUpLayer::closeView() {
    if (onClose_) onClose_();
    stopAllActions();
    runAction(eng::Sequence::create(eng::FadeOut::create(0.3f), eng::RemoveSelf::create()));
}

bool LevelUpLayer::levelUp() {
    if (kind_ != 0 || !card_) return false;
    const int cost = levelUpCost(card_->getLevel());
    Request kind = CARD;
    Card* owned = findOwned(card_->getRefID(), kind);
    if (!owned) {
        eng::log("skill level up failed... check in the code.");
        return false;
    }
    if (owned->getCount() < cost) {
        // Copies the card does not hold are not spent: no level for nothing.
        eng::log("skill level up refused: %d copies of %d", owned->getCount(), cost);
        return false;
    }
    const int count = owned->getCount();
    const int level = owned->getLevel();
    owned->subCount(cost);
    owned->levelUp();
    SaveTransaction action("Skill level up");
    SaveWriter::getCurrent()->update(owned, kind, owned->getID());
    if (!action.commit()) {
        owned->setCount(count);
        owned->setLevel(level);
        return false;
    }
    owned->selfConstruct();

    card_->setCount(owned->getCount());
    card_->setLevel(owned->getLevel());
    card_->selfConvertSlotSprite();
    if (onLevelUp_) onLevelUp_(card_.get());
    return true;
}
