#pragma once

#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Vec2.h"

#include <functional>
#include <string>

namespace eng {
class Label;
class Sprite;
}  // namespace eng
class Account;
class Quest;
class QuestAcceptLayer;
class QuestManager;
class MapLayer;

// The tab the quest page shows.
enum SelectedMainQuest {
    TAB_STORY = 0,
    TAB_DAILY = 1,
    TAB_TOWER = 2,
};

// The town's quest page: the story tab (the main quest with its portrait,
// summary, state and countdown; below it the side quest and the two wanted
// posters with theirs), the daily dungeon tab and the tower tab. Its
// one-second tick refills the quest slots on the quest clock and changes the
// daily dungeon at midnight. Touching a quest plays its story or opens its
// accept panel; the tower entry starts a tower run when the deck is big
// enough. The town hub creates it once as its page 24000.
class QuestLayer : public eng::Layer {
public:
    static constexpr int TAG = 24000;
    static constexpr int TAG_MAIN_PORTRAIT = 24001;
    static constexpr int TAG_MAIN_TITLE = 24002;
    static constexpr int TAG_MAIN_SUMMARY = 24003;
    static constexpr int TAG_ENTRY = 24004;
    static constexpr int TAG_STORY_TALK = 24010;
    static constexpr int TAG_ACCEPT_PANEL = 24020;
    static constexpr int TAG_MAIN_COUNTDOWN = 24030;
    static constexpr int TAG_STORY_PANEL = 24100;
    static constexpr int TAG_DAILY_PANEL = 24200;
    static constexpr int TAG_TOWER_PANEL = 24300;
    static constexpr int TAG_QUEST_POPUP = 52000;
    static constexpr int TAG_MAP_PAGE = 23000;
    static constexpr int TAG_DAILY_BUTTON = 24205;
    static constexpr int kTabPictureOffset = 1;  // 24101, 24201, 24301
    static constexpr int kTabTouchOffset = 2;    // 24102, 24202, 24302
    static constexpr float kAcceptFadeIn = 0.5f;

    static eng::RefPtr<QuestLayer> create();
    ~QuestLayer() override;

    // "%02d:%02d:%02d" of the seconds left (none left reads 00:00:00).
    static std::string countdownText(int seconds);
    // The main entry's button title for a quest state.
    static std::string stateTitle(int state);
    // Where a slot's quest sprite stands (1 side quest, 2 and 3 posters).
    static eng::Vec2 slotPosition(int index) { return eng::Vec2(235.0f + 305.0f * (index - 1), 529.0f); }

    // The one-second tick, with the quest clock's now.
    void updateTimer(float dt);
    void tick(int now);
    // A touch on the page, in the page's coordinates.
    void touchBegan(const eng::Vec2& point);
    void changeQuestType(SelectedMainQuest tab);
    void updateQuestLayer();
    void updateMainQuest();
    void updateSubQuest(int index);  // 1 to 3, or 0 for all three
    void updateDailyDungeon();
    // The tower tab's summary: the player's best floor.
    void updateTowerRecord();

    // Opens the quest the way its state asks: its talk, or its accept panel.
    void openQuest(Quest* quest, bool withTalkMusic);
    QuestAcceptLayer* openAcceptPanel(Quest* quest);
    // At the end of a quest's talk: the panel at once, its buttons after 1 s.
    QuestAcceptLayer* openAcceptPanelAfterTalk(Quest* quest);

    SelectedMainQuest getSelectedTab() const { return tab_; }

    // The town hub tells the page how to open its map page.
    void setMapOpener(std::function<void()> open) { mapOpener_ = std::move(open); }
    // "SUNDAY " ... "SATURDAY " (with the trailing space); "" for others.
    static const char* weekdayName(int day);

protected:
    void onEnter() override;
    void onExit() override;

private:
    QuestLayer() = default;
    bool init() override;
    bool initData();
    bool initUI();
    bool initMainQuestUI();
    bool initDailyQuestUI();
    bool initInfinityQuestUI();
    eng::Node* hub() const;
    MapLayer* mapPage() const;
    QuestAcceptLayer* addAcceptPanel(Quest* quest, int zOrder);
    void openMapPage() const;
    void startTowerRun();
    void questChanged(Quest* quest);
    eng::Label* slotCountdown(int index) const;

    Account* account_ = nullptr;
    QuestManager* manager_ = nullptr;
    SelectedMainQuest tab_ = TAB_TOWER;  // changeQuestType(TAB_STORY) at start shows the story
    eng::RefPtr<eng::Node> storyPanel_;
    eng::RefPtr<eng::Node> dailyPanel_;
    eng::RefPtr<eng::Node> towerPanel_;
    eng::RefPtr<eng::Node> slotLayer_;
    std::function<void()> mapOpener_;
};
