/*
 * Shows the items of an opened pack, flies them away and, when lingering, sums them up in a list.
 * The phase steers everything: the items turn over, lie face up, fly off, and then the layer
 * either shows the list or closes at once. Timers and taps both push it forward, so the methods
 * check the phase before acting. The landed callback runs once per item at the end of its flight,
 * the closed callback once when the layer goes. The items are kept after their flight because the
 * list is written from them.
 */
#include "town/PackRewardLayer.h"

#include "app/SettingOption.h"
#include "battle/Gold.h"
#include "cards/Card.h"
#include "gear/Gear.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Random.h"
#include "engine/Sprite.h"

#include <map>

namespace {

// Names the timer that sends the items off, so that an earlier tap can cancel it.
const char* const kFaceUpKey = "pack_reward_face_up";
const char* const kBold = "fonts/bold.otf";
const char* const kThin = "fonts/thin.otf";

std::string cardWord(int type) {
    switch (type) {
        case CARD_GEAR:
            return "Weapon";
        case CARD_SKILL:
            return "Skill";
        case CARD_TOOL:
            return "Tool";
        case CARD_FOOD:
            return "Food";
        default:
            return "Card";
    }
}

}  // namespace

// The key built for an item is also the text of its line, so gear of the same name but another
// class gets a line of its own. Gold of 50 and 30 becomes "Gold +80", two tools of one name with 2
// and 3 uses end in "+5", and two equal weapons end in "x2".
std::vector<std::string> PackRewardLayer::rewardLines(const std::vector<eng::RefPtr<CustomSprite>>& items) {
    // Each kind of item once, where it first came, with how many came.
    std::vector<std::string> order;
    std::map<std::string, int> copies;
    std::map<std::string, int> amounts;  // gold, tool uses: summed instead of counted
    for (const eng::RefPtr<CustomSprite>& item : items) {
        std::string key;
        int amount = 0;
        if (auto* gold = dynamic_cast<Gold*>(item.get())) {
            key = "Gold";
            amount = gold->getGold();
        } else if (auto* gear = dynamic_cast<Gear*>(item.get())) {
            key = "Gear - " + gear->getGearName() + " (" + Gear::classWords(gear->getUsingClass()) + ")";
        } else if (auto* card = dynamic_cast<Card*>(item.get())) {
            key = cardWord(card->getCardType()) + " - " + card->getCardName();
            if (card->getCardType() == CARD_TOOL) amount = card->getCount();
        } else {
            // Null entries end up here too, since every cast of a null pointer gives null.
            continue;
        }
        // Must come before the count goes up, or no key would ever look new.
        if (!copies.count(key)) order.push_back(key);
        ++copies[key];
        amounts[key] += amount;
    }
    std::vector<std::string> lines;
    for (const std::string& key : order) {
        if (key == "Gold") {
            lines.push_back("Gold +" + std::to_string(amounts[key]));
        } else if (amounts[key] > 0) {
            lines.push_back(key + " +" + std::to_string(amounts[key]));
        } else {
            lines.push_back(copies[key] > 1 ? key + " x" + std::to_string(copies[key]) : key);
        }
    }
    // The last line allowed is given to the remainder. If MAX_LINES were 6, 9 lines would keep 5
    // and add "and 4 more"; exactly 6 would stay as they are.
    if (static_cast<int>(lines.size()) > MAX_LINES) {
        const int rest = static_cast<int>(lines.size()) - (MAX_LINES - 1);
        lines.resize(MAX_LINES - 1);
        lines.push_back("and " + std::to_string(rest) + " more");
    }
    return lines;
}

eng::RefPtr<PackRewardLayer> PackRewardLayer::create(const std::vector<eng::RefPtr<CustomSprite>>& items,
                                                     const Place& where, Landed landed, Closed closed,
                                                     bool lingering) {
    eng::RefPtr<PackRewardLayer> layer(new PackRewardLayer());
    // Set before initWith, which with no items already reaches landedAll and may call the closed
    // callback before create returns.
    layer->lingering_ = lingering;
    layer->landed_ = std::move(landed);
    layer->closed_ = std::move(closed);
    if (!layer->initWith(items, where)) return nullptr;
    return layer;
}

bool PackRewardLayer::initWith(const std::vector<eng::RefPtr<CustomSprite>>& items, const Place& where) {
    if (!eng::ModalLayer::init()) return false;
    // Nulls are dropped before counting, so the positions asked of the caller run from 1 to the
    // number of real items.
    for (const eng::RefPtr<CustomSprite>& item : items)
        if (item) items_.push_back(item);
    const int n = static_cast<int>(items_.size());
    for (int i = 1; i <= n; ++i) {
        CustomSprite* item = items_[static_cast<size_t>(i - 1)].get();
        SettingOption::getInstance()->playEffect("sound/coin.wav", false, 1.0f, 0.0f, 1.0f);
        if (auto* gear = dynamic_cast<Gear*>(item)) {
            gear->selfConstruct(GEAR_PANEL_CARD);
        } else if (auto* card = dynamic_cast<Card*>(item)) {
            card->selfConstruct();
        }
        // The item gets this layer as its parent below, so it has to leave the old one first.
        if (item->getParent()) item->removeFromParentAndCleanup(true);
        item->setCascadeOpacityEnabled(true);
        item->setPosition(where(i, n));
        item->setRotationY(-180);
        item->setOpacity(0);
        addChild(eng::refOf(item), 1);
        item->runAction(eng::Spawn::create(
            eng::EaseOut::create(eng::RotateTo::create(kFlipSeconds, eng::Vec3(0, 0, 0)), 2.0f),
            eng::FadeIn::create(kFlipSeconds)));
    }
    // Face up once turned; untouched, they go by themselves after a while.
    scheduleOnce(
        [this](float) {
            if (phase_ == Phase::TURNING) phase_ = Phase::FACE_UP;
        },
        kFlipSeconds, "pack_reward_turned");
    // Without lingering this falls due at the same moment as the timer above. Their order does not
    // matter, because sendAway accepts both the turning and the face-up phase.
    scheduleOnce([this](float) { sendAway(); }, kFlipSeconds + (lingering_ ? kFaceUpSeconds : 0.0f),
                 kFaceUpKey);
    if (n == 0) landedAll();
    return true;
}

void PackRewardLayer::onModalTouchBegan(eng::Touch* /*touch*/) {
    onTap();
}

// Taps while the items turn or fly do nothing.
void PackRewardLayer::onTap() {
    if (phase_ == Phase::FACE_UP) {
        sendAway();
    } else if (phase_ == Phase::LIST) {
        close();
    }
}

// Reached by tap or by timer; the phase check keeps a flight from starting twice.
void PackRewardLayer::sendAway() {
    if (phase_ != Phase::FACE_UP && phase_ != Phase::TURNING) return;
    unschedule(kFaceUpKey);
    phase_ = Phase::FLYING;
    // Counts the flights still under way; it is set in full before the first one starts, so only
    // the last landing brings it to 0.
    flying_ = static_cast<int>(items_.size());
    if (flying_ == 0) {
        landedAll();
        return;
    }
    for (const eng::RefPtr<CustomSprite>& keep : items_) {
        CustomSprite* item = keep.get();
        // The turn may still be running, so it is stopped and its end state, upright and opaque,
        // set by hand.
        item->stopAllActions();
        item->setRotationY(0);
        item->setOpacity(255);
        const float x = static_cast<float>(eng::Random::randomInt(266, 823));
        eng::BezierConfig path;
        // The first control point pulls the item upwards from where it lies; the second coincides
        // with the end, so the path then drops to a random x at y -500.
        path.controlPoint1 = eng::Vec2(item->getPositionX(), 1120);
        path.controlPoint2 = eng::Vec2(x, -500);
        path.endPosition = eng::Vec2(x, -500);
        item->runAction(eng::Sequence::create(
            eng::Spawn::create(eng::EaseIn::create(eng::BezierTo::create(kFlightSeconds, path), 2.0f),
                               eng::RotateBy::create(kFlightSeconds, 180.0f)),
            eng::CallFunc::create([this, keep] {
                // The captured reference keeps the item alive through its own callback, even if
                // the callback takes it off the layer.
                if (landed_) landed_(keep.get());
                if (--flying_ == 0) landedAll();
            })));
    }
}

void PackRewardLayer::landedAll() {
    if (lingering_) {
        showList();
    } else {
        close();
    }
}

void PackRewardLayer::showList() {
    phase_ = Phase::LIST;
    const std::vector<std::string> lines = rewardLines(items_);
    list_ = eng::Sprite::create("popup/panel.png");
    if (!list_) {
        // Without the panel picture the list is skipped, yet the closed callback still runs.
        close();
        return;
    }
    const eng::Size size = list_->getContentSize();
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    list_->setPosition(win.width / 2, LIST_Y);
    list_->setCascadeOpacityEnabled(true);
    if (auto title =
            eng::Label::createWithTTF("The pack gave", kBold, 44, eng::Size(), eng::TextHAlignment::CENTER)) {
        title->setPosition(size.width / 2, size.height - 58);
        list_->addChild(title, 1);
    }
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    if (auto body = eng::Label::createWithTTF(text, kThin, 38, eng::Size(size.width - 80, 0),
                                              eng::TextHAlignment::CENTER)) {
        body->setLineSpacing(4);
        // Anchored at its top edge, so a body scaled down shrinks towards the title instead of
        // drifting.
        body->setAnchorPoint(eng::Vec2(0.5f, 1));
        body->setPosition(size.width / 2, size.height - 96);
        // A long list is set smaller to stay on the panel above the hint.
        const float room = size.height - 96 - 60;
        const float height = body->getContentSize().height;
        // On a panel 600 high the room is 444, so a body 555 high is scaled to 0.8.
        if (height > room && height > 0) body->setScale(room / height);
        list_->addChild(body, 1, TAG_LIST_TEXT);
    }
    if (auto hint =
            eng::Label::createWithTTF("Tap to close", kThin, 30, eng::Size(), eng::TextHAlignment::CENTER)) {
        hint->setPosition(size.width / 2, 34);
        hint->setOpacity(200);
        list_->addChild(hint, 1);
    }
    list_->setOpacity(0);
    addChild(list_, 2);
    list_->runAction(eng::FadeIn::create(0.2f));
}

// Leaving the parent can drop the last reference to the layer, so one is held until the end and
// the callback is copied out first. The callback runs when the layer is already off the tree, and
// the phase check lets it run only once.
void PackRewardLayer::close() {
    if (phase_ == Phase::CLOSED) return;
    phase_ = Phase::CLOSED;
    unscheduleAllCallbacks();
    Closed closed = closed_;
    eng::RefPtr<PackRewardLayer> keep = eng::refOf(this);
    removeFromParent();
    if (closed) closed();
}
