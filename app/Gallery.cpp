/*
 * Draws the game's cards, gear, monsters, events and adventurers to PNG files, one picture per
 * entry plus an index sheet. write() builds a dictionary database in a scratch directory, lets the
 * section functions fill one list of named nodes, draws them, and puts the view and the writable
 * path back. The list order is the index order. Both passes share the nodes: renderToFile() moves
 * them and renderIndex() moves and scales them, so the index has to come last. Drawing resizes the
 * engine's view, which is why write() saves its sizes first.
 */
#include "app/Gallery.h"

#include "battle/DungeonEvent.h"
#include "battle/Monster.h"
#include "battle/RegionClass.h"
#include "cards/Card.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "gear/Gear.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/FrameView.h"
#include "engine/HeadlessBackend.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include <unistd.h>

namespace {

constexpr float kMargin = 12.0f;
constexpr float kCellWidth = 150.0f;
constexpr float kCellHeight = 230.0f;
constexpr float kCaption = 22.0f;
constexpr int kColumns = 16;
const eng::Color4B kBackground(52, 56, 62, 255);

// A failed query gives an empty list, and objects that are not a T are dropped, so a section then
// simply has fewer pictures.
template <class T>
std::vector<eng::RefPtr<T>> selectAll(const std::string& sql, Request kind,
                                      const Statement::Values& values = {}) {
    std::vector<eng::RefPtr<T>> out;
    auto rows = DatabaseManager::getInstance()->select(sql, values, kind);
    if (!rows) return out;
    for (auto& object : *rows)
        if (auto typed = object.cast<T>()) out.push_back(typed);
    return out;
}

// The count a card carries when the player gets it: no damage on a held
// card, five charges on a tool, one on anything else.
int startingCount(const Card* card) {
    switch (card->getCardType()) {
        case CARD_GEAR:
            return 0;
        case CARD_TOOL:
            return 5;
        default:
            return 1;
    }
}

// Works on a copy, so that each face is a node of its own and building one does not alter another
// already in the list.
eng::RefPtr<Card> face(const Card* source, int count, int level) {
    auto card = Card::createCard(source);
    if (!card) return nullptr;
    card->setCount(count);
    card->setLevel(level);
    return card;
}

// Places the node so that its bounds start at the margin; answers the picture size.
eng::Size placeInFrame(eng::Node* node) {
    node->setPosition(0, 0);
    eng::Rect box = node->getBoundingBox();
    // The node's origin need not be the corner of its picture. Bounds from (-50, -80) with size
    // 100 x 160 put the node at (62, 92) and ask for a picture of 124 x 184.
    node->setPosition(kMargin - box.origin.x, kMargin - box.origin.y);
    return eng::Size(std::ceil(box.size.width + 2 * kMargin), std::ceil(box.size.height + 2 * kMargin));
}

// A renderer and a view of the picture's size, the design space matching it.
std::unique_ptr<eng::Renderer> frameOfSize(const eng::Size& size) {
    eng::FrameView* view = eng::Director::getInstance()->getView();
    if (view) {
        // The frame and the design space get the same size, so one unit of the node is one pixel
        // of the picture.
        view->setFrameSize(size);
        view->setDesignResolutionSize(size.width, size.height, eng::ResolutionPolicy::SHOW_ALL);
    }
    auto renderer = std::make_unique<eng::Renderer>(size);
    if (!renderer->isValid()) return nullptr;
    if (view) renderer->setDesignMapping(*view);
    renderer->beginFrame();
    renderer->fillRect(eng::Transform::identity(), size, kBackground);
    return renderer;
}

}  // namespace

std::vector<Gallery::Section> Gallery::sections() {
    return {addCards, addGear, addMonsters, addEvents, addAdventurers};
}

void Gallery::addCards(std::vector<Entry>& out) {
    for (auto& card : selectAll<Card>("select ID, NAME, PATH_IMG, TYPE, USING_CLASS from TB_CARD order by ID",
                                      CARD_DEFINE)) {
        const std::string base = "card_" + std::to_string(card->getRefID());
        int count = startingCount(card.get());
        if (card->getCardType() == CARD_SKILL) {
            // Skills are shown at two levels and then leave the loop round early, because the full
            // and damaged faces below are for the other types.
            for (int level : {1, 3}) {
                const std::string lv = "_lv" + std::to_string(level);
                if (auto skill = face(card.get(), count, level)) {
                    skill->selfConstructForSkill();
                    out.push_back({base + "_skill" + lv, skill});
                }
                if (auto slot = face(card.get(), count, level)) {
                    slot->selfConvertSlotSprite();
                    out.push_back({base + "_slot" + lv, slot});
                }
            }
            continue;
        }
        if (auto full = face(card.get(), count, 1)) {
            full->selfConstruct();
            out.push_back({base + "_full", full});
        }
        if (auto slot = face(card.get(), count, 1)) {
            slot->selfConvertSlotSprite();
            out.push_back({base + "_slot", slot});
        }
        if (card->getCardType() == CARD_GEAR) {
            // A worn card: its damage on both faces, the durability left on the slot.
            if (auto full = face(card.get(), 2, 1)) {
                full->selfConstruct();
                out.push_back({base + "_full_damaged", full});
            }
            if (auto slot = face(card.get(), 2, 1)) {
                slot->selfConvertSlotSprite();
                out.push_back({base + "_slot_damaged", slot});
            }
        }
    }
}

void Gallery::addGear(std::vector<Entry>& out) {
    for (auto& gear : selectAll<Gear>("select ID, NAME, STAT, TYPE, TIER, USABLE, PATH, TAKE, ZORDER, "
                                      "ERASE_DEFAULT from TB_GEAR order by ID",
                                      GEAR_DEFINE)) {
        const std::string base = "gear_" + std::to_string(gear->getRefID());
        // The selected object itself is the slot picture; the card and the charging picture start
        // from copies, so their changes stay out of it.
        out.push_back({base + "_slot", gear});
        if (auto card = Gear::createGear(gear.get())) {
            if (card->selfConstruct(GEAR_PANEL_CARD)) out.push_back({base + "_card", card});
        }
        if (auto suit = gear->getSuitSprite(eng::Rect())) out.push_back({base + "_suit", suit});
        if (gear->getTurnSkill()) {
            // Charging in battle: three turns of its count done.
            if (auto charging = Gear::createGear(gear.get())) {
                charging->getTurnSkill()->setTurn(3);
                charging->initTurn();
                out.push_back({base + "_turn", charging});
            }
        }
    }
}

// The room background the battle pictures are shown on: that of the cave stages.
static std::string caveFolder() {
    // Callers append file names directly, so the stored path has to end with its separator.
    return DatabaseManager::getInstance()->selectPathStageBG("select PATH_IMG from TB_STAGE_TYPE where ID=0");
}

void Gallery::addMonsters(std::vector<Entry>& out) {
    const std::string room = caveFolder() + "ui_bg.png";
    const std::string sql =
        std::string("select ID, NAME, ATK, MGC, HP, DEF, MRG, SPD, GOLD_TIER, TYPE, PATH_IMG, 0 ") +
        "from TB_CHARACTER_BASE where ID between 100 and 999 order by ID";
    for (auto& monster : selectAll<Monster>(sql, MONSTER_DEFINE)) {
        const std::string base = "monster_" + std::to_string(monster->getRefID());
        if (auto thumbnail = monster->getThumbnailSprite()) out.push_back({base + "_thumbnail", thumbnail});
        if (auto inRoom = Monster::createMonster(monster.get(), room))
            out.push_back({base + "_room", inRoom});
    }
}

void Gallery::addEvents(std::vector<Entry>& out) {
    const std::string room = caveFolder() + "ui_bg.png";
    for (auto& event : selectAll<DungeonEvent>(
             "select ID, NAME, TYPE, STAT, THROWABLE_ID from TB_D_EVENT order by ID", DUNGEON_EVENT_DEFINE)) {
        // Set before selfConstruct(), so that the room is known when the picture is built.
        event->setBackgroundPath(room);
        if (event->selfConstruct()) out.push_back({"event_" + std::to_string(event->getRefID()), event});
    }
}

void Gallery::addAdventurers(std::vector<Entry>& out) {
    Account* account = Account::getInstance();
    // Remembered because the loop switches the account's game state for its pictures; the end of
    // the method puts it back.
    const CurrentState state = account->getGameState();
    const std::string panels = caveFolder();
    const std::string sql = std::string("select ID, NAME, ATK, MGC, HP, DEF, MRG, SPD, TYPE, PATH_IMG ") +
                            "from TB_CHARACTER_BASE where ID < 10 and TYPE in (1, 2, 4) order by ID";
    struct Row {
        int id, atk, mgc, hp, def, mrg, spd, type;
        std::string name, path;
    };
    std::vector<Row> rows;
    DatabaseManager::getInstance()->forEachRow(sql, "Gallery adventurers", [&rows](const RowReader& r) {
        // Row lists its numbers first, so the texts from columns 1 and 9 come last. Collecting the
        // rows first also ends this query before the loop below runs others.
        rows.push_back(Row{r.getInt(0), r.getInt(2), r.getInt(3), r.getInt(4), r.getInt(5), r.getInt(6),
                           r.getInt(7), r.getInt(8), r.getText(1), r.getText(9)});
    });
    for (const Row& row : rows) {
        // The figure is built in town and rebuilt as the battle panel, as a run does.
        if (account->getGameState() != STATE_MAINFRAME) account->setGameState(STATE_MAINFRAME);
        auto region = RegionClass::create(-1, row.id, row.name, row.atk, row.mgc, row.hp, row.def, row.mrg,
                                          row.spd, static_cast<ClassType>(row.type), row.path, row.hp);
        if (!region) continue;
        // The first head, shoulder and body piece of the class.
        for (int part = 0; part < 3; ++part) {
            auto pieces = selectAll<Gear>(
                "select ID, NAME, STAT, TYPE, TIER, USABLE, PATH, TAKE, ZORDER, ERASE_DEFAULT from TB_GEAR "
                "where TYPE=? and USABLE=? order by ID limit 1",
                GEAR_DEFINE, {part, row.type});
            // part is the gear TYPE asked for, and USABLE is matched against the class; a class
            // without such a piece is drawn without it.
            if (pieces.empty()) continue;
            if (part == 0) region->setGearHead(pieces.front());
            if (part == 1) region->setGearShoulder(pieces.front());
            if (part == 2) region->setGearBody(pieces.front());
        }
        const std::string base = "adventurer_" + std::to_string(row.id);
        if (region->selfConstruct("")) {
            // A separate sprite, because the same region is rebuilt as the battle panel right
            // after and would lose its town look.
            if (auto town = region->getCloneSprite()) out.push_back({base + "_town", town});
        }
        account->setGameState(STATE_GAMESCENE);
        if (region->selfConstruct(panels)) out.push_back({base + "_panel", region});
    }
    if (account->getGameState() != state) account->setGameState(state);
}

bool Gallery::renderToFile(eng::Node* node, const std::string& path) {
    if (!node) return false;
    eng::Size size = placeInFrame(node);
    auto renderer = frameOfSize(size);
    if (!renderer) return false;
    node->visit(*renderer, eng::Transform::identity(), 255, eng::Color3B::WHITE);
    renderer->endFrame();
    return renderer->saveFrame(path);
}

bool Gallery::renderIndex(const std::vector<Entry>& entries, const std::string& path) {
    // Rounds up to whole rows: 33 entries give (33 + 15) / 16 = 3, a sheet of 2400 x 690. An empty
    // list still gets a sheet one row high.
    int rows = (static_cast<int>(entries.size()) + kColumns - 1) / kColumns;
    eng::Size size(kColumns * kCellWidth, std::max(1, rows) * kCellHeight);
    auto renderer = frameOfSize(size);
    if (!renderer) return false;
    for (size_t i = 0; i < entries.size(); ++i) {
        eng::Node* node = entries[i].node.get();
        int column = static_cast<int>(i) % kColumns;
        int row = static_cast<int>(i) / kColumns;
        float left = column * kCellWidth;
        // y grows upward, so the first row hangs from the top edge and later rows step down.
        float top = size.height - row * kCellHeight;
        // The cell: the picture above its caption.
        node->setScale(1.0f);
        node->setPosition(0, 0);
        eng::Rect box = node->getBoundingBox();
        float room = kCellHeight - kCaption - 2 * 4.0f;
        // The tighter side decides. The space is 142 x 200, so a 300 x 400 picture is scaled by
        // 142 / 300, about 0.47, and a smaller one is enlarged; the floor of 1 avoids dividing by
        // zero for empty bounds.
        float scale = std::min((kCellWidth - 8.0f) / std::max(1.0f, box.size.width),
                               room / std::max(1.0f, box.size.height));
        node->setScale(node->getScaleX() * scale, node->getScaleY() * scale);
        // Measured again because scaling also moves the box's origin, which the centring below
        // subtracts.
        box = node->getBoundingBox();
        float x = left + (kCellWidth - box.size.width) / 2 - box.origin.x;
        float y = top - 4.0f - room + (room - box.size.height) / 2 - box.origin.y;
        node->setPosition(x, y);
        node->visit(*renderer, eng::Transform::identity(), 255, eng::Color3B::WHITE);
        if (auto caption = eng::Label::createWithTTF(entries[i].name, "fonts/bold.otf", 13, eng::Size(),
                                                     eng::TextHAlignment::CENTER)) {
            caption->setTextColor(eng::Color4B(220, 220, 220, 255));
            // The caption's centre lies 13 above the cell's bottom edge, inside the 22 kept free
            // for it.
            caption->setPosition(left + kCellWidth / 2, top - kCellHeight + kCaption / 2 + 2);
            caption->visit(*renderer, eng::Transform::identity(), 255, eng::Color3B::WHITE);
        }
    }
    renderer->endFrame();
    return renderer->saveFrame(path);
}

int Gallery::write(const std::string& dir) {
    std::string out = dir.empty() ? std::string(".") : dir;
    if (!eng::FileUtils::createDirectories(out)) return 1;
    if (out.back() != '/') out += "/";

    // The dictionary, built from the seed in a scratch directory of its own.
    const std::string savedWritable = eng::FileUtils::getWritablePath();
    std::error_code ec;
    // The process id keeps galleries running at the same time apart. Without a temporary directory
    // the scratch goes under the output directory instead.
    std::filesystem::path scratch =
        std::filesystem::temp_directory_path(ec) / ("kestrelgate-gallery-" + std::to_string(getpid()));
    if (ec) scratch = std::filesystem::path(out) / ".gallery-data";
    std::filesystem::remove_all(scratch, ec);
    eng::FileUtils::setWritablePath(scratch.string());
    // Dropped after the path changes, so that the manager made next works in the scratch directory
    // and not on the player's data.
    DatabaseManager::destroyInstance();
    bool built = DatabaseManager::getInstance()->rebuildDictionary();

    int failures = 0;
    int written = 0;
    if (built) {
        // The engine of a running game (a test's) is borrowed and its view put back afterwards.
        std::unique_ptr<eng::HeadlessBackend> backend;
        // existing() is asked first so that the check does not itself bring a director into being.
        eng::FrameView* view = eng::Director::existing() ? eng::Director::getInstance()->getView() : nullptr;
        // A backend is made when there is no view to borrow; it is declared before the entries and
        // so outlives them.
        if (!view) backend = std::make_unique<eng::HeadlessBackend>(eng::Size(1080, 1920));
        view = eng::Director::getInstance()->getView();
        eng::Size frame = view->getFrameSize();
        eng::Size design = view->getDesignResolutionSize();
        eng::ResolutionPolicy policy = view->getResolutionPolicy();
        std::vector<Entry> entries;
        for (const Section& section : sections()) section(entries);
        for (auto& entry : entries) {
            if (renderToFile(entry.node.get(), out + entry.name + ".png")) {
                ++written;
            } else {
                ++failures;
                eng::log("Gallery : %s could not be written", entry.name.c_str());
            }
        }
        if (!renderIndex(entries, out + "index.png")) ++failures;
        // The nodes go while the engine and database they were built with still exist.
        entries.clear();
        view->setFrameSize(frame);
        view->setDesignResolutionSize(design.width, design.height, policy);
    } else {
        eng::log("Gallery : the dictionary could not be built");
    }

    // The scratch database is let go before its directory is deleted; the writable path returns
    // last, ready for the next manager.
    DatabaseManager::destroyInstance();
    std::filesystem::remove_all(scratch, ec);
    eng::FileUtils::setWritablePath(savedWritable);
    eng::log("Gallery : %d pictures and the index written to %s", written, out.c_str());
    // Follows the exit-status convention: 0 needs a built dictionary, the pictures and the index.
    return built && failures == 0 ? 0 : 1;
}
