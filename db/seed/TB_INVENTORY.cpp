#include "db/seed/SeedRows.h"

// The starting save: the cards owned outside the decks, all at level 1. The
// weapon and skill cards of the three classes are unworn (COUNT 0), the
// tools come with five uses and the food one each.
// clang-format off
const SeedTable& seed::TB_INVENTORY() {
    static const SeedTable table("TB_INVENTORY",
        {"ID", "COUNT", "LEVEL", "ACCOUNT_ID", "CARD_ID"},
        {
            // Babarian weapons and skills
            {0, 0, 1, "guest", 1000},
            {1, 0, 1, "guest", 1001},
            {2, 0, 1, "guest", 1002},
            {3, 0, 1, "guest", 1003},
            {4, 0, 1, "guest", 1004},
            {5, 0, 1, "guest", 1005},
            {6, 0, 1, "guest", 2000},
            {7, 0, 1, "guest", 2001},
            {8, 0, 1, "guest", 2002},
            {9, 0, 1, "guest", 2003},
            {10, 0, 1, "guest", 2004},
            {11, 0, 1, "guest", 2005},
            // Assasin weapons and skills
            {50, 0, 1, "guest", 1050},
            {51, 0, 1, "guest", 1051},
            {52, 0, 1, "guest", 1052},
            {53, 0, 1, "guest", 1053},
            {54, 0, 1, "guest", 1054},
            {56, 0, 1, "guest", 2050},
            {57, 0, 1, "guest", 2051},
            {58, 0, 1, "guest", 2052},
            {59, 0, 1, "guest", 2053},
            {60, 0, 1, "guest", 2054},
            {61, 0, 1, "guest", 2055},
            // Mage wands and skills
            {100, 0, 1, "guest", 1100},
            {101, 0, 1, "guest", 1101},
            {102, 0, 1, "guest", 1102},
            {103, 0, 1, "guest", 1103},
            {104, 0, 1, "guest", 1104},
            {105, 0, 1, "guest", 1105},
            {107, 0, 1, "guest", 2101},
            {108, 0, 1, "guest", 2102},
            {109, 0, 1, "guest", 2103},
            {110, 0, 1, "guest", 2104},
            {111, 0, 1, "guest", 2105},
            // the four tool stocks, five uses each
            {12, 5, 1, "guest", 3000},
            {13, 5, 1, "guest", 3001},
            {14, 5, 1, "guest", 3002},
            {15, 5, 1, "guest", 3003},
            // food
            {16, 1, 1, "guest", 4000},
            {17, 1, 1, "guest", 4001},
            {18, 1, 1, "guest", 4002},
            {20, 1, 1, "guest", 4004},
        });
    return table;
}
// clang-format on
