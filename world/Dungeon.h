#pragma once

#include "engine/Button.h"
#include "engine/RefPtr.h"
#include "engine/Vec2.h"

#include <string>
#include <vector>

class Quest;
class Stage;

// Tags of a dungeon button's children.
enum DungeonTag {
    DUNGEON_TAG_NAME_LABEL = 0,
    DUNGEON_TAG_MARKER = 1,  // the quest or daily marker above the label
};

// A dungeon placed on a field map: a button at its map position that shows
// the dungeon's name and, when a quest or the daily rotation leads there, a
// marker; a tap asks the map screen to open the dungeon's stage panel. It
// owns the dungeon's stages in order, loaded with the player's progress when
// the button is built (the progress rows are created, locked, on the first
// visit, and the first stage is unlocked when none is), and it remembers the
// stage the player has chosen, the last unlocked one to begin with.
class Dungeon : public eng::Button {
public:
    // Everything built: stages, label, marker and touch handler. Empty when
    // the button picture (imagePath + "default.png") cannot be loaded.
    static eng::RefPtr<Dungeon> createDungeon(int id, const std::string& dungeonName,
                                              const std::string& imagePath, const eng::Vec2& location,
                                              bool hidden);
    ~Dungeon() override;

    // Enables or disables the button and recolours the name label to match.
    void setEnabled(bool enabled);

    int getID() const { return id_; }
    const std::string& getDungeonName() const { return dungeonName_; }
    const std::string& getImagePath() const { return imagePath_; }
    const eng::Vec2& getLocation() const { return location_; }
    bool isHidden() const { return hidden_; }
    // At least 0 once built, also for a dungeon without stages (whose
    // getStage then gives none).
    int getSelectedStage() const { return selectedStage_; }
    void setSelectedStage(int index) { selectedStage_ = index; }

    // The stages in ascending dictionary id.
    int getStageCount() const { return static_cast<int>(stages_.size()); }
    Stage* getStage(int index) const;
    const std::vector<eng::RefPtr<Stage>>& getStages() const { return stages_; }

    // A picture smaller than 305 by 305 is a small pin: the label goes below it
    // and the marker comes from the shared "dungeon/" folder.
    static bool isSmallPin(float width, float height) { return width * height < 93025.0f; }
    // The marker file for the dungeon as things stand ("daily.png", "main.png",
    // "sub.png", "wanted.png"), empty when it gets none.
    static std::string getMarkerFile(int dungeonID);
    // The rule itself: today's daily dungeon first, then the first accepted,
    // unfinished quest that leads to the dungeon.
    static std::string getMarkerFile(int dungeonID, int dailyDungeonID,
                                     const std::vector<eng::RefPtr<Quest>>& quests);
    // The dungeon of today's daily slot, -1 when the slot holds none.
    static int getDailyDungeonID();

private:
    Dungeon() = default;
    bool initDungeon();
    void loadStages();
    void initLabel();
    void initMarker();
    void onTouch(eng::Button::TouchEventType type);

    int id_ = -1;
    std::string dungeonName_;
    std::string imagePath_;
    eng::Vec2 location_;
    bool hidden_ = false;
    int selectedStage_ = -1;
    std::vector<eng::RefPtr<Stage>> stages_;
};
