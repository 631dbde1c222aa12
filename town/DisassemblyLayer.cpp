/*
 * Asks for confirmation before a gear is destroyed for dust, then plays the result. The layer
 * shows a copy of the gear and remembers the id of the real one, which is what gets destroyed.
 * Confirming locks the buttons and spins the copy; partway through, the destruction itself runs,
 * and its outcome decides whether a dust token flies to the counter or the layer simply closes.
 * The animations drive the order of the steps through callbacks, and both endings meet in
 * removeSelf.
 */
#include "town/DisassemblyLayer.h"

#include "app/GameManager.h"
#include "battle/RegionClass.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "gear/Gear.h"
#include "town/DetailLayer.h"
#include "town/GearDisassembly.h"
#include "town/GearLayer.h"
#include "town/MainFrame.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

#include <algorithm>

namespace {

const char* const kBold = "fonts/bold.otf";

}  // namespace

eng::RefPtr<DisassemblyLayer> DisassemblyLayer::create(Gear* item, int kind) {
    eng::RefPtr<DisassemblyLayer> layer(new DisassemblyLayer());
    if (!layer->initWithItem(item, kind)) return nullptr;
    return layer;
}

DisassemblyLayer* DisassemblyLayer::showOn(eng::Node* parent, Gear* gear) {
    if (!parent) return nullptr;
    eng::RefPtr<DisassemblyLayer> layer = create(gear, 1);
    // Creation fails as a whole when the gear is null or a picture is missing, so the parent never
    // receives a half-built layer.
    if (!layer) return nullptr;
    layer->setAnchorPoint(eng::Vec2(0, 0));
    layer->setPosition(0, 0);
    layer->setOpacity(0);
    parent->addChild(layer, 30, TAG);
    layer->runAction(eng::FadeIn::create(0.3f));
    // The parent holds the layer from here on; the returned pointer is only borrowed and ends with
    // the layer's removal.
    return layer.get();
}

DisassemblyLayer::~DisassemblyLayer() {
    GameManager::releaseBranchChild(this);
}

// The button callbacks capture this layer by raw pointer, so they are dropped when the layer is
// taken down.
void DisassemblyLayer::cleanup() {
    if (cancel_) cancel_->addTouchEventListener(nullptr);
    if (confirm_) confirm_->addTouchEventListener(nullptr);
    eng::ModalLayer::cleanup();
}

float DisassemblyLayer::dustY() const {
    const float h = eng::Director::getInstance()->getWinSize().height;
    // The counter hangs from the top of the screen: a height of 1920 with a revision height of 0
    // gives 1732. The same value places the panel and ends the token's flight, so the two stay
    // aligned.
    return h - 188.0f - static_cast<float>(GameManager::getInstance()->getRivisionHeight());
}

bool DisassemblyLayer::initWithItem(Gear* item, int kind) {
    if (kind != 1 || !item) return false;
    if (!eng::ModalLayer::init()) return false;
    setCascadeOpacityEnabled(true);
    kind_ = kind;
    gearID_ = item->getID();
    // A display copy, so that spinning and fading it leaves the player's gear alone and it can
    // still be drawn after the real one is destroyed.
    item_ = Gear::createGear(item);
    if (!item_ || !item_->selfConstruct(GEAR_PANEL_SLOT)) return false;

    auto blur = eng::Sprite::create("mainframe/pub_layer_blur.png");
    if (!blur) return false;
    blur->setAnchorPoint(eng::Vec2(0, 0));
    blur->setPosition(0, 0);
    addChild(blur, 0);
    item_->setPosition(540, 1213);
    addChild(item_, 1);

    auto question = eng::Label::createWithTTF("Are you sure you want to disassemble it?", kBold, 55,
                                              eng::Size(), eng::TextHAlignment::CENTER);
    if (!question) return false;
    question->setTextColor(eng::Color4B(226, 226, 226, 255));
    question->setPosition(540, 925);
    addChild(question, 2);

    // Returns null when the picture cannot be built; both results are checked together before any
    // listener is attached.
    auto makeButton = [this](const char* picture, const char* title, const eng::Color3B& colour, float x,
                             int tag, int z) -> eng::RefPtr<eng::Button> {
        auto button = eng::Button::create(picture);
        if (!button) return nullptr;
        button->setTitleFontName(kBold);
        button->setTitleFontSize(53);
        button->setTitleColor(colour);
        button->setTitleText(title);
        // Has to come after the font, size and text are set, since the fit depends on the finished
        // title.
        DetailLayer::fitButtonTitle(button.get());
        button->setPressedActionEnabled(true);
        button->setPosition(x, 761);
        addChild(button, z, tag);
        return button;
    };
    cancel_ = makeButton("ui/cancel.png", "cancel", eng::Color3B(33, 33, 33), 380, CANCEL_TAG, 3);
    confirm_ =
        makeButton("ui/middle_button.png", "disassemble", eng::Color3B(56, 55, 54), 648, CONFIRM_TAG, 4);
    if (!cancel_ || !confirm_) return false;
    // Only a release counts, and only while the layer accepts touches.
    cancel_->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
        if (type == eng::Button::TouchEventType::ENDED && isTouchable()) removeSelf();
    });
    confirm_->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
        if (type == eng::Button::TouchEventType::ENDED && isTouchable()) disassembly();
    });

    const float y = dustY();
    auto panel = eng::Sprite::create("shop/dust_panel.png");
    auto icon = eng::Sprite::create("shop/dust_icon.png");
    auto label = eng::Label::createWithTTF(std::to_string(Account::getInstance()->getDust()), kBold, 55,
                                           eng::Size(), eng::TextHAlignment::LEFT);
    if (!panel || !icon || !label) return false;
    panel->setAnchorPoint(eng::Vec2(1, 0.5f));
    panel->setPosition(992, y);
    addChild(panel, 4);
    icon->setPosition(992, y);
    addChild(icon, 5);
    label->setAnchorPoint(eng::Vec2(0, 0.5f));
    label->setTextColor(eng::Color4B(217, 217, 217, 255));
    label->enableShadow(eng::Color4B(0, 0, 0, 255), eng::Size(2, -2));
    label->enableOutline(eng::Color4B(61, 61, 61, 255), 2);
    label->setPosition(842, y);
    addChild(label, 6, DUST_LABEL_TAG);
    return true;
}

// The buttons are disabled at once, so the choice can be neither repeated nor cancelled while the
// animation runs.
void DisassemblyLayer::disassembly() {
    if (cancel_) {
        cancel_->setEnabled(false);
    } else {
        eng::log("what?");
    }
    if (confirm_) {
        confirm_->setEnabled(false);
    } else {
        eng::log("what??");
    }
    // Both branches last one second: ten full turns that speed up, beside a 0.7 s wait and a 0.3 s
    // fade. The destruction happens at 0.7 s, just as the copy starts to vanish.
    item_->runAction(eng::Spawn::create(
        eng::EaseIn::create(eng::RotateBy::create(1.0f, eng::Vec3(0, 3600, 0)), 3),
        eng::Sequence::create(eng::DelayTime::create(0.7f), eng::CallFunc::create([this] { createDust(); }),
                              eng::FadeOut::create(0.3f))));
}

// An open gear screen carries out the destruction itself; otherwise it is run here directly on the
// account and database, and the wearer's figure is redrawn. Either way paid_ ends up telling
// whether the gear was really destroyed, and nothing is animated before that is known.
void DisassemblyLayer::createDust() {
    paid_ = false;
    if (kind_ == 1) {
        GearLayer* screen = GearLayer::findOpen();
        if (screen) {
            paid_ = screen->gearDisassembly(gearID_);
        } else {
            GearDisassembly::Result result =
                GearDisassembly(DatabaseManager::getInstance(), Account::getInstance()).run(gearID_);
            paid_ = result.outcome == GearDisassembly::DESTROYED;
            // The figure drops the piece it wore.
            if (paid_ && result.wearer && result.slot <= 2) {
                result.wearer->equip(result.slot);
                result.wearer->drawDefault();
            }
        }
    }
    if (!paid_) {
        // Nothing was destroyed, so nothing is paid; the confirmation just goes.
        removeSelf();
        return;
    }
    // The town keeps a dust display of its own. Under another kind of parent the cast gives null
    // and this is skipped.
    if (auto* town = dynamic_cast<MainFrame*>(getParent())) town->updateDust();

    auto token = eng::Sprite::create("suit/ui/dust.png");
    if (!token) {
        // The gear is already destroyed here, so a missing token picture costs only the animation:
        // the counter is still brought up to date.
        updateDust();
        removeSelf();
        return;
    }
    // Lets the amount, a child of the token, fade out together with it.
    token->setCascadeOpacityEnabled(true);
    token->setPosition(item_->getPosition());
    if (auto amount = eng::Label::createWithTTF(std::to_string(GearDisassembly::DUST_PER_GEAR), kBold, 100,
                                                eng::Size(), eng::TextHAlignment::CENTER)) {
        amount->setTextColor(eng::Color4B(255, 255, 255, 255));
        amount->enableOutline(eng::Color4B(56, 55, 54, 255), 5);
        amount->setPosition(123, 20);
        token->addChild(amount);
    }
    addChild(token, 7);
    const float h = eng::Director::getInstance()->getWinSize().height;
    const float y0 = static_cast<float>(static_cast<int>(dustY()));
    // Two control points and the end point. The curve climbs toward the top of the screen and
    // comes down at x 992, where the dust icon stands.
    eng::BezierConfig path{eng::Vec2(340, y0), eng::Vec2(730, h), eng::Vec2(992, y0)};
    // The token spins for 0.3 s, rests for 0.5 s, flies for 0.5 s and waits 0.2 s, so the layer
    // starts to close after 1.5 s. Inside the flight the 0.3 s delay and 0.2 s fade fill the same
    // 0.5 s, so the counter changes as the token arrives.
    token->runAction(eng::Sequence::create(
        eng::EaseOut::create(eng::RotateBy::create(0.3f, eng::Vec3(0, 720, 0)), 3),
        eng::DelayTime::create(0.5f),
        eng::EaseIn::create(
            eng::Spawn::create(eng::BezierTo::create(0.5f, path),
                               eng::Sequence::create(eng::DelayTime::create(0.3f), eng::FadeOut::create(0.2f),
                                                     eng::CallFunc::create([this] { updateDust(); }))),
            3),
        eng::DelayTime::create(0.2f), eng::CallFunc::create([this] { removeSelf(); })));
}

// Reads the account's total instead of adding the reward, so calling it twice does no harm.
void DisassemblyLayer::updateDust() {
    if (auto* label = getChildByTag<eng::Label>(DUST_LABEL_TAG))
        label->setString(std::to_string(Account::getInstance()->getDust()));
}

void DisassemblyLayer::removeSelf() {
    // The closing action carries TAG, so a second call during the fade finds it and leaves. The
    // opening fade has no such tag and does not block closing.
    if (getActionByTag(TAG)) return;  // already going
    auto close = eng::Sequence::create(eng::FadeOut::create(0.3f), eng::RemoveSelf::create());
    close->setTag(TAG);
    runAction(close);
}
