/*
 * Builds the picture of one stage and keeps its labels and stamp in line with the stage's data.
 * createStage fills the fields and then runs initStage, which lays out the children from them. The
 * children are reached by tag afterwards, with no pointers kept, so each later step looks its
 * child up and copes when it is absent. The index label stays empty until loadIndexKey is called,
 * and a stage cleared later gets its stamp only when updateContainer runs again.
 */
#include "world/Stage.h"

#include "battle/Monster.h"
#include "db/ObjectLoader.h"
#include "gear/CardPack.h"
#include "quests/Quest.h"

#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Random.h"

eng::RefPtr<Stage> Stage::createStage(int id, int refID, int lastFloor, const eng::RefPtr<Monster>& boss,
                                      const eng::RefPtr<CardPack>& clearReward, const std::string& stageName,
                                      int stageTypeID, bool playable, bool clear) {
    eng::RefPtr<Stage> stage(new Stage());
    stage->id_ = id;
    stage->refID_ = refID;
    stage->lastFloor_ = lastFloor;
    stage->bossMonster_ = boss;
    stage->clearReward_ = clearReward;
    stage->stageName_ = stageName;
    stage->stageTypeID_ = stageTypeID;
    stage->playable_ = playable;
    stage->clear_ = clear;
    // Must come after the assignments: initStage reads stageName_ for the label and clear_ for the
    // stamp.
    if (!stage->initStage()) return nullptr;
    return stage;
}

Stage::~Stage() = default;

void Stage::setBossMonster(const eng::RefPtr<Monster>& boss) {
    bossMonster_ = boss;
}

void Stage::setClearReward(const eng::RefPtr<CardPack>& reward) {
    clearReward_ = reward;
}

bool Stage::initStage() {
    if (!initWithFile("map/map_stage.png")) return false;
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));

    eng::RefPtr<eng::Label> index = eng::Label::createWithTTF("", "fonts/bold.otf", 43);
    // A label that cannot be created is left out and the stage still succeeds; only a missing
    // plate picture makes initStage fail.
    if (index) {
        index->setPosition(67, 63);
        index->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        index->setTextColor(eng::Color4B(90, 90, 90, 255));
        addChild(index, 0, STAGE_TAG_INDEX_LABEL);
    }
    eng::RefPtr<eng::Label> name = eng::Label::createWithTTF(stageName_, "fonts/bold.otf", 55);
    if (name) {
        name->setPosition(kNameX, 63);
        name->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
        name->setTextColor(eng::Color4B(90, 90, 90, 255));
        addChild(name, 0, STAGE_TAG_NAME_LABEL);
    }
    updateContainer();
    // updateContainer fits the name only when it adds a stamp, so an uncleared stage needs this
    // call.
    fitName();
    return true;
}

// With a stamp the plate's width plays no part: 666 - 12 - 147 leaves 507. Without one, a plate
// 800 wide would leave 800 - 30 - 147 = 623.
float Stage::nameRoom(float plateWidth, bool stamped) {
    return (stamped ? kStampX - kStampGap : plateWidth - kPlateMargin) - kNameX;
}

void Stage::fitName() {
    // A long name ("TRICKSTER GOBLIN DUNGEON 1") is narrowed to stay on the
    // plate, and to end before the clear stamp once there is one.
    auto* name = getChildByTag<eng::Label>(STAGE_TAG_NAME_LABEL);
    if (!name) return;
    const float room = nameRoom(getContentSize().width, getChildByTag(STAGE_TAG_CLEAR_STAMP) != nullptr);
    const float width = name->getContentSize().width;
    // A name 1014 wide in a room of 507 is drawn at scale 0.5; one that fits goes back to 1. The
    // test for width > 0 keeps an empty name from dividing by zero.
    name->setScaleX(width > room && width > 0 ? room / width : 1.0f);
}

void Stage::updateContainer() {
    if (getChildByTag(STAGE_TAG_CLEAR_STAMP) || !clear_) return;
    eng::RefPtr<eng::Sprite> stamp = eng::Sprite::create("map/map_stage_clear.png");
    if (!stamp) return;
    stamp->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    stamp->setPosition(kStampX, 30);
    addChild(stamp, 0, STAGE_TAG_CLEAR_STAMP);
    stamp->runAction(eng::RotateTo::create(0.1f, static_cast<float>(eng::Random::randomInt(-3, 3))));
    // Has to follow addChild, since fitName finds out about the stamp by its tag.
    fitName();
}

std::string Stage::getIndexPrefix(int dungeonID) {
    return getIndexPrefix(dungeonID, ObjectLoader::getCurrent()->getAcceptedQuests());
}

// List order decides, not quest type: if an unfinished wanted quest stands before a main one for
// the same dungeon, the result is "W-".
std::string Stage::getIndexPrefix(int dungeonID, const std::vector<eng::RefPtr<Quest>>& quests) {
    for (const eng::RefPtr<Quest>& quest : quests) {
        if (!quest || quest->getDungeon() != dungeonID || quest->isClear()) continue;
        switch (quest->getType()) {
            case QUEST_MAIN:
                return "M-";
            case QUEST_SUB:
                return "S-";
            case QUEST_WANTED:
                return "W-";
            default:
                // A matching quest of another type also ends the search, so later quests are not
                // considered.
                return "";
        }
    }
    return "";
}

void Stage::loadIndexKey(int dungeonID, int index) {
    eng::Label* label = getChildByTag<eng::Label>(STAGE_TAG_INDEX_LABEL);
    if (!label) {
        eng::log("What the !!!!");
        return;
    }
    // The prefix is worked out at this moment, so the label needs another call after the accepted
    // quests change. Index 3 gives "S-3" under a sub quest and "3" without a quest.
    label->setString(getIndexPrefix(dungeonID) + std::to_string(index));
}
