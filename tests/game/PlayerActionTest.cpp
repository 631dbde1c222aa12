// The player's actions below the screens, each called as a screen calls it:
// one that the save refuses (at its last write where the action allows it)
// reports it and leaves the file and the account in memory exactly as they
// were (so no write of it may stand outside its transaction, and no change
// in memory outlives the refusal); the same action without the refusal then
// goes through and changes the file.
#include "town/TownFixture.h"

#include "ads/AdsManager.h"
#include "battle/RegionClass.h"
#include "battle/RunSettlement.h"
#include "cards/Card.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "db/TableList.h"
#include "gear/CardPack.h"
#include "gear/Gear.h"
#include "gear/GearPack.h"
#include "quests/Quest.h"
#include "quests/QuestManager.h"
#include "quests/QuestSlot.h"
#include "shop/DiamondTrade.h"
#include "shop/Shop.h"
#include "shop/ShopPurchase.h"
#include "shop/Slot.h"
#include "town/AutoDeck.h"
#include "town/DeckMove.h"
#include "town/GearDisassembly.h"
#include "town/GearMove.h"
#include "town/PackOpening.h"
#include "town/SkillLevelUp.h"
#include "town/ToolStackMove.h"
#include "world/Dungeon.h"
#include "world/FieldMap.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// How a run of an action ended, as the test sees it.
enum class Ran { DONE, NOT_SAVED, OTHER };

class PlayerAction;

struct ActionCase {
    const char* name;
    std::function<void(PlayerAction&)> prepare;  // the state the action starts from
    const char* refusal;  // the write refused: "insert on TB_DECK", with a "when" clause where needed
    std::function<Ran(PlayerAction&)> run;
};

void PrintTo(const ActionCase& c, std::ostream* out) {
    *out << c.name;
}

class PlayerAction : public TownFixture, public ::testing::WithParamInterface<ActionCase> {
public:
    using TownFixture::account;
    using TownFixture::db;
    using TownFixture::exec;
    void TearDown() override {
        AdsManager::destroyInstance();
        Shop::destroyInstance();
        TownFixture::TearDown();
    }
    RegionClass* region() { return account()->getRegions()[0].get(); }
    // The account anew from the file, the deck rows in the decks of their
    // card types (where the town puts them).
    void reload() {
        Account::destroyInstance();
        db()->selectAccount(Account::getInstance());
        for (const eng::RefPtr<RegionClass>& r : account()->getRegions()) {
            for (const eng::RefPtr<Card>& card : r->getDeck())
                if (std::vector<eng::RefPtr<Card>>* deck = DeckMove::deckOf(r.get(), card->getCardType()))
                    deck->push_back(card);
            r->getDeck().clear();
        }
    }
    void deckRow(int id, int cardId, int count) {
        exec("insert into TB_DECK(ID, COUNT, LEVEL, PLAYABLE_ID, CARD_ID, PRIORITY, EQUIP) values (" +
             std::to_string(id) + ", " + std::to_string(count) + ", 1, 0, " + std::to_string(cardId) +
             ", 0, 0)");
    }
    Card* inventoryCard(int refID) {
        for (const eng::RefPtr<Card>& card : account()->getInventoryCards())
            if (card->getRefID() == refID) return card.get();
        return nullptr;
    }
    Card* toolDeckCard(int refID) {
        for (const eng::RefPtr<Card>& card : region()->getToolCards())
            if (card->getRefID() == refID) return card.get();
        return nullptr;
    }
    // The inventory cards of the card type the selected adventurer may use, in account order.
    std::vector<eng::RefPtr<Card>> listOf(int cardType) {
        std::vector<eng::RefPtr<Card>> list;
        for (const eng::RefPtr<Card>& card : account()->getInventoryCards())
            if (card->getCardType() == cardType &&
                DeckMove::isUsableBy(card->getUsingClass(), static_cast<int>(region()->getType())))
                list.push_back(card);
        return list;
    }

    // Every user table of the file, row by row.
    std::vector<std::string> fileDump() {
        std::vector<std::string> out;
        auto dump = [&](const char* table) {
            for (const std::string& row : rows(std::string("select * from ") + table + " order by 1"))
                out.push_back(std::string(table) + ": " + row);
        };
#define KG_DUMP_TABLE(name, form, seeded) dump(#name);
        KG_USER_TABLES(KG_DUMP_TABLE)
#undef KG_DUMP_TABLE
        dump("TB_ACCOUNT");
        return out;
    }
    // What the account holds in memory, the whole of it that the save keeps.
    std::vector<std::string> accountPicture() {
        Account* a = account();
        std::vector<std::string> out{
            "gold " + std::to_string(a->getGold()), "diamonds " + std::to_string(a->getDiamond()),
            "dust " + std::to_string(a->getDust()), "packs opened " + std::to_string(a->getPackOpenCount()),
            "selected " + std::to_string(a->getSelectedCharacter())};
        auto cards = [&](const std::string& where, const std::vector<eng::RefPtr<Card>>& list) {
            for (const eng::RefPtr<Card>& c : list)
                out.push_back(where + " card " + std::to_string(c->getID()) + " of " +
                              std::to_string(c->getRefID()) + " count " + std::to_string(c->getCount()) +
                              " level " + std::to_string(c->getLevel()));
        };
        cards("inventory", a->getInventoryCards());
        for (const eng::RefPtr<RegionClass>& r : a->getRegions()) {
            std::string who = "adventurer " + std::to_string(r->getID());
            cards(who + " weapons", r->getGearCards());
            cards(who + " skills", r->getSkillCards());
            cards(who + " tools", r->getToolCards());
            cards(who + " food", r->getFoodCards());
            cards(who + " row", r->getDeck());
            for (Gear* worn : r->getWornGear())
                out.push_back(who + " wears " + (worn ? std::to_string(worn->getID()) : "nothing"));
        }
        for (const eng::RefPtr<Gear>& g : a->getInventoryGears())
            out.push_back("bag " + std::to_string(g->getID()));
        for (const eng::RefPtr<CardPack>& p : a->getCardPacks())
            out.push_back("card pack " + std::to_string(p->getID()));
        for (const eng::RefPtr<GearPack>& p : a->getGearPacks())
            out.push_back("gear pack " + std::to_string(p->getID()));
        for (const eng::RefPtr<Quest>& q : a->getQuests())
            out.push_back("quest " + std::to_string(q->getID()) + " of " + std::to_string(q->getRefID()) +
                          " state " + std::to_string(q->getState()));
        for (const eng::RefPtr<FieldMap>& map : a->getFieldMaps())
            for (const eng::RefPtr<Dungeon>& d : map->getDungeons())
                out.push_back("map " + std::to_string(map->getID()) + " dungeon " +
                              std::to_string(d->getID()));
        return out;
    }
};

Ran outcomeOf(DeckMove::Outcome outcome) {
    return outcome == DeckMove::MOVED       ? Ran::DONE
           : outcome == DeckMove::NOT_SAVED ? Ran::NOT_SAVED
                                            : Ran::OTHER;
}

// A drag from a tool slot as the page makes it: the stack is taken, then
// placed, or put back when it could not be.
Ran dragStack(PlayerAction& t, int toolID) {
    ToolStackMove move(t.db());
    Card* stock = t.inventoryCard(toolID);
    eng::RefPtr<Card> stack = move.take(t.region(), stock);
    if (!stack) return Ran::OTHER;
    ToolStackMove::Placed placed = move.place(t.region(), stack.get(), stock);
    if (placed.outcome == ToolStackMove::MERGED || placed.outcome == ToolStackMove::ADDED) return Ran::DONE;
    ToolStackMove::putBack(stack.get(), stock);
    return placed.outcome == ToolStackMove::NOT_SAVED ? Ran::NOT_SAVED : Ran::OTHER;
}

template <class Pack>
Ran openFirstPack(PlayerAction& t, std::vector<eng::RefPtr<Pack>>& packs) {
    if (packs.empty()) return Ran::OTHER;
    PackOpening::Result result = PackOpening(t.db(), t.account()).open(packs.front().get());
    if (!result.opened) return Ran::NOT_SAVED;
    return result.items.empty() ? Ran::OTHER : Ran::DONE;
}

void nothing(PlayerAction&) {}

// The shop as the town loads it.
void stockedShop(PlayerAction&) {
    Shop::destroyInstance();
    Shop::getInstance()->loadFromSave();
}

// An ad watched to its end, as the kit reports it; done when it used one of
// the day's ads of its kind.
Ran watchAd(ADS_MODE mode, Card* card, float amount) {
    AdsManager* ads = AdsManager::getInstance();
    const int before = mode == ADS_REFILL ? ads->getRefillCount() : ads->getRepairCount();
    ads->playAds(mode, card);
    ads->onRewardAction("unit", "zone", amount, true);
    const int after = mode == ADS_REFILL ? ads->getRefillCount() : ads->getRepairCount();
    return after == before - 1 ? Ran::DONE : after == before ? Ran::NOT_SAVED : Ran::OTHER;
}

Quest* guideQuest() {
    return QuestManager::getInstance()->getSlot(QuestManager::kMainSlot).getQuest();
}

const ActionCase kCases[] = {
    {"CardToDeck", nothing, "insert on TB_DECK",
     [](PlayerAction& t) {
         return outcomeOf(DeckMove(t.db(), t.account()).toDeck(t.region(), t.inventoryCard(1000)));
     }},
    {"CardToInventory",
     [](PlayerAction& t) {
         t.deckRow(7300, 2001, 1);
         t.exec("delete from TB_INVENTORY where CARD_ID=2001");
         t.reload();
     },
     "insert on TB_INVENTORY",
     [](PlayerAction& t) {
         if (t.region()->getSkillCards().empty()) return Ran::OTHER;
         return outcomeOf(DeckMove(t.db(), t.account())
                              .toInventory(t.region(), t.region()->getSkillCards().front().get()));
     }},
    {"NewToolStack", nothing, "update on TB_INVENTORY", [](PlayerAction& t) { return dragStack(t, 3002); }},
    {"ToolStackMerged",
     [](PlayerAction& t) {
         t.deckRow(7301, 3002, 2);
         t.reload();
     },
     "update on TB_DECK", [](PlayerAction& t) { return dragStack(t, 3002); }},
    {"ToolStackReturned",
     [](PlayerAction& t) {
         t.deckRow(7301, 3002, 2);
         t.reload();
     },
     "delete on TB_DECK",
     [](PlayerAction& t) {
         ToolStackMove::Outcome outcome =
             ToolStackMove(t.db()).toStock(t.region(), t.toolDeckCard(3002), t.inventoryCard(3002));
         return outcome == ToolStackMove::RETURNED    ? Ran::DONE
                : outcome == ToolStackMove::NOT_SAVED ? Ran::NOT_SAVED
                                                      : Ran::OTHER;
     }},
    // A weapon pack: three new inventory rows after the pack's own; the third is refused.
    {"CardPackOpening",
     [](PlayerAction& t) {
         t.exec("insert into TB_INVEN_CARDPACK(ID, CARDPACK_ID, ACCOUNT_ID) values (903, 5000, 'guest')");
         t.reload();
     },
     "insert on TB_INVENTORY when (select count(*) from TB_INVENTORY where ID >= 1000) >= 2",
     [](PlayerAction& t) { return openFirstPack(t, t.account()->getCardPacks()); }},
    // A gear pack: the count of openings and the pack's row go before the gear's row.
    {"GearPackOpening",
     [](PlayerAction& t) {
         t.exec("insert into TB_INVEN_GEARPACK(ID, GEARPACK_ID, ACCOUNT_ID) values (904, 0, 'guest')");
         t.reload();
     },
     "insert on TB_GEAR_INVENTORY",
     [](PlayerAction& t) { return openFirstPack(t, t.account()->getGearPacks()); }},
    // The bag's shoulder piece onto the worn one's slot: the new wearer, then the old one's return.
    {"GearSwap", nothing, "update on TB_GEAR_INVENTORY when new.EQUIP_CHARACTER is null",
     [](PlayerAction& t) {
         Gear* spare =
             t.account()->getInventoryGears().empty() ? nullptr : t.account()->getInventoryGears()[0].get();
         GearMove::Equipped moved = GearMove(t.db(), t.account()).equip(t.region(), spare, 1);
         if (moved.outcome == GearMove::MOVED) return moved.previous ? Ran::DONE : Ran::OTHER;
         return moved.outcome == GearMove::NOT_SAVED ? Ran::NOT_SAVED : Ran::OTHER;
     }},
    {"GearTakeOff", nothing, "update on TB_GEAR_INVENTORY",
     [](PlayerAction& t) {
         GearMove::Outcome outcome = GearMove(t.db(), t.account()).takeOff(t.region(), 0);
         return outcome == GearMove::MOVED       ? Ran::DONE
                : outcome == GearMove::NOT_SAVED ? Ran::NOT_SAVED
                                                 : Ran::OTHER;
     }},
    // The gear's row, then the dust on the account.
    {"GearDisassembly", nothing, "update on TB_ACCOUNT",
     [](PlayerAction& t) {
         if (t.account()->getInventoryGears().empty()) return Ran::OTHER;
         GearDisassembly::Outcome outcome =
             GearDisassembly(t.db(), t.account()).run(t.account()->getInventoryGears()[0]->getID()).outcome;
         return outcome == GearDisassembly::DESTROYED   ? Ran::DONE
                : outcome == GearDisassembly::NOT_SAVED ? Ran::NOT_SAVED
                                                        : Ran::OTHER;
     }},
    {"SkillLevelUp",
     [](PlayerAction& t) {
         t.exec("update TB_INVENTORY set COUNT=10 where CARD_ID=2001");
         t.reload();
     },
     "update on TB_INVENTORY",
     [](PlayerAction& t) {
         SkillLevelUp::Outcome outcome = SkillLevelUp(t.db(), t.account()).run(2001).outcome;
         return outcome == SkillLevelUp::RAISED      ? Ran::DONE
                : outcome == SkillLevelUp::NOT_SAVED ? Ran::NOT_SAVED
                                                     : Ran::OTHER;
     }},
    // Two cards and the pack of the card side: the goods, the shelf, then the gold.
    {"ShopPurchase", stockedShop, "update on TB_ACCOUNT",
     [](PlayerAction& t) {
         Shop* shop = Shop::getInstance();
         std::vector<eng::RefPtr<CustomSprite>> cart;
         for (Slot* slot : {shop->getCardSlot(0), shop->getCardSlot(1), shop->getCardPackSlot()})
             if (CustomSprite* item = slot->getFirstItem()) cart.push_back(eng::refOf(item));
         if (cart.size() != 3) return Ran::OTHER;
         ShopOutcome outcome = ShopPurchase(shop, t.db(), t.account()).run(SHOP_CARD, cart);
         return outcome == SHOP_DONE ? Ran::DONE : outcome == SHOP_NOT_SAVED ? Ran::NOT_SAVED : Ran::OTHER;
     }},
    // A gear pack for diamonds: the pack's row, then the account.
    {"DiamondTrade", stockedShop, "update on TB_ACCOUNT",
     [](PlayerAction& t) {
         ShopOutcome outcome = DiamondTrade(t.db(), t.account()).run(3);
         return outcome == SHOP_DONE ? Ran::DONE : outcome == SHOP_NOT_SAVED ? Ran::NOT_SAVED : Ran::OTHER;
     }},
    // The quest-list row, then its dungeon's stages.
    {"QuestAccept", nothing, "insert on TB_STAGE_INFO",
     [](PlayerAction& t) {
         if (!guideQuest()) return Ran::OTHER;
         return QuestManager::getInstance()->acceptQuest(guideQuest(), t.account()) ? Ran::DONE
                                                                                    : Ran::NOT_SAVED;
     }},
    // The dungeon's stages, the gold, then the emptied slot.
    {"QuestReward",
     [](PlayerAction& t) {
         Quest* quest = guideQuest();
         ASSERT_NE(quest, nullptr);
         ASSERT_TRUE(QuestManager::getInstance()->acceptQuest(quest, t.account()));
         quest->setState(Quest::kComplete);
         t.db()->update(quest, QUEST, quest->getID());
     },
     "update on TB_QUEST_SLOT",
     [](PlayerAction& t) {
         if (!guideQuest()) return Ran::OTHER;
         return QuestManager::getInstance()->successReward(guideQuest(), t.account(), QuestManager::now())
                    ? Ran::DONE
                    : Ran::NOT_SAVED;
     }},
    // A side quest given up once the guide quest is done: its list row, its
    // dungeon's stages, then the emptied slot.
    {"QuestGiveUp",
     [](PlayerAction& t) {
         QuestManager* board = QuestManager::getInstance();
         Quest* guide = guideQuest();
         ASSERT_NE(guide, nullptr);
         ASSERT_TRUE(board->acceptQuest(guide, t.account()));
         guide->setState(Quest::kComplete);
         t.db()->update(guide, QUEST, guide->getID());
         board->checkReloadAllQuest(1000);
         Quest* side = board->getSlot(QuestManager::kTalkSlot).getQuest();
         ASSERT_NE(side, nullptr);
         ASSERT_TRUE(board->acceptQuest(side, t.account()));
     },
     "update on TB_QUEST_SLOT",
     [](PlayerAction& t) {
         QuestManager* board = QuestManager::getInstance();
         Quest* side = board->getSlot(QuestManager::kTalkSlot).getQuest();
         if (!side) return Ran::OTHER;
         return board->giveUpQuest(side, t.account(), 2000) ? Ran::DONE : Ran::NOT_SAVED;
     }},
    // Every tool of the inventory two more uses: the last tool's row is refused.
    {"AdRefill", nothing, "update on TB_INVENTORY when new.CARD_ID=3003",
     [](PlayerAction&) { return watchAd(ADS_REFILL, nullptr, 0.0f); }},
    {"AdRepair",
     [](PlayerAction& t) {
         t.exec("update TB_INVENTORY set COUNT=4 where CARD_ID=1000");
         t.reload();
     },
     "update on TB_INVENTORY",
     [](PlayerAction& t) { return watchAd(ADS_REPAIR, t.inventoryCard(1000), 2.0f); }},
    {"Revival", nothing, "update on TB_ACCOUNT",
     [](PlayerAction& t) {
         return RunSettlement::payRevival(t.db(), t.account(), 5) ? Ran::DONE : Ran::NOT_SAVED;
     }},
    // Sixteen rows in all: the eleventh is refused.
    {"AutoDeck", nothing, "insert on TB_DECK when (select count(*) from TB_DECK) >= 10",
     [](PlayerAction& t) {
         std::vector<eng::RefPtr<Card>> weapons = t.listOf(CARD_GEAR), skills = t.listOf(CARD_SKILL),
                                        food = t.listOf(CARD_FOOD), stocks = t.listOf(CARD_TOOL);
         const std::vector<eng::RefPtr<Card>>* const lists[3] = {&weapons, &skills, &food};
         AutoDeck::Result result = AutoDeck(t.db(), t.account()).run(t.region(), stocks, lists);
         return result.saved ? Ran::DONE : Ran::NOT_SAVED;
     }},
};

}  // namespace

TEST_P(PlayerAction, RefusedByTheSaveLeavesFileAndAccountAsTheyWere) {
    const ActionCase& c = GetParam();
    c.prepare(*this);
    const std::vector<std::string> file = fileDump();
    const std::vector<std::string> memory = accountPicture();
    exec(std::string("create trigger refuse before ") + c.refusal +
         " begin select raise(abort, 'refused'); end");
    EXPECT_EQ(c.run(*this), Ran::NOT_SAVED);
    EXPECT_EQ(fileDump(), file);
    EXPECT_EQ(accountPicture(), memory);

    exec("drop trigger refuse");
    EXPECT_EQ(c.run(*this), Ran::DONE);
    EXPECT_NE(fileDump(), file);
    EXPECT_NE(accountPicture(), memory);
}

INSTANTIATE_TEST_SUITE_P(Actions, PlayerAction, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ActionCase>& param) { return param.param.name; });
