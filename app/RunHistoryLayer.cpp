/*
 * Shows finished runs in a modal page: the totals on top, a scrolling list with two lines a run,
 * and a close button below. showOn() reads the runs and the totals from the database once and
 * hands them to the builder, so an open page does not follow later changes. The static text
 * functions turn those values into the labels' words. The close button and the back key share one
 * rule: they act only while no action runs, so not during a fade.
 */
#include "app/RunHistoryLayer.h"

#include "db/DatabaseManager.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/KeyListener.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

namespace {

const char* const kBold = "fonts/bold.otf";
const char* const kThin = "fonts/thin.otf";
const eng::Color4B kText(230, 230, 230, 255);
const eng::Color4B kDim(190, 190, 190, 255);
const eng::Color4B kClear(150, 220, 120, 255);
const eng::Color4B kDeath(235, 120, 110, 255);
constexpr float kRowHeight = 118.0f;
constexpr float kListWidth = 760.0f;
constexpr float kListHeight = 900.0f;
// The list covers y 190 to 1090 of the panel, above the close button centred at 96. The totals sit
// 165 below the panel's top edge, so the picture must be higher than 1255 for them to stay clear
// of the list.
constexpr float kListBottom = 190.0f;

}  // namespace

eng::RefPtr<RunHistoryLayer> RunHistoryLayer::create(const std::vector<RunHistory::Entry>& runs,
                                                     const RunHistory::Totals& totals) {
    eng::RefPtr<RunHistoryLayer> layer(new RunHistoryLayer());
    if (!layer->initWith(runs, totals)) return nullptr;
    return layer;
}

RunHistoryLayer* RunHistoryLayer::showOn(eng::Node* parent) {
    if (!parent) return nullptr;
    DatabaseManager* db = DatabaseManager::getInstance();
    eng::RefPtr<RunHistoryLayer> layer = create(RunHistory::recent(db), RunHistory::totals(db));
    if (!layer) {
        eng::log("The run history could not be built");
        return nullptr;
    }
    layer->setOpacity(0);
    // z 31 is one above a pop-up's usual 30. A pop-up opened later on the same parent takes at
    // least 32 through PopupLayer::zOrderOn() and so covers this page.
    parent->addChild(layer, 31, TAG);
    layer->runAction(eng::FadeIn::create(FADE_SECONDS));
    return layer.get();
}

std::string RunHistoryLayer::totalsText(const RunHistory::Totals& totals) {
    return "Runs " + std::to_string(totals.runs) + "   Clears " + std::to_string(totals.clears) +
           "   Best tower floor " + std::to_string(totals.bestFloor);
}

// An entry without a place name is shown as "Dungeon". The floor is added only to a tower run that
// has one: a place named "Tower" with floor 7 begins "Tower - floor 7", followed by the outcome.
std::string RunHistoryLayer::headText(const RunHistory::Entry& run) {
    std::string where = run.placeName.empty() ? std::string("Dungeon") : run.placeName;
    if (run.place == RunHistory::PLACE_TOWER && run.floor > 0)
        where += " - floor " + std::to_string(run.floor);
    return where + "   " + RunHistory::outcomeName(run.outcome);
}

std::string RunHistoryLayer::detailText(const RunHistory::Entry& run) {
    // A date written as YYYY-MM-DD HH:MM:SS has 19 characters and loses its seconds. A shorter or
    // empty one passes through whole, since substr() from 0 does not throw.
    std::string date = run.date.substr(0, 16);  // to the minute
    return run.adventurer + "   rooms " + std::to_string(run.rooms) + "   gold " + std::to_string(run.gold) +
           "   " + date;
}

bool RunHistoryLayer::initWith(const std::vector<RunHistory::Entry>& runs, const RunHistory::Totals& totals) {
    if (!ModalLayer::init()) return false;
    setCascadeOpacityEnabled(true);
    eng::RefPtr<eng::Sprite> dim = eng::Sprite::create("popup/bg_none.png");
    eng::RefPtr<eng::Sprite> panel = eng::Sprite::create("setting/runs_panel.png");
    closeButton_ = eng::Button::create("ui/short_button.png");
    // The pictures are required and a missing one fails the whole page, whereas a label that
    // cannot be made is just left out.
    if (!dim || !panel || !closeButton_) return false;
    dim->setAnchorPoint(eng::Vec2(0, 0));
    addChild(dim, 0);
    eng::Size size = getContentSize();
    panel->setPosition(size.width * 0.5f, size.height * 0.5f);
    panel->setCascadeOpacityEnabled(true);
    addChild(panel, 1);
    const eng::Size box = panel->getContentSize();
    const float half = box.width * 0.5f;

    if (auto sum = eng::Label::createWithTTF(totalsText(totals), kBold, 38)) {
        sum->setTextColor(kText);
        sum->fitWidth(box.width - 80);
        sum->setPosition(half, box.height - 165);
        panel->addChild(sum);
    }

    list_ = eng::ScrollView::create();
    if (!list_) return false;
    list_->setDirection(eng::ScrollView::Direction::VERTICAL);
    list_->setContentSize(eng::Size(kListWidth, kListHeight));
    list_->setClippingEnabled(true);
    list_->setBounceEnabled(true);
    list_->setPosition(half - kListWidth * 0.5f, kListBottom);
    panel->addChild(list_);
    // Counts the runs handed in, including one whose labels could not be made.
    rows_ = runs.size();
    // The inner area is never lower than the view. 7 runs need 826 and get 900, so nothing
    // scrolls; 8 need 944, and from there on the list scrolls.
    const float inner = std::max(kListHeight, kRowHeight * static_cast<float>(runs.size()));
    list_->setInnerContainerSize(eng::Size(kListWidth, inner));
    if (runs.empty()) {
        if (auto none = eng::Label::createWithTTF("No run finished yet", kThin, 40)) {
            none->setTextColor(kDim);
            none->setPosition(kListWidth * 0.5f, inner - 60);
            list_->getInnerContainer()->addChild(none);
        }
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        // y grows upwards, so rows are placed down from the top edge. With 10 runs inner is 1180:
        // the first row starts at 1180, the second at 1062, and the last at 118, which ends it at
        // 0.
        const float top = inner - kRowHeight * static_cast<float>(i);
        auto head = eng::Label::createWithTTF(headText(runs[i]), kBold, 38);
        auto detail = eng::Label::createWithTTF(detailText(runs[i]), kThin, 32);
        // The row's place comes from its index, so a skipped run leaves a gap and the others do
        // not move.
        if (!head || !detail) continue;
        const bool clear = runs[i].outcome == RunHistory::OUTCOME_CLEAR;
        // Clears and deaths have their own colours; any other outcome keeps the plain text colour.
        head->setTextColor(clear ? kClear : runs[i].outcome == RunHistory::OUTCOME_DEATH ? kDeath : kText);
        // Anchored at the left edge, so lines of different length all start at x 10; fitting to 20
        // less than the list leaves the same 10 on the right.
        head->setAnchorPoint(eng::Vec2(0, 0.5f));
        head->fitWidth(kListWidth - 20);
        head->setPosition(10, top - 34);
        detail->setTextColor(kDim);
        detail->setAnchorPoint(eng::Vec2(0, 0.5f));
        detail->fitWidth(kListWidth - 20);
        detail->setPosition(10, top - 82);
        list_->getInnerContainer()->addChild(head);
        list_->getInnerContainer()->addChild(detail);
    }
    // A container of 1180 is moved to 900 - 1180 = -280, which brings its top edge level with the
    // view's. A list that fits gives 0.
    list_->setInnerContainerPosition(eng::Vec2(0, kListHeight - inner));  // the newest at the top

    closeButton_->setTitleFontName(kBold);
    closeButton_->setTitleFontSize(42);
    closeButton_->setTitleText("close");
    closeButton_->setPressedActionEnabled(true);
    closeButton_->setPosition(half, 96);
    closeButton_->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
        if (type == eng::Button::TouchEventType::ENDED && getNumberOfRunningActions() == 0) close();
    });
    panel->addChild(closeButton_);

    // The back key closes the page, and nothing behind it.
    eng::RefPtr<eng::KeyListener> keys = eng::KeyListener::create();
    keys->onKeyReleased = [this](eng::KeyCode key, eng::Event* event) {
        if (key != eng::KeyCode::BACK) return;
        // Stopped before the test below, so a back key pressed during a fade is used up here as
        // well.
        event->stopPropagation();
        if (getNumberOfRunningActions() == 0) close();
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

// Does nothing during the fade-in and after a first call, so the removal is started only once.
// Unlike the pop-up's closeLayer() it does not cut a running fade short.
void RunHistoryLayer::close() {
    if (getNumberOfRunningActions() > 0) return;
    runAction(eng::Sequence::create(eng::FadeOut::create(FADE_SECONDS), eng::RemoveSelf::create()));
}
