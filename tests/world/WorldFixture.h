#pragma once

// The bench of the world and battle tests: the headless engine (the objects
// are sprites with the generated pictures) and a database built from the
// game's own seed data in the fixture's scratch directory, as at a first
// launch. Small fixtures change single rows with exec().
#include "support/HeadlessFixture.h"
#include "support/QueryHelpers.h"

#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "db/Statement.h"
#include "quests/Quest.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>
#include <vector>

class WorldFixture : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        Account::destroyInstance();
        DatabaseManager::destroyInstance();
        DatabaseManager* manager = DatabaseManager::getInstance();
        ASSERT_TRUE(manager->isOpen());
        ASSERT_TRUE(manager->rebuildDictionary());
        ASSERT_TRUE(manager->resetUserTables());
    }
    void TearDown() override {
        Account::destroyInstance();
        DatabaseManager::destroyInstance();
        HeadlessFixture::TearDown();
    }

    DatabaseManager* db() { return DatabaseManager::getInstance(); }

    void exec(const std::string& sql) { ASSERT_TRUE(db()->databaseExcute(sql, "fixture")) << sql; }

    int queryInt(const std::string& sql) { return testdb::queryInt(db()->getConnection(), sql); }

    // An accepted quest of the account's list (the quest board's doing).
    Quest* addQuest(int refID, int dungeon, QuestType type, int state, const std::string& imagePath) {
        eng::RefPtr<Quest> quest = Quest::createQuest(7000 + refID, refID, "quest", "summary", imagePath, -1,
                                                      10, dungeon, -1, state, type);
        EXPECT_TRUE(quest) << refID;
        if (!quest) return nullptr;
        Account::getInstance()->getQuests().push_back(quest);
        return quest.get();
    }

    // A plain picture of the size in the scratch directory; returns its full path.
    std::string writePicture(const std::string& relativePath, int width, int height) {
        std::string path = dataDir() + relativePath;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        EXPECT_NE(surface, nullptr);
        if (!surface) return path;
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 120, 90, 60, 255));
        EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << path;
        SDL_FreeSurface(surface);
        return path;
    }

    // Every row of the query as "a|b|c".
    std::vector<std::string> rows(const std::string& sql, const Statement::Values& values = {}) {
        return testdb::queryRows(db()->getConnection(), sql, values);
    }
};
