#pragma once

#include "engine/RefPtr.h"

#include <string>
#include <vector>

class Talk;

// Today's daily dungeon as the quest board describes it: the title, the rules
// text shown to the player, the folder of its panel picture, the weekday it
// belongs to, and the dungeon it places on the map. A plain object owned by
// the daily slot; the talk list is kept for the board and stays empty.
class DailyDungeon {
public:
    DailyDungeon();
    ~DailyDungeon();
    DailyDungeon(int id, const std::string& title, const std::string& summary, const std::string& imagePath,
                 int dungeonID, int day);

    int getID() const { return id_; }
    void setID(int id) { id_ = id; }
    const std::string& getTitle() const { return title_; }
    void setTitle(const std::string& title) { title_ = title; }
    const std::string& getSummary() const { return summary_; }
    void setSummary(const std::string& summary) { summary_ = summary; }
    const std::string& getImagePath() const { return imagePath_; }
    void setImagePath(const std::string& path) { imagePath_ = path; }
    int getDungeonID() const { return dungeonID_; }
    void setDungeonID(int id) { dungeonID_ = id; }
    // The weekday: 0 Sunday, 1 Monday, ... 6 Saturday.
    int getDay() const { return day_; }
    void setDay(int day) { day_ = day; }
    std::vector<eng::RefPtr<Talk>>& getTalks() { return talks_; }

private:
    int id_ = -1;
    std::string title_;
    std::string summary_;
    std::string imagePath_;
    int dungeonID_ = -1;
    int day_ = -1;
    std::vector<eng::RefPtr<Talk>> talks_;
};
