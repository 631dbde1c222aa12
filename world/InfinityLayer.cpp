#include "world/InfinityLayer.h"

#include "app/GameManager.h"
#include "cards/CustomSprite.h"
#include "db/Account.h"
#include "db/DatabaseBridge.h"
#include "world/MapLayer.h"

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Sprite.h"

namespace {

const char* const kBold = "fonts/bold.otf";
// Dark ink on the parchment of the two pictures.
const eng::Color4B kInk(92, 60, 38, 255);
// The reward pictures lie a little smaller than on the shelf, so that the
// pile stays under the "reward" title.
const float kRewardScale = 0.85f;
// The height of the two pictures on the panel: low enough that their tops
// stay clear of the town's title bar, which covers the top 130 of the screen.
const float kPictureY = 615;

eng::RefPtr<eng::Label> centredLabel(const std::string& text, float size, float x, float y) {
    eng::RefPtr<eng::Label> label =
        eng::Label::createWithTTF(text, kBold, size, eng::Size(), eng::TextHAlignment::CENTER);
    if (!label) return nullptr;
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setPosition(x, y);
    label->setTextColor(kInk);
    return label;
}

}  // namespace

eng::RefPtr<InfinityLayer> InfinityLayer::create() {
    eng::RefPtr<InfinityLayer> layer(new InfinityLayer());
    if (!layer->init()) return nullptr;
    return layer;
}

InfinityLayer::~InfinityLayer() = default;

MapLayer* InfinityLayer::getMapLayer() const {
    return dynamic_cast<MapLayer*>(getParent());
}

bool InfinityLayer::init() {
    if (!Layer::init()) return false;
    record_ = Account::getInstance()->getInfinityRecord();
    float revision = static_cast<float>(GameManager::getInstance()->getRivisionHeight());
    float top = eng::Director::getInstance()->getWinSize().height - revision;

    eng::RefPtr<eng::Sprite> panel = eng::Sprite::create("dungeon/tower_infinity/panel.png");
    if (!panel) return false;
    panel->setAnchorPoint(eng::Vec2(0, 1));
    panel->setPosition(0, top);
    panel->setCascadeOpacityEnabled(true);
    addChild(panel, 0, TAG_PANEL);

    // The two pictures stand side by side on the panel, the record on the
    // left and the reward on the right, both whole on the screen and under
    // the town's title bar.
    if (eng::RefPtr<eng::Sprite> reward = eng::Sprite::create("dungeon/tower_infinity/reward.png")) {
        reward->setPosition(panel->getContentSize().width - 282, kPictureY);
        reward->setCascadeOpacityEnabled(true);
        if (auto title = centredLabel("reward", 48, 236, 644)) reward->addChild(title, 1, TAG_REWARD_TITLE);
        loadClearReward(reward.get());
        panel->addChild(reward, 0, TAG_REWARD);
    }

    if (eng::RefPtr<eng::Sprite> record = eng::Sprite::create("dungeon/tower_infinity/record.png")) {
        record->setPosition(282, kPictureY);
        record->setCascadeOpacityEnabled(true);
        if (auto title = centredLabel("best record", 48, 236, 419))
            record->addChild(title, 0, TAG_RECORD_TITLE);
        if (auto number = centredLabel(std::to_string(record_), 120, 236, 285))
            record->addChild(number, 0, TAG_RECORD_LABEL);
        tryButton_ = eng::Button::create("quest/submit.png");
        if (tryButton_) {
            tryButton_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            tryButton_->setPosition(record->getContentSize().width / 2, 72);
            tryButton_->setTitleText("Try!");
            tryButton_->setTitleFontName(kBold);
            tryButton_->setTitleFontSize(47);
            tryButton_->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
                if (type == eng::Button::TouchEventType::ENDED) onTry();
            });
            record->addChild(tryButton_, 0, TAG_TRY);
        }
        panel->addChild(record, 0, TAG_RECORD);
    }

    if (eng::RefPtr<eng::Button> back = eng::Button::create("mainframe/pub_button_back.png")) {
        back->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        back->setPosition(540, 286 + revision * 1.7f);
        back->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
            if (type != eng::Button::TouchEventType::ENDED) return;
            if (MapLayer* map = getMapLayer()) map->removeDungeonStage();
        });
        addChild(back, 1, TAG_BACK);
    }
    setTag(TAG);
    return true;
}

void InfinityLayer::loadClearReward(eng::Node* node) {
    if (!node) return;
    auto rewards = DatabaseBridge::getInstance()->requestRewardForInfinityTower(nextRewardFloor(record_));
    if (!rewards) return;
    const eng::Size& size = node->getContentSize();
    float w = size.width, h = size.height;
    for (const eng::RefPtr<CustomSprite>& reward : *rewards) {
        if (!reward) continue;
        if (reward->getParent()) reward->detachFromParent();
        reward->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        reward->setScale(kRewardScale);
        reward->setRotation(static_cast<float>(eng::Random::randomInt(-3, 3)));
        float x = w / 2 - 20 + eng::Random::randomFloat01() * 40;
        float y = h / 2 - 35 + eng::Random::randomFloat01() * 35 + 35;
        reward->setPosition(x, y);
        node->addChild(reward, 0);
    }
}

void InfinityLayer::onTry() {
    MapLayer* map = getMapLayer();
    if (!map) return;
    // A refused start (the deck pop-up) leaves the button usable.
    if (tryButton_ && MapLayer::hasPlayableDeck(MapLayer::getSelectedRegion())) tryButton_->setEnabled(false);
    map->enterInfinityTower();
}
