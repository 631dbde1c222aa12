/*
 * Builds a dungeon button in one pass and reacts to its touches. createDungeon stores the values
 * first and then runs initDungeon, which needs them for the picture, the stages, the label and the
 * marker. The label and the marker are reached later only through their child tags, so either may
 * be absent without harm. Touches resize the marker, and a completed tap climbs the parent chain
 * to the nearest DungeonStageHost. Stage progress is read through ObjectLoader, and one change,
 * the unlocking of a first stage, goes out through SaveWriter.
 */
#include "world/Dungeon.h"

#include "battle/Monster.h"
#include "db/ObjectLoader.h"
#include "db/SaveWriter.h"
#include "quests/Quest.h"
#include "world/DungeonStageHost.h"
#include "world/Stage.h"

#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

namespace {

// How much the marker grows while the button is pressed.
const float kZoomScale = 0.1f;

// The enabled pair is applied when the label is built and again by setEnabled(true); the disabled
// pair comes in only through setEnabled(false).
const eng::Color4B kLabelEnabled(255, 255, 255, 255);
const eng::Color4B kOutlineEnabled(41, 41, 41, 255);
const eng::Color4B kLabelDisabled(114, 114, 114, 255);
const eng::Color4B kOutlineDisabled(202, 202, 202, 255);

}  // namespace

eng::RefPtr<Dungeon> Dungeon::createDungeon(int id, const std::string& dungeonName,
                                            const std::string& imagePath, const eng::Vec2& location,
                                            bool hidden) {
    // The fields must be filled before initDungeon, which reads the image path, the location and
    // the id.
    eng::RefPtr<Dungeon> dungeon(new Dungeon());
    dungeon->id_ = id;
    dungeon->dungeonName_ = dungeonName;
    dungeon->imagePath_ = imagePath;
    dungeon->location_ = location;
    dungeon->hidden_ = hidden;
    if (!dungeon->initDungeon()) return nullptr;
    return dungeon;
}

// Defined here because the header only forward-declares Stage, while releasing the stage pointers
// needs the full type.
Dungeon::~Dungeon() = default;

// The pointer is borrowed: stages_ keeps the stage. An index of -1 or one past the end gives null,
// so callers can pass the selected index unchecked and test the result.
Stage* Dungeon::getStage(int index) const {
    if (index < 0 || index >= static_cast<int>(stages_.size())) return nullptr;
    return stages_[static_cast<size_t>(index)].get();
}

bool Dungeon::initDungeon() {
    // Comes first because the label and the marker are placed by the content size that the picture
    // gives.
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

// Appends the loaded stages, then walks them once to set their index key, find the selection and
// fill in the monsters. If the load fails, the walk has nothing to do and the selection ends at 0.
void Dungeon::loadStages() {
    ObjectLoader* loader = ObjectLoader::getCurrent();
    auto stages = loader->loadDungeonStages(id_);
    if (!stages) {
        eng::log("Stage Info Loading Error!");
    } else {
        stages_.insert(stages_.end(), stages->begin(), stages->end());
    }

    for (size_t i = 0; i < stages_.size(); ++i) {
        Stage* stage = stages_[i].get();
        // The key counts from 1 and the vector from 0: the stage at index 0 gets 1.
        stage->loadIndexKey(id_, static_cast<int>(i) + 1);
        if (stage->isPlayable()) selectedStage_ = static_cast<int>(i);  // the last unlocked one wins
        // Monsters are fetched only for a stage that has none yet, so that a filled list gets no
        // duplicates.
        if (stage->getMonsters().empty()) {
            for (const eng::RefPtr<Monster>& monster : loader->selectStageMonsters(stage->getRefID()))
                if (monster) stage->getMonsters().push_back(monster);
        }
    }

    // Still -1 means that the loop met no playable stage. With stages 0 and 1 playable out of
    // three, it would be 1 here.
    if (selectedStage_ == -1) {
        // Nothing unlocked yet: the first stage opens. A dungeon without
        // stages keeps index 0 and getStage(0) gives none.
        if (!stages_.empty()) {
            // The flag is set on the stage before the stage is handed to the save writer, which is
            // given the object itself.
            Stage* first = stages_.front().get();
            first->setPlayable(true);
            SaveWriter::getCurrent()->update(first, STAGE, first->getID());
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
    // The test is on area, not on each side: 200 by 300 is 60000, below 93025, so the label's
    // centre goes to (100, -4), just under the bottom edge. At 400 by 400 it sits in the middle,
    // at (200, 200).
    const eng::Size& size = getContentSize();
    if (isSmallPin(size.width, size.height)) {
        label->setPosition(size.width / 2, -4);
    } else {
        label->setPosition(size.width / 2, size.height / 2);
    }
    addChild(label, 0, DUNGEON_TAG_NAME_LABEL);
}

int Dungeon::getDailyDungeonID() {
    return ObjectLoader::getCurrent()->getDailyDungeonID();
}

// Collects the current daily dungeon and quests and leaves the choice to the overload below. The
// button asks once, while it is built, so its marker shows the state of that moment.
std::string Dungeon::getMarkerFile(int dungeonID) {
    ObjectLoader* loader = ObjectLoader::getCurrent();
    return getMarkerFile(dungeonID, loader->getDailyDungeonID(), loader->getAcceptedQuests());
}

std::string Dungeon::getMarkerFile(int dungeonID, int dailyDungeonID,
                                   const std::vector<eng::RefPtr<Quest>>& quests) {
    // Checked before the quests, so a daily dungeon that also has a main quest shows "daily.png".
    if (dailyDungeonID == dungeonID) return "daily.png";
    for (const eng::RefPtr<Quest>& quest : quests) {
        // The first quest that passes this test decides alone, by list order and not by type. If
        // its type has no picture, the answer is empty and later quests are not looked at.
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
    // Anchored at its bottom centre, the marker stands up from the button's lower edge; z order 1
    // draws it over the label.
    marker->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    marker->setPosition(size.width / 2, 0);
    addChild(marker, 1, DUNGEON_TAG_MARKER);
}

// The marker is looked up on each event, since a button without a quest or daily marker has none.
void Dungeon::onTouch(eng::Button::TouchEventType type) {
    eng::Node* marker = getChildByTag(DUNGEON_TAG_MARKER);
    switch (type) {
        case eng::Button::TouchEventType::BEGAN:
            if (marker) marker->setScale(1.0f + kZoomScale);
            break;
        case eng::Button::TouchEventType::MOVED:
            // Follows the button's highlight while the finger moves: 1.1 when highlighted, 1.0
            // when not.
            if (marker) marker->setScale(isHighlighted() ? 1.0f + kZoomScale : 1.0f);
            break;
        case eng::Button::TouchEventType::ENDED: {
            if (marker) marker->setScale(1.0f);
            // The search stops at the first ancestor that is a host, so an outer host is never
            // told of the tap. The cast is dynamic because the host interface is not itself a node
            // type.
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
