/*
 * Looks for contradictions inside the save database, and between it and the account in memory, and
 * returns each as a line of text. The memory check gathers the IDs of owned objects into one
 * multiset per table, reads that table's ID column into another and compares the two. A check that
 * fails adds its line and the rest still run, so one call can report several problems. The queries
 * here only read.
 */
#include "support/SaveConsistency.h"

#include "battle/RegionClass.h"
#include "cards/Card.h"
#include "db/Account.h"
#include "db/Statement.h"
#include "gear/CardPack.h"
#include "gear/Gear.h"
#include "gear/GearPack.h"

#include <algorithm>
#include <set>

namespace saveCheck {

namespace {

std::multiset<int> idsOf(sqlite3* connection, const std::string& sql) {
    std::multiset<int> ids;
    Statement statement(connection, sql);
    while (statement.step()) ids.insert(statement.row().getInt(0));
    return ids;
}

// At most eight IDs are written out; a ninth ends the text with " ...", so a long list still gives
// a short line.
std::string describe(const std::multiset<int>& ids) {
    std::string text;
    int shown = 0;
    for (int id : ids) {
        if (shown++ == 8) return text + " ...";
        text += (text.empty() ? "" : " ") + std::to_string(id);
    }
    return text;
}

void compare(std::vector<std::string>& problems, const std::string& what, const std::multiset<int>& memory,
             const std::multiset<int>& file) {
    if (memory == file) return;
    std::multiset<int> onlyMemory, onlyFile;
    // set_difference needs sorted ranges, which multisets give, and it counts repeats. With {5, 5,
    // 7} in memory and {5, 7, 9} in the file it leaves 5 for memory only and 9 for the file only.
    std::set_difference(memory.begin(), memory.end(), file.begin(), file.end(),
                        std::inserter(onlyMemory, onlyMemory.begin()));
    std::set_difference(file.begin(), file.end(), memory.begin(), memory.end(),
                        std::inserter(onlyFile, onlyFile.begin()));
    problems.push_back(what + ": in memory only [" + describe(onlyMemory) + "], in the file only [" +
                       describe(onlyFile) + "]");
}

void addOwned(std::multiset<int>& ids, const Card* card) {
    // A null pointer is an empty place and a negative ID is taken to mean no row, so neither is
    // expected in the file.
    if (card && card->getID() >= 0) ids.insert(card->getID());
}

}  // namespace

std::vector<std::string> fileProblems(sqlite3* connection) {
    std::vector<std::string> problems;
    {
        Statement check(connection, "PRAGMA integrity_check");
        // SQLite answers with the single row "ok" when it finds nothing wrong; otherwise the first
        // row it returns goes into the problem.
        std::string verdict = check.step() ? check.row().getText(0) : "no answer";
        if (verdict != "ok") problems.push_back("integrity check: " + verdict);
    }
    {
        Statement money(connection, "select GOLD, DIAMOND, DUST from TB_ACCOUNT");
        if (!money.step()) {
            problems.push_back("no account row");
        } else {
            for (int c = 0; c < 3; ++c)
                if (money.row().getInt(c) < 0)
                    problems.push_back("a currency below zero: column " + std::to_string(c));
        }
    }
    std::multiset<int> both =
        idsOf(connection, "select ID from TB_INVENTORY intersect select ID from TB_DECK");
    if (!both.empty()) problems.push_back("cards both in the inventory and in a deck: " + describe(both));
    for (const char* table :
         {"TB_INVENTORY", "TB_DECK", "TB_GEAR_INVENTORY", "TB_INVEN_CARDPACK", "TB_INVEN_GEARPACK"}) {
        std::multiset<int> ids = idsOf(connection, std::string("select ID from ") + table);
        // A set drops repeats, so the IDs 4, 4, 9 give sizes 2 and 3 and the table is named.
        std::set<int> unique(ids.begin(), ids.end());
        if (unique.size() != ids.size()) problems.push_back(std::string("a row twice in ") + table);
    }
    return problems;
}

std::vector<std::string> memoryProblems(sqlite3* connection, Account* account) {
    std::vector<std::string> problems;
    {
        Statement money(connection, "select GOLD, DIAMOND, DUST from TB_ACCOUNT");
        // A missing account row adds no line here; fileProblems reports it.
        if (money.step()) {
            if (money.row().getInt(0) != account->getGold()) problems.push_back("gold differs");
            if (money.row().getInt(1) != account->getDiamond()) problems.push_back("diamonds differ");
            if (money.row().getInt(2) != account->getDust()) problems.push_back("dust differs");
        }
    }
    std::multiset<int> inventory, deck, gear, cardPacks, gearPacks;
    for (const eng::RefPtr<Card>& card : account->getInventoryCards()) addOwned(inventory, card.get());
    for (const eng::RefPtr<RegionClass>& region : account->getRegions()) {
        if (!region) continue;
        // A region's five card lists and both hands feed one multiset, because all of them are
        // compared with TB_DECK. A card standing in two of these places is counted twice and shows
        // up as a difference against a single row.
        for (auto* list : {&region->getDeck(), &region->getGearCards(), &region->getSkillCards(),
                           &region->getToolCards(), &region->getFoodCards()})
            for (const eng::RefPtr<Card>& card : *list) addOwned(deck, card.get());
        addOwned(deck, region->getLeftHand());
        addOwned(deck, region->getRightHand());
        for (Gear* worn : region->getWornGear())
            if (worn && worn->getID() >= 0) gear.insert(worn->getID());
    }
    // Bag gear joins the worn gear in one multiset, since both are compared with
    // TB_GEAR_INVENTORY.
    for (const eng::RefPtr<Gear>& bag : account->getInventoryGears())
        if (bag && bag->getID() >= 0) gear.insert(bag->getID());
    for (const eng::RefPtr<CardPack>& pack : account->getCardPacks())
        if (pack && pack->getID() >= 0) cardPacks.insert(pack->getID());
    for (const eng::RefPtr<GearPack>& pack : account->getGearPacks())
        if (pack && pack->getID() >= 0) gearPacks.insert(pack->getID());
    compare(problems, "inventory cards", inventory, idsOf(connection, "select ID from TB_INVENTORY"));
    compare(problems, "deck cards", deck, idsOf(connection, "select ID from TB_DECK"));
    compare(problems, "gear", gear, idsOf(connection, "select ID from TB_GEAR_INVENTORY"));
    compare(problems, "card packs", cardPacks, idsOf(connection, "select ID from TB_INVEN_CARDPACK"));
    compare(problems, "gear packs", gearPacks, idsOf(connection, "select ID from TB_INVEN_GEARPACK"));
    return problems;
}

}  // namespace saveCheck
