#pragma once

#include "db/Account.h"
#include "db/DatabaseManager.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessBackend.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

// The stage of the benchmarks that measure game objects: the media
// libraries, the generated resources, a quiet log, a fixed seed, a headless
// director, and a fresh save on the game's seed data in a scratch directory
// of the benchmark's own. Everything is taken down again at the end.
class BenchSeedSave {
public:
    BenchSeedSave(const std::string& name, uint64_t seed)
        : scratch_(std::filesystem::temp_directory_path() / ("kestrelgate-bench-" + name)) {
        eng::Runtime::startLibraries();
        eng::FileUtils::setResourceRoot(KG_BENCH_RES_DIR);
        eng::Log::setEchoToStderr(false);
        eng::Random::seed(seed);
        std::filesystem::remove_all(scratch_);
        eng::FileUtils::setWritablePath(scratch_.string());
        backend_ = std::make_unique<eng::HeadlessBackend>(eng::Size(1080, 1920));
        DatabaseManager* db = DatabaseManager::getInstance();
        db->migrationAccount();
        db->resetUserTables();
        db->rebuildDictionary();
        Account::getInstance()->setAccountName("guest");
    }
    ~BenchSeedSave() {
        closeSave();
        std::filesystem::remove_all(scratch_);
        eng::Runtime::stopLibraries();
    }
    BenchSeedSave(const BenchSeedSave&) = delete;
    BenchSeedSave& operator=(const BenchSeedSave&) = delete;

    // Drops the account, the database manager and the director; what runs
    // afterwards (the gallery) sets up its own.
    void closeSave() {
        Account::destroyInstance();
        DatabaseManager::destroyInstance();
        backend_.reset();
        eng::Director::reset();
    }
    const std::filesystem::path& scratch() const { return scratch_; }
    // The headless backend, for benchmarks that play by touches.
    eng::HeadlessBackend* backend() const { return backend_.get(); }

private:
    std::filesystem::path scratch_;
    std::unique_ptr<eng::HeadlessBackend> backend_;
};
