#pragma once

#include "db/Statement.h"
#include "quests/QuestSlot.h"

#include <ctime>
#include <string>
#include <vector>

class Account;
class Quest;

// The quest board's four slots (main story, side quest, two wanted posters)
// and the rules that refill them: an empty slot whose time has come draws a
// quest at random from the quest table, tied to the tip of the main story
// (side quests and posters only while the story stands at their previous
// quest), the two posters never the same. It also accepts quests into the
// account's list, pays their rewards and lets a side quest or a poster be
// given up. Created on first use, loaded from
// the save; a data reset destroys it so that it is reloaded from the fresh
// save. Times are on the quest clock (seconds within the month).
class QuestManager {
public:
    static constexpr int kSlotCount = 4;
    static constexpr int kMainSlot = 0;
    static constexpr int kTalkSlot = 1;
    static constexpr int kWantedSlot1 = 2;
    static constexpr int kWantedSlot2 = 3;
    static constexpr int kMainRewardWait = 5;
    static constexpr int kOtherRewardWait = 30;
    static constexpr int kGuideQuest = 19721121;  // the first main quest, the town tour's

    static QuestManager* getInstance();
    static void destroyInstance();

    // The quest clock: day of month x 86400 + hour x 3600 + minute x 60 + second.
    static int questClock(const std::tm& local);
    static int now();  // of the engine's clock

    // Each checks its slot and, when it is due, draws a quest into it; true
    // when the slot was due, whether or not the draw found a quest.
    bool checkReloadMainQuest(int now);
    bool checkReloadTalkQuest(int now);
    bool checkReloadSubQuest_1(int now);
    bool checkReloadSubQuest_2(int now);
    void checkReloadAllQuest(int now);

    QuestSlot& getSlot(int index) { return slots_[clampIndex(index)]; }
    const QuestSlot& getSlot(int index) const { return slots_[clampIndex(index)]; }
    void replaceSlot(int index, QuestSlot slot);
    // The index of the slot showing a quest with this dictionary id, or -1.
    int findSlotOf(int refID) const;

    // Draws a new quest into the slot and saves the slot; nothing changes
    // when no row matches.
    void loadingQuest(int index);

    // Slots load their quests from the dictionary (with talks), the account
    // its accepted quests from the save (without): from now on a slot and the
    // account share the accepted quest object, which gets the slot's talks.
    void joinAcceptedQuests(Account* account);

    // Accepts an offered quest: a quest-list row, the account's list and its
    // dungeon on field map 0, all kept together. False, with nothing changed,
    // when the quest is not offered or the save refused it.
    bool acceptQuest(Quest* quest, Account* account);
    // Pays a completed quest's gold, takes its dungeon off the map, empties
    // its slot for the short wait, all kept together. False when the quest is
    // in no slot or the save refused it (then nothing changed).
    bool successReward(Quest* quest, Account* account, int now);
    // "FIRST_CLEAR" as the save has it: the guide quest complete and its
    // reward not collected yet (the main slot still holds it).
    bool isGuideRewardDue(Account* account) const;
    // At launch: the flag written from the save, so that a kill between a
    // clear or a reward and the flag's write cannot leave them disagreeing.
    void repairGuideFlag(Account* account) const;
    // Only a side quest or a wanted poster in progress can be given up; the
    // main story cannot.
    static bool canGiveUp(const Quest* quest);
    // Gives up an accepted side quest or poster: its quest-list row, its
    // dungeon on the map and the dungeon's progress go, and its slot waits as
    // after a reward, all kept together. False, with nothing changed, when
    // the quest cannot be given up, is in no slot, or the save refused it.
    bool giveUpQuest(Quest* quest, Account* account, int now);

    // The rules of a draw, without the database.
    // The refID at the tip of the main story from the cleared main quests in
    // list order; -1 when none is cleared.
    static int findStoryTip(const std::vector<const Quest*>& clearedMain);
    // The draw's statement for the slot type (0 main, 1 side, 2 wanted), the
    // story tip (-1: none cleared) and the posters the other wanted slot holds.
    // Its numbers go to `values`, one for each `?` of the text.
    static std::string drawQuery(int slotType, int tip, const std::vector<int>& excludedRefIDs,
                                 Statement::Values* values = nullptr);

private:
    QuestManager();
    QuestManager(const QuestManager&) = delete;
    QuestManager& operator=(const QuestManager&) = delete;

    static int clampIndex(int index) {
        return index < 0 ? 0 : (index >= kSlotCount ? kSlotCount - 1 : index);
    }
    bool checkReload(int index, int now);
    // How long a slot waits after its quest leaves it.
    static int waitAfter(int index) { return index == kMainSlot ? kMainRewardWait : kOtherRewardWait; }

    std::vector<QuestSlot> slots_;
    static QuestManager* instance_;
};
