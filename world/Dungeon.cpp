#include "world/Dungeon.h"

#include "battle/Monster.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "quests/Quest.h"
#include "world/DungeonStageHost.h"
#include "world/Stage.h"

#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

namespace {

// How much the marker grows while the button is pressed.
const float kZoomScale = 0.1f;

const eng::Color4B kLabelEnabled(255, 255, 255, 255);
const eng::Color4B kOutlineEnabled(41, 41, 41, 255);
const eng::Color4B kLabelDisabled(114, 114, 114, 255);
const eng::Color4B kOutlineDisabled(202, 202, 202, 255);

}  // namespace

eng::RefPtr<Dungeon> Dungeon::createDungeon(int id, const std::string& dungeonName,
                                            const std::string& imagePath, const eng::Vec2& location,
                                            bool hidden) {
    eng::RefPtr<Dungeon> dungeon(new Dungeon());
    dungeon->id_ = id;
    dungeon->dungeonName_ = dungeonName;
    dungeon->imagePath_ = imagePath;
    dungeon->location_ = location;
    dungeon->hidden_ = hidden;
    if (!dungeon->initDungeon()) return nullptr;
    return dungeon;
}

Dungeon::~Dungeon() = default;

Stage* Dungeon::getStage(int index) const {
    if (index < 0 || index >= static_cast<int>(stages_.size())) return nullptr;
    return stages_[static_cast<size_t>(index)].get();
}

bool Dungeon::initDungeon() {
    if (!initWithImages(imagePath_ + "default.png", "", "")) return false;
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    setPosition(location_);
    setTag(id_);
    setZoomScale(kZoomScale);

    loadStages();
    addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) { onTouch(type); });
    initLabel();
    initMarker();
    return true;
}

void Dungeon::loadStages() {
    DatabaseManager* db = DatabaseManager::getInstance();

    // The first visit creates the progress rows, all locked.
    if (db->getStageInfoCount(id_) == 0) db->insertNewStageInfo(id_);

    std::string sql =
        std::string("select i.ID, i.STAGE_ID, s.FLOOR, ifnull(s.BOSS_ID, -1), s.BOSS_LEVEL, ") +
        "s.CARDPACK_ID, s.NAME, s.TYPE_ID, i.PLAYABLE, i.CLEAR " + "from TB_STAGE s, TB_STAGE_INFO i " +
        "where s.ID=i.STAGE_ID and s.DUNGEON_ID=" + std::to_string(id_) + " order by I.STAGE_ID";
    auto rows = db->select(sql, STAGE);
    if (!rows) {
        eng::log("Stage Info Loading Error!");
    } else {
        for (const eng::RefPtr<eng::Ref>& row : *rows) {
            eng::RefPtr<Stage> stage = row.cast<Stage>();
            if (stage) stages_.push_back(stage);
        }
    }

    for (size_t i = 0; i < stages_.size(); ++i) {
        Stage* stage = stages_[i].get();
        stage->loadIndexKey(id_, static_cast<int>(i) + 1);
        if (stage->isPlayable()) selectedStage_ = static_cast<int>(i);  // the last unlocked one wins
        if (stage->getMonsters().empty()) {
            std::string monsters =
                std::string("select b.ID, b.NAME, b.ATK, b.MGC, b.HP, b.DEF, b.MRG, b.SPD, b.GOLD_TIER, ") +
                "b.TYPE, b.PATH_IMG, a.LEVEL " + "from TB_APPEARMON a, TB_CHARACTER_BASE b " +
                "where a.BASE_ID=b.ID and a.STAGE_ID=" + std::to_string(stage->getRefID());
            auto found = db->select(monsters, MONSTER_DEFINE);
            if (found) {
                for (const eng::RefPtr<eng::Ref>& row : *found) {
                    eng::RefPtr<Monster> monster = row.cast<Monster>();
                    if (monster) stage->getMonsters().push_back(monster);
                }
            }
        }
    }

    if (selectedStage_ == -1) {
        // Nothing unlocked yet: the first stage opens. A dungeon without
        // stages keeps index 0 and getStage(0) gives none.
        if (!stages_.empty()) {
            Stage* first = stages_.front().get();
            first->setPlayable(true);
            db->update(first, STAGE, first->getID());
        }
        selectedStage_ = 0;
    }
}

void Dungeon::initLabel() {
    eng::RefPtr<eng::Label> label = eng::Label::createWithTTF(dungeonName_, "fonts/bold.otf", 37, eng::Size(),
                                                              eng::TextHAlignment::CENTER);
    if (!label) return;
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setTextColor(kLabelEnabled);
    label->enableOutline(kOutlineEnabled, 4);
    const eng::Size& size = getContentSize();
    if (isSmallPin(size.width, size.height)) {
        label->setPosition(size.width / 2, -4);
    } else {
        label->setPosition(size.width / 2, size.height / 2);
    }
    addChild(label, 0, DUNGEON_TAG_NAME_LABEL);
}

int Dungeon::getDailyDungeonID() {
    int dungeon = -1;
    DatabaseManager::getInstance()->forEachRow(
        "select y.DUNGEON_ID from TB_DAILY_SLOT s, TB_DAILY_DUNGEON y where s.ID=0 and s.DUNGEON_ID=y.ID",
        "daily dungeon marker", [&dungeon](const RowReader& row) {
            if (dungeon == -1) dungeon = row.getInt(0);
        });
    return dungeon;
}

std::string Dungeon::getMarkerFile(int dungeonID) {
    if (getDailyDungeonID() == dungeonID) return "daily.png";
    for (const eng::RefPtr<Quest>& quest : Account::getInstance()->getQuests()) {
        if (!quest || quest->getDungeon() != dungeonID || quest->isClear()) continue;
        switch (quest->getType()) {
            case QUEST_MAIN:
                return "main.png";
            case QUEST_SUB:
                return "sub.png";
            case QUEST_WANTED:
                return "wanted.png";
            default:
                return "";
        }
    }
    return "";
}

void Dungeon::initMarker() {
    std::string file = getMarkerFile(id_);
    if (file.empty()) return;
    const eng::Size& size = getContentSize();
    std::string folder = isSmallPin(size.width, size.height) ? "dungeon/" : imagePath_;
    eng::RefPtr<eng::Sprite> marker = eng::Sprite::create(folder + file);
    if (!marker) return;
    marker->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    marker->setPosition(size.width / 2, 0);
    addChild(marker, 1, DUNGEON_TAG_MARKER);
}

void Dungeon::onTouch(eng::Button::TouchEventType type) {
    eng::Node* marker = getChildByTag(DUNGEON_TAG_MARKER);
    switch (type) {
        case eng::Button::TouchEventType::BEGAN:
            if (marker) marker->setScale(1.0f + kZoomScale);
            break;
        case eng::Button::TouchEventType::MOVED:
            if (marker) marker->setScale(isHighlighted() ? 1.0f + kZoomScale : 1.0f);
            break;
        case eng::Button::TouchEventType::ENDED: {
            if (marker) marker->setScale(1.0f);
            for (eng::Node* p = getParent(); p; p = p->getParent()) {
                if (auto* host = dynamic_cast<DungeonStageHost*>(p)) {
                    host->settingDungeonStage(this);
                    break;
                }
            }
            break;
        }
        case eng::Button::TouchEventType::CANCELED:
            if (marker) marker->setScale(1.0f);
            break;
    }
}

void Dungeon::setEnabled(bool enabled) {
    eng::Button::setEnabled(enabled);
    eng::Label* label = getChildByTag<eng::Label>(DUNGEON_TAG_NAME_LABEL);
    if (!label) return;
    if (enabled) {
        label->setTextColor(kLabelEnabled);
        label->enableOutline(kOutlineEnabled, 4);
    } else {
        label->setTextColor(kLabelDisabled);
        label->enableOutline(kOutlineDisabled, 4);
    }
}
