#pragma once

#include "battle/DungeonRun.h"
#include "battle/RunCatalog.h"

#include "engine/RefPtr.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class Card;
class DungeonClass;
class RegionClass;

// The battle scene's hold on its run: the run model itself, and which of the
// scene's pictures shows which card and occupant of it. It takes the run's
// state from the scene's objects when the run starts (the account's
// adventurer with its cards and worn gear), builds each occupant's picture
// as the run prepares it, puts the run's numbers on the pictures after every
// move (push), and takes into the run what was changed on the pictures
// themselves in between (pull: a picture set up by hand, as the tests do).
// The rows the run changes are stored one player action at a time.
class RunView {
public:
    RunView();
    ~RunView();

    // The run starts from the adventurer (its cards keyed in deck order,
    // then the hands) and the state given (the place and its facts).
    // The catalog (catalog()) is filled before.
    void begin(RegionClass* player, RunState state, RunRandom random);
    bool hasRun() const { return run_ != nullptr; }
    DungeonRun& run() { return *run_; }
    const DungeonRun& run() const { return *run_; }
    RunCatalog& catalog() { return catalog_; }

    // ---- Pictures ---------------------------------------------------------
    Card* cardOf(int key) const;
    int keyOf(const Card* card) const;
    // The picture of the run's current and next occupant (none when it has none).
    DungeonClass* currentSprite() const;
    DungeonClass* nextSprite() const;
    eng::RefPtr<DungeonClass> spriteOf(int serial) const;
    // The picture of an occupant, built once as the run prepares it, over
    // the room background given.
    eng::RefPtr<DungeonClass> spriteFor(const RunOccupant& occupant, const std::string& background);
    // A picture made elsewhere becomes the next room's occupant.
    void adoptNext(const eng::RefPtr<DungeonClass>& sprite);
    // Takes a picture into the run as the next occupant of the tutorial's list.
    RunOccupant adoptScripted(const eng::RefPtr<DungeonClass>& sprite);

    // ---- Keeping them in step ----------------------------------------------
    // The run's numbers onto the pictures: hit points, effects, hands, the
    // deck's order, counts, the turn skills' charge, the occupant's state.
    void push();
    // What was set on the pictures by hand into the run.
    void pull();
    // Stores the rows the run changed since the last call, as one unit.
    void store(const char* action);

private:
    void bind(int serial, const eng::RefPtr<DungeonClass>& sprite);

    std::unique_ptr<DungeonRun> run_;
    RunCatalog catalog_;
    RegionClass* player_ = nullptr;
    std::vector<eng::RefPtr<Card>> cards_;                // by key
    std::map<int, eng::RefPtr<DungeonClass>> occupants_;  // by serial
};
