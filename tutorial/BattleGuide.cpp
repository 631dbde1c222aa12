/*
 * Shows a modal stack of help pages by changing the texture and words of one picture instead of
 * building a node per page. initWith creates the nodes and ends in showPage, which the arrows call
 * again after moving page_, and which brings buttons, picture and text into line with it. close
 * sets closing_, which stops further paging while the layer fades and removes itself.
 */
#include "tutorial/BattleGuide.h"

#include "engine/Actions.h"
#include "engine/Button.h"
#include "db/SettingsKeys.h"
#include "engine/Label.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "tutorial/GuidePage.h"

#include <cstdio>

namespace {
const eng::Vec2 kCentre(540, 1005);
constexpr float kButtonY = 215.0f;

// The words on a page picture (900 x 1200, its icon in the top fifth): the
// title under the icon, the body below it, dark ink on the light page.
const eng::Color4B kInk(62, 44, 30, 255);
constexpr float kTitleFromTop = 420.0f;
constexpr float kBodyFromTop = 500.0f;
constexpr float kBodyMargin = 100.0f;
constexpr float kBodyBottom = 90.0f;
}  // namespace

eng::RefPtr<BattleGuide> BattleGuide::create(bool sixPages, bool cardPictures) {
    eng::RefPtr<BattleGuide> guide(new BattleGuide());
    if (!guide->initWith(sixPages, cardPictures)) return nullptr;
    return guide;
}

std::string BattleGuide::pagePicture(bool cardPictures, int page) {
    char name[48];
    // Page 3 without card pictures gives tutorial/guide_3.png. The buffer has room for either
    // pattern with any int.
    std::snprintf(name, sizeof name, cardPictures ? "tutorial/card_%d.png" : "tutorial/guide_%d.png", page);
    return name;
}

bool BattleGuide::initWith(bool sixPages, bool cardPictures) {
    if (!eng::ModalLayer::init()) return false;
    // Pages count from 0, so 5 means six pages and 4 means five. The value 5 also serves later as
    // the mark of the six-page guide.
    lastPage_ = sixPages ? 5 : 4;
    cardPictures_ = cardPictures;
    // Lets the fade run on the layer in close carry over to its children.
    setCascadeOpacityEnabled(true);
    eng::RefPtr<eng::Sprite> dim = eng::Sprite::create("popup/bg_none.png");
    eng::RefPtr<eng::Sprite> frame = eng::Sprite::create("tutorial/guide_bg.png");
    picture_ = eng::Sprite::create(pagePicture(cardPictures_, 0));
    prev_ = eng::Button::create("suit/ui/arrow_left.png");
    next_ = eng::Button::create("suit/ui/arrow_right.png");
    back_ = eng::Button::create("mainframe/pub_button_back.png");
    if (!dim || !frame || !picture_ || !prev_ || !next_ || !back_) return false;
    dim->setAnchorPoint(eng::Vec2(0, 0));
    addChild(dim, 0);
    frame->setPosition(kCentre);
    addChild(frame, 1);
    picture_->setPosition(kCentre);
    addChild(picture_, 2, TAG_PAGE);
    const eng::Size page = picture_->getContentSize();
    // For a 900 x 1200 page the body box is 700 x 610. Its top centre sits at height 700, so it
    // ends 90 above the lower edge. These sizes come from page 0's picture, so the other pages
    // need the same size.
    const eng::Size bodyBox(page.width - 2 * kBodyMargin, page.height - kBodyFromTop - kBodyBottom);
    title_ = eng::Label::createWithTTF("", "fonts/bold.otf", 56, eng::Size(bodyBox.width, 70),
                                       eng::TextHAlignment::CENTER);
    body_ = eng::Label::createWithTTF("", "fonts/thin.otf", 40, bodyBox, eng::TextHAlignment::LEFT);
    if (!title_ || !body_) return false;
    title_->setTextColor(kInk);
    title_->setAlignment(eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
    title_->setPosition(page.width / 2, page.height - kTitleFromTop);
    picture_->addChild(title_, 1, TAG_TITLE);
    body_->setTextColor(kInk);
    body_->setAlignment(eng::TextHAlignment::LEFT, eng::TextVAlignment::TOP);
    body_->setLineSpacing(8);
    body_->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    body_->setPosition(page.width / 2, page.height - kBodyFromTop);
    picture_->addChild(body_, 1, TAG_BODY);

    prev_->setPosition(144, kButtonY);
    next_->setPosition(930, kButtonY);
    back_->setPosition(540, kButtonY);
    for (eng::Button* arrow : {prev_.get(), next_.get()}) {
        arrow->setEnabled(false);
        arrow->setVisible(false);
    }
    // The six-page guide starts without a way out; showPage enables the button on reaching page 5
    // and does not hide it when the player pages back.
    const bool closable = lastPage_ != 5;
    back_->setEnabled(closable);
    back_->setVisible(closable);
    prev_->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
        if (type == eng::Button::TouchEventType::ENDED) prevPage();
    });
    next_->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
        if (type == eng::Button::TouchEventType::ENDED) nextPage();
    });
    back_->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
        if (type == eng::Button::TouchEventType::ENDED) close();
    });
    addChild(prev_, 3, TAG_PREV);
    addChild(next_, 3, TAG_NEXT);
    addChild(back_, 3, TAG_BACK);
    showPage();
    return true;
}

void BattleGuide::showPage() {
    checkPrevButton();
    checkNextButton();
    if (page_ == lastPage_) {  // once shown, the way out stays
        back_->setEnabled(true);
        back_->setVisible(true);
    }
    // The sprite itself is kept, so the title and body labels attached to it stay in place.
    picture_->setTexture(pagePicture(cardPictures_, page_));
    const GuidePage& words = GuidePage::of(cardPictures_, page_);
    title_->setString(words.getTitle());
    body_->setString(words.getBody());
}

void BattleGuide::checkPrevButton() {
    const bool on = page_ >= 1;
    prev_->setEnabled(on);
    prev_->setVisible(on);
}

void BattleGuide::checkNextButton() {
    const bool on = page_ < lastPage_;
    next_->setEnabled(on);
    next_->setVisible(on);
}

void BattleGuide::nextPage() {
    if (closing_) return;
    // The step is clamped: from page 3 of a guide ending at 4 it gives 4, and from 4 it gives 4
    // again.
    page_ = nextPageOf(page_, lastPage_);
    showPage();
}

void BattleGuide::prevPage() {
    if (closing_) return;
    page_ = prevPageOf(page_);
    showPage();
}

void BattleGuide::close() {
    if (closing_) return;
    closing_ = true;
    // The flag is written before the fade starts, so it does not depend on the fade finishing.
    // Card help and the five-page guide leave it alone.
    if (lastPage_ == 5 && !cardPictures_)
        eng::SettingsStore::getInstance().setBoolForKey(SettingsKeys::GAME_TUTORIAL, true);
    for (eng::Button* button : {prev_.get(), next_.get(), back_.get()}) button->setEnabled(false);
    runAction(eng::Sequence::create(eng::FadeOut::create(0.3f), eng::RemoveSelf::create()));
}

// The listeners capture this, so they are dropped before the base cleanup. The buttons are tested
// because initWith can fail before they exist.
void BattleGuide::cleanup() {
    for (eng::Button* button : {prev_.get(), next_.get(), back_.get()})
        if (button) button->addTouchEventListener(nullptr);
    eng::ModalLayer::cleanup();
}
