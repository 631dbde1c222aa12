#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

struct sqlite3;

// The names of the resources the game can ask for, for the resource tests:
// the fixed names of tests/data/resource_names.txt (grouped by screen), the
// names built from fixed word lists (card icon folders, tier numbers, ...)
// and the names built from the dictionary rows, composed the way the game
// composes them.
class ResourceNames {
public:
    // screen -> names, from the data file; empty when it cannot be read
    static std::map<std::string, std::vector<std::string>> readLiteral(const std::string& path);
    // names made from word lists that no table holds
    static std::set<std::string> fromWordLists();
    // names made from the rows of an open dictionary database
    static std::set<std::string> fromDictionary(sqlite3* db);
    // the names among these that are not files under resDir
    static std::vector<std::string> missing(const std::set<std::string>& names, const std::string& resDir);
};
