#pragma once

#include <string>
#include <vector>

// The statements that repair the save after the dictionary has been rebuilt:
// save rows whose static row has gone are deleted (packs, gear and its
// skills, cards, characters, deck rows, stage progress, quests), while slot
// rows that must keep existing are emptied instead (the quest slots, the
// daily slot, the shop slots). NULL references never match "not in", so
// empty slots and gear in the bag are left alone. The order matters: deck
// rows go after characters, gear skills after gear. DatabaseManager runs
// them; the benchmark reuses the same list.
class IntegrityCheck {
public:
    struct Step {
        std::string title;
        std::string sql;
    };

    static const std::vector<Step>& getSteps();
};
