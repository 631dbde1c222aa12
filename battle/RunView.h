#pragma once

#include "battle/DungeonRun.h"
#include "battle/RunCatalog.h"
#include "battle/RunRecord.h"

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
// The rows the run changes are stored one player action at a time; a run
// kept in the save (keepInSave) stores itself with them (TB_RUN), so that
// the save's cards and its stored run never disagree, and its end deletes
// it in the unit of the end's own writes.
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
    // Stores the rows the run changed since the last call, as one unit;
    // a kept run stores itself in it when it is at rest, and is deleted in
    // it when it is over.
    void store(const char* action);

    // ---- The run in the save -------------------------------------------------
    // From now on the run is kept in the save with every action stored; the
    // stamp gives what the run's state does not hold (the account, the quest).
    void keepInSave(const RunRecord& stamp);
    bool isKept() const { return kept_; }
    // The run as its record, when it rests (between rooms, in a room, at the
    // revival's choice with the adventurer down); false otherwise.
    bool capture(RunRecord& out) const;
    // The run begun from the save (begin) takes up the record: its room,
    // numbers, cards' order and occupants, and its random source. False,
    // with the reason, when the record does not fit the save; the run is
    // then as begun.
    bool takeUp(const RunRecord& record, std::string& why);
    // The run's end is stored with a settlement: its last rows wait for it
    // (holdEnd), and the settlement writes them, with the stored run's
    // deletion, inside its own unit as often as it is tried (writeEnd).
    void holdEnd();
    void writeEnd();

private:
    void bind(int serial, const eng::RefPtr<DungeonClass>& sprite);
    void writeRows(const std::vector<RunWrite>& writes, const char* action);
    // The stored run brought up to the run: saved at rest, deleted once over.
    void writeRecord();

    std::unique_ptr<DungeonRun> run_;
    RunCatalog catalog_;
    RegionClass* player_ = nullptr;
    std::vector<eng::RefPtr<Card>> cards_;                // by key
    std::map<int, eng::RefPtr<DungeonClass>> occupants_;  // by serial
    bool kept_ = false;
    RunRecord stamp_;
    std::vector<RunWrite> endWrites_;
};
