#pragma once

#include "engine/ModalLayer.h"
#include "engine/RefPtr.h"

#include <string>

namespace eng {
class Button;
class Label;
class Sprite;
}  // namespace eng

// The battle help pages: six pages shown before the first battle (closed only
// from the last page, which marks the battle tutorial as seen), or the five
// pages of battle or card help the settings open (closable on any page). Each
// page is a picture with its title and a few lines of words on it
// (GuidePage). Two arrows page back and forth; the back button closes.
class BattleGuide : public eng::ModalLayer {
public:
    static constexpr int TAG_PREV = 100;
    static constexpr int TAG_NEXT = 101;
    static constexpr int TAG_PAGE = 102;
    static constexpr int TAG_BACK = 103;
    static constexpr int TAG_TITLE = 104;  // on the page picture
    static constexpr int TAG_BODY = 105;
    static constexpr int TAG_IN_BATTLE = 30004;
    static constexpr int TAG_FROM_SETTINGS = 55000;

    static eng::RefPtr<BattleGuide> create(bool sixPages, bool cardPictures);

    // The page after next and previous presses.
    static int nextPageOf(int page, int lastPage) { return page + 1 < lastPage ? page + 1 : lastPage; }
    static int prevPageOf(int page) { return page < 2 ? 0 : page - 1; }
    static std::string pagePicture(bool cardPictures, int page);

    void nextPage();
    void prevPage();
    void checkPrevButton();
    void checkNextButton();
    void close();

    int getPage() const { return page_; }
    int getLastPage() const { return lastPage_; }
    eng::Button* getPrevButton() const { return prev_.get(); }
    eng::Button* getNextButton() const { return next_.get(); }
    eng::Button* getBackButton() const { return back_.get(); }
    eng::Sprite* getPagePicture() const { return picture_.get(); }
    eng::Label* getTitleLabel() const { return title_.get(); }
    eng::Label* getBodyLabel() const { return body_.get(); }

    void cleanup() override;

private:
    BattleGuide() = default;
    bool initWith(bool sixPages, bool cardPictures);
    void showPage();

    int page_ = 0;
    int lastPage_ = 4;
    bool cardPictures_ = false;
    bool closing_ = false;
    eng::RefPtr<eng::Sprite> picture_;
    eng::RefPtr<eng::Button> prev_;
    eng::RefPtr<eng::Button> next_;
    eng::RefPtr<eng::Button> back_;
    eng::RefPtr<eng::Label> title_;
    eng::RefPtr<eng::Label> body_;
};
