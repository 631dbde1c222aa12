#pragma once

// A save that has played for a while, built on top of a first launch's
// starting save: the selected adventurer (0) holds a deck of sixteen cards
// (its starting weapons, skills and food, and the four tool stacks), the
// account has gold, diamonds and dust to spend, three card packs and two gear
// packs wait on the pack table, the bag holds spare gear and two skill cards
// have the copies for a level. The random player,
// the kill tests and the soak benchmark start from it so that every screen
// has something to do: the map lets a stage be entered, the shop can be paid,
// packs open, gear is worn and broken down, skills level up.
//
// A larger scale stands for a save played for much longer: at scale k the
// inventory's cards, the packs and the bag's gear are there k times over
// (each copied piece of gear with the rolled stat and turn skill rows that
// acquiring it writes), and 10 k finished quests sit in the quest list. The
// benchmarks time launches, the town and the account load on the 10x and
// 100x saves as well as on the seasoned one.
#include <string>

struct sqlite3;

namespace seasonedSave {

// Writes the rows into the open save, at the scale asked for (1: the
// seasoned save itself); false (and a reason) when a write fails.
bool season(sqlite3* connection, std::string& error, int scale = 1);

// The settings keys of a player past both tutorials and the town's lessons,
// whose save the launch keeps (no reset asked for).
void settleSettings();

// The whole seasoned save written to the writable directory as a first
// launch leaves it (dictionary, starting save, then the rows above), closed so
// that the file is complete on disk, and the settings settled; false (and a
// reason) when a step fails.
bool makeOnDisk(std::string& error, int scale = 1);

// The gold, diamonds and dust the seasoned account holds.
constexpr int kGold = 50000;
constexpr int kDiamonds = 500;
constexpr int kDust = 3000;

}  // namespace seasonedSave
