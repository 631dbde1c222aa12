/*
 * Builds a static page from a dimmed backdrop, the given name and a fixed note beneath it. create
 * hands out the page only when initWithName has succeeded, so a missing picture or font gives an
 * empty pointer.
 */
#include "town/EmptyPage.h"

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

eng::RefPtr<EmptyPage> EmptyPage::create(const std::string& name) {
    eng::RefPtr<EmptyPage> page(new EmptyPage());
    if (!page->initWithName(name)) return nullptr;
    return page;
}

bool EmptyPage::initWithName(const std::string& name) {
    if (!Layer::init()) return false;
    name_ = name;
    eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::RefPtr<eng::Sprite> back = eng::Sprite::create("mainframe/pub_layer_blur.png");
    if (!back) return false;
    back->setAnchorPoint(eng::Vec2(0, 0));
    back->setPosition(0, 0);
    // Tinting with 110 of 255 per channel leaves about 43 percent of the picture's brightness, so
    // the text stands out.
    back->setColor(eng::Color3B(110, 110, 110));
    addChild(back, 0);

    eng::RefPtr<eng::Label> title =
        eng::Label::createWithTTF(name, "fonts/bold.otf", 90, eng::Size(), eng::TextHAlignment::CENTER);
    eng::RefPtr<eng::Label> note = eng::Label::createWithTTF("Not open yet.", "fonts/bold.otf", 48,
                                                             eng::Size(), eng::TextHAlignment::CENTER);
    // Both labels are checked before either is touched.
    if (!title || !note) return false;
    title->enableOutline(eng::Color4B(0, 0, 0, 255), 4);
    title->setPosition(win.width * 0.5f, win.height * 0.55f);
    addChild(title, 1, TAG_NAME_LABEL);
    note->setTextColor(eng::Color4B(209, 209, 209, 255));
    note->setPosition(win.width * 0.5f, win.height * 0.55f - 120);
    addChild(note, 1, TAG_NOTE_LABEL);
    return true;
}
