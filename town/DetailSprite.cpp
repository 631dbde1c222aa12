/*
 * Builds the picture and text of one item's detail panel, and fires a gear's active skill from it.
 * Creation copies the item, picks the card or gear builder by kind, and lays out art, name and
 * body with the static geometry helpers, which all work from the panel picture's size. The texture
 * must therefore be set before anything is placed. The Use button goes from the copy back to the
 * gear actually worn, spends its charge, hands the skill to the running battle and then closes the
 * pop-up.
 */
#include "town/DetailSprite.h"

#include "app/GameManager.h"
#include "battle/ActiveSkillUse.h"
#include "battle/GameScene.h"
#include "battle/RegionClass.h"
#include "cards/Card.h"
#include "db/Account.h"
#include "gear/Gear.h"
#include "gear/SkillActive.h"
#include "town/DetailText.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"

#include <algorithm>

namespace {

const char* const kBold = "fonts/bold.otf";
const char* const kThin = "fonts/thin.otf";
constexpr float kCardWidth = 221.0f;
constexpr float kCardHeight = 329.0f;

// The art window's side and its distance from the panel's right edge, as the
// generator draws the detail panels.
float artWindow(const eng::Size& panel) {
    // The smaller of the two limits wins: a 1000 x 500 panel gives min(390, 300) = 300.
    return std::min(panel.height * 0.78f, panel.width * 0.3f);
}
constexpr float kArtFromRight = 185.0f;

eng::RefPtr<eng::Label> nameLabel(const std::string& text, const eng::Size& panel) {
    auto label = eng::Label::createWithTTF(text, kBold, 41, eng::Size(), eng::TextHAlignment::LEFT);
    if (!label) return nullptr;
    label->setTextColor(eng::Color4B(255, 255, 255, 255));
    label->setAnchorPoint(eng::Vec2(0, 0.5f));
    label->setPosition(DetailSprite::namePlace(panel));
    return label;
}

eng::RefPtr<eng::Label> bodyLabel(std::string text, float size) {
    // The line break that ends the last line would only add an empty line below it.
    while (!text.empty() && text.back() == '\n') text.pop_back();
    auto label = eng::Label::createWithTTF(text, kThin, size, eng::Size(), eng::TextHAlignment::LEFT);
    if (!label) return nullptr;
    label->setAlignment(eng::TextHAlignment::LEFT, eng::TextVAlignment::TOP);
    label->setTextColor(eng::Color4B(255, 255, 255, 255));
    label->setAnchorPoint(eng::Vec2(0, 1));
    return label;
}

// Shrinks a label that would run out of its box (the text field of the
// panel picture) so that it fits whole; a label that fits keeps its size.
void fitInto(eng::Label* label, const eng::Size& box) {
    const eng::Size size = label->getContentSize();
    label->setScale(DetailSprite::fitScale(size, box));
}

// The battle running now, if any.
GameScene* runningBattle() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    // The battle is looked for only among the scene's direct children, so one nested deeper would
    // not be found.
    for (const eng::RefPtr<eng::Node>& child : scene->getChildren())
        if (auto* battle = dynamic_cast<GameScene*>(child.get())) return battle;
    return nullptr;
}

void fadeAndRemove(eng::Node* node, float seconds) {
    if (!node) return;
    // Running actions are stopped first, so that an unfinished fade-in cannot work against the
    // fade-out.
    node->stopAllActions();
    node->runAction(eng::Sequence::create(eng::FadeOut::create(seconds), eng::RemoveSelf::create()));
}

}  // namespace

eng::RefPtr<DetailSprite> DetailSprite::create(CustomSprite* item, int kind) {
    eng::RefPtr<DetailSprite> face(new DetailSprite());
    if (!face->initWithItem(item, kind)) return nullptr;
    return face;
}

DetailSprite::~DetailSprite() {
    GameManager::releaseBranchChild(this);
}

bool DetailSprite::initWithItem(CustomSprite* item, int kind) {
    if (!eng::Sprite::init()) return false;
    setCascadeOpacityEnabled(true);
    kind_ = kind;
    switch (kind) {
        case KIND_CARD: {
            auto* card = dynamic_cast<Card*>(item);
            // The cast leaves item_ null when the item is not a card, which the next check turns
            // into a failed creation.
            if (card) item_ = Card::createCard(card);
            if (!item_ || !initDetailCard()) {
                eng::log("detail card error");
                return false;
            }
            return true;
        }
        case KIND_GEAR: {
            auto* gear = dynamic_cast<Gear*>(item);
            if (gear) item_ = Gear::createGear(gear);
            if (!item_ || !initDetailGear()) {
                eng::log("detail gear error");
                return false;
            }
            return true;
        }
        default:
            eng::log("non detail case.");
            return false;
    }
}

eng::Vec2 DetailSprite::damageBadgePosition(float panelWidth) {
    return eng::Vec2(
        8.0f + kCardWidth * 0.75f + static_cast<float>(static_cast<int>(panelWidth - kCardWidth)),
        kCardHeight * 4.0f / 6.0f);
}

// Width is fitted first, then the height that remains after that scaling. Content of 400 x 300 in
// a 200 x 100 box gets 0.5 from the width, is still 150 high, and so ends at 100 / 300, about
// 0.33. The tests for a size above zero keep empty content from being divided by.
float DetailSprite::fitScale(const eng::Size& content, const eng::Size& box) {
    float scale = 1.0f;
    if (content.width > box.width && content.width > 0) scale = box.width / content.width;
    if (content.height * scale > box.height && content.height > 0) scale = box.height / content.height;
    return scale;
}

eng::Rect DetailSprite::textField(const eng::Size& panel, float artX) {
    // The panel picture's text field: from a small margin on the left to the
    // art window (centred on the art position), from below the name plate to
    // near the bottom edge.
    const float margin = panel.width * 0.035f;
    // With a 1000 x 500 panel and artX 815 the margin is 35 and the window 300, so the right edge
    // is 815 - 150 - 70 = 595. The field is then (35, 50) with size 560 x 350, its top at 400.
    const float window = artWindow(panel);
    const float right = artX - window / 2 - margin * 2;
    return eng::Rect(margin, panel.height * 0.1f, right - margin, panel.height * 0.7f);
}

// Each hand line takes 40 units, so a body top of 378 with two hand lines puts the icon's top at
// 298.
eng::Vec2 DetailSprite::throwIconCorner(float bodyTop, int handLines) {
    return eng::Vec2(25.0f, bodyTop - 40.0f * static_cast<float>(handLines));
}

eng::Vec2 DetailSprite::namePlace(const eng::Size& panel) {
    return eng::Vec2(33.0f, panel.height * 0.885f);
}

float DetailSprite::bodyTop(const eng::Size& panel) {
    // 22 below the top of the text field, which begins a fifth of the way down.
    return panel.height * 0.8f - 22.0f;
}

// A gear's art is pushed up until only a 3.5% margin is left above its window, which frees the
// space below it for the Use button. On a 1000 x 500 panel that is y = 500 - 150 - 17.5 = 332.5,
// against 250 for a card.
eng::Vec2 DetailSprite::artPlace(const eng::Size& panel, int kind) {
    const float x = panel.width - kArtFromRight;
    if (kind != KIND_GEAR) return eng::Vec2(x, panel.height / 2);
    const float side = artWindow(panel);
    return eng::Vec2(x, panel.height - side / 2 - panel.height * 0.035f);
}

bool DetailSprite::initDetailCard() {
    auto* card = dynamic_cast<Card*>(item_.get());
    if (!card) return false;
    const std::string type = Card::getTypeWord(card->getCardType());
    // The type word doubles as the picture folder, so a card type without one has no panel to
    // show.
    if (type.empty()) return false;
    if (!setTexture(type + "/detail.png")) return false;
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    const eng::Size panel = getContentSize();
    const float width = panel.width;
    const float top = bodyTop(panel);

    auto art = eng::Sprite::create(card->getImagePath());
    if (!art) return false;
    art->setPosition(artPlace(panel, KIND_CARD));
    addChild(art, 1);
    name_ = nameLabel(card->getCardName(), panel);
    if (!name_) return false;
    addChild(name_, 2);

    // z is the next free draw order. The badge and its number take 3 and 4 when present, which
    // moves the icons and the body up to start at 5.
    int z = 3;
    // The count is the damage taken, shown as a negative number: a count of 3 reads "-3". An
    // undamaged weapon gets no badge.
    if (card->getCardType() == CARD_GEAR && card->getCount() > 0) {
        const eng::Vec2 at = damageBadgePosition(width);
        damageIcon_ = eng::Sprite::create("card/gear_damage.png");
        if (!damageIcon_) return false;
        damageIcon_->setScale(0.9f);
        damageIcon_->setPosition(at);
        addChild(damageIcon_, 3);
        std::string text = "-";
        text += std::to_string(card->getCount());
        auto damage = eng::Label::createWithTTF(text, kBold, 32, eng::Size(), eng::TextHAlignment::CENTER);
        if (!damage) return false;
        damage->setTextColor(eng::Color4B(129, 102, 91, 255));
        damage->setPosition(at);
        addChild(damage, 4);
        z = 5;
    }

    // Composed before the icons, because the number of hand lines decides whether the hand icon
    // appears and how far down the throw icon sits.
    const DetailText::CardBody body = DetailText::composeCard(*card);
    if (body.handLines > 0) {
        handIcon_ = eng::Sprite::create("card/hand.png");
        if (!handIcon_) return false;
        handIcon_->setAnchorPoint(eng::Vec2(0, 1));
        handIcon_->setPosition(25, top);
        addChild(handIcon_, z++);
    }
    if (card->getThrowable()) {
        throwIcon_ = eng::Sprite::create("card/throw.png");
        if (!throwIcon_) return false;
        throwIcon_->setAnchorPoint(eng::Vec2(0, 1));
        throwIcon_->setPosition(throwIconCorner(top, body.handLines));
        addChild(throwIcon_, z++);
    }
    body_ = bodyLabel(body.text, 38);
    if (!body_) return false;
    body_->setPosition(33, top);
    // Must follow setPosition, since the room left for the text is measured from where the label
    // stands.
    fitBody();
    addChild(body_, z);
    return true;
}

bool DetailSprite::initDetailGear() {
    auto* gear = dynamic_cast<Gear*>(item_.get());
    if (!gear) return false;
    if (!setTexture("suit/ui/panel_detail_" + std::to_string(gear->getTier()) + ".png")) return false;
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    const eng::Size panel = getContentSize();

    auto art = eng::Sprite::create(gear->getImagePath() + "slot.png");
    if (!art) return false;
    art->setPosition(artPlace(panel, KIND_GEAR));
    addChild(art, 1);
    name_ = nameLabel(gear->getGearName(), panel);
    if (!name_) return false;
    addChild(name_, 2);

    const std::string text = DetailText::composeGear(*gear);
    // A gear with nothing to tell gets no body label at all, so body_ may stay null on a finished
    // gear face.
    if (!text.empty()) {
        body_ = bodyLabel(text, 40);
        if (!body_) return false;
        body_->setPosition(40, bodyTop(panel) - 5);
        addChild(body_, 3);
    }
    fitBody();

    const SkillTurnBase* skill = gear->getTurnSkill();
    // Returning true here means the face is complete without a button, not that something failed.
    if (!skill || skill->getSkillType() != SKILL_ACTIVE) return true;
    const CurrentState state = Account::getInstance()->getGameState();
    // In the town state there is no fight to use the skill in, so the button is left out.
    if (state == STATE_MAINFRAME) return true;
    useButton_ = eng::Button::create("suit/ui/button.png");
    if (!useButton_) return false;
    useButton_->setTitleFontName(kBold);
    useButton_->setTitleFontSize(55);
    // Dark on the gold button, as the other gold buttons' titles.
    useButton_->setTitleColor(eng::Color3B(56, 55, 54));
    useButton_->setTitleText(state == STATE_TUTORIAL ? "use" : "Use");
    useButton_->setPressedActionEnabled(true);
    useButton_->setZoomScale(0);
    // Under the art window.
    useButton_->setPosition(artPlace(panel, KIND_GEAR).x, 92);
    useButton_->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
        if (type == eng::Button::TouchEventType::ENDED) useSkill();
    });
    addChild(useButton_, 4);
    return true;
}

// Fits both labels once they are placed; either may be missing. Scaling works from the unscaled
// content size, and the body's top-left anchor keeps its first line in place while it shrinks.
void DetailSprite::fitBody() {
    const eng::Rect field = textField(getContentSize(), getContentSize().width - kArtFromRight);
    if (body_) {
        const eng::Vec2 at = body_->getPosition();
        // The box runs from the label's own corner to the field's right edge, less 4, and down to
        // the field's bottom. A card body at (33, 378) on the 1000 x 500 panel gets 558 x 328.
        fitInto(body_.get(), eng::Size(field.getMaxX() - at.x - 4, at.y - field.getMinY()));
    }
    // The name plate holds the name, left of the type emblem.
    if (name_) fitInto(name_.get(), eng::Size(field.getMaxX() - 33 - getContentSize().height * 0.13f, 50));
}

// The face holds a copy, so the charge has to be spent on the worn original, matched by id. The
// tutorial returns the copy itself. Null means that no valid adventurer is selected or that the
// gear is no longer worn.
Gear* DetailSprite::findWornGear() const {
    auto* shown = dynamic_cast<Gear*>(item_.get());
    if (!shown) return nullptr;
    Account* account = Account::getInstance();
    if (account->getGameState() == STATE_TUTORIAL) return shown;
    auto& regions = account->getRegions();
    const int selected = account->getSelectedCharacter();
    if (selected < 0 || selected >= static_cast<int>(regions.size()) || !regions[selected]) return nullptr;
    for (Gear* worn : regions[selected]->getWornGear())
        if (worn && worn->getID() == shown->getID()) return worn;
    return nullptr;
}

void DetailSprite::useSkill() {
    eng::Node* popup = getParent();
    // A pop-up that is still fading in or already closing ignores the press, so a second tap
    // during the closing fade cannot fire again.
    if (popup && popup->getNumberOfRunningActions() > 0) return;
    Gear* gear = findWornGear();
    if (!gear) {
        eng::log("search not gear... please check!");
        return;
    }
    SkillTurnBase* turn = gear->getTurnSkill();
    // The skill type is checked here before the static_cast below, which relies on it.
    if (!turn || turn->getSkillType() != SKILL_ACTIVE || !turn->runableSkill()) return;
    auto* skill = static_cast<SkillActive*>(turn);
    // Holds a reference to this face until the method ends, because firing the skill or closing
    // the panels may drop the others.
    eng::RefPtr<DetailSprite> self(this);
    // The charge is emptied before the skill runs and put back to its maximum if there was no
    // battle to run it in. Code reached from the skill therefore already sees it as spent.
    skill->setTurn(0);
    if (!fireActiveSkill(skill, gear)) {
        skill->setTurn(skill->getTurnMax());
        return;
    }
    if (popup) fadeAndRemove(popup, 0.1f);
    // Reached only after the skill has fired; the failure path above returns with the charge
    // restored.
    gear->updateTurn();
    // The battle's gear panel closes the battle's way: the worn gear it shows leaves it first.
    if (GameScene* battle = runningBattle()) battle->closeGearLayer();
}

bool DetailSprite::fireActiveSkill(SkillActive* skill, Gear* gear) {
    // The battle scene runs the skill on its fighters; without a battle
    // there is nobody to run it on, and the charge is kept.
    GameScene* battle = runningBattle();
    if (!battle) {
        eng::log("active skill %d of gear %d: no battle scene to run it", skill->getRefID(), gear->getID());
        return false;
    }
    ActiveSkillUse::use(skill, battle);
    return true;
}
