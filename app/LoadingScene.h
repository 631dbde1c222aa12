#pragma once

#include "battle/RunResume.h"
#include "engine/Layer.h"
#include "quests/Quest.h"
#include "world/Dungeon.h"
#include "world/Stage.h"
#include "engine/Scene.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace eng {
class Scheduler;
class Texture;
}  // namespace eng
class OpenPlace;

// Where a loading scene leads. Note the order: it is not that of CurrentState.
enum LOADING_SCENE {
    LOADING_MAINFRAME = 0,  // the town
    LOADING_GAMESCENE = 1,  // a dungeon battle (with dungeon, stage and quest)
    LOADING_INFINITY = 2,   // the infinity tower
    LOADING_TUTORIAL = 3,   // the battle tutorial
};

// The splash that sits between any two major scenes. It empties the texture
// cache, preloads the destination's pictures through the asynchronous
// loader while a progress bar and a percent label follow the completions,
// and at launch and after a data reset waits for the database worker, the
// game's one background thread, which rebuilds the static data, resets the
// save when asked to and hands the loading of the account and the shop back to the main
// thread. When every picture has completed it joins the worker and, one frame
// later, cross-fades to the destination over one second. On the way to the
// town it readies the town's fonts, a few a frame, so that the frame that
// builds the town does not also work out every font's glyphs. The layer sits
// in its own scene under tag 892.
class LoadingScene : public eng::Layer {
public:
    static constexpr int TAG_LOADING_LAYER = 892;
    static constexpr int TAG_PROGRESS_BAR = 747474;
    static constexpr int TAG_PERCENT_LABEL = 696969;
    static constexpr float CROSS_FADE_SECONDS = 1.0f;

    // A scene holding a new loading layer; its pictures are already being
    // loaded when the caller gets it. Null for a dungeon battle without a
    // dungeon or a stage.
    static eng::RefPtr<eng::Scene> createScene(LOADING_SCENE mode);
    static eng::RefPtr<eng::Scene> createScene(Dungeon* dungeon, Stage* stage, Quest* quest);
    static eng::RefPtr<LoadingScene> create(LOADING_SCENE mode, Dungeon* dungeon = nullptr,
                                            Stage* stage = nullptr, Quest* quest = nullptr);

    ~LoadingScene() override;

    // Starts the database worker; called right after this loading scene has
    // been made current, at launch and by the data reset. Once per scene.
    void callLoadingDatabaseThread();
    bool hasDatabaseThread() const { return thread_ != nullptr; }

    // Append the destination's pictures to the image list.
    void loadingMainFrame();
    bool loadingGameScene();  // false when the stage's pictures cannot be named
    void loadingInfinity();
    void loadingTutorial();

    // The loading loop: one request per listed picture, one completion each.
    void runResourceLoading();
    void loadingCallBack(eng::Texture* texture);
    void successLoading(float delay);

    // The loading scene into a run the save holds, which the run's scene
    // takes up where it stood.
    static eng::RefPtr<eng::Scene> createResumeScene(const RunResume::Place& stored);

    LOADING_SCENE getMode() const { return mode_; }
    // The page the town opens on (a menu tag of MainFrame; the pub by default).
    void setTownMenu(int menuTag) { townMenu_ = menuTag; }
    int getTownMenu() const { return townMenu_; }
    const std::vector<std::string>& getImageList() const { return imageList_; }
    static const char* const kCreditLine;  // the credit for the art's third-party sources
    int getLoadedCount() const { return loadedCount_; }

    // Completed share of the list, truncated: 1 of 25 is 4, 24 of 25 is 96,
    // and only the last of a list reaches 100.
    static int loadingPercent(int loaded, int total);

    // The worker's steps, in order; runs on the worker thread and hands its
    // main-thread work to the scheduler's queue.
    static void runDatabaseWorker(eng::Scheduler* mainThread);
    // The moment a run has ended and this loading scene leads back to town
    // (no worker runs): the save is copied to its backups.
    static void onRunEndedBackInTown();

private:
    LoadingScene() = default;
    bool initWithMode(LOADING_SCENE mode, Dungeon* dungeon, Stage* stage, Quest* quest);
    void buildSplash();
    void appendBattleBlock(const std::string& directory);
    void finishLoading();
    // Readies the next few of the town's fonts (a loading scene that leads
    // to the town does it each frame until all are ready).
    void prepareFonts();
    static void runDatabaseSteps(eng::Scheduler* mainThread);
    eng::RefPtr<eng::Scene> createDestination() const;
    // The random source of a run begun here (a source of its own, so that the run is kept in the save).
    static RunRandom keptRunRandom();
    // The launch's way into the stored run, none when no run is taken up.
    static eng::RefPtr<eng::Scene> storedRunScene(const OpenPlace* requested);

    std::unique_ptr<std::thread> thread_;
    std::vector<std::string> imageList_;
    int loadedCount_ = 0;
    LOADING_SCENE mode_ = LOADING_MAINFRAME;
    eng::RefPtr<Dungeon> dungeon_;
    eng::RefPtr<Stage> stage_;
    eng::RefPtr<Quest> quest_;
    bool finished_ = false;
    bool resume_ = false;
    int townMenu_ = 10002;
    size_t fontsPrepared_ = 0;  // of MainFrame::getFontsUsed()
};
