#pragma once

#include "support/SeasonedSave.h"

#include "db/DatabaseManager.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// The saves the benchmarks measure a player's game on: a fresh one (a first
// launch's), the seasoned one, and the seasoned one played ten and a hundred
// times as long (see seasonedSave). Each is written into a data directory of
// its own by a child process, so that the benchmark's own singletons stay
// untouched; the directory then holds what a stopped game leaves (the save
// and the settings of a player past the tutorials).
namespace benchSaves {

struct Kind {
    const char* name;
    int scale;  // 0: fresh
};

inline const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all = {
        {"fresh", 0}, {"seasoned", 1}, {"seasoned 10x", 10}, {"seasoned 100x", 100}};
    return all;
}

// The save of `scale` (0 fresh, else seasoned at that scale) written into
// `directory`, which is emptied first; false (and a reason) when it fails.
inline bool makeIn(const std::string& directory, int scale, std::string& error) {
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    std::fflush(stdout);
    pid_t child = fork();
    if (child < 0) {
        error = "cannot fork";
        return false;
    }
    if (child == 0) {
        eng::Runtime::startLibraries();
        eng::Log::setEchoToStderr(false);
        eng::FileUtils::setResourceRoot(KG_BENCH_RES_DIR);
        eng::FileUtils::setWritablePath(directory);
        eng::SettingsStore::getInstance().reload();
        eng::Random::seed(5);
        std::string why;
        bool made = false;
        if (scale > 0) {
            made = seasonedSave::makeOnDisk(why, scale);
        } else {
            DatabaseManager* db = DatabaseManager::getInstance();
            db->migrationAccount();
            made = db->resetUserTables() && db->rebuildDictionaryAndCheck();
            DatabaseManager::destroyInstance();
            seasonedSave::settleSettings();
        }
        if (!made) std::fprintf(stderr, "bench: the save could not be made: %s\n", why.c_str());
        _exit(made ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "the save of scale " + std::to_string(scale) + " could not be made";
        return false;
    }
    return true;
}

}  // namespace benchSaves
