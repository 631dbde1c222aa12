// The DatabaseManager operations of the gear, its skills and the packs: the
// rows a newly owned gear gets (its turn skill and its rolled stat bonuses),
// the wearer of a gear, and the draws of the card and gear packs.
#include "db/DatabaseManager.h"

#include "battle/Gold.h"
#include "cards/Card.h"
#include "db/Account.h"
#include "db/SaveTransaction.h"
#include "db/Statement.h"
#include "db/Account.h"
#include "gear/CardPack.h"
#include "gear/Gear.h"
#include "gear/GearPack.h"
#include "gear/GearRollOdds.h"
#include "gear/PassivePass.h"
#include "gear/PassiveStat.h"
#include "gear/SkillActive.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/UniformDraw.h"

#include <algorithm>
#include <random>
#include <string>

namespace {

// One roll query: k distinct pool entries of a tier (the tier and k bound).
const char* const kPoolQuery =
    "select ID, TIER, SELECTOR, STAT_MIN, STAT_MAX from TB_GEAR_PASSIVE_STAT where TIER=? order by random() "
    "limit ?";

}  // namespace

// The gear must already have its final ID, because the turn skill row and every passive stat store
// it. acquireGear therefore assigns the ID and inserts the gear first.
void DatabaseManager::settingGearSkill(Gear* gear) {
    if (!gear) return;
    insertTurnSkill(gear);

    // Tn x k: k bonuses of tier n, each query handed on before the next runs.
    for (const StatRoll& roll : GearRollOdds::drawRolls(gear->getTier()))
        pushBackPassiveStat(select(kPoolQuery, {roll.tier, roll.count}, GEARSKILL_PASSIVE_STAT_DEFINE), gear);
}

// A playableId of -1 takes the gear off by storing null, which is what the bag query in
// selectAccount looks for. Any other value is stored as the wearer.
void DatabaseManager::updateForGear(Gear* gear, int playableId) {
    if (!gear) return;
    if (executeUpdate("update TB_GEAR_INVENTORY set EQUIP_CHARACTER=? where ID=? and ACCOUNT_ID=?",
                      {playableId == -1 ? Statement::Value::null() : Statement::Value(playableId),
                       gear->getID(), "guest"})) {
        eng::log("Successed update for gear : %d", gear->getID());
    } else {
        eng::log("error code : %d, error msg : %s", lastResultCode_, lastErrorMessage_.c_str());
    }
}

// Stores the gear's turn skill in the table of its type. Gear without a turn skill is left alone.
void DatabaseManager::insertTurnSkill(Gear* gear) {
    if (!gear || !gear->getTurnSkill()) return;
    SkillTurnBase* skill = gear->getTurnSkill();
    // Set before the write, since getTurn() is bound below; the stored row therefore starts at 0.
    skill->setTurn(0);
    std::string head;
    // Active and passive skills have separate tables, each with its own ID request. The column
    // names differ but their order does not, so one value list serves both.
    switch (skill->getSkillType()) {
        case SKILL_ACTIVE:
            skill->setID(getInsertID(GEARSKILL_ACTIVE));
            head = "insert into TB_GEAR_INVENTORY_ACTIVE(ID, ACTIVE_ID, TURN, GEAR_ID) ";
            break;
        case SKILL_PASS:
            skill->setID(getInsertID(GEARSKILL_PASSIVE_PASS));
            head = "insert into TB_GEAR_INVENTORY_PASSIVE_PASS(ID, PASSIVE_ID, TURN, GEAR_ID) ";
            break;
        // Other skill types are not written, though their turn has already been set to 0.
        default:
            return;
    }
    if (executeWrite(head + "values (?, ?, ?, ?)",
                     {skill->getID(), skill->getRefID(), skill->getTurn(), gear->getID()})) {
        eng::log("Gear Turn Skill insert success!!");
    } else {
        eng::log("error code : %d, error msg : %s", lastResultCode_, lastErrorMessage_.c_str());
    }
}

// Turns pool entries into the gear's own bonuses: each gets the gear's ID and a rolled value,
// joins the gear and is then stored. An empty optional, as from a failed select, adds nothing.
void DatabaseManager::pushBackPassiveStat(const std::optional<std::vector<eng::RefPtr<eng::Ref>>>& list,
                                          Gear* gear) {
    if (!list || !gear) return;
    for (const auto& object : *list) {
        auto stat = object.cast<PassiveStat>();
        if (!stat) continue;
        stat->setGearID(gear->getID());
        // The pool entry gives only the bounds; an entry with 3 and 7 becomes one fixed value
        // between them. The roll comes before the insert, so that the object is complete when it
        // is stored.
        stat->setStat(eng::Random::randomInt(stat->getStatMin(), stat->getStatMax()));
        gear->addPassiveStat(stat);
        insert(stat.get(), GEARSKILL_PASSIVE_STAT);
    }
}

// Draws one card of the given type and puts it together from three tables: the card itself, then
// its optional handable and throwable parts, both looked up by the card's ID. Null means that no
// card with TAKE=1 was found or that it could not be created.
eng::RefPtr<Card> DatabaseManager::getRandomCardSelect(int cardType) {
    int id = 0;
    int type = cardType;
    int usingClass = 0;
    std::string name;
    std::string path;
    bool found = false;
    {
        Statement card(connection_,
                       "select ID, NAME, PATH_IMG, TYPE, USING_CLASS from TB_CARD where TAKE=1 and TYPE=? "
                       "order by random() limit 1",
                       {cardType});
        if (!card.isPrepared()) eng::log("RandomCardSelect Error : %d", card.getResultCode());
        if (card.step()) {
            RowReader r = card.row();
            id = r.getInt(0);
            name = r.getText(1);
            path = r.getText(2);
            type = r.getInt(3);
            usingClass = r.getInt(4);
            found = true;
        }
    }
    if (!found) {
        eng::log("RandomCardSelect Error : no takeable card of type %d", cardType);
        return nullptr;
    }

    eng::RefPtr<Handable> handable;
    {
        // A card without a row here keeps a null handable, which is passed on to the card as it
        // is.
        Statement hand(connection_, "select ID, PHY, MGC, TYPE from TB_HANDABLE where ID=?", {id});
        if (!hand.isPrepared()) eng::log("Loading Handable error : %d", hand.getResultCode());
        if (hand.step()) {
            RowReader r = hand.row();
            handable = Handable::create(r.getInt(1), r.getInt(2), static_cast<HandableType>(r.getInt(3)));
        }
    }
    eng::RefPtr<Throwable> throwable;
    {
        Statement thrown(
            connection_,
            "select ID, TYPE, NORMAL_STAT, TARGET_STAT, TARGET_SELECTOR, SAMPLE_STAT, SAMPLE_SELECTOR, "
            "STAT_TYPE, MINUS, EFFECT_TYPE, EFFECT_STAT, TURN, EFFECT_SELECTOR, SKILL_TYPE, "
            "STAT_PER_LV, EFFECT_PER_LV, TURN_PER_LV from TB_THROWABLE where ID=?",
            {id});
        if (!thrown.isPrepared()) eng::log("Loading Throwable Error : %d", thrown.getResultCode());
        if (thrown.step()) {
            RowReader r = thrown.row();
            // Column 0 is the ID already known from the draw, so reading starts at 1. The
            // arguments follow the select list exactly; a column added in the middle would shift
            // all later ones.
            throwable = Throwable::create(
                static_cast<ThrowableType>(r.getInt(1)), r.getFloat(2), static_cast<TargetStat>(r.getInt(3)),
                r.getFlag(4), static_cast<TargetStat>(r.getInt(5)), r.getFlag(6), r.getFlag(7), r.getFlag(8),
                static_cast<EffectType>(r.getInt(9)), r.getInt(10), r.getInt(11), r.getFlag(12),
                static_cast<SkillType>(r.getInt(13)), r.getFloat(14), r.getFloat(15), r.getFloat(16));
        }
    }

    // The starting count depends on the type read from the row: 0 for gear cards, 5 for tools and
    // 1 for the rest.
    int count = type == CARD_GEAR ? 0 : (type == CARD_TOOL ? 5 : 1);
    // The ID -1 marks a card that has no row of its own yet. It starts at level 1 with priority 0.
    auto card = Card::createCard(-1, count, 1, id, name, path, static_cast<CardType>(type), PANEL_CARD,
                                 usingClass, 0);
    if (!card) return nullptr;
    card->setHandable(handable);
    card->setThrowable(throwable);
    return card;
}

// ---- Acquiring gear, opening packs --------------------------------------------

void DatabaseManager::acquireGear(Gear* gear) {
    if (!gear) return;
    // The ID comes first, because the gear's row and then its skill and stat rows carry it.
    gear->setID(getInsertID(GEAR));
    insert(gear, GEAR);
    settingGearSkill(gear);
    // Runs after settingGearSkill, so the gear already has its rolled bonuses when it is
    // constructed.
    gear->selfConstruct(GEAR_PANEL_SLOT);
    Account::getInstance()->getInventoryGears().push_back(eng::refOf(gear));
}

namespace {

// The first gear of a GEAR_DEFINE query, if any.
eng::RefPtr<Gear> drawGear(DatabaseManager* db, const std::string& sql) {
    // A failed query and an empty result both give null, so callers need only one test.
    auto rows = db->select(sql, GEAR_DEFINE);
    if (!rows || rows->empty()) return nullptr;
    return rows->front().cast<Gear>();
}

}  // namespace

// Returns the drawn gear without giving it an ID or storing it; acquireGear does that for a single
// gear. Only the opening counter is saved here.
std::vector<eng::RefPtr<Gear>> DatabaseManager::openGearPack(GearPack* pack) {
    std::vector<eng::RefPtr<Gear>> result;
    if (!pack) return result;
    int n = GearPack::getGearCountOf(pack->getRefID());

    // The counter is written at once, so that a pack opened just before the
    // game is closed still counts.
    Account* account = Account::getInstance();
    int openCount = account->getPackOpenCount();
    bool guaranteed = GearPack::countOpening(openCount);
    account->setPackOpenCount(openCount);
    if (guaranteed) {
        // A kind without a guaranteed gear gets one more try with another kind.
        int kind = eng::Random::randomInt(0, 9);
        eng::RefPtr<Gear> gear = drawGear(this, GearPack::guaranteedQuery(kind));
        if (!gear) gear = drawGear(this, GearPack::guaranteedQuery(GearPack::otherKindDraw(kind)));
        if (gear) {
            result.push_back(gear);
            // The guaranteed gear takes one of the pack's places: a pack of three then has two
            // ordinary draws left. If both tries find nothing, all three stay ordinary.
            --n;
        }
    }
    updateAccount(account);

    // A draw that finds no gear still uses up its place, so the result can be shorter than the
    // pack's count.
    for (; n > 0; --n) {
        int kind = eng::Random::randomInt(0, 9);
        int tier = eng::Random::randomInt(0, 99);
        if (auto gear = drawGear(this, GearPack::drawQuery(kind, tier))) result.push_back(gear);
    }
    return result;
}

// Makes ITEM_COUNT independent passes. Each draws one candidate for every reward kind and keeps
// one of them, so the same card can turn up in more than one pass.
std::vector<eng::RefPtr<CustomSprite>> DatabaseManager::openCardPack(CardPack* pack) {
    std::vector<eng::RefPtr<CustomSprite>> result;
    if (!pack) return result;
    std::vector<int> kinds = CardPack::getRewardKinds(pack->getRewardCase());
    for (int pass = 0; pass < CardPack::ITEM_COUNT; ++pass) {
        std::vector<eng::RefPtr<CustomSprite>> candidates;
        for (int kind : kinds) {
            if (kind == PACK_REWARD_GOLD) {
                if (auto gold = Gold::create(1)) candidates.push_back(gold);
                continue;
            }
            // A kind with no card to draw adds no candidate, which leaves the choice to the
            // others. With gold and two card kinds there are normally three candidates; if one
            // card draw fails, two remain.
            if (auto card = getRandomCardSelect(CardPack::getCardTypeOfReward(kind)))
                candidates.push_back(card);
        }
        // A pass without candidates adds nothing, and front() below must not be called on an empty
        // vector.
        if (candidates.empty()) continue;
        std::mt19937 generator(eng::Random::deviceSeed());
        eng::UniformDraw::shuffle(candidates.begin(), candidates.end(), generator);
        result.push_back(candidates.front());
    }
    return result;
}

// Returns card definitions, not owned cards: the columns have no count or row ID of an inventory.
// LEVEL must match exactly, so a level without rows gives no weapons.
std::vector<eng::RefPtr<Card>> DatabaseManager::selectMonsterWeapons(int monsterRefID, int level) {
    std::string sql = std::string("select a.ID, a.NAME, a.PATH_IMG, a.TYPE, a.USING_CLASS ") +
                      "from TB_CARD a, TB_MONSTER_WEAPON b " +
                      "where b.BASE_ID=? and b.LEVEL=? and a.ID=b.CARD_ID";
    return selectAllOf<Card>(sql, {monsterRefID, level}, CARD_DEFINE);
}

// The columns begin with the gear's own ID and have no inventory ID, unlike kGearColumns; that is
// why the rows are read as GEAR_DEFINE and not as GEAR. As with the weapons, only the exact level
// matches.
std::vector<eng::RefPtr<Gear>> DatabaseManager::selectMonsterGear(int monsterRefID, int level) {
    std::string sql = std::string("select a.ID, a.NAME, a.STAT, a.TYPE, a.TIER, a.USABLE, a.PATH ") +
                      "from TB_GEAR a, TB_MONSTER_GEAR b " +
                      "where b.BASE_ID=? and b.LEVEL=? and a.ID=b.GEAR_ID";
    return selectAllOf<Gear>(sql, {monsterRefID, level}, GEAR_DEFINE);
}
