/*
 * Shows one item enlarged over a backdrop, with a close button and, in the STATE_MAINFRAME game
 * state, an action suited to the item: repair for a gear card, disassembly for a gear. showOn
 * builds the layer through create and initWithItem, attaches it and fades it in. The button
 * listeners act only on a finished press while isTouchable holds, and lead to repair, disassemble
 * or closeLayer. The item is kept in item_, so those later presses work on what the face shows.
 */
#include "town/DetailLayer.h"

#include "ads/AdsManager.h"
#include "app/GameManager.h"
#include "cards/Card.h"
#include "db/Account.h"
#include "gear/Gear.h"
#include "town/DetailSprite.h"
#include "town/DisassemblyLayer.h"

#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

#include <algorithm>

namespace {

const char* const kBold = "fonts/bold.otf";
constexpr float kButtonY = 720.0f;
constexpr float kButtonHalfHeight = 50.0f;
constexpr float kFaceGap = 12.0f;  // between the face and the buttons under it

}  // namespace

eng::RefPtr<DetailLayer> DetailLayer::create(CustomSprite* item, int kind) {
    eng::RefPtr<DetailLayer> layer(new DetailLayer());
    if (!layer->initWithItem(item, kind)) return nullptr;
    return layer;
}

// The parent holds the layer once it is added, so the returned raw pointer is good only as long as
// the layer stays attached. Null means there was no parent or the build failed.
DetailLayer* DetailLayer::showOn(eng::Node* parent, CustomSprite* item, int kind, int tag) {
    if (!parent) return nullptr;
    eng::RefPtr<DetailLayer> layer = create(item, kind);
    if (!layer) return nullptr;
    layer->setPosition(0, 0);
    // Starting at zero opacity keeps the layer from flashing at full strength before the fade-in
    // begins.
    layer->setOpacity(0);
    parent->addChild(layer, Z_ORDER, tag);
    layer->runAction(eng::FadeIn::create(FADE_SECONDS));
    return layer.get();
}

DetailLayer::~DetailLayer() {
    GameManager::releaseBranchChild(this);
}

void DetailLayer::cleanup() {
    // The listeners capture this layer, so they are dropped on cleanup and a button that outlives
    // it cannot call back into it. The pointers may be null when building stopped early.
    if (closeButton_) closeButton_->addTouchEventListener(nullptr);
    if (actionButton_) actionButton_->addTouchEventListener(nullptr);
    eng::ModalLayer::cleanup();
}

bool DetailLayer::initWithItem(CustomSprite* item, int kind) {
    if (!eng::ModalLayer::init()) return false;
    // Without cascading, the fades run on the layer would not reach its picture, face and buttons.
    setCascadeOpacityEnabled(true);
    item_ = eng::refOf(item);
    kind_ = kind;

    auto dim = eng::Sprite::create("popup/bg_none.png");
    if (!dim) return false;
    dim->setAnchorPoint(eng::Vec2(0, 0));
    dim->setPosition(0, 0);
    addChild(dim, 0);

    const eng::Size size = getContentSize();
    face_ = DetailSprite::create(item, kind);
    // A face that cannot be built is tolerated: the layer still opens with its buttons.
    if (face_) {
        // Centred, or higher when the face would reach down to the buttons.
        const float lowest = kButtonY + kButtonHalfHeight + kFaceGap + face_->getContentSize().height / 2;
        // The lowest centre is 720 + 50 + 12 plus half the face height. On a layer 1920 high, a
        // face of 300 gives 932 and stays centred at 960, while a face of 1000 gives 1282 and
        // moves up to there.
        face_->setPosition(size.width / 2, std::max(size.height / 2, lowest));
        addChild(face_, 2);
    }

    if (Account::getInstance()->getGameState() == STATE_MAINFRAME) {
        auto* card = dynamic_cast<Card*>(item);
        auto* gear = dynamic_cast<Gear*>(item);
        // Kind and actual type must agree and the ID must not be negative; otherwise no action
        // button is made and only closing is offered.
        if (kind == DetailSprite::KIND_CARD && card && card->getCardType() == CARD_GEAR &&
            card->getID() >= 0) {
            actionButton_ = makeButton("ui/short_button.png", "Repair", eng::Color3B(33, 33, 33), 683);
            if (!actionButton_) return false;
            actionButton_->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
                if (type == eng::Button::TouchEventType::ENDED && isTouchable()) repair();
            });
        } else if (kind == DetailSprite::KIND_GEAR && gear && gear->getID() >= 0) {
            actionButton_ =
                makeButton("ui/middle_button.png", "Disassembling", eng::Color3B(56, 55, 54), 658);
            if (!actionButton_) return false;
            actionButton_->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
                if (type == eng::Button::TouchEventType::ENDED && isTouchable()) disassemble();
            });
        }
    }

    // The close button moves left to make room for an action button; alone it sits at the middle,
    // cut to a whole number.
    const float closeX = actionButton_ ? 390.0f : static_cast<float>(static_cast<int>(size.width / 2));
    closeButton_ = makeButton("ui/cancel.png", "close", eng::Color3B(33, 33, 33), closeX);
    if (!closeButton_) return false;
    closeButton_->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
        if (type == eng::Button::TouchEventType::ENDED && isTouchable()) closeLayer();
    });
    return true;
}

eng::RefPtr<eng::Button> DetailLayer::makeButton(const std::string& picture, const std::string& title,
                                                 const eng::Color3B& colour, float x) {
    auto button = eng::Button::create(picture);
    if (!button) return nullptr;
    button->setTitleFontName(kBold);
    button->setTitleFontSize(53);
    button->setTitleColor(colour);
    button->setTitleText(title);
    // The title is measured here, so font, size and text have to be set first.
    fitButtonTitle(button.get());
    button->setPressedActionEnabled(true);
    button->setPosition(x, kButtonY);
    addChild(button, 3);
    return button;
}

void DetailLayer::fitButtonTitle(eng::Button* button) {
    eng::Label* title = button ? button->getTitleLabel() : nullptr;
    if (!title) return;
    const eng::Size face = button->getContentSize();
    // The title may use the button's width less 36, so a button 300 wide leaves it 264.
    title->setScale(DetailSprite::fitScale(title->getContentSize(), eng::Size(face.width - 36, face.height)));
}

void DetailLayer::closeLayer(float seconds) {
    // Stopping the running actions keeps an unfinished fade-in from working against the fade-out,
    // and a second call replaces the first closing sequence.
    stopAllActions();
    runAction(eng::Sequence::create(eng::FadeOut::create(seconds), eng::RemoveSelf::create()));
}

void DetailLayer::repair() {
    auto* card = dynamic_cast<Card*>(item_.get());
    if (!card) return;
    // A count of zero means there is nothing to repair; the player is told so and the layer stays
    // open.
    if (card->getCount() == 0) {
        showMessage("It's an intact weapon.");
        return;
    }
    startRepairAd(card);
}

void DetailLayer::startRepairAd(Card* card) {
    std::string refused = AdsManager::getInstance()->requestAds(ADS_REPAIR, card);
    // A non-empty answer is the refusal text to show, and the layer stays open under it. Otherwise
    // the request was taken and the layer closes.
    if (!refused.empty()) {
        showMessage(refused);
        return;
    }
    closeLayer(0.3f);
}

void DetailLayer::disassemble() {
    auto* gear = dynamic_cast<Gear*>(item_.get());
    eng::Node* parent = getParent();
    if (!gear || !parent) return;
    // The confirmation goes on the parent, not on this layer, because this layer removes itself
    // right afterwards and would take a child with it.
    if (!DisassemblyLayer::showOn(parent, gear)) eng::log("disassembly confirmation could not be built");
    closeLayer();
}

void DetailLayer::showMessage(const std::string& text) {
    auto label = eng::Label::createWithTTF(text, kBold, 44, eng::Size(), eng::TextHAlignment::CENTER);
    if (!label) return;
    label->setPosition(540, 600);
    // Order 10 puts the message above the face at 2 and the buttons at 3. It rises from 600 to 650
    // while fading, then removes itself.
    addChild(label, 10);
    label->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::FadeOut::create(0.3f), eng::MoveBy::create(0.3f, eng::Vec2(0, 50))),
        eng::RemoveSelf::create()));
}
