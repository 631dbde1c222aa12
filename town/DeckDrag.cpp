/*
 * Carries one touch on the deck page from pick-up to drop. begin() or pickGridCard() chooses the
 * sprite under the finger, moved() or follow() drags it, and ended() or cancel() settles where it
 * goes and then resets the shared state. While tap_ is set the touch still counts as a tap. While
 * toolFlag_ is set only a tool's slot is held, and a real stack leaves the stock once the finger
 * has moved far enough.
 */
#include "town/DeckDrag.h"

#include "app/GameManager.h"
#include "battle/RegionClass.h"
#include "cards/Card.h"
#include "db/DatabaseManager.h"
#include "town/DeckMove.h"
#include "town/DeckSettingPage.h"
#include "town/ToolStackMove.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"

#include <cmath>
#include <vector>

namespace {

// The screen's top as the drop lines count it, below the notch's revision.
float dropTop() {
    return eng::Director::getInstance()->getWinSize().height -
           static_cast<float>(GameManager::getInstance()->getRivisionHeight());
}

// The bounding box is in the parent's coordinates, so the world point is converted through the
// parent; a node that is null, hidden or without a parent is never hit.
bool hits(const eng::Node* node, const eng::Vec2& worldPoint) {
    if (!node || !node->isVisible() || !node->getParent()) return false;
    return node->getBoundingBox().containsPoint(node->getParent()->convertToNodeSpace(worldPoint));
}

int indexOf(const std::vector<eng::RefPtr<Card>>& list, const Card* item) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == item) return static_cast<int>(i);
    return -1;
}

}  // namespace

// Remembers where the sprite stood, for the flight back, and lifts it above its neighbours. Each
// touch starts out as a tap. The tool fields are not set here, so begin() sets them itself after
// taking a slot.
void DeckDrag::take(CustomSprite* sprite, int source, const eng::Vec2& point) {
    selected_ = eng::refOf(sprite);
    source_ = source;
    origin_ = sprite->getPosition();
    touchStart_ = point;
    tap_ = true;
    sprite->setLocalZOrder(3);
}

// The grid is tested before the deck on every tab. A card with running actions is passed over and
// the search goes on, so a card in flight can't be grabbed.
bool DeckDrag::begin(const eng::Vec2& point) {
    const int tab = page_->getCurrentTab();
    std::vector<eng::RefPtr<Card>>* deck = page_->deckOf(tab);
    auto fromDeck = [&]() -> bool {
        if (!deck) return false;
        for (const eng::RefPtr<Card>& card : *deck) {
            if (!hits(card.get(), point) || card->getNumberOfRunningActions() > 0) continue;
            take(card.get(), SOURCE_DECK, point);
            eng::log("덱 카드 선택");
            return true;
        }
        return false;
    };
    if (tab == DeckSettingPage::TAB_TOOL) {
        for (int m = 0; m < DeckSettingPage::TOOL_KINDS; ++m) {
            auto* slot = page_->getChildByTag<CustomSprite>(DeckSettingPage::FIRST_TOOL + m +
                                                            DeckSettingPage::TAG_TOOL_SLOT);
            if (!hits(slot, point)) continue;
            // Nothing leaves the stock yet: the slot stands in for the stack until moved() sees a
            // real drag, so a plain tap changes no counts.
            take(slot, SOURCE_GRID, point);
            toolFlag_ = true;
            toolSlotTag_ = slot->getTag();
            return true;
        }
        return fromDeck();
    }
    std::vector<eng::RefPtr<Card>>* list = page_->listOf(tab);
    // The conditional yields a temporary, so this walks a copy of the list, or an empty one when
    // the tab has none.
    for (const eng::RefPtr<Card>& card : list ? *list : std::vector<eng::RefPtr<Card>>{}) {
        if (!hits(card.get(), point) || card->getNumberOfRunningActions() > 0) continue;
        take(card.get(), SOURCE_GRID, point);
        eng::log("인벤토리 카드 선택");
        return true;
    }
    return fromDeck();
}

void DeckDrag::moved(const eng::Vec2& point) {
    if (!selected_) return;
    // Both axes must stay within the slop for the touch to remain a tap. Once it is exceeded tap_
    // stays false, so coming back to the starting point does not turn the drag into a tap again.
    if (tap_ && std::abs(point.x - touchStart_.x) <= TAP_SLOP &&
        std::abs(point.y - touchStart_.y) <= TAP_SLOP)
        return;
    tap_ = false;
    if (toolFlag_) {
        pickToolStack();
        // pickToolStack() clears the selection when no stack could be taken, for instance from an
        // empty stock.
        if (!selected_) return;
    }
    selected_->setPosition(page_->convertToNodeSpace(point));
}

void DeckDrag::follow(const eng::Vec2& point) {
    if (selected_) selected_->setPosition(page_->convertToNodeSpace(point));
}

// Starts directly as a drag: tap_ is dropped at once, so releasing the card never opens its
// detail. The tool tab is refused, as its slots need the stock handling of begin() and
// pickToolStack().
bool DeckDrag::pickGridCard(const eng::Vec2& point) {
    const int tab = page_->getCurrentTab();
    std::vector<eng::RefPtr<Card>>* list = page_->listOf(tab);
    if (!list || tab == DeckSettingPage::TAB_TOOL) return false;
    for (const eng::RefPtr<Card>& card : *list) {
        if (!hits(card.get(), point)) continue;
        // A card still on its way is not taken, and the touch is not claimed.
        if (card->getNumberOfRunningActions() > 0) return false;
        take(card.get(), SOURCE_GRID, point);
        tap_ = false;
        return true;
    }
    return false;
}

void DeckDrag::pickToolStack() {
    // Cleared first so that the stack is taken only once per drag, however many moves follow.
    toolFlag_ = false;
    const int firstSlot = DeckSettingPage::FIRST_TOOL + DeckSettingPage::TAG_TOOL_SLOT;
    if (toolSlotTag_ < firstSlot || toolSlotTag_ >= firstSlot + DeckSettingPage::TOOL_KINDS) {
        eng::log("무언가 잘못되었습니다.");
        clear();
        return;
    }
    // Slot tags are FIRST_TOOL + m + TAG_TOOL_SLOT, so for m = 2 this leaves FIRST_TOOL + 2, the
    // id that stockOf() is asked for.
    int toolId = toolSlotTag_ - DeckSettingPage::TAG_TOOL_SLOT;
    Card* stock = page_->stockOf(toolId);
    if (!stock || stock->getCount() < 1) {
        eng::log("도구 수량 부족");
        clear();
        return;
    }
    eng::RefPtr<Card> stack =
        ToolStackMove(DatabaseManager::getInstance()).take(page_->selectedRegion(), stock);
    if (!stack) {
        clear();
        return;
    }
    stack->selfConstruct();
    stack->setCascadeOpacityEnabled(true);
    // origin_ is still the slot's position, so the stack appears over its slot and has a place to
    // fly back to.
    stack->setPosition(origin_);
    stack->setOriginLocation(origin_);
    page_->addChild(stack, 3);
    // The slot must be lowered before selected_ changes, because clear() later lowers only the
    // sprite held at that time.
    if (selected_) selected_->setLocalZOrder(2);
    selected_ = stack;
    page_->updateToolCardCount(toolId);
}

void DeckDrag::ended(const eng::Vec2& point) {
    if (!selected_) return;
    if (tap_) {
        Card* shown = nullptr;
        if (toolFlag_) {
            // A tap never reached pickToolStack(), so the slot is still selected and the stock
            // card has to be found through its tag.
            shown = page_->stockOf(toolSlotTag_ - DeckSettingPage::TAG_TOOL_SLOT);
        } else {
            shown = dynamic_cast<Card*>(selected_.get());
        }
        page_->openDetail(shown);
        returnToOrigin(0.3f);
        clear();
        return;
    }
    if (page_->getCurrentTab() == DeckSettingPage::TAB_TOOL) {
        endedOnTools(point);
    } else {
        endedOnCards(point);
    }
}

// Leaves the selection in place, so callers run clear() afterwards; the other order would find
// nothing to move.
void DeckDrag::returnToOrigin(float seconds) {
    if (!selected_) return;
    selected_->stopAllActions();
    selected_->runAction(eng::MoveTo::create(seconds, origin_));
    selected_->setLocalZOrder(2);
}

// Ends the touch without moving the sprite. origin_ and touchStart_ keep their old values until
// take() overwrites them.
void DeckDrag::clear() {
    if (selected_) selected_->setLocalZOrder(2);
    selected_ = nullptr;
    source_ = SOURCE_NONE;
    tap_ = false;
    toolFlag_ = false;
    toolSlotTag_ = 0;
}

// The uses go back to the stock at once and the flight is only for show. Without a slot to aim at,
// the stack flies to the origin stored when it was taken, and it leaves its parent when the
// sequence ends.
void DeckDrag::flyStackBack(Card* stack, Card* stock) {
    ToolStackMove::putBack(stack, stock);
    eng::Node* slot =
        stock ? page_->getChildByTag(stock->getRefID() + DeckSettingPage::TAG_TOOL_SLOT) : nullptr;
    eng::Vec2 home = slot ? slot->getPosition() : stack->getOriginLocation();
    stack->stopAllActions();
    stack->runAction(eng::Sequence::create(eng::MoveTo::create(0.3f, home), eng::FadeOut::create(0.1f),
                                           eng::RemoveSelf::create()));
}

void DeckDrag::cancel() {
    if (!selected_) return;
    if (toolFlag_) {
        // Only the slot was touched; nothing was taken from its stock.
        clear();
        return;
    }
    auto* card = dynamic_cast<Card*>(selected_.get());
    // Past the toolFlag_ check, a grid source on the tool tab means a stack already taken from its
    // stock, so its uses must be returned. Any other card has changed nothing yet and just moves
    // back.
    if (page_->getCurrentTab() == DeckSettingPage::TAB_TOOL && source_ == SOURCE_GRID && card) {
        flyStackBack(card, page_->stockOf(card->getRefID()));
        page_->updateToolCardCount(card->getRefID());
    } else {
        returnToOrigin(0.3f);
    }
    clear();
}

// ---- Drops -------------------------------------------------------------------------------

bool DeckDrag::moveGridToDeck(int tab, Card* card) {
    std::vector<eng::RefPtr<Card>>* list = page_->listOf(tab);
    int listIndex = list ? indexOf(*list, card) : -1;
    if (listIndex < 0) return false;
    // Keeps the card alive while the lists that refer to it change. The page's list is touched
    // only after the move has succeeded, so a refused move leaves the grid as it was.
    eng::RefPtr<Card> hold = eng::refOf(card);
    if (DeckMove(DatabaseManager::getInstance(), page_->account_).toDeck(page_->selectedRegion(), card) !=
        DeckMove::MOVED)
        return false;
    list->erase(list->begin() + listIndex);
    return true;
}

bool DeckDrag::moveDeckToGrid(int tab, Card* card) {
    std::vector<eng::RefPtr<Card>>* list = page_->listOf(tab);
    if (!list || !card) return false;
    eng::RefPtr<Card> hold = eng::refOf(card);
    if (DeckMove(DatabaseManager::getInstance(), page_->account_)
            .toInventory(page_->selectedRegion(), card) != DeckMove::MOVED)
        return false;
    // The card comes back at the front of the grid.
    std::vector<eng::RefPtr<Card>> front;
    front.reserve(list->size() + 1);
    front.push_back(hold);
    front.insert(front.end(), list->begin(), list->end());
    // Swapping the contents keeps the page's own vector in place: a grid of A, B that gets C back
    // becomes C, A, B.
    list->swap(front);
    return true;
}

void DeckDrag::endedOnCards(const eng::Vec2& point) {
    const int tab = page_->getCurrentTab();
    auto* card = dynamic_cast<Card*>(selected_.get());
    std::vector<eng::RefPtr<Card>>* list = page_->listOf(tab);
    std::vector<eng::RefPtr<Card>>* deck = page_->deckOf(tab);
    if (!card || !list || !deck) {
        clear();
        return;
    }
    const float top = dropTop();
    bool moved = false;
    // y grows upwards and the deck lies at the top. A deck card must fall below its line to leave,
    // and a grid card must be released at or above its own line while the deck still has room.
    if (source_ == SOURCE_DECK && point.y < top - GRID_DROP_LINE) {
        moved = moveDeckToGrid(tab, card);
    } else if (source_ == SOURCE_GRID && point.y >= top - DECK_DROP_LINE &&
               static_cast<int>(deck->size()) < DeckMove::DECK_SIZE) {
        moved = moveGridToDeck(tab, card);
    }
    if (!moved) {
        returnToOrigin(0.3f);
        clear();
        return;
    }
    card->stopAllActions();
    card->setOpacity(255);
    card->setScale(1.0f);
    card->setVisible(true);
    page_->layAfterMove(tab);
    clear();
}

void DeckDrag::endedOnTools(const eng::Vec2& point) {
    auto* card = dynamic_cast<Card*>(selected_.get());
    RegionClass* region = page_->selectedRegion();
    if (!card || !region) {
        clear();
        return;
    }
    const float top = dropTop();
    int toolId = card->getRefID();
    Card* stock = page_->stockOf(toolId);
    if (!stock) {
        eng::log("update error...");
        if (source_ == SOURCE_GRID) {
            card->removeFromParent();
        } else {
            returnToOrigin(0.3f);
        }
        clear();
        return;
    }
    ToolStackMove move(DatabaseManager::getInstance());
    if (source_ == SOURCE_GRID) {
        // Starting as REFUSED sends a release below the deck line through the same default branch
        // as a stack that place() turns down.
        ToolStackMove::Placed placed{ToolStackMove::REFUSED, nullptr};
        if (point.y >= top - DECK_DROP_LINE) placed = move.place(region, card, stock);
        switch (placed.outcome) {
            case ToolStackMove::MERGED:
                // The target is rebuilt with its new count, and the dragged stack is now only a
                // picture that fades into it.
                placed.target->selfConstruct();
                card->stopAllActions();
                card->runAction(eng::Sequence::create(eng::MoveTo::create(0.3f, placed.target->getPosition()),
                                                      eng::FadeOut::create(0.1f), eng::RemoveSelf::create()));
                break;
            case ToolStackMove::ADDED:
                page_->layDeck(DeckSettingPage::TAB_TOOL, true);
                break;
            default:
                flyStackBack(card, stock);
                break;
        }
    } else if (source_ == SOURCE_DECK) {
        eng::RefPtr<Card> hold = eng::refOf(card);  // it leaves the deck's list before its flight
        // toStock() runs only for a release below the line; a release higher up or a refused
        // return both send the stack back to its place in the deck.
        if (point.y < top - GRID_DROP_LINE && move.toStock(region, card, stock) == ToolStackMove::RETURNED) {
            page_->layDeck(DeckSettingPage::TAB_TOOL, true);
            eng::Node* slot = page_->getChildByTag(toolId + DeckSettingPage::TAG_TOOL_SLOT);
            card->stopAllActions();
            card->runAction(
                eng::Sequence::create(eng::MoveTo::create(0.3f, slot ? slot->getPosition() : origin_),
                                      eng::FadeOut::create(0.1f), eng::RemoveSelf::create()));
        } else {
            returnToOrigin(0.3f);
        }
    }
    // Reached by each outcome that had a stock, so the count shown on the slot is refreshed even
    // after a refused drop.
    page_->updateToolCardCount(toolId);
    clear();
}
