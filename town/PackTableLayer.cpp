#include "town/PackTableLayer.h"

#include "app/SettingOption.h"
#include "cards/Card.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "db/SettingsKeys.h"
#include "gear/CardPack.h"
#include "gear/Gear.h"
#include "gear/GearPack.h"
#include "town/PackOpening.h"
#include "town/PackRewardLayer.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <cstdio>

namespace {

bool hits(const eng::Node* node, const eng::Vec2& worldPoint) {
    if (!node || !node->isVisible() || !node->getParent()) return false;
    return node->getBoundingBox().containsPoint(node->getParent()->convertToNodeSpace(worldPoint));
}

template <class T>
void moveToEnd(std::vector<eng::RefPtr<T>>& list, const eng::Ref* item) {
    auto it =
        std::find_if(list.begin(), list.end(), [item](const eng::RefPtr<T>& p) { return p.get() == item; });
    if (it == list.end()) return;
    eng::RefPtr<T> keep = *it;
    list.erase(it);
    list.push_back(keep);
}

}  // namespace

eng::Vec2 PackTableLayer::rewardPosition(int index, int count, float width) {
    float i = static_cast<float>(index);
    if (count <= 3) return eng::Vec2(width * i / static_cast<float>(count + 1), 1400);
    if (count == 5) {
        if (index <= 3) return eng::Vec2(width * i / 4, 1570);
        return eng::Vec2(width * (i - 3) / 3, 1230);
    }
    // Four items (a pack one of whose draws found nothing) stand in one row
    // of their own, inside the screen.
    if (count == 4) return eng::Vec2(width * i / 5, 1400);
    if (index <= 3) return eng::Vec2(width * i / 4, 1400);
    return eng::Vec2(width * (i - 3) / 4, 1400);
}

eng::RefPtr<PackTableLayer> PackTableLayer::create(Account* account, eng::Node* flightLayer) {
    eng::RefPtr<PackTableLayer> table(new PackTableLayer());
    if (!table->initWithAccount(account, flightLayer)) return nullptr;
    return table;
}

bool PackTableLayer::initWithAccount(Account* account, eng::Node* flightLayer) {
    if (!account || !eng::Layer::init()) return false;
    account_ = account;
    flightLayer_ = flightLayer;
    eng::RefPtr<eng::Sprite> board = eng::Sprite::create("mainframe/pub_gift_pack.png");
    eng::RefPtr<eng::Sprite> back = eng::Sprite::create("mainframe/pub_button_back.png");
    if (!board || !back) return false;
    setCascadeOpacityEnabled(true);
    board->setPosition(540, 677);
    addChild(board, -1);
    back->setPosition(927, 286);
    addChild(back, 2, TAG_BACK);
    // How many packs wait under the pile, below it; shown while some do.
    if (eng::RefPtr<eng::Label> count = eng::Label::createWithTTF("", "fonts/num.otf", 55)) {
        count->enableOutline(eng::Color4B(60, 30, 10, 255), 3);
        count->setPosition(540, 410);
        count->setVisible(false);
        addChild(count, 2, TAG_COUNT);
    }
    setVisible(false);
    return true;
}

void PackTableLayer::updateInventoryCardPack() {
    eng::Node* table = this;
    // The table shows the top of the pile: the packs of the account's lists
    // (card packs, then gear packs) from the last one down, at most
    // PACKS_SHOWN of them, laid in list order so that the last is drawn on
    // top; the others wait under them, counted on the table, and one opened
    // makes room for the next. A table costs the same to draw and to touch
    // whatever the number of packs held.
    std::vector<CustomSprite*> pile;
    for (const eng::RefPtr<CardPack>& pack : account_->getCardPacks()) pile.push_back(pack.get());
    for (const eng::RefPtr<GearPack>& pack : account_->getGearPacks()) pile.push_back(pack.get());
    size_t onTable = 0;
    for (CustomSprite* pack : pile)
        if (pack->getParent() == table) ++onTable;
    std::vector<CustomSprite*> coming;
    for (auto it = pile.rbegin(); it != pile.rend() && onTable + coming.size() < PACKS_SHOWN; ++it)
        if ((*it)->getParent() != table) coming.push_back(*it);
    for (auto it = coming.rbegin(); it != coming.rend(); ++it) {
        CustomSprite* pack = *it;
        if (pack->getParent()) pack->removeFromParentAndCleanup(true);
        // One draw at a time, the height first: the order of a call's
        // arguments is the compiler's, and a seed must place packs alike
        // on every build.
        int y = eng::Random::randomInt(620, 660);
        int x = eng::Random::randomInt(270, 840);
        pack->setPosition(static_cast<float>(x), static_cast<float>(y));
        pack->setRotation(static_cast<float>(eng::Random::randomInt(-5, 5)));
        table->addChild(eng::refOf(pack), 0);
    }
    if (auto* count = dynamic_cast<eng::Label*>(table->getChildByTag(TAG_COUNT))) {
        size_t waiting = pile.size() - onTable - coming.size();
        count->setVisible(waiting > 0);
        char text[24];
        std::snprintf(text, sizeof text, "+%zu", waiting);
        if (waiting > 0) count->setString(text);
    }
}

int PackTableLayer::getCardPackNumberOfAction() const {
    int running = flyingItems_;
    for (const eng::RefPtr<CardPack>& pack : account_->getCardPacks())
        running += pack->getNumberOfRunningActions();
    return running;
}

void PackTableLayer::touchBegan(const eng::Vec2& point) {
    // Opening or closing, the table takes no touch.
    if (!isSettled()) return;
    if (hits(getChildByTag(TAG_BACK), point)) {
        runAction(eng::Sequence::create(eng::FadeOut::create(FADE_SECONDS), eng::Hide::create()));
        if (closeHandler_) closeHandler_();
        return;
    }
    if (getCardPackNumberOfAction() > 0) return;
    // The pack drawn on top under the finger: card and gear packs lie mixed,
    // and one put back is drawn over the others.
    CustomSprite* found = nullptr;
    bool card = false;
    const std::vector<eng::Node*> drawn = getChildrenInDrawOrder();
    for (auto it = drawn.rbegin(); it != drawn.rend() && !found; ++it) {
        auto* cardPack = dynamic_cast<CardPack*>(*it);
        auto* gearPack = cardPack ? nullptr : dynamic_cast<GearPack*>(*it);
        CustomSprite* pack = cardPack ? static_cast<CustomSprite*>(cardPack) : gearPack;
        if (pack && (*it)->isVisible() && hits(pack, point)) {
            found = pack;
            card = cardPack != nullptr;
        }
    }
    if (!found) return;
    selected_ = eng::refOf(found);
    origin_ = found->getPosition();
    touchStart_ = point;
    found->setLocalZOrder(1);
    found->runAction(eng::RotateTo::create(0.1f, 0.0f));
    eng::log(card ? "카드팩 선택" : "장비팩 선택");
}

void PackTableLayer::touchMoved(const eng::Vec2& point) {
    if (!selected_) return;
    selected_->setPosition(convertToNodeSpace(point));
}

void PackTableLayer::touchEnded(const eng::Vec2& point) {
    if (!selected_) return;
    eng::RefPtr<CustomSprite> pack = selected_;
    clearSelection();
    pack->setLocalZOrder(0);
    int kind = pack->getDetailType();
    bool isPack = kind == 1 || kind == 3;
    float height = eng::Director::getInstance()->getWinSize().height;
    if (opensPackAt(point.y, height)) {
        if (!isPack) {
            eng::log("넌 정체가 뭐니?");
            return;
        }
        // The town lesson's own pack (its gift not given yet) does not
        // linger: its lesson talks next.
        const bool lingering =
            !lessonDrop_ && eng::SettingsStore::getInstance().getBoolForKey(SettingsKeys::FIRST_GIFT, false);
        PackOpening::Result opening = PackOpening(DatabaseManager::getInstance(), account_).open(pack.get());
        if (openHandler_) openHandler_();
        if (opening.opened) {
            std::vector<eng::RefPtr<CustomSprite>> items = opening.items;
            updateInventoryCardPack();  // the next pack of the pile comes up
            SettingOption::getInstance()->playEffect("sound/drop.wav", false, 1.0f, 0.0f, 1.0f);
            ++flyingItems_;
            pack->stopAllActions();
            pack->runAction(eng::Sequence::create(
                eng::Spawn::create(eng::MoveBy::create(0.5f, eng::Vec2(0, 200)), eng::FadeOut::create(0.5f)),
                eng::CallFunc::create([this, items, lingering] {
                    --flyingItems_;
                    createReward(items, lingering);
                }),
                eng::RemoveSelf::create()));
            return;
        }
    } else if (!isPack) {
        eng::log("넌 이름이 뭐니? 내 자산 맡길 수 있겠니?");
        return;
    }
    // Back onto the table, drawn on top (its z order is set anew above), and
    // laid last when the table is laid again.
    pack->stopAllActions();
    pack->runAction(
        eng::Spawn::create(eng::MoveTo::create(0.2f, origin_),
                           eng::RotateTo::create(0.2f, static_cast<float>(eng::Random::randomInt(-5, 5)))));
    if (kind == 1) {
        moveToEnd(account_->getCardPacks(), pack.get());
    } else {
        moveToEnd(account_->getGearPacks(), pack.get());
    }
}

void PackTableLayer::createReward(const std::vector<eng::RefPtr<CustomSprite>>& items, bool lingering) {
    // Face up over the table until a tap, then down into the town, then the
    // list of what came; the table takes no pack until it is dismissed.
    if (!flightLayer_) return;
    const float width = eng::Director::getInstance()->getWinSize().width;
    eng::RefPtr<PackRewardLayer> show = PackRewardLayer::create(
        items, [width](int i, int n) { return rewardPosition(i, n, width); },
        [this](CustomSprite* item) { land(item); }, [this] { --flyingItems_; }, lingering);
    if (!show) return;
    ++flyingItems_;
    flightLayer_->addChild(show, FLIGHT_Z, PackRewardLayer::TAG);
}

void PackTableLayer::clearSelection() {
    if (selected_) selected_->setLocalZOrder(2);
    selected_ = nullptr;
}

void PackTableLayer::cancelSelection() {
    // Below every opening height: the pack goes back onto the table.
    if (selected_) touchEnded(eng::Vec2(touchStart_.x, 0));
}

void PackTableLayer::land(CustomSprite* item) {
    // The item is stored already; its arrival only refreshes what shows it.
    if (!item) return;
    item->removeFromParent();
    if (arrivalHandler_) arrivalHandler_(item);
}
