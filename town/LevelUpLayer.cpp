/*
 * Shows a card's detail face under the same face one level higher and offers to close or upgrade.
 * create() refuses unsuitable items, then initUI() builds the picture from the buttons upwards.
 * The upgrade button runs levelUp(), which leaves the change to SkillLevelUp and copies the result
 * onto the shown card, and then closeView() fades the layer out. The hooks have to be set before
 * the buttons are used, since an empty hook is simply passed over.
 */
#include "town/LevelUpLayer.h"

#include "app/GameManager.h"
#include "cards/Card.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "town/DetailLayer.h"
#include "town/DetailSprite.h"
#include "town/SkillLevelUp.h"

#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

namespace {

const char* const kBold = "fonts/bold.otf";
// The view stands on the middle of the screen: the two faces one above the
// other over the panel, the buttons under them, the title over them.
constexpr float kCentreX = 540.0f;
// The buttons' middle line, from which the heights of the faces, panel and title are worked out.
constexpr float kButtonY = 613.0f;
constexpr float kButtonsApart = 248.0f;  // between the two buttons' middles
constexpr float kFaceGap = 30.0f;        // between the faces, and above the buttons (with their half height)
constexpr float kButtonHalfHeight = 50.0f;
constexpr float kPanelMargin = 20.0f;

}  // namespace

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
    // The cast gives null for a null item as well as for one that is not a card, so both end here.
    // An empty title word marks a card type that has no level-up view.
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
    // The listeners capture this layer, so they are dropped before the base class cleans up.
    // Either button may be null when initUI() stopped early.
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
    // The raised level goes on a separate card made from the shown one, and before its face is
    // created, so the shown card keeps its level until an upgrade succeeds.
    raised->setLevel(card_->getLevel() + 1);
    after_ = DetailSprite::create(raised.get(), DetailSprite::KIND_CARD);
    if (!after_) return false;
    const eng::Size face = before_->getContentSize();
    // Positions are middles, hence the half heights. With a face 600 high, afterY is 613 + 50 + 30
    // + 300 = 993 and beforeY is 993 + 600 + 30 = 1623.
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
    // From the lower edge of one face to the upper edge of the other, plus both margins: with
    // faces 600 high, 630 + 600 + 40 = 1270.
    const float needH = beforeY - afterY + face.height + 2 * kPanelMargin;
    const float needW = face.width + 2 * kPanelMargin;
    // Each axis is stretched on its own and never shrunk; the test against 0 also keeps the
    // division valid.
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
    // Half the distance to each side of the middle puts the buttons at x 416 and 664.
    close_ = makeButton("ui/cancel.png", "close", eng::Color3B(33, 33, 33), kCentreX - kButtonsApart / 2, 4);
    upgrade_ = makeButton("ui/short_button.png", "Upgrade", eng::Color3B(56, 55, 54),
                          kCentreX + kButtonsApart / 2, 5);
    if (!close_ || !upgrade_) return false;
    close_->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
        // A running action means the layer is already fading out, so a second press cannot close
        // it twice.
        if (type == eng::Button::TouchEventType::ENDED && getNumberOfRunningActions() == 0) closeView();
    });
    upgrade_->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
        if (type != eng::Button::TouchEventType::ENDED || getNumberOfRunningActions() > 0) return;
        // The view closes whether or not the card was raised; only the onLevelUp_ hook tells the
        // opener of a success.
        levelUp();
        closeView();
    });
    return true;
}

void LevelUpLayer::closeView() {
    // The hook is called at the start of the fade, while the layer is still in the scene.
    // RemoveSelf takes it out 0.3 seconds later.
    if (onClose_) onClose_();
    stopAllActions();
    runAction(eng::Sequence::create(eng::FadeOut::create(0.3f), eng::RemoveSelf::create()));
}

bool LevelUpLayer::levelUp() {
    if (kind_ != 0 || !card_) return false;
    SkillLevelUp::Result result =
        SkillLevelUp(DatabaseManager::getInstance(), Account::getInstance()).run(card_->getRefID());
    // Any other outcome leaves the shown card untouched and the hook uncalled.
    if (result.outcome != SkillLevelUp::RAISED) return false;
    Card* owned = result.owned;
    owned->selfConstruct();
    // The shown card takes its numbers from the owned card instead of counting for itself, and its
    // slot picture is redone only after both are set.
    card_->setCount(owned->getCount());
    card_->setLevel(owned->getLevel());
    card_->selfConvertSlotSprite();
    if (onLevelUp_) onLevelUp_(card_.get());
    return true;
}
