/*
 * Lists the cards still to come as numbered lines on a panel over a backdrop. The text is made
 * once, when the layer is created, and only the strings are kept, so later changes to the deck do
 * not show. A tap fades the layer out and removes it.
 */
#include "battle/DeckListLayer.h"

#include "cards/Card.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

#include <algorithm>

namespace {

const char* const kBold = "fonts/bold.otf";
const eng::Color4B kInk(58, 38, 22, 255);
constexpr float kLineStep = 62.0f;

}  // namespace

eng::RefPtr<DeckListLayer> DeckListLayer::create(const std::vector<Card*>& coming) {
    eng::RefPtr<DeckListLayer> layer(new DeckListLayer());
    if (!layer->initWith(coming)) return nullptr;
    return layer;
}

// Null entries take no number, so the numbering runs on unbroken. A count of 3 is added as x3; a
// count of 0 or less is left out.
std::vector<std::string> DeckListLayer::lines(const std::vector<Card*>& coming) {
    std::vector<std::string> out;
    out.push_back(coming.size() == 1 ? std::string("The deck: 1 card to come")
                                     : "The deck: " + std::to_string(coming.size()) + " cards to come");
    int n = 0;
    for (const Card* card : coming) {
        if (!card) continue;
        std::string line = std::to_string(++n) + ". " + card->getCardName();
        if (card->getCount() > 0) line += "  x" + std::to_string(card->getCount());
        out.push_back(line);
    }
    return out;
}

bool DeckListLayer::initWith(const std::vector<Card*>& coming) {
    if (!ModalLayer::init()) return false;
    // Lets the closing fade of the layer reach the panel and its labels too.
    setCascadeOpacityEnabled(true);
    eng::RefPtr<eng::Sprite> dim = eng::Sprite::create("popup/bg_none.png");
    eng::RefPtr<eng::Sprite> panel = eng::Sprite::create("ui/accept_panel.png");
    if (!dim || !panel) return false;
    dim->setAnchorPoint(eng::Vec2(0, 0));
    addChild(dim, 0);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    panel->setPosition(win.width * 0.5f, win.height * 0.5f + 120);
    panel->setCascadeOpacityEnabled(true);
    addChild(panel, 1);
    const eng::Size box = panel->getContentSize();
    lines_ = lines(coming);
    // As many lines as the panel holds; a longer deck shows its next cards.
    const size_t fit = static_cast<size_t>((box.height - 140) / kLineStep);
    float y = box.height - 110;
    for (size_t i = 0; i < std::min(fit, lines_.size()); ++i) {
        auto label = eng::Label::createWithTTF(lines_[i], kBold, i == 0 ? 50.0f : 42.0f);
        // A label that could not be made leaves no gap, as y moves only after one is placed.
        if (!label) continue;
        label->setTextColor(kInk);
        label->setAnchorPoint(eng::Vec2(i == 0 ? 0.5f : 0.0f, 0.5f));
        label->fitWidth(box.width - 220);
        label->setPosition(i == 0 ? box.width * 0.5f : 110.0f, y);
        panel->addChild(label);
        y -= i == 0 ? kLineStep * 1.4f : kLineStep;
    }
    return true;
}

void DeckListLayer::onModalTouchEnded(eng::Touch* /*touch*/) {
    // Ignores taps during the fade, which would otherwise start a second fade and removal.
    if (getNumberOfRunningActions() > 0) return;
    runAction(eng::Sequence::create(eng::FadeOut::create(FADE_SECONDS), eng::RemoveSelf::create()));
}
