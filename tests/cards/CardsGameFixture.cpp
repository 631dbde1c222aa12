/*
 * Prepares a fresh database for each test and turns its rows into the objects under test. SetUp
 * discards the shared DatabaseManager and rebuilds the user tables and the dictionary; the loaders
 * and query helpers then work on that instance until TearDown destroys it, so nothing a test
 * writes through it stays in memory for the next.
 */
#include "cards/CardsGameFixture.h"

#include "support/QueryHelpers.h"

#include "engine/Label.h"

eng::RefPtr<TestFighter> TestFighter::create(int atk, int mgc, int hp, int def, int mrg, int spd,
                                             int characterType, const std::string& imagePath) {
    auto fighter = eng::makeRef<TestFighter>(atk, mgc, hp, def, mrg, spd, characterType, imagePath);
    if (!fighter->initWithFile(imagePath + "thumbnail.png")) return nullptr;
    // Relies on the label tags being consecutive from ATK to MRG; a tag placed between them would
    // get a label as well.
    for (int tag = CHARACTER_TAG_LABEL_ATK; tag <= CHARACTER_TAG_LABEL_MRG; ++tag) {
        auto label = eng::Label::createWithTTF("0", "fonts/num.otf", 55);
        if (!label) return nullptr;
        label->setTextColor(eng::Color4B(78, 78, 78, 255));
        fighter->addChild(label, 1, tag);
    }
    return fighter;
}

// hp is passed twice, so a fighter starts with its current hit points equal to its total.
TestFighter::TestFighter(int atk, int mgc, int hp, int def, int mrg, int spd, int characterType,
                         const std::string& imagePath)
    : Character(0, 0, "fighter", atk, mgc, hp, def, mrg, spd, CLASS_BARBARIAN, imagePath, hp),
      characterType_(characterType) {}

void CardsGameTest::SetUp() {
    HeadlessFixture::SetUp();
    // Drops any manager left over, so that db() below opens a new one after the base fixture is
    // ready.
    DatabaseManager::destroyInstance();
    db()->migrationAccount();
    // A fatal failure here makes the test framework skip the test body.
    ASSERT_TRUE(db()->resetUserTables());
    ASSERT_TRUE(db()->rebuildDictionary());
}

void CardsGameTest::TearDown() {
    DatabaseManager::destroyInstance();
    HeadlessFixture::TearDown();
}

eng::RefPtr<Card> CardsGameTest::loadCard(int id, int level, int count) {
    auto rows = db()->select("select * from TB_CARD where ID=" + std::to_string(id), CARD_DEFINE);
    if (!rows) return nullptr;
    auto card = rows->front().cast<Card>();
    if (!card) return nullptr;
    // Level and count belong to an owned card, not to its definition, so they are set after the
    // read.
    card->setLevel(level);
    card->setCount(count);
    return card;
}

eng::RefPtr<Gear> CardsGameTest::loadGear(int id) {
    auto rows = db()->select("select * from TB_GEAR where ID=" + std::to_string(id), GEAR_DEFINE);
    if (!rows) return nullptr;
    return rows->front().cast<Gear>();
}

std::vector<int> CardsGameTest::ids(const std::string& table) {
    std::vector<int> out;
    db()->forEachRow("select ID from " + table + " order by ID", "test",
                     [&](const RowReader& r) { out.push_back(r.getInt(0)); });
    return out;
}

int CardsGameTest::queryInt(const std::string& sql) {
    return testdb::queryInt(db()->getConnection(), sql);
}

std::vector<std::string> CardsGameTest::rows(const std::string& sql) {
    return testdb::queryRows(db()->getConnection(), sql);
}

// Counts lines equal to the whole text, repeats included; a line that merely contains it doesn't
// count.
int CardsGameTest::countLog(const std::string& line) const {
    int n = 0;
    for (auto& l : logLines())
        if (l == line) ++n;
    return n;
}
