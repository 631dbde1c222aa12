#include "app/LoadingScene.h"

#include "ads/AdsManager.h"

#include "app/OpenPlace.h"
#include "battle/RunResume.h"
#include "battle/InfinityTower.h"
#include "battle/GameScene.h"
#include "tutorial/BattleTutorial.h"
#include "town/MainFrame.h"
#include "battle/Monster.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "db/SaveBackup.h"
#include "engine/Actions.h"
#include "shop/Shop.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/ExitStatus.h"
#include "engine/FileUtils.h"
#include "engine/FontCache.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/ProgressBar.h"
#include "engine/Scheduler.h"
#include "db/SettingsKeys.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "quests/QuestManager.h"
#include "world/DailyDungeonSlot.h"
#include "world/Stage.h"

#include <iterator>
#include <new>
#include <stdexcept>

namespace {

const char* const kFont = "fonts/bold.otf";
const char* const kSuccessKey = "successLoading";
const char* const kPrepareFontsKey = "prepareFonts";
constexpr int kFontsAFrame = 3;

// The flags the worker reads, and those a save reset sets back to false.
const char* const kInitDb = SettingsKeys::INIT_DB;
const char* const kMainTutorial = SettingsKeys::MAIN_TUTORIAL;
const char* const kGameTutorial = SettingsKeys::GAME_TUTORIAL;
const char* const kResetKeys[] = {SettingsKeys::MAIN_TUTORIAL, SettingsKeys::FIRST_CLEAR,
                                  SettingsKeys::FIRST_GIFT, SettingsKeys::GAME_TUTORIAL,
                                  SettingsKeys::INIT_DB};

}  // namespace

eng::RefPtr<eng::Scene> LoadingScene::createScene(LOADING_SCENE mode) {
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    eng::RefPtr<LoadingScene> layer = create(mode);
    // This overload passes no dungeon or stage on, so LOADING_GAMESCENE ends here with null; a
    // battle has to use the overload below.
    if (!scene || !layer) return nullptr;
    scene->addChild(layer, 0, TAG_LOADING_LAYER);
    return scene;
}

eng::RefPtr<eng::Scene> LoadingScene::createScene(Dungeon* dungeon, Stage* stage, Quest* quest) {
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    eng::RefPtr<LoadingScene> layer = create(LOADING_GAMESCENE, dungeon, stage, quest);
    // The quest may be null: only the dungeon and the stage are checked on the way.
    if (!scene || !layer) return nullptr;
    scene->addChild(layer, 0, TAG_LOADING_LAYER);
    return scene;
}

eng::RefPtr<LoadingScene> LoadingScene::create(LOADING_SCENE mode, Dungeon* dungeon, Stage* stage,
                                               Quest* quest) {
    eng::RefPtr<LoadingScene> layer(new LoadingScene());
    if (!layer->initWithMode(mode, dungeon, stage, quest)) return nullptr;
    return layer;
}

LoadingScene::~LoadingScene() {
    // A scene dropped before its pictures completed (the game ending during
    // the launch) must not leave the worker running on its own.
    if (thread_ && thread_->joinable()) {
        // Once finishLoading has joined the worker it is no longer joinable, so this branch serves
        // only the early close. Destroying a std::thread that is still joinable would terminate
        // the process.
        eng::log("Loading scene closed early; waiting for the database worker");
        thread_->join();
        SaveBackup::getInstance().setWorkerRunning(false);
    }
    removeAllChildrenWithCleanup(true);
}

const char* const LoadingScene::kCreditLine =
    "Icons by game-icons.net (CC BY 3.0) \u00b7 Fonts: Nanum by NAVER (SIL OFL 1.1)";

bool LoadingScene::initWithMode(LOADING_SCENE mode, Dungeon* dungeon, Stage* stage, Quest* quest) {
    if (!Layer::init()) return false;
    mode_ = mode;
    if (mode_ == LOADING_GAMESCENE) {
        dungeon_ = eng::refOf(dungeon);
        stage_ = eng::refOf(stage);
        quest_ = eng::refOf(quest);
    }
    buildSplash();

    eng::Director::getInstance()->getTextureCache()->removeAllTextures();

    switch (mode_) {
        case LOADING_MAINFRAME:
            loadingMainFrame();
            break;
        case LOADING_GAMESCENE:
            if (!dungeon_ || !stage_) {
                eng::log("Loading scene for a dungeon battle needs a dungeon and a stage");
                return false;
            }
            if (!loadingGameScene()) return false;
            break;
        case LOADING_INFINITY:
            loadingInfinity();
            break;
        case LOADING_TUTORIAL:
            loadingTutorial();
            break;
        default:
            eng::log("Loading scene for an unknown destination %d", static_cast<int>(mode_));
            return false;
    }
    runResourceLoading();
    eng::AudioEngine::stopBackgroundMusic(false);
    if (mode_ == LOADING_MAINFRAME) schedule([this](float) { prepareFonts(); }, 0.0f, kPrepareFontsKey);
    return true;
}

void LoadingScene::prepareFonts() {
    const std::vector<MainFrame::FontUse>& fonts = MainFrame::getFontsUsed();
    // A few a frame: each new one costs a millisecond or two.
    for (int readied = 0; readied < kFontsAFrame && fontsPrepared_ < fonts.size(); ++fontsPrepared_)
        if (eng::FontCache::prepare(fonts[fontsPrepared_].name, fonts[fontsPrepared_].size,
                                    fonts[fontsPrepared_].outline))
            ++readied;
    if (fontsPrepared_ >= fonts.size()) unschedule(kPrepareFontsKey);
}

void LoadingScene::buildSplash() {
    eng::Size win = eng::Director::getInstance()->getWinSize();

    // Each piece of the splash is optional: one that cannot be created is left out, and
    // loadingCallBack likewise looks the bar and the label up by tag and skips whichever is
    // absent.
    if (auto back = eng::Sprite::create("intro/back.png")) {
        back->setAnchorPoint(eng::Vec2(0, 0));
        back->setPosition(0, 0);
        addChild(back, 0);
    }
    if (auto logo = eng::Sprite::create("intro/logo.png")) {
        logo->setPosition(win.width * 0.5f, win.height * 0.75f);
        addChild(logo, 1);
    }
    // Stays 0 without a bar, which puts the percent label at the bottom edge and the credit line
    // at height 40.
    float barHeight = 0;
    if (auto bar = eng::ProgressBar::create("intro/bar.png")) {
        bar->setType(eng::ProgressBar::Type::BAR);
        bar->setMidpoint(eng::Vec2(0, 0));
        bar->setBarChangeRate(eng::Vec2(1, 0));
        bar->setAnchorPoint(eng::Vec2(0.5f, 0));
        bar->setPosition(win.width * 0.5f, 0);
        bar->setPercentage(0);
        barHeight = bar->getContentSize().height;
        addChild(bar, 2, TAG_PROGRESS_BAR);
    }
    if (auto loading =
            eng::Label::createWithTTF("Loading...", kFont, 80, eng::Size(), eng::TextHAlignment::CENTER)) {
        loading->setPosition(win.width * 0.5f, 500);
        // One blink takes 0.2 seconds, so the text flashes five times a second until the layer
        // goes.
        loading->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::FadeIn::create(0.1f), eng::FadeOut::create(0.1f))));
        addChild(loading, 3);
    }
    if (auto percent = eng::Label::createWithTTF("", kFont, 50, eng::Size(), eng::TextHAlignment::CENTER)) {
        percent->setPosition(win.width * 0.5f, barHeight * 0.5f);
        addChild(percent, 4, TAG_PERCENT_LABEL);
    }
    // The art's third-party sources ask to be named wherever it is shown.
    if (auto credit = eng::Label::createWithTTF(kCreditLine, "fonts/thin.otf", 26, eng::Size(),
                                                eng::TextHAlignment::CENTER)) {
        credit->setTextColor(eng::Color4B(150, 150, 160, 255));
        credit->setPosition(win.width * 0.5f, barHeight + 40);
        addChild(credit, 5);
    }
}

void LoadingScene::loadingMainFrame() {
    static const char* const kImages[] = {
        "mainframe/title.png",
        "mainframe/panel.png",
        "mainframe/pub_layer_blur.png",
        "mainframe/setting_panel.png",
        "mainframe/tab_weapon_on.png",
        "mainframe/tab_skill_off.png",
        "mainframe/tab_action_off.png",
        "mainframe/tab_food_off.png",
        "mainframe/setting_inventory.png",
        "mainframe/setting_bottom.png",
        "mainframe/setting_guide.png",
        "ui/watch_ad.png",
        "mainframe/setting_auto.png",
        "mainframe/setting_n.png",
        "mainframe/prev.png",
        "mainframe/next.png",
        "mainframe/banner.png",
        "mainframe/pub_layer.png",
        "mainframe/panel_bottom.png",
        "mainframe/beer.png",
        "mainframe/gear.png",
        "mainframe/skill.png",
        "mainframe/character.png",
        "mainframe/cardpack.png",
        "mainframe/pub_button_back.png",
        "mainframe/pub_gift_pack.png",
        "popup/button.png",
        "mainframe/shop_off.png",
        "mainframe/setting_off.png",
        "mainframe/pub_off.png",
        "mainframe/quest_off.png",
        "mainframe/map_off.png",
        "mainframe/shop_on.png",
        "mainframe/setting_on.png",
        "mainframe/pub_on.png",
        "mainframe/quest_on.png",
        "mainframe/map_on.png",
        "mainframe/coin.png",
        "mainframe/diamond.png",
        "ui/setting.png",
        "mainframe/tab_weapon_on.png",
        "mainframe/tab_skill_on.png",
        "mainframe/tab_action_on.png",
        "mainframe/tab_food_on.png",
        "mainframe/tab_weapon_off.png",
        "mainframe/tab_skill_off.png",
        "mainframe/tab_action_off.png",
        "mainframe/tab_food_off.png",
        "tool/digg.png",
        "tool/torch.png",
        "tool/key.png",
        "tool/holy_water.png",
        "card/usable_rock.png",
        "card/usable_web.png",
        "card/usable_chest.png",
        "card/usable_cup.png",
        "tool/panel.png",
        "talk/bg_pub.png",
        "talk/bg_wagon.png",
    };
    // Some names stand in the list twice, such as "mainframe/tab_skill_off.png". Each entry is its
    // own request and its own completion, so duplicates count in the total as well and the
    // percentage still ends at 100.
    for (const char* image : kImages) imageList_.emplace_back(image);
}

void LoadingScene::appendBattleBlock(const std::string& directory) {
    // The directory is joined to the names as it stands, so it must end in a slash:
    // "dungeon/type/cave/" gives "dungeon/type/cave/bg.png".
    for (const char* name : {"bg.png", "character_panel.png", "next_room.png", "next_floor.png", "ui_bg.png"})
        imageList_.push_back(directory + name);
    static const char* const kImages[] = {
        "ingame/panel1.png",
        "ingame/panel2.png",
        "mainframe/title.png",
        "ingame/play_guide.png",
        "ui/hand_left.png",
        "ui/hand_right.png",
        "reward/mini_coin.png",
        "ui/setting.png",
        "ui/in_dungeon_gear.png",
        "suit/ui/empty.png",
        "character/ui/area_bot_1.png",
        "character/ui/area_bot_2.png",
        "character/ui/icon_atk.png",
        "character/ui/icon_mgc.png",
        "character/ui/area_top_1.png",
        "character/ui/area_top_2.png",
        "character/ui/area_top_3.png",
        "character/ui/icon_hp.png",
        "character/ui/icon_def.png",
        "character/ui/icon_mrg.png",
    };
    for (const char* image : kImages) imageList_.emplace_back(image);
}

bool LoadingScene::loadingGameScene() {
    // The stage type names the background folder; then the boss's and the
    // appearing monsters' room pictures.
    std::string folder = DatabaseManager::getInstance()->selectPathStageBG(
        "select PATH_IMG from TB_STAGE_TYPE where ID=?", {stage_->getStageTypeID()});
    appendBattleBlock(folder);
    if (Monster* boss = stage_->getBossMonster()) imageList_.push_back(boss->getImagePath() + "0.png");
    for (const auto& monster : stage_->getMonsters())
        if (monster) imageList_.push_back(monster->getImagePath() + "0.png");
    return true;
}

void LoadingScene::loadingInfinity() {
    // The tower has no stage to look a background up from, so its folder is fixed and the database
    // is not asked.
    appendBattleBlock("dungeon/type/dungeon/");
}

void LoadingScene::loadingTutorial() {
    appendBattleBlock("dungeon/type/cave/");
    static const char* const kImages[] = {
        "tutorial/tuto1_1.png",
        "tutorial/tuto1_2.png",
        "tutorial/tuto2.png",
        "tutorial/tuto3_1.png",
        "tutorial/tuto3_2.png",
        "tutorial/tuto3_3.png",
        "tutorial/tuto4.png",
        "tutorial/tuto5_1.png",
        "tutorial/tuto5_2.png",
        "tutorial/tuto6.png",
        "tutorial/tuto7.png",
        "tutorial/tuto8.png",
        "character/npc1/4.png",
        "character/baba/0.png",
        "suit/head/baba1/equip.png",
        "suit/shoulder/baba1/equip.png",
        "suit/body/baba1/equip.png",
        "popup/bg_none.png",
        "talk/panel.png",
    };
    for (const char* image : kImages) imageList_.emplace_back(image);
}

int LoadingScene::loadingPercent(int loaded, int total) {
    // An empty list counts as complete, which also keeps the division below from dividing by zero.
    if (total <= 0) return 100;
    // Whole numbers: the same truncated percent the float division gives for
    // the game's lists, without its rounding slips on longer ones.
    return static_cast<int>(static_cast<long long>(loaded) * 100 / total);
}

void LoadingScene::runResourceLoading() {
    // With nothing requested no completion would ever arrive, so the end is reached directly.
    if (imageList_.empty()) {
        finishLoading();
        return;
    }
    eng::TextureCache* cache = eng::Director::getInstance()->getTextureCache();
    eng::RefPtr<LoadingScene> self(this);  // completions may outlive the scene
    // The list must be complete by now and stay unchanged: its size is the total for the
    // percentage, and its order names a picture that failed.
    for (size_t i = 0; i < imageList_.size(); ++i) {
        eng::log("Add Image Async : %d", static_cast<int>(i));
        cache->addImageAsync(imageList_[i],
                             [self](eng::Texture* texture) { self->loadingCallBack(texture); });
    }
}

void LoadingScene::loadingCallBack(eng::Texture* texture) {
    // Counted before the result is looked at, so a picture that fails still moves the loading on
    // instead of leaving the splash waiting for it. The counter has no lock, so completions must
    // arrive one at a time on the main thread, which also owns the label and the bar.
    ++loadedCount_;
    eng::log("Current Number : %d", loadedCount_);
    if (texture) {
        eng::log("Loading Successed : %s", texture->getPath().c_str());
    } else {
        // Completions come in request order, so this is the picture that failed.
        size_t index = static_cast<size_t>(loadedCount_ - 1);
        eng::log("Loading failed : %s", index < imageList_.size() ? imageList_[index].c_str() : "");
    }
    int percent = loadingPercent(loadedCount_, static_cast<int>(imageList_.size()));
    eng::log("loading percent : %d", percent);
    if (auto* label = getChildByTag<eng::Label>(TAG_PERCENT_LABEL))
        label->setString(std::to_string(percent) + "%");
    if (auto* bar = getChildByTag<eng::ProgressBar>(TAG_PROGRESS_BAR))
        bar->setPercentage(static_cast<float>(percent));
    if (percent >= 100) finishLoading();
}

void LoadingScene::finishLoading() {
    // A further call after the end must not join or schedule a second time.
    if (finished_) return;
    finished_ = true;
    if (thread_ && thread_->joinable()) {
        // This blocks the main thread until the worker is done, so functions the worker has queued
        // cannot run meanwhile. thread_ stays set after the join, and successLoading relies on
        // that to recognise a scene that ran the worker.
        thread_->join();
        eng::log("Database worker joined");
        // Only after the join is the database free again; clearing the mark earlier would allow a
        // copy while the worker was still writing.
        SaveBackup::getInstance().setWorkerRunning(false);
    }
    // The destination is not built right here, because the account may still be waiting in the
    // functions the worker queued.
    scheduleOnce([this](float delay) { successLoading(delay); }, 0.0f, kSuccessKey);
}

void LoadingScene::onRunEndedBackInTown() {
    SaveBackup::getInstance().onBackInTown();
}

eng::RefPtr<eng::Scene> LoadingScene::createResumeScene(const RunResume::Place& stored) {
    eng::RefPtr<LoadingScene> layer =
        stored.record.place == RunState::TOWER
            ? create(LOADING_INFINITY)
            : create(LOADING_GAMESCENE, stored.dungeon.get(), stored.stage.get(), stored.quest.get());
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    if (!scene || !layer) return nullptr;
    layer->resume_ = true;
    scene->addChild(layer, 0, TAG_LOADING_LAYER);
    return scene;
}

eng::RefPtr<eng::Scene> LoadingScene::storedRunScene(const OpenPlace* requested) {
    RunResume::Place stored;
    DatabaseManager* db = DatabaseManager::getInstance();
    if (RunResume::check(db, Account::getInstance(), stored) != RunResume::RESUME) return nullptr;
    if (requested && !requested->leadsTo(stored)) {
        RunResume::abandon(db, RunResume::describe(stored.record, stored.stage.get()) + " for --open " +
                                   requested->getText());
        return nullptr;
    }
    eng::RefPtr<eng::Scene> scene = createResumeScene(stored);
    if (!scene) eng::log("The stored run's pictures could not be named; it waits for the next launch");
    return scene;
}

void LoadingScene::successLoading(float /*delay*/) {
    // The launch (this scene ran the worker) may have been asked to open a
    // place of its own (--open): its loading scene takes over from here.
    OpenPlace place;
    bool requested = thread_ && OpenPlace::takeRequested(place);
    // Past the battle tutorial, a launch goes into the run the save holds
    // (--open elsewhere leaves it instead).
    if (thread_ && mode_ == LOADING_MAINFRAME) {
        if (eng::RefPtr<eng::Scene> resumed = storedRunScene(requested ? &place : nullptr)) {
            eng::Director::getInstance()->replaceSceneWithCrossFade(resumed, CROSS_FADE_SECONDS);
            return;
        }
    }
    if (requested) {
        if (eng::RefPtr<eng::Scene> next = place.createLoadingScene()) {
            eng::Director::getInstance()->replaceSceneWithCrossFade(next, CROSS_FADE_SECONDS);
            return;
        }
        eng::log("The place %s could not be opened in this save", place.getName().c_str());
    }
    if (mode_ == LOADING_MAINFRAME && !thread_) onRunEndedBackInTown();
    eng::RefPtr<eng::Scene> scene = createDestination();
    if (!scene) {
        eng::log("Loading scene found no destination %d; it stays", static_cast<int>(mode_));
        return;
    }
    eng::Director::getInstance()->replaceSceneWithCrossFade(scene, CROSS_FADE_SECONDS);
}

RunRandom LoadingScene::keptRunRandom() {
    // A run of its own random source, seeded from the game's: it is kept in
    // the save as it is played, and a seeded game still repeats exactly.
    return RunRandom::seeded(static_cast<uint64_t>(eng::Random::next64()));
}

eng::RefPtr<eng::Scene> LoadingScene::createDestination() const {
    switch (mode_) {
        case LOADING_MAINFRAME:
            return MainFrame::createScene(townMenu_);
        case LOADING_INFINITY:
            if (eng::RefPtr<eng::Scene> tower = resume_ ? InfinityTower::createResumedScene()
                                                        : InfinityTower::createScene(keptRunRandom()))
                return tower;
            // No adventurer to take up the tower: the town, as for a dungeon.
            eng::log("The tower run could not start; back to town");
            return MainFrame::createScene();
        case LOADING_TUTORIAL:
            return BattleTutorial::createScene();
        case LOADING_GAMESCENE: {
            if (!dungeon_ || !stage_) return nullptr;
            if (eng::RefPtr<eng::Scene> battle =
                    resume_
                        ? GameScene::createResumedScene(dungeon_.get(), stage_.get(), quest_.get())
                        : GameScene::createScene(dungeon_.get(), stage_.get(), quest_.get(), keptRunRandom()))
                return battle;
            // A save without an adventurer to take along: back to town
            // rather than a loading screen that never ends.
            eng::log("The battle could not start; back to town");
            return MainFrame::createScene();
        }
    }
    return nullptr;
}

void LoadingScene::callLoadingDatabaseThread() {
    // Replacing a thread that is still joinable would terminate the process. As thread_ is kept
    // after the join, a second call is refused for the whole life of the scene.
    if (thread_) {
        eng::log("Database worker already started for this loading scene");
        return;
    }
    // Taken here, on the main thread: the worker only hands work back to it.
    eng::Scheduler* mainThread = eng::Director::getInstance()->getScheduler();
    // The worker has the database to itself: no copy is asked for meanwhile.
    SaveBackup::getInstance().setWorkerRunning(true);
    // The running mark above is set before the thread exists, so there is no moment when the
    // worker writes unannounced. The lambda takes the scheduler alone and not the layer, and the
    // scheduler must stay alive until the worker has been joined.
    thread_ = std::make_unique<std::thread>([mainThread] { runDatabaseWorker(mainThread); });
}

namespace {

// The worker cannot go on without a usable save: one clear line, and the
// game stops with the run-time failure status once the main thread sees it.
void stopTheGame(eng::Scheduler* mainThread, const std::string& why) {
    // This only logs and queues the stop, then returns to the worker, so a caller must leave its
    // own steps right afterwards. The exit status and the end of the director are set on the main
    // thread.
    eng::log("%s; the game stops", why.c_str());
    mainThread->performFunctionInMainThread([] {
        eng::ExitStatus::fail(1);
        eng::Director::getInstance()->end();
    });
}

}  // namespace

void LoadingScene::runDatabaseWorker(eng::Scheduler* mainThread) {
    // Nothing may escape the thread (it would end the process): a failure
    // here, running out of memory included, leaves the save as it is.
    try {
        // The handler for bad_alloc has to come first: it derives from std::exception, and the
        // general handler would otherwise catch it.
        runDatabaseSteps(mainThread);
    } catch (const std::bad_alloc&) {
        stopTheGame(mainThread, "Database worker ran out of memory; the save was left as it was");
    } catch (const std::exception& e) {
        stopTheGame(mainThread,
                    std::string("Database worker failed (") + e.what() + "); the save was left as it was");
    }
}

void LoadingScene::runDatabaseSteps(eng::Scheduler* mainThread) {
    eng::SettingsStore& store = eng::SettingsStore::getInstance();
    // What a run cut short left of a backup or a restore goes first.
    if (!DatabaseManager::hasInstance()) SaveBackup::tidyAtLaunch();
    DatabaseManager* db = DatabaseManager::getInstance();
    std::string where = eng::FileUtils::getWritablePath();
    if (!db->isOpen()) {
        if (db->isSaveUnavailable()) {
            // Nothing was moved or changed but a damaged save set aside: the
            // next launch goes on from the same files.
            const std::string& keptAs = db->getUnavailableKeptAs();
            std::string after = keptAs.empty()
                                    ? std::string("nothing was changed; it opens again once that is mended")
                                    : "the damaged save is kept as " + keptAs +
                                          "; the game goes on from its backups once that is mended";
            stopTheGame(mainThread, "The save in " + where + " cannot be used now: " +
                                        db->getUnavailableReason() + " (" + after + ")");
        } else {
            stopTheGame(mainThread, "The save in " + where + " cannot be opened");
        }
        return;
    }

    // A flag that is missing beside a save holding progress was lost with a
    // damaged settings file, not never written (every reset writes both):
    // the save is kept rather than reset.
    bool saveKept = db->hasSave();
    bool initDb = store.getBoolForKey(kInitDb, true);
    bool mainTutorial = store.getBoolForKey(kMainTutorial, false);
    bool flagsLost = saveKept && (!store.hasKey(kInitDb) || !store.hasKey(kMainTutorial));
    if (flagsLost) {
        eng::log("Start-up flags missing from the settings; the save in the file is kept");
        if (!store.hasKey(kInitDb)) initDb = false;
        if (!store.hasKey(kMainTutorial)) mainTutorial = true;
        if (!initDb && mainTutorial) {
            // Written back as a save with progress implies: both tutorials
            // done, no reset asked for.
            if (!store.hasKey(kInitDb)) store.setBoolForKey(kInitDb, false);
            std::vector<std::string> done;
            for (const char* key : {kMainTutorial, kGameTutorial})
                if (!store.hasKey(key)) done.emplace_back(key);
            if (!done.empty()) store.setBoolsForKeys(done, true);
        }
    }

    // A first run, a requested reset, a town tour not yet finished, or a file
    // that could not be used: the save starts over.
    if (initDb || !mainTutorial || db->needsFreshSave()) {
        // The player's own data reset (the settings panel writes the flag)
        // takes the backups with it; a reset the game makes by itself keeps them.
        bool askedFor = store.hasKey(kInitDb) && store.getBoolForKey(kInitDb, false);
        // The lessons' flags are cleared before the new save is put in place:
        // a stop once it is there must not leave them saying its lessons were
        // done. A stop before only asks for the reset again ("INIT_DB" or the
        // tour still ahead), and a reset that fails puts them back.
        std::vector<std::pair<std::string, int>> before;  // -1: no entry
        std::vector<std::string> lessons;
        for (const char* key : kResetKeys) {
            if (std::string(key) == kInitDb) continue;
            lessons.emplace_back(key);
            before.emplace_back(key, store.hasKey(key) ? store.getBoolForKey(key, false) : -1);
        }
        store.setBoolsForKeys(lessons, false);
        if (!db->resetSave(askedFor)) {
            for (const auto& [key, value] : before) {
                if (value < 0) {
                    store.removeKey(key);
                } else {
                    store.setBoolForKey(key, value != 0);
                }
            }
            // "INIT_DB" stays as it is: the reset is asked for again next time.
            stopTheGame(mainThread, "The save in " + where + " could not be reset");
            return;
        }
        store.setBoolForKey(kInitDb, false);
        // The old save's image is dropped on the main thread, so that the
        // next use builds it from the fresh save.
        mainThread->performFunctionInMainThread([] {
            Account::destroyInstance();
            QuestManager::destroyInstance();
            DailyDungeonSlot::destroyInstance();
        });
    }

    if (!db->rebuildDictionaryAndCheck() && !db->hasDictionary()) {
        stopTheGame(mainThread, "The game data could not be written to " + where);
        return;
    }

    mainThread->performFunctionInMainThread([mainThread] {
        eng::log("Loading the save into memory");
        DatabaseManager::getInstance()->selectAccount(Account::getInstance());
        // The flags follow the save they go with.
        AdsManager::repairFromSave(DatabaseManager::getInstance());
        QuestManager::getInstance()->repairGuideFlag(Account::getInstance());
        // The stored stock first; then the shop decides on its restocks.
        Shop::getInstance()->loadFromSave();
        SaveBackup::getInstance().startPeriodic(mainThread);
    });
    eng::log("Database worker finished");
}
