#pragma once

#include "battle/RunResume.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"

#include <string>
#include <vector>

// A place the game opens straight after the launch steps, named on the
// command line (--open WHERE) by testers and by players who want to jump in:
// "battle:DUNGEON_ID:STAGE_INDEX" (any dungeon of the dictionary, the stage
// 0-based in the dungeon's order) and "town" or "town:PAGE" (the town on
// its shop, deck (also "setting"), pub, quest or map page). The text is checked against the built-in
// dictionary before anything is read or written; an unknown place, dungeon
// or stage is refused with a one-line reason. Once the launch's loading
// scene has loaded the save, it hands over to the loading scene of the
// place, exactly as the game's own buttons would. A run the save holds is
// taken up when the place is the run's own, and left (its gold lost) when
// the place is another. Each place is one entry of the table in
// OpenPlace.cpp: its name, its check and its opening.
class OpenPlace {
public:
    // Splits WHERE at ':' and checks it; false with the reason in error.
    static bool parse(const std::string& where, OpenPlace& out, std::string& error);
    // The place the launch should open, kept until taken (once).
    static void setRequested(const OpenPlace& place);
    static bool hasRequested();
    static bool takeRequested(OpenPlace& out);
    static void clearRequested();

    // The loading scene toward the place, for a save that is loaded; none
    // when the place cannot be reached in this save (logged).
    eng::RefPtr<eng::Scene> createLoadingScene() const;

    const std::string& getName() const { return name_; }
    // The place as the command line named it ("battle:12:0").
    std::string getText() const;
    // Whether the place is where the stored run is played (the same stage of
    // the same dungeon, or the tower): --open then takes the run up.
    bool leadsTo(const RunResume::Place& stored) const;
    const std::vector<std::string>& getArguments() const { return arguments_; }
    // The names of every place, for the error text.
    static std::string placeNames();

private:
    std::string name_;
    std::vector<std::string> arguments_;
};
