#pragma once

#include "tutorial/PathGuide.h"
#include "tutorial/TutorialTalk.h"

#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Vec2.h"

#include <vector>

class Account;
class MainFrame;
class Quest;

// The town's part of the tutorial, its lessons: the guided tour of a new
// player (deck setting, the quest board, the map, the guide dungeon) and,
// after the guide dungeon's first clear, the card-pack and quest-reward
// lessons. Which one is due follows from the settings and the save; each
// step speaks its lines through the guide's talk, shows its highlights on
// the town and lets the player touch only what it teaches. While a lesson
// runs the town hands it every touch; it drives the town's own menu and
// pages as a player would. Owned by the town it runs on.
class TownTutorial {
public:
    static constexpr int PHASE_TOUR = 0;
    static constexpr int PHASE_QUEST_REWARD = 1;
    static constexpr int PHASE_CARD_PACK = 2;
    static constexpr int PHASE_NONE = 3;
    static constexpr int TUTORIAL_QUEST = 19721121;

    // The guide's lines and highlights of a step; both empty past the last step.
    struct TutorialScript {
        std::vector<eng::RefPtr<TutorialTalk>> lines;
        std::vector<PathGuide> guides;
    };
    static TutorialScript tutorialScript(int phase, int step);
    // The lesson due, from the four keys, the card packs owned and whether
    // the main slot really holds the guide quest complete.
    static int choosePhase(bool mainTutorial, bool firstGift, int cardPacks, bool firstClear, bool rewardDue);

    TownTutorial(MainFrame* town, Account* account) : town_(town), account_(account) {}

    // Chooses the lesson due and starts at its first step; -1 when none is due.
    int initTutorialData();
    // The step's talk on the town (and the lesson's page brought up).
    void updateTalkGuide();
    void nextTutorialStep();
    // The step's next highlight, and the one shown taken away.
    void loadGuide();
    void removeGuide();
    // Shows the page the running lesson is given on (the pub for the card-pack lesson).
    void bringLessonPage();
    bool checkTutorialMode() const { return phase_ != PHASE_NONE; }
    // The tour's accept panel for the guide quest (the ordinary one with the guide's titles).
    eng::RefPtr<eng::Node> createTutorialQuestPanel(Quest* quest);

    // The touches of the town while a lesson runs; began answers whether
    // the lesson took the touch (it holds what the moves and end act on).
    bool touchBegan(const eng::Vec2& point);
    void touchMoved(const eng::Vec2& point);
    void touchEnded(const eng::Vec2& point);

    int getTutorialPhase() const { return phase_; }
    int getTutorialStep() const { return step_; }
    int getGuideIndex() const { return guideIndex_; }
    const std::vector<PathGuide>& getGuides() const { return guides_; }

private:
    bool tutorialRewardDue() const;
    bool hitsMenu(int menuTag, const eng::Vec2& point) const;
    bool hitsMainQuestEntry(const eng::Vec2& point) const;
    void endGiftLesson();

    MainFrame* town_;  // not owned: the town that owns this lesson
    Account* account_;
    // The phase and step (-1: none runs), the step's highlights and the next one to show.
    int phase_ = PHASE_NONE;
    int step_ = -1;
    std::vector<PathGuide> guides_;
    int guideIndex_ = -1;
};
