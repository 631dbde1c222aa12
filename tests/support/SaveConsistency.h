#pragma once

// Whether the save is whole and says what the game believes: the file passes
// SQLite's integrity check, no currency is below zero, every owned card, gear
// and pack has exactly one row (a card is in the inventory or in a deck,
// never both), and the account in memory holds exactly what the file holds.
// The random player and the kill tests ask it after their sessions; each
// problem found is one line of the result.
#include <string>
#include <vector>

struct sqlite3;
class Account;

namespace saveCheck {

// The problems of the file alone (empty: none).
std::vector<std::string> fileProblems(sqlite3* connection);
// The differences between the account in memory and the file.
std::vector<std::string> memoryProblems(sqlite3* connection, Account* account);

}  // namespace saveCheck
