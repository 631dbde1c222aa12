#pragma once

#include <string>

struct sqlite3;

// The save a simulation plays from, as a copy in memory: the data
// directory's db.sqltie read once (never written, nor locked), or, when
// there is none, a fresh save as a first launch makes it. The dictionary is
// rebuilt in the copy from the game's own seed data (as every launch
// rebuilds it), so the rows are the game's as built. No picture, sound or
// window is needed.
class SimulationSave {
public:
    SimulationSave() = default;
    ~SimulationSave();
    SimulationSave(const SimulationSave&) = delete;
    SimulationSave& operator=(const SimulationSave&) = delete;

    // Opens the copy; false with a one-line reason.
    bool open(const std::string& dataDir, std::string& error);
    sqlite3* getConnection() const { return db_; }
    // Whether the directory held no save and a fresh one is played.
    bool isFresh() const { return fresh_; }
    const std::string& getPath() const { return path_; }

private:
    bool run(const std::string& sql, std::string& error);
    bool copyFrom(const std::string& path, std::string& error);
    bool buildFresh(std::string& error);
    bool rebuildDictionary(std::string& error);

    sqlite3* db_ = nullptr;
    bool fresh_ = false;
    std::string path_;
};
