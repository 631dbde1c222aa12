/*
 * Plays a prepared input script against the town scene and checks what it leaves behind. Two packs
 * are put into the database and loaded through a fresh account, then laid at fixed spots.
 * Placeholders in the script text are swapped for those spots before it is parsed and run by the
 * headless backend. Afterwards the screenshots, the account in memory, the tables and the open
 * page must agree on one outcome.
 */
#include "town/TownFixture.h"

#include "gear/CardPack.h"
#include "gear/GearPack.h"
#include "town/PackTableLayer.h"
#include "town/PubPage.h"

#include "engine/HeadlessBackend.h"
#include "engine/InputScript.h"
#include "engine/ResourceStats.h"
#include "engine/ScriptPlayer.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not expanded again. The searched text must not be empty, as an empty one matches everywhere.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

// The tour of tests/data/town_tour.txt, the script a headless run takes with
// --open town --script: every page, both packs opened, a deck filled by hand
// and by the auto button, a tool stack made, another adventurer chosen, with
// a screenshot of each step written to screenshots/.
TEST_F(TownFixture, ScriptedTourOfEveryPage) {
    exec("insert into TB_INVEN_CARDPACK(ID, CARDPACK_ID, ACCOUNT_ID) values (77, 5005, 'guest')");
    exec("insert into TB_INVEN_GEARPACK(ID, GEARPACK_ID, ACCOUNT_ID) values (78, 2, 'guest')");
    // The rows were written behind the account's back, so the old instance is dropped and a new
    // one is filled from the database.
    Account::destroyInstance();
    db()->selectAccount(Account::getInstance());
    MainFrame* town = openTown();
    ASSERT_NE(town, nullptr);
    // The packs lie where the script picks them up.
    town->getPubPage()->getPackTable()->updateInventoryCardPack();
    ASSERT_EQ(account()->getCardPacks().size(), 1u);
    ASSERT_EQ(account()->getGearPacks().size(), 1u);
    // These positions must equal the numbers put in for PACK1 and PACK2 below, or the script's
    // touches miss the packs.
    account()->getCardPacks()[0]->setPosition(360, 640);
    account()->getGearPacks()[0]->setPosition(720, 640);

    std::ifstream file(std::string(KG_SOURCE_DIR) + "/tests/data/town_tour.txt");
    ASSERT_TRUE(file.good());
    std::stringstream text;
    text << file.rdbuf();
    // Each placeholder becomes x, y and x again, so PACK1 turns into "360 640 360".
    std::string script = replaceAll(text.str(), "PACK1", "360 640 360");
    script = replaceAll(script, "PACK2", "720 640 720");
    script = replaceAll(script, "screenshot tour_", "screenshot screenshots/tour_");
    std::filesystem::create_directories("screenshots");
    eng::InputScript parsed;
    std::string error;
    ASSERT_TRUE(eng::InputScript::parseText(script, parsed, error)) << error;
    eng::ScriptPlayer player(std::move(parsed));
    EXPECT_EQ(backend().run(&player, -1, ""), 0);

    for (const char* shot :
         {"01_pub", "02_pack_table", "03_pack_opening", "04_gear_pack_opening", "05_deck", "06_deck_by_hand",
          "07_tool_stack", "08_tools_auto", "09_weapons_auto", "10_character_pub", "11_next_adventurer",
          "12_pub_after_choice", "13_deck_of_the_new_one", "14_quest", "15_map", "16_shop"})
        EXPECT_TRUE(std::filesystem::exists(std::string("screenshots/tour_") + shot + ".png")) << shot;
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
    EXPECT_TRUE(account()->getCardPacks().empty());
    EXPECT_TRUE(account()->getGearPacks().empty());
    // Counts cannot be negative, so a sum of zero proves both tables empty.
    EXPECT_EQ(queryInt("select count(*) from TB_INVEN_CARDPACK") +
                  queryInt("select count(*) from TB_INVEN_GEARPACK"),
              0);
    EXPECT_EQ(account()->getSelectedCharacter(), 1);
    EXPECT_EQ(queryInt("select SELECTOR from TB_ACCOUNT"), 1);
    // The tour ends with adventurer 1 selected, but the deck was filled for the one at index 0.
    RegionClass* first = account()->getRegions()[0].get();
    EXPECT_EQ(first->getGearCards().size(), 4u);  // one by hand, three by auto
    EXPECT_EQ(first->getToolCards().size(), 4u);
    EXPECT_EQ(town->getCurrentPage(), MainFrame::TAG_SHOP_PAGE);
    expectSaveMatchesScreen("after the tour");
    expectReopenedAccountMatches("after the tour");
}
