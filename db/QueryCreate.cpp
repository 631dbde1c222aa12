/*
 * Builds the "create table" statements of the game's SQLite file, one table a function, each
 * returned as a string that the caller has to run. Nothing here opens a connection or keeps state,
 * so the functions may be called in any order. The static dictionary tables come first; the user
 * tables after them hold the save and point into the dictionary by id. Because of "if not exists",
 * running a statement on a file that already has the table changes neither its columns nor its
 * rows, so a column added here reaches new files only.
 */
#include "db/QueryCreate.h"

// One column or constraint a line; the pieces join into the exact text that
// the database stores in sqlite_master.

// ---- cards

std::string QueryCreate::TB_CARD() {
    // The literals join with nothing between them, so the comma that ends a line is part of the
    // SQL. Without the one after "NAME text", SQLite would read a single column NAME of type
    // "textPATH_IMG text" and report no error. Columns must also stand before the table
    // constraints, since the grammar takes no column after a foreign key. The type has to be
    // spelled "integer" for ID to become the rowid itself; "int" would not do that.
    return "create table if not exists TB_CARD("
           "ID integer primary key autoincrement,"
           "NAME text,"
           "PATH_IMG text,"
           "TYPE integer,"
           "USING_CLASS integer,"
           "TAKE integer"
           ")";
}

// ID is both the key of this table and a reference to TB_CARD, so a row extends the card of the
// same number: card 12 has its values here under ID 12. An insert has to give that ID explicitly,
// because a number picked by autoincrement follows this table's own sequence and may belong to
// another card.
std::string QueryCreate::TB_HANDABLE() {
    return "create table if not exists TB_HANDABLE("
           "ID integer primary key autoincrement,"
           "PHY integer,"
           "MGC integer,"
           "TYPE integer,"
           "HANDED integer,"
           "foreign key (ID) references TB_CARD(ID)"
           ")";
}

// Shares its ID with TB_CARD in the same way as TB_HANDABLE. The three PER_LV columns and
// NORMAL_STAT are real, so a whole number written there is read back as a float (2 becomes 2.0).
// In the integer columns 2.0 is turned into 2, while a fraction such as 0.5 is kept as it is.
std::string QueryCreate::TB_THROWABLE() {
    return "create table if not exists TB_THROWABLE("
           "ID integer primary key autoincrement,"
           "TYPE integer,"
           "NORMAL_STAT real,"
           "TARGET_STAT integer,"
           "TARGET_SELECTOR integer,"
           "SAMPLE_STAT integer,"
           "SAMPLE_SELECTOR integer,"
           "STAT_TYPE integer,"
           "MINUS integer,"
           "EFFECT_TYPE integer,"
           "EFFECT_STAT integer,"
           "TURN integer,"
           "EFFECT_SELECTOR integer,"
           "SKILL_TYPE integer,"
           "STAT_PER_LV real,"
           "EFFECT_PER_LV real,"
           "TURN_PER_LV real,"
           "foreign key (ID) references TB_CARD(ID)"
           ")";
}

// ---- gear and gear skills

std::string QueryCreate::TB_GEAR() {
    // The dictionary description of a gear. A piece that a player owns is a row of
    // TB_GEAR_INVENTORY pointing here, so a change to STAT or TIER applies to the pieces already
    // owned too.
    return "create table if not exists TB_GEAR("
           "ID integer primary key autoincrement,"
           "NAME text,"
           "STAT integer,"
           "TYPE integer,"
           "TIER integer,"
           "USABLE integer,"
           "PATH text,"
           "TAKE integer,"
           "ZORDER integer,"
           "ERASE_DEFAULT integer"
           ")";
}

// Unlike the other gear passive tables this one has no GEAR_ID: a row is tied to a TIER and gives
// a range from STAT_MIN to STAT_MAX. The single value that an owned piece has is kept in
// TB_GEAR_INVENTORY_PASSIVE_STAT.
std::string QueryCreate::TB_GEAR_PASSIVE_STAT() {
    return "create table if not exists TB_GEAR_PASSIVE_STAT("
           "ID integer primary key autoincrement,"
           "TIER integer,"
           "SELECTOR integer,"
           "STAT_MIN integer,"
           "STAT_MAX integer"
           ")";
}

// The fixed counterpart of TB_GEAR_PASSIVE_STAT: the row names its gear and holds one STAT instead
// of a range. No inventory table refers to it, so the value is read from the dictionary for every
// owned piece of that gear.
std::string QueryCreate::TB_GEAR_PASSIVE_STATIC_STAT() {
    return "create table if not exists TB_GEAR_PASSIVE_STATIC_STAT("
           "ID integer primary key autoincrement,"
           "NAME text,"
           "STAT integer,"
           "SELECTOR integer,"
           "GEAR_ID integer,"
           "foreign key (GEAR_ID) references TB_GEAR(ID)"
           ")";
}

// SKILL_ID refers to TB_CARD, not to TB_THROWABLE. As a throwable row has the ID of its card, the
// same number leads to both rows.
std::string QueryCreate::TB_GEAR_PASSIVE_SKILLUP() {
    return "create table if not exists TB_GEAR_PASSIVE_SKILLUP("
           "ID integer primary key autoincrement,"
           "NAME text,"
           "STAT integer,"
           "SKILL_ID integer,"
           "GEAR_ID integer,"
           "foreign key (SKILL_ID) references TB_CARD(ID),"
           "foreign key (GEAR_ID) references TB_GEAR(ID)"
           ")";
}

// TB_D_EVENT is created by a function further down. SQLite does not look for the parent table when
// it runs a "create table", so the order of creation between the two is free.
std::string QueryCreate::TB_GEAR_PASSIVE_PASS() {
    return "create table if not exists TB_GEAR_PASSIVE_PASS("
           "ID integer primary key autoincrement,"
           "NAME text,"
           "TARGET_ID integer,"
           "TURN integer,"
           "GEAR_ID integer,"
           "foreign key (GEAR_ID) references TB_GEAR(ID),"
           "foreign key (TARGET_ID) references TB_D_EVENT(ID)"
           ")";
}

// TRIGGER is an SQL keyword as well, but SQLite accepts it as a plain column name, so it needs no
// brackets, unlike CHECK in TB_INFINITY_REWARD_CHECK. EFFECT_STAT is real here and integer in
// TB_THROWABLE, so a 2 written to both is read back as 2.0 from this table and as 2 from the
// other.
std::string QueryCreate::TB_GEAR_PASSIVE_TRIGGER() {
    return "create table if not exists TB_GEAR_PASSIVE_TRIGGER("
           "ID integer primary key autoincrement,"
           "NAME text,"
           "TRIGGER integer,"
           "NORMAL_STAT real,"
           "TARGET_STAT integer,"
           "TARGET_SELECTOR integer,"
           "SAMPLE_STAT integer,"
           "SAMPLE_SELECTOR integer,"
           "STAT_TYPE integer,"
           "MINUS integer,"
           "EFFECT_TYPE integer,"
           "EFFECT_STAT real,"
           "TURN integer,"
           "EFFECT_SELECTOR integer,"
           "EFFECT_SAMPLE integer,"
           "EFFECT_SAMPLE_SELECTOR integer,"
           "EFFECT_STAT_TYPE integer,"
           "GEAR_ID integer,"
           "foreign key (GEAR_ID) references TB_GEAR(ID)"
           ")";
}

// TURN exists here and again in TB_GEAR_INVENTORY_ACTIVE. This one belongs to the dictionary gear,
// the other to a single owned piece, so writing the inventory row leaves this value unchanged for
// other pieces.
std::string QueryCreate::TB_GEAR_ACTIVE() {
    return "create table if not exists TB_GEAR_ACTIVE("
           "ID integer primary key autoincrement,"
           "NAME text,"
           "STAT integer,"
           "TURN integer,"
           "TYPE integer,"
           "GEAR_ID integer,"
           "foreign key (GEAR_ID) references TB_GEAR(ID)"
           ")";
}

// ---- packs

std::string QueryCreate::TB_GEARPACK() {
    // With ID as the sole column, a row can be added with "default values" or by giving the ID.
    // Other tables need the row as a target for their GEARPACK_ID.
    return "create table if not exists TB_GEARPACK("
           "ID integer primary key autoincrement"
           ")";
}

std::string QueryCreate::TB_CARDPACK() {
    return "create table if not exists TB_CARDPACK("
           "ID integer primary key autoincrement,"
           "TYPE integer"
           ")";
}

// ---- characters, monsters and dungeon events

std::string QueryCreate::TB_CHARACTER_BASE() {
    // Characters and monsters share this table: TB_CHARACTER_PLAYABLE points here for the player's
    // side, and the boss, appearance and monster equipment tables for the enemies. An ID alone
    // therefore does not tell which of the two a row is.
    return "create table if not exists TB_CHARACTER_BASE("
           "ID integer primary key autoincrement,"
           "NAME text,"
           "ATK integer,"
           "MGC integer,"
           "HP integer,"
           "DEF integer,"
           "MRG integer,"
           "SPD integer,"
           "GOLD_TIER integer,"
           "TYPE integer,"
           "PATH_IMG text"
           ")";
}

// THROWABLE_ID and STAGE_TYPE_ID may both be NULL as far as the table goes, and a NULL counts as a
// satisfied reference in SQL. An inner join on either column drops such rows, so a query that
// wants every event needs a left join.
std::string QueryCreate::TB_D_EVENT() {
    return "create table if not exists TB_D_EVENT("
           "ID integer primary key autoincrement,"
           "NAME text,"
           "TYPE integer,"
           "STAT integer,"
           "THROWABLE_ID integer,"
           "STAGE_TYPE_ID integer,"
           "foreign key (THROWABLE_ID) references TB_THROWABLE(ID),"
           "foreign key (STAGE_TYPE_ID) references TB_STAGE_TYPE(ID)"
           ")";
}

// ---- world

std::string QueryCreate::TB_FIELDMAP() {
    return "create table if not exists TB_FIELDMAP("
           "ID integer primary key autoincrement,"
           "PATH_IMG text,"
           "NAME text"
           ")";
}

// The columns up to HIDDEN stand in the order that ObjectLoader::selectDungeons lists for its
// query; FIELD_ID is the link to the field map and is not among the values listed there.
std::string QueryCreate::TB_DUNGEON() {
    return "create table if not exists TB_DUNGEON("
           "ID integer primary key autoincrement,"
           "NAME text,"
           "PATH_IMG text,"
           "POS_X integer,"
           "POS_Y integer,"
           "HIDDEN integer,"
           "FIELD_ID integer,"
           "foreign key (FIELD_ID) references TB_FIELDMAP(ID)"
           ")";
}

std::string QueryCreate::TB_STAGE_TYPE() {
    return "create table if not exists TB_STAGE_TYPE("
           "ID integer primary key autoincrement,"
           "NAME text,"
           "PATH_IMG text"
           ")";
}

// The boss is given by the pair BOSS_ID and BOSS_LEVEL. That is the same pair as BASE_ID and LEVEL
// in the monster equipment tables, so both numbers are needed to find a boss's weapons and gear.
// The table does not make DUNGEON_ID and FLOOR unique together, so two stages of a dungeon can
// have the same floor number.
std::string QueryCreate::TB_STAGE() {
    return "create table if not exists TB_STAGE("
           "ID integer primary key autoincrement,"
           "NAME text,"
           "FLOOR integer,"
           "BOSS_ID integer,"
           "BOSS_LEVEL integer,"
           "CARDPACK_ID integer,"
           "TYPE_ID integer,"
           "DUNGEON_ID integer,"
           "foreign key (BOSS_ID) references TB_CHARACTER_BASE(ID),"
           "foreign key (CARDPACK_ID) references TB_CARDPACK(ID),"
           "foreign key (TYPE_ID) references TB_STAGE_TYPE(ID),"
           "foreign key (DUNGEON_ID) references TB_DUNGEON(ID)"
           ")";
}

// ---- monster placement and equipment

std::string QueryCreate::TB_APPEARMON() {
    // LEVEL is part of the key, so a monster can appear in a stage at several levels but once at
    // each: (3, 7, 10) and (3, 7, 12) both go in, a second (3, 7, 10) is refused. The index behind
    // the key starts with STAGE_ID and so also serves the lookup of a stage's monsters.
    return "create table if not exists TB_APPEARMON("
           "STAGE_ID integer,"
           "BASE_ID integer,"
           "LEVEL integer,"
           "foreign key (STAGE_ID) references TB_STAGE(ID),"
           "foreign key (BASE_ID) references TB_CHARACTER_BASE(ID),"
           "primary key(STAGE_ID, BASE_ID, LEVEL)"
           ")";
}

// The tower's version of TB_APPEARMON. FLOOR is a bare number with no parent table, so the floors
// that have monsters are simply those that occur in these rows.
std::string QueryCreate::TB_INFINITY_APPEARMON() {
    return "create table if not exists TB_INFINITY_APPEARMON("
           "FLOOR integer,"
           "BASE_ID integer,"
           "LEVEL integer,"
           "foreign key (BASE_ID) references TB_CHARACTER_BASE(ID),"
           "primary key(FLOOR, BASE_ID, LEVEL)"
           ")";
}

// The key begins with BASE_ID and LEVEL, the two values that ObjectLoader::selectMonsterWeapons is
// given, so its index can serve that lookup. Equipment belongs to an exact level: rows for monster
// 7 at level 10 do not match a search for level 11. GATCHA is outside the key, so a card has one
// such value for a monster and level.
std::string QueryCreate::TB_MONSTER_WEAPON() {
    return "create table if not exists TB_MONSTER_WEAPON("
           "BASE_ID integer,"
           "LEVEL integer,"
           "CARD_ID integer,"
           "GATCHA real,"
           "foreign key (BASE_ID) references TB_CHARACTER_BASE(ID),"
           "foreign key (CARD_ID) references TB_CARD(ID),"
           "primary key(BASE_ID, LEVEL, CARD_ID)"
           ")";
}

// Built like TB_MONSTER_WEAPON, with a gear in place of the card. A monster can have several gears
// at a level, but the same gear cannot be listed twice for it.
std::string QueryCreate::TB_MONSTER_GEAR() {
    return "create table if not exists TB_MONSTER_GEAR("
           "BASE_ID integer,"
           "LEVEL integer,"
           "GEAR_ID integer,"
           "GATCHA real,"
           "foreign key (BASE_ID) references TB_CHARACTER_BASE(ID),"
           "foreign key (GEAR_ID) references TB_GEAR(ID),"
           "primary key(BASE_ID, LEVEL, GEAR_ID)"
           ")";
}

// ---- quests

std::string QueryCreate::TB_QUEST() {
    // PREV_ID points back into this table, so quests can form chains; a NULL there refers to no
    // quest. Nothing in the table stops a chain from closing on itself, so the data has to keep it
    // open for code that follows PREV_ID to the end.
    return "create table if not exists TB_QUEST("
           "ID integer primary key autoincrement,"
           "TITLE text,"
           "SUMMARY text,"
           "QUEST_IMG text,"
           "PREV_ID integer,"
           "GOLD integer,"
           "DUNGEON_ID integer,"
           "STAGE_ID integer,"
           "TYPE integer,"
           "PACKAGE_ID integer,"
           "foreign key (PREV_ID) references TB_QUEST(ID),"
           "foreign key (DUNGEON_ID) references TB_DUNGEON(ID),"
           "foreign key (STAGE_ID) references TB_STAGE(ID),"
           "foreign key (PACKAGE_ID) references TB_TALK_PACKAGE(ID)"
           ")";
}

// Several copies of a card are one row with a higher COUNT: three copies of card 5 for quest 2 are
// (2, 5, 3), and a second row for (2, 5) is refused by the key. The three reward tables that
// follow work in the same way.
std::string QueryCreate::TB_QUEST_REWARD_CARD() {
    return "create table if not exists TB_QUEST_REWARD_CARD("
           "QUEST_ID integer,"
           "CARD_ID integer,"
           "COUNT integer,"
           "foreign key (QUEST_ID) references TB_QUEST(ID),"
           "foreign key (CARD_ID) references TB_CARD(ID),"
           "primary key(QUEST_ID, CARD_ID)"
           ")";
}

std::string QueryCreate::TB_QUEST_REWARD_CARDPACK() {
    return "create table if not exists TB_QUEST_REWARD_CARDPACK("
           "QUEST_ID integer,"
           "CARDPACK_ID integer,"
           "COUNT integer,"
           "foreign key (QUEST_ID) references TB_QUEST(ID),"
           "foreign key (CARDPACK_ID) references TB_CARDPACK(ID),"
           "primary key(QUEST_ID, CARDPACK_ID)"
           ")";
}

std::string QueryCreate::TB_QUEST_REWARD_GEAR() {
    return "create table if not exists TB_QUEST_REWARD_GEAR("
           "QUEST_ID integer,"
           "GEAR_ID integer,"
           "COUNT integer,"
           "foreign key (QUEST_ID) references TB_QUEST(ID),"
           "foreign key (GEAR_ID) references TB_GEAR(ID),"
           "primary key(QUEST_ID, GEAR_ID)"
           ")";
}

std::string QueryCreate::TB_QUEST_REWARD_GEARPACK() {
    return "create table if not exists TB_QUEST_REWARD_GEARPACK("
           "QUEST_ID integer,"
           "GEARPACK_ID integer,"
           "COUNT integer,"
           "foreign key (QUEST_ID) references TB_QUEST(ID),"
           "foreign key (GEARPACK_ID) references TB_GEARPACK(ID),"
           "primary key(QUEST_ID, GEARPACK_ID)"
           ")";
}

// ---- infinity tower rewards

std::string QueryCreate::TB_INFINITY_REWARD_PACKAGE() {
    // The floor number is itself the key, so there is at most one package for a floor. An insert
    // that leaves FLOOR out gets the next number in the sequence, which decides the floor it
    // belongs to; a package for a particular floor has to state it.
    return "create table if not exists TB_INFINITY_REWARD_PACKAGE("
           "FLOOR integer primary key autoincrement"
           ")";
}

std::string QueryCreate::TB_INFINITY_REWARD_CARD() {
    // Here and in the three reward tables below, FLOOR references a column ID
    // that TB_INFINITY_REWARD_PACKAGE does not have. Foreign keys are never
    // enforced, so the text is kept as the file has it.
    return "create table if not exists TB_INFINITY_REWARD_CARD("
           "FLOOR integer,"
           "CARD_ID integer,"
           "COUNT integer,"
           "foreign key (FLOOR) references TB_INFINITY_REWARD_PACKAGE(ID),"
           "foreign key (CARD_ID) references TB_CARD(ID),"
           "primary key(FLOOR, CARD_ID)"
           ")";
}

// The key starts with FLOOR, so a floor's rewards can be found through its index, and a pack
// occurs once for a floor with its number in COUNT.
std::string QueryCreate::TB_INFINITY_REWARD_CARDPACK() {
    return "create table if not exists TB_INFINITY_REWARD_CARDPACK("
           "FLOOR integer,"
           "CARDPACK_ID integer,"
           "COUNT integer,"
           "foreign key (FLOOR) references TB_INFINITY_REWARD_PACKAGE(ID),"
           "foreign key (CARDPACK_ID) references TB_CARDPACK(ID),"
           "primary key(FLOOR, CARDPACK_ID)"
           ")";
}

std::string QueryCreate::TB_INFINITY_REWARD_GEAR() {
    return "create table if not exists TB_INFINITY_REWARD_GEAR("
           "FLOOR integer,"
           "GEAR_ID integer,"
           "COUNT integer,"
           "foreign key (FLOOR) references TB_INFINITY_REWARD_PACKAGE(ID),"
           "foreign key (GEAR_ID) references TB_GEAR(ID),"
           "primary key(FLOOR, GEAR_ID)"
           ")";
}

std::string QueryCreate::TB_INFINITY_REWARD_GEARPACK() {
    return "create table if not exists TB_INFINITY_REWARD_GEARPACK("
           "FLOOR integer,"
           "GEARPACK_ID integer,"
           "COUNT integer,"
           "foreign key (FLOOR) references TB_INFINITY_REWARD_PACKAGE(ID),"
           "foreign key (GEARPACK_ID) references TB_GEARPACK(ID),"
           "primary key(FLOOR, GEARPACK_ID)"
           ")";
}

// ---- daily dungeons and talk

std::string QueryCreate::TB_DAILY_DUNGEON() {
    // DUNGEON_ID leads to the dungeon that is played, while the ID of this row is what
    // TB_DAILY_SLOT and TB_DAILY_TALK refer to. The two numbers are independent and must not be
    // swapped.
    return "create table if not exists TB_DAILY_DUNGEON("
           "ID integer primary key autoincrement,"
           "TITLE text,"
           "SUMMARY text,"
           "PATH text,"
           "DUNGEON_ID integer,"
           "DAY integer,"
           "foreign key (DUNGEON_ID) references TB_DUNGEON(ID)"
           ")";
}

// Groups lines of TB_TALK: rows there with the same PACKAGE_ID belong together, and TB_QUEST names
// the whole group by one id. The text itself is in TB_TALK.
std::string QueryCreate::TB_TALK_PACKAGE() {
    return "create table if not exists TB_TALK_PACKAGE("
           "ID integer primary key autoincrement"
           ")";
}

std::string QueryCreate::TB_TALK(int) {
    return "create table if not exists TB_TALK("
           "ID integer primary key autoincrement,"
           "TALK text,"
           "CHARACTER_ID integer,"
           "SEL_POSITION integer,"
           "BACKGROUND text,"
           "SEL_FACE integer,"
           "PACKAGE_ID integer,"
           "TIMING integer,"
           "foreign key (CHARACTER_ID) references TB_CHARACTER_BASE(ID),"
           "foreign key (PACKAGE_ID) references TB_TALK_PACKAGE(ID)"
           ")";
}

// Has the columns of TB_TALK except for the owner: a line hangs directly on a daily dungeon
// through DAILY_ID, with no package between them. A column added to one of the two tables does not
// appear in the other by itself.
std::string QueryCreate::TB_DAILY_TALK() {
    return "create table if not exists TB_DAILY_TALK("
           "ID integer primary key autoincrement,"
           "TALK text,"
           "CHARACTER_ID integer,"
           "SEL_POSITION integer,"
           "BACKGROUND text,"
           "SEL_FACE integer,"
           "DAILY_ID integer,"
           "TIMING integer,"
           "foreign key (CHARACTER_ID) references TB_CHARACTER_BASE(ID),"
           "foreign key (DAILY_ID) references TB_DAILY_DUNGEON(ID)"
           ")";
}

// ---- user tables: packs and gear

std::string QueryCreate::TB_INVEN_GEARPACK() {
    // There is no COUNT, so one row is one unopened pack: three packs of the same kind are three
    // rows, and opening one has to remove a single row by its ID, not by GEARPACK_ID.
    return "create table if not exists TB_INVEN_GEARPACK("
           "ID integer primary key autoincrement,"
           "GEARPACK_ID integer,"
           "ACCOUNT_ID text,"
           "foreign key (GEARPACK_ID) references TB_GEARPACK(ID),"
           "foreign key (ACCOUNT_ID) references TB_ACCOUNT(ID)"
           ")";
}

// One row is one owned piece, with an ID of its own apart from GEAR_ID: two pieces of gear 4 may
// be rows 10 and 11. EQUIP_CHARACTER is NULL while the piece is in the bag, so the column must
// stay free of a "not null".
std::string QueryCreate::TB_GEAR_INVENTORY() {
    return "create table if not exists TB_GEAR_INVENTORY("
           "ID integer primary key autoincrement,"
           "GEAR_ID integer,"
           "EQUIP_CHARACTER integer,"
           "ACCOUNT_ID text,"
           "foreign key (GEAR_ID) references TB_GEAR(ID),"
           "foreign key (EQUIP_CHARACTER) references TB_CHARACTER_PLAYABLE(ID),"
           "foreign key (ACCOUNT_ID) references TB_ACCOUNT(ID)"
           ")";
}

// The key lets a piece have a given passive once, with its own STAT. The columns name the parent
// differently from the two tables below: GEAR_INVENTORY_ID here is the same kind of id as GEAR_ID
// there.
std::string QueryCreate::TB_GEAR_INVENTORY_PASSIVE_STAT() {
    return "create table if not exists TB_GEAR_INVENTORY_PASSIVE_STAT("
           "GEAR_INVENTORY_ID integer,"
           "PASSIVE_ID integer,"
           "STAT integer,"
           "foreign key (GEAR_INVENTORY_ID) references TB_GEAR_INVENTORY(ID),"
           "foreign key (PASSIVE_ID) references TB_GEAR_PASSIVE_STAT(ID),"
           "primary key(GEAR_INVENTORY_ID, PASSIVE_ID)"
           ")";
}

// GEAR_ID refers to TB_GEAR_INVENTORY, the owned piece, although the same name means a TB_GEAR row
// in the dictionary tables and in TB_GEAR_INVENTORY itself. A join from here to the dictionary
// gear has to go through the inventory row.
std::string QueryCreate::TB_GEAR_INVENTORY_PASSIVE_PASS() {
    return "create table if not exists TB_GEAR_INVENTORY_PASSIVE_PASS("
           "ID integer primary key autoincrement,"
           "PASSIVE_ID integer,"
           "TURN integer,"
           "GEAR_ID integer,"
           "foreign key (PASSIVE_ID) references TB_GEAR_PASSIVE_PASS(ID),"
           "foreign key (GEAR_ID) references TB_GEAR_INVENTORY(ID)"
           ")";
}

// As in the table above, GEAR_ID is an owned piece. ACTIVE_ID leads to the dictionary skill, and
// that row has a GEAR_ID of the other kind.
std::string QueryCreate::TB_GEAR_INVENTORY_ACTIVE() {
    return "create table if not exists TB_GEAR_INVENTORY_ACTIVE("
           "ID integer primary key autoincrement,"
           "ACTIVE_ID integer,"
           "TURN integer,"
           "GEAR_ID integer,"
           "foreign key (ACTIVE_ID) references TB_GEAR_ACTIVE(ID),"
           "foreign key (GEAR_ID) references TB_GEAR_INVENTORY(ID)"
           ")";
}

// ---- user tables: cards and characters

std::string QueryCreate::TB_INVEN_CARDPACK() {
    return "create table if not exists TB_INVEN_CARDPACK("
           "ID integer primary key autoincrement,"
           "CARDPACK_ID integer,"
           "ACCOUNT_ID text,"
           "foreign key (CARDPACK_ID) references TB_CARDPACK(ID),"
           "foreign key (ACCOUNT_ID) references TB_ACCOUNT(ID)"
           ")";
}

// Copies are counted in COUNT, but the table has no unique rule on account and card, so it accepts
// two rows for the same card, for instance at levels 1 and 3. Code that adds cards has to look for
// a matching row first if it wants a single stack.
std::string QueryCreate::TB_INVENTORY() {
    return "create table if not exists TB_INVENTORY("
           "ID integer primary key autoincrement,"
           "COUNT integer,"
           "LEVEL integer,"
           "ACCOUNT_ID text,"
           "CARD_ID integer,"
           "foreign key (ACCOUNT_ID) references TB_ACCOUNT(ID),"
           "foreign key (CARD_ID) references TB_CARD(ID)"
           ")";
}

// HP is stored for the player's character separately from the HP in TB_CHARACTER_BASE. Changing
// the base row leaves the HP of existing characters as it was, whereas ATK, DEF and the others
// exist in the base row alone.
std::string QueryCreate::TB_CHARACTER_PLAYABLE() {
    return "create table if not exists TB_CHARACTER_PLAYABLE("
           "ID integer primary key autoincrement,"
           "BASE_ID integer,"
           "HP integer,"
           "ACCOUNT_ID text,"
           "foreign key (ACCOUNT_ID) references TB_ACCOUNT(ID),"
           "foreign key (BASE_ID) references TB_CHARACTER_BASE(ID)"
           ")";
}

// A deck row belongs to a character, not to an account; the account is found through PLAYABLE_ID.
// SQLite gives integer affinity to any declared type containing "int", so EQUIP stores values just
// like the columns beside it.
std::string QueryCreate::TB_DECK() {
    // EQUIP is declared "interger", as the file has always had it.
    return "create table if not exists TB_DECK("
           "ID integer primary key autoincrement,"
           "COUNT integer,"
           "LEVEL integer,"
           "PLAYABLE_ID integer,"
           "CARD_ID integer,"
           "PRIORITY integer,"
           "EQUIP interger,"
           "foreign key (PLAYABLE_ID) references TB_CHARACTER_PLAYABLE(ID),"
           "foreign key (CARD_ID) references TB_CARD(ID)"
           ")";
}

// ---- user tables: progress

std::string QueryCreate::TB_STAGE_INFO() {
    // The two foreign keys follow each other without a comma; SQLite takes
    // the text as it is and existing files carry it.
    return "create table if not exists TB_STAGE_INFO("
           "ID integer primary key autoincrement,"
           "PLAYABLE integer,"
           "CLEAR integer,"
           "STAGE_ID integer,"
           "ACCOUNT_ID text,"
           "foreign key (ACCOUNT_ID) references TB_ACCOUNT(ID)"
           "foreign key (STAGE_ID) references TB_STAGE(ID)"
           ")";
}

// The account's own entry for a quest, with its STATE. TB_RUN refers to the ID of this row, so
// deleting and adding an entry again gives it a new number that a saved run does not know.
std::string QueryCreate::TB_QUESTLIST() {
    return "create table if not exists TB_QUESTLIST("
           "ID integer primary key autoincrement,"
           "QUEST_ID integer,"
           "ACCOUNT_ID text,"
           "STATE integer,"
           "foreign key (QUEST_ID) references TB_QUEST(ID),"
           "foreign key (ACCOUNT_ID) references TB_ACCOUNT(ID)"
           ")";
}

// Points at the FLOOR column of the package table, so INFINITY_FLOOR is the floor number itself.
// Queries have to bracket or quote CHECK as well, just as the definition does.
std::string QueryCreate::TB_INFINITY_REWARD_CHECK() {
    // CHECK is a keyword, hence the quoted column name.
    return "create table if not exists TB_INFINITY_REWARD_CHECK("
           "ID integer primary key autoincrement,"
           "INFINITY_FLOOR integer,"
           "ACCOUNT_ID text,"
           "[CHECK] integer,"
           "foreign key (INFINITY_FLOOR) references TB_INFINITY_REWARD_PACKAGE(FLOOR),"
           "foreign key (ACCOUNT_ID) references TB_ACCOUNT(ID)"
           ")";
}

// QUEST_ID has to accept NULL, because the integrity check empties a slot whose quest has gone
// instead of deleting the row. RELOAD_TIME belongs to the slot and so remains when the quest is
// cleared.
std::string QueryCreate::TB_QUEST_SLOT() {
    return "create table if not exists TB_QUEST_SLOT("
           "ID integer primary key autoincrement,"
           "QUEST_ID integer,"
           "RELOAD_TIME integer,"
           "SLOT_TYPE integer,"
           "ACCOUNT_ID text,"
           "foreign key (QUEST_ID) references TB_QUEST(ID),"
           "foreign key (ACCOUNT_ID) references TB_ACCOUNT(ID)"
           ")";
}

// DUNGEON_ID refers to TB_DAILY_DUNGEON here, so the dungeon to play is two steps away: a slot
// with 4 leads to daily row 4, whose own DUNGEON_ID may be 21. There is no account column, so the
// slot is shared by the accounts in the file. The date is split over three columns and matches
// only when all three do; DAY alone would also fit the same day of another month.
std::string QueryCreate::TB_DAILY_SLOT() {
    return "create table if not exists TB_DAILY_SLOT("
           "ID integer primary key autoincrement,"
           "DUNGEON_ID integer,"
           "YEAR integer,"
           "MONTH integer,"
           "DAY integer,"
           "foreign key (DUNGEON_ID) references TB_DAILY_DUNGEON(ID)"
           ")";
}

// ---- user tables: shop

std::string QueryCreate::TB_SHOP() {
    // Cards and gear have separate reload times, so one side can be restocked without moving the
    // other. The slot tables below name a shop and reach the account through it.
    return "create table if not exists TB_SHOP("
           "ID integer primary key autoincrement,"
           "RELOAD_TIME_CARD integer,"
           "RELOAD_TIME_GEAR integer,"
           "ACCOUNT_ID text,"
           "foreign key (ACCOUNT_ID) references TB_ACCOUNT(ID)"
           ")";
}

// CARD_ID must allow NULL: the integrity check empties a shop slot whose card has left the
// dictionary, and a "not null" would make that statement fail. The same goes for the item column
// of the three slot tables below. An inner join with TB_CARD leaves the empty slots out.
std::string QueryCreate::TB_SHOP_CARD_SLOT() {
    return "create table if not exists TB_SHOP_CARD_SLOT("
           "ID integer primary key autoincrement,"
           "CARD_ID integer,"
           "QUANTITY integer,"
           "COST integer,"
           "SHOP_ID integer,"
           "foreign key (SHOP_ID) references TB_SHOP(ID),"
           "foreign key (CARD_ID) references TB_CARD(ID)"
           ")";
}

std::string QueryCreate::TB_SHOP_CARDPACK_SLOT() {
    return "create table if not exists TB_SHOP_CARDPACK_SLOT("
           "ID integer primary key autoincrement,"
           "CARDPACK_ID integer,"
           "QUANTITY integer,"
           "COST integer,"
           "SHOP_ID integer,"
           "foreign key (SHOP_ID) references TB_SHOP(ID),"
           "foreign key (CARDPACK_ID) references TB_CARDPACK(ID)"
           ")";
}

std::string QueryCreate::TB_SHOP_GEAR_SLOT() {
    return "create table if not exists TB_SHOP_GEAR_SLOT("
           "ID integer primary key autoincrement,"
           "GEAR_ID integer,"
           "QUANTITY integer,"
           "COST integer,"
           "SHOP_ID integer,"
           "foreign key (SHOP_ID) references TB_SHOP(ID),"
           "foreign key (GEAR_ID) references TB_GEAR(ID)"
           ")";
}

std::string QueryCreate::TB_SHOP_GEARPACK_SLOT() {
    return "create table if not exists TB_SHOP_GEARPACK_SLOT("
           "ID integer primary key autoincrement,"
           "GEARPACK_ID integer,"
           "QUANTITY integer,"
           "COST integer,"
           "SHOP_ID integer,"
           "foreign key (SHOP_ID) references TB_SHOP(ID),"
           "foreign key (GEARPACK_ID) references TB_GEARPACK(ID)"
           ")";
}

// ---- user tables: the record of finished runs (battle/RunHistory)

std::string QueryCreate::TB_RUN_HISTORY() {
    // ID has no autoincrement, so SQLite takes the highest existing ID plus one and may give out a
    // number again: with runs 1 to 5, deleting 5 makes the next run 5, where autoincrement would
    // give 6. PLACE_NAME and ADVENTURER are stored as text, so those names can be shown without a
    // join, even if the stage or the character has gone.
    return "create table if not exists TB_RUN_HISTORY("
           "ID integer primary key,"
           "ACCOUNT_ID text,"
           "PLACE integer,"
           "STAGE_ID integer,"
           "PLACE_NAME text,"
           "PLAYABLE_ID integer,"
           "ADVENTURER text,"
           "OUTCOME integer,"
           "ROOMS integer,"
           "GOLD integer,"
           "FLOOR integer,"
           "DATE text,"
           "foreign key (ACCOUNT_ID) references TB_ACCOUNT(ID),"
           "foreign key (PLAYABLE_ID) references TB_CHARACTER_PLAYABLE(ID)"
           ")";
}

// The totals stand in rows of their own, so deleting rows of TB_RUN_HISTORY does not lower them.
// The database does not link the two tables, so whoever records a run has to update both.
// ACCOUNT_ID is not unique here; a single row for an account is up to the writer.
std::string QueryCreate::TB_RUN_TOTAL() {
    return "create table if not exists TB_RUN_TOTAL("
           "ID integer primary key,"
           "ACCOUNT_ID text,"
           "RUNS integer,"
           "CLEARS integer,"
           "BEST_FLOOR integer,"
           "foreign key (ACCOUNT_ID) references TB_ACCOUNT(ID)"
           ")";
}

// ---- user tables: the run in progress

std::string QueryCreate::TB_RUN() {
    // QUEST_ID refers to TB_QUESTLIST, the account's entry, and not to the quest in TB_QUEST; the
    // quest itself is found through that entry. HP and GOLD are columns of the run, apart from the
    // values of the character and the account, so writing them does not touch either. The table
    // does not limit an account to one run.
    return "create table if not exists TB_RUN("
           "ID integer primary key,"
           "ACCOUNT_ID text,"
           "PLACE integer,"
           "DUNGEON_ID integer,"
           "STAGE_ID integer,"
           "QUEST_ID integer,"
           "PLAYABLE_ID integer,"
           "ROOM integer,"
           "FLOOR integer,"
           "HP integer,"
           "GOLD integer,"
           "STEP integer,"
           "STATE text,"
           "foreign key (ACCOUNT_ID) references TB_ACCOUNT(ID),"
           "foreign key (DUNGEON_ID) references TB_DUNGEON(ID),"
           "foreign key (STAGE_ID) references TB_STAGE(ID),"
           "foreign key (QUEST_ID) references TB_QUESTLIST(ID),"
           "foreign key (PLAYABLE_ID) references TB_CHARACTER_PLAYABLE(ID)"
           ")";
}

// ---- the account (outside TABLE)

std::string QueryCreate::TB_ACCOUNT() {
    // ID is text, which is why the ACCOUNT_ID columns elsewhere are text too. A text key is not
    // the rowid, so SQLite does not fill it in: an insert without an ID stores NULL, which SQLite
    // allows in such a key, and no ACCOUNT_ID would ever match that row. The writer must always
    // supply the ID.
    return "create table if not exists TB_ACCOUNT("
           "ID text primary key,"
           "GOLD integer,"
           "DIAMOND integer,"
           "DUST integer,"
           "PAYMENT integer,"
           "OPENCOUNT integer,"
           "SELECTOR integer,"
           "INFINITY_RECORD integer"
           ")";
}
