/*
 * Builds the pub page of the town and switches between its picture with four entrances and the
 * screens that open over it. A touch goes to the open screen or, when none is open, to the
 * entrance under the finger. Opening a screen fades in a blurred cover, and each screen's close
 * handler fades it out again. The pack table, gear screen and character screen are built once and
 * hidden, while the skill screen is made when it is opened. Screens are found by their child tags,
 * and the selected adventurer is read from the account each time it is needed.
 */
#include "town/PubPage.h"

#include "battle/RegionClass.h"
#include "db/Account.h"
#include "gear/Gear.h"
#include "town/CharacterLayer.h"
#include "town/GearLayer.h"
#include "town/PackTableLayer.h"
#include "town/SkillLayer.h"

#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

namespace {

// The bounding box lies in the parent's space, so the touch is converted into that space first. A
// node without a parent has no such space and counts as missed.
bool hits(const eng::Node* node, const eng::Vec2& worldPoint) {
    if (!node || !node->isVisible() || !node->getParent()) return false;
    return node->getBoundingBox().containsPoint(node->getParent()->convertToNodeSpace(worldPoint));
}

}  // namespace

// Empty when the account is null, a picture is missing or a screen cannot be built; the half-built
// page is then released with its RefPtr.
eng::RefPtr<PubPage> PubPage::create(Account* account, eng::Node* flightLayer) {
    eng::RefPtr<PubPage> page(new PubPage());
    if (!page->initWithAccount(account, flightLayer)) return nullptr;
    return page;
}

// The z orders carry the page: background 0, panel, beer and entrances 1, the blurred cover 2, the
// screens 3. So the cover hides the entrances but never a screen. The flight layer is only handed
// on to the pack table.
bool PubPage::initWithAccount(Account* account, eng::Node* flightLayer) {
    if (!account || !eng::Layer::init()) return false;
    account_ = account;
    eng::RefPtr<eng::Sprite> back = eng::Sprite::create("mainframe/pub_layer.png");
    eng::RefPtr<eng::Sprite> cover = eng::Sprite::create("mainframe/pub_layer_blur.png");
    eng::RefPtr<eng::Sprite> bottom = eng::Sprite::create("mainframe/panel_bottom.png");
    eng::RefPtr<eng::Sprite> beer = eng::Sprite::create("mainframe/beer.png");
    if (!back || !cover || !bottom || !beer) return false;
    back->setAnchorPoint(eng::Vec2(0, 0));
    back->setPosition(0, 0);
    addChild(back, 0, TAG_BACKGROUND);
    cover->setAnchorPoint(eng::Vec2(0, 0));
    cover->setPosition(0, 0);
    // Starts transparent, matching a page that opens clear; pubLayerBlur() fades it in.
    cover->setOpacity(0);
    addChild(cover, 2, TAG_COVER);
    bottom->setAnchorPoint(eng::Vec2(0, 0));
    bottom->setPosition(0, 0);
    addChild(bottom, 1);
    beer->setPosition(263, 618);
    addChild(beer, 1);
    struct Entrance {
        const char* image;
        int tag;
        float x, y;
    };
    const Entrance entrances[] = {
        {"mainframe/gear.png", TAG_GEAR_ENTRANCE, 432, 415},
        {"mainframe/skill.png", TAG_SKILL_ENTRANCE, 830, 415},
        {"mainframe/character.png", TAG_CHARACTER_ENTRANCE, 643, 412},
        {"mainframe/cardpack.png", TAG_CARDPACK_ENTRANCE, 222, 410},
    };
    for (const Entrance& e : entrances) {
        eng::RefPtr<eng::Sprite> sprite = eng::Sprite::create(e.image);
        if (!sprite) return false;
        sprite->setPosition(e.x, e.y);
        addChild(sprite, 1, e.tag);
    }

    eng::RefPtr<PackTableLayer> table = PackTableLayer::create(account, flightLayer);
    if (!table) return false;
    // The table calls this after every attempt to open a pack, a refused one too, and before the
    // items are shown.
    table->setOpenHandler([this] {
        if (hooks_.decksChanged) hooks_.decksChanged();
    });
    // Called once for each item. Gear refreshes the gear screen and ends there; anything else goes
    // to the hook. A pack of one gear and two other items thus gives one refresh and two
    // itemLanded calls.
    table->setArrivalHandler([this](CustomSprite* item) {
        if (dynamic_cast<Gear*>(item)) {
            if (GearLayer* screen = getGearScreen()) screen->refreshInventory();
            return;
        }
        if (hooks_.itemLanded) hooks_.itemLanded();
    });
    table->setCloseHandler([this] { pubLayerBlur(true); });
    addChild(table, 3, TAG_PACK_TABLE);

    eng::RefPtr<GearLayer> gear = GearLayer::create();
    if (!gear) return false;
    gear->setVisible(false);
    // The figure was taken off the page when the gear screen opened, so closing has to draw it
    // again.
    gear->setCloseHandler([this] {
        pubLayerBlur(true);
        drawCharacter();
    });
    addChild(gear, 3, TAG_GEAR_SCREEN);

    eng::RefPtr<CharacterLayer> characters = CharacterLayer::create();
    if (!characters) return false;
    characters->setVisible(false);
    characters->setChoiceHandler([this] {
        if (hooks_.adventurerLeaving) hooks_.adventurerLeaving();
    });
    // The selected adventurer may have changed on this screen, so the figure is drawn anew before
    // the page clears.
    characters->setCloseHandler([this] {
        drawCharacter();
        if (hooks_.decksChanged) hooks_.decksChanged();
        pubLayerBlur(true);
    });
    addChild(characters, 3, TAG_CHARACTER_PUB);
    return true;
}

// Null when the selection is outside the list: with three adventurers, 0 to 2 give one, while -1
// and 3 give null. The pointer stays owned by the account's list.
RegionClass* PubPage::selectedRegion() const {
    std::vector<eng::RefPtr<RegionClass>>& regions = account_->getRegions();
    int selected = account_->getSelectedCharacter();
    if (selected < 0 || selected >= static_cast<int>(regions.size())) return nullptr;
    return regions[static_cast<size_t>(selected)].get();
}

PackTableLayer* PubPage::getPackTable() const {
    return getChildByTag<PackTableLayer>(TAG_PACK_TABLE);
}

GearLayer* PubPage::getGearScreen() const {
    return getChildByTag<GearLayer>(TAG_GEAR_SCREEN);
}

CharacterLayer* PubPage::getCharacterPub() const {
    return getChildByTag<CharacterLayer>(TAG_CHARACTER_PUB);
}

// Null until openSkillScreen() has added one.
SkillLayer* PubPage::getSkillScreen() const {
    return getChildByTag<SkillLayer>(TAG_SKILL_SCREEN);
}

// pubLayerBlur() runs its fade on the background in both directions, so a running action there
// means the page is changing.
bool PubPage::isFading() const {
    eng::Node* back = getChildByTag(TAG_BACKGROUND);
    return back && back->getNumberOfRunningActions() > 0;
}

// ---- Touches -------------------------------------------------------------------------

bool PubPage::touchBegan(const eng::Vec2& point) {
    PackTableLayer* table = getPackTable();
    if (table && table->isVisible()) {
        table->touchBegan(point);
        // True only when a pack was picked up; the back button or a bare spot on the table gives
        // false.
        return table->getSelected() != nullptr;
    }
    // The gear screen and the skill screen hear their touches through their
    // own listeners; one they refused is nobody's.
    GearLayer* gear = getGearScreen();
    if (gear && gear->isVisible()) return false;
    CharacterLayer* characters = getCharacterPub();
    if (characters && characters->isVisible()) return characters->onTouchBegan(point);
    // The skill screen is tested by its presence, not its visibility, since it is not kept hidden
    // on the page.
    if (getChildByTag(TAG_SKILL_SCREEN)) return false;
    if (blurred_) return false;
    // The entrances in the order they are drawn, front first: where two
    // overlap, the one on top takes the touch.
    for (eng::Node* entrance : entrancesFrontFirst()) {
        if (!hits(entrance, point)) continue;
        openEntrance(entrance->getTag());
        return false;
    }
    return false;
}

void PubPage::touchMoved(const eng::Vec2& point) {
    GearLayer* gear = getGearScreen();
    if (gear && gear->isVisible()) {
        gear->onTouchMoved(point);
        return;
    }
    CharacterLayer* characters = getCharacterPub();
    if (characters && characters->isVisible()) {
        characters->onTouchMoved(point);
        return;
    }
    PackTableLayer* table = getPackTable();
    if (table && table->isVisible() && table->getSelected()) table->touchMoved(point);
}

void PubPage::touchEnded(const eng::Vec2& point) {
    GearLayer* gear = getGearScreen();
    if (gear && gear->isVisible()) {
        gear->onTouchEnded(point);
        return;
    }
    CharacterLayer* characters = getCharacterPub();
    if (characters && characters->isVisible()) {
        characters->onTouchEnded(point);
        return;
    }
    PackTableLayer* table = getPackTable();
    if (table && table->isVisible() && table->getSelected()) table->touchEnded(point);
}

void PubPage::cancelTouch() {
    GearLayer* gear = getGearScreen();
    if (gear && gear->isVisible()) {
        // Whatever the gear screen holds shakes back to where it was.
        if (gear->getSelectedGear()) gear->shakeGear(0);
        return;
    }
    if (PackTableLayer* table = getPackTable()) table->cancelSelection();
}

// Equal z orders draw in the order added, so walking backwards gives the card pack entrance first,
// then character, skill and gear.
std::vector<eng::Node*> PubPage::entrancesFrontFirst() {
    std::vector<eng::Node*> out;
    const std::vector<eng::Node*> drawn = getChildrenInDrawOrder();
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) switch ((*it)->getTag()) {
            case TAG_GEAR_ENTRANCE:
            case TAG_SKILL_ENTRANCE:
            case TAG_CHARACTER_ENTRANCE:
            case TAG_CARDPACK_ENTRANCE:
                out.push_back(*it);
                break;
            default:
                break;
        }
    return out;
}

// ---- The screens behind the entrances -------------------------------------------------

void PubPage::openEntrance(int entranceTag) {
    PackTableLayer* table = getPackTable();
    GearLayer* gear = getGearScreen();
    CharacterLayer* characters = getCharacterPub();
    switch (entranceTag) {
        case TAG_CARDPACK_ENTRANCE:
            if (!table) return;
            // Laid before the table shows, so packs gained since the last visit are already on it.
            table->updateInventoryCardPack();
            table->setVisible(true);
            table->setOpacity(0);
            table->runAction(eng::FadeIn::create(FADE_SECONDS));
            pubLayerBlur(false);
            break;
        case TAG_GEAR_ENTRANCE: {
            RegionClass* region = selectedRegion();
            // Leaves before anything is changed: without a selected adventurer the figure stays
            // and the page is not blurred.
            if (!gear || !region) return;
            if (eng::Node* figure = getChildByTag(TAG_FIGURE)) figure->removeFromParent();
            gear->setVisible(true);
            gear->setRegionClass(region);
            // It fades in as the other screens do, and takes no touch until it stands.
            gear->setOpacity(0);
            gear->runAction(eng::FadeIn::create(FADE_SECONDS));
            pubLayerBlur(false);
            break;
        }
        case TAG_CHARACTER_ENTRANCE:
            if (!characters) return;
            characters->initCharacter();
            characters->setVisible(true);
            characters->setOpacity(0);
            characters->runAction(eng::FadeIn::create(FADE_SECONDS));
            pubLayerBlur(false);
            break;
        case TAG_SKILL_ENTRANCE:
            openSkillScreen();
            break;
        default:
            break;
    }
}

// False, with the page untouched, when no adventurer is selected, a skill screen is already there
// or it cannot be made. Refusing a second one keeps its tag unique.
bool PubPage::openSkillScreen() {
    RegionClass* region = selectedRegion();
    if (!region || getChildByTag(TAG_SKILL_SCREEN)) return false;
    eng::RefPtr<SkillLayer> skill = SkillLayer::create(region);
    if (!skill) return false;
    skill->setCloseHandler([this] { pubLayerBlur(true); });
    skill->setOpacity(0);
    addChild(skill, 3, TAG_SKILL_SCREEN);
    skill->runAction(eng::FadeIn::create(FADE_SECONDS));
    pubLayerBlur(false);
    return true;
}

// With clear true the background fades to 255 and the cover to 0; false does the reverse. The flag
// changes at once, not when the fade ends, so the entrances stop answering as soon as a screen
// opens.
void PubPage::pubLayerBlur(bool clear) {
    eng::Node* back = getChildByTag(TAG_BACKGROUND);
    eng::Node* cover = getChildByTag(TAG_COVER);
    if (back) back->runAction(eng::FadeTo::create(FADE_SECONDS, clear ? 255 : 0));
    if (cover) cover->runAction(eng::FadeTo::create(FADE_SECONDS, clear ? 0 : 255));
    blurred_ = !clear;
}

// The old figure goes first, so there is never a second one, and an invalid selection leaves the
// pub without any. What stands here is a clone, not the account's own adventurer.
void PubPage::drawCharacter() {
    if (eng::Node* old = getChildByTag(TAG_FIGURE)) old->removeFromParent();
    std::vector<eng::RefPtr<RegionClass>>& regions = account_->getRegions();
    int selected = account_->getSelectedCharacter();
    if (selected < 0 || selected >= static_cast<int>(regions.size())) {
        eng::log("No adventurer %d to stand in the pub", selected);
        return;
    }
    eng::RefPtr<eng::Sprite> figure = regions[static_cast<size_t>(selected)]->getCloneSprite();
    if (!figure) return;
    figure->setAnchorPoint(eng::Vec2(0, 0));
    figure->setPosition(0, 555);
    addChild(figure, 1, TAG_FIGURE);
}

void PubPage::changeCharacter() {
    std::vector<eng::RefPtr<RegionClass>>& regions = account_->getRegions();
    for (const eng::RefPtr<RegionClass>& region : regions)
        if (region->getParent()) region->removeFromParentAndCleanup(false);
    RegionClass* region = selectedRegion();
    if (!region) return;
    // Comes before drawCharacter(), which clones the adventurer as it is at that moment.
    region->selfConstruct("");
    drawCharacter();
}
