/*
 * Builds one story line from its stored values and puts together the file name of its portrait.
 */
#include "quests/Talk.h"

eng::RefPtr<Talk> Talk::createTalk(int id, int talkerID, const std::string& talker, const std::string& text,
                                   const std::string& pathCharacter, int position,
                                   const std::string& pathBackground, int face, int timing) {
    eng::RefPtr<Talk> talk(new Talk());
    talk->id_ = id;
    talk->talkerID_ = talkerID;
    talk->talker_ = talker;
    talk->text_ = text;
    talk->pathCharacter_ = pathCharacter;
    talk->talkPosition_ = static_cast<TalkPosition>(position);
    talk->pathBackground_ = pathBackground;
    talk->face_ = face;
    // Battle timings lie above the three named values; the enum's int base lets the cast keep them
    // unchanged.
    talk->timing_ = static_cast<TalkTiming>(timing);
    return talk;
}

std::string Talk::getPathCharacterTotal() const {
    // No separator is added: folder "a/" with face 4 gives "a/4.png".
    return pathCharacter_ + std::to_string(face_) + ".png";
}
