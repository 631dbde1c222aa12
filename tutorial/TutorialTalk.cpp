/*
 * Fills a line's fields in one call; with no setters and a private constructor, a line stays as
 * create returned it.
 */
#include "tutorial/TutorialTalk.h"

eng::RefPtr<TutorialTalk> TutorialTalk::create(const std::string& talker, const std::string& talk,
                                               bool character, bool position, int face, bool callArrow) {
    eng::RefPtr<TutorialTalk> line(new TutorialTalk());
    line->talker_ = talker;
    line->talk_ = talk;
    line->character_ = character;
    line->position_ = position;
    line->face_ = face;
    line->callArrow_ = callArrow;
    return line;
}
