#pragma once

#include "engine/Ref.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"

#include <string>
#include <vector>

class Dungeon;
class Quest;

// One painted region of the world map and the dungeon buttons placed on it
// right now: the dungeons an accepted quest leads to, and today's daily
// dungeon. It keeps the map picture and the blur picture that the map screen
// fades in over the map while a stage panel is open. The quest and daily
// flows add and remove dungeons one entry at a time; the same dungeon may be
// listed twice when two quests lead there.
class FieldMap : public eng::Ref {
public:
    // Always a field map; a missing picture is logged and replaced by an
    // empty sprite, so that the map's dungeons stay usable.
    static eng::RefPtr<FieldMap> createFieldMap(int id, const std::string& pathImage,
                                                const std::string& name);
    ~FieldMap() override;

    // Appends the dungeons on this map that the accepted, unfinished quest
    // with this dictionary id leads to (read by ObjectLoader::selectDungeons).
    void loadDungeon(int questRefID);
    // Appends the dungeon of the daily dungeon row, whatever its map.
    void loadDailyDungeon(int dailyDungeonID);
    // Removes the first dungeon with the id; nothing when none has it.
    void deleteDungeon(int dungeonID);
    Dungeon* findDungeon(int dungeonID) const;

    int getID() const { return id_; }
    void setID(int id) { id_ = id; }
    const std::string& getPathImage() const { return pathImage_; }
    void setPathImage(const std::string& path) { pathImage_ = path; }
    const std::string& getName() const { return name_; }
    bool isBlur() const { return blur_; }
    void setBlur(bool blur) { blur_ = blur; }

    std::vector<eng::RefPtr<Dungeon>>& getDungeons() { return dungeons_; }
    const std::vector<eng::RefPtr<Dungeon>>& getDungeons() const { return dungeons_; }
    eng::Sprite* getMapSprite() const { return mapSprite_.get(); }
    eng::Sprite* getBlurSprite() const { return blurSprite_.get(); }

    // Whether the dungeon must stay on the map, with its progress, once the
    // quest `leaving` no longer leads there: another accepted quest still in
    // progress leads there, or it is today's daily dungeon.
    static bool isDungeonStillWanted(int dungeonID, const Quest* leaving,
                                     const std::vector<eng::RefPtr<Quest>>& quests, int dailyDungeonID);

    // The statement text of loadDungeon (questRefID -1: every accepted
    // quest, the start-up form), its numbers going to `values`, and of
    // loadDailyDungeon (the daily dungeon's id for its one place).
    static std::string getQuestDungeonQuery(int fieldID, int questRefID, std::vector<int>* values = nullptr);
    static std::string getDailyDungeonQuery();

private:
    FieldMap() = default;
    static eng::RefPtr<eng::Sprite> createPicture(const std::string& file);

    int id_ = -1;
    std::string pathImage_;
    std::string name_;
    bool blur_ = false;
    std::vector<eng::RefPtr<Dungeon>> dungeons_;
    eng::RefPtr<eng::Sprite> mapSprite_;
    eng::RefPtr<eng::Sprite> blurSprite_;
};
