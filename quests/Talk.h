#pragma once

#include "engine/Ref.h"
#include "engine/RefPtr.h"

#include <string>

// When a talk line is shown. 0 to 2 belong to the quest screen (opening an
// offered, an accepted or a complete quest); from 3 on they belong to the
// battle: 3 + 3 x (the stage's place in its dungeon) + the battle moment.
enum TalkTiming : int {
    TALK_OFFER = 0,
    TALK_PROCEEDING = 1,
    TALK_COMPLETE = 2,
};

// Where the speaker's portrait stands. Any other stored value puts the
// portrait off-screen.
enum TalkPosition : int {
    TALK_LEFT = 0,
    TALK_CENTER = 1,
    TALK_RIGHT = 2,
};

// The number of the portrait picture within the speaker's folder.
using TalkFace = int;

// One line of a story scene: who speaks (with the portrait folder and the
// picture number of the face), what is said, where the portrait stands, the
// background picture behind it, and when in the quest the line is shown.
// Built from a talk row joined with the speaker's character row; the talk
// screen reads it, nothing changes it after loading.
class Talk : public eng::Ref {
public:
    // The talker id of the player's own adventurer: name and portrait come
    // from the selected character instead of the character table.
    static constexpr int kPlayerTalker = 6914;

    static eng::RefPtr<Talk> createTalk(int id, int talkerID, const std::string& talker,
                                        const std::string& text, const std::string& pathCharacter,
                                        int position, const std::string& pathBackground, int face,
                                        int timing);

    // The portrait file: the folder, the face number, ".png".
    std::string getPathCharacterTotal() const;

    int getID() const { return id_; }
    void setID(int id) { id_ = id; }
    int getTalkerID() const { return talkerID_; }
    void setTalkerID(int talkerID) { talkerID_ = talkerID; }
    const std::string& getTalker() const { return talker_; }
    void setTalker(const std::string& talker) { talker_ = talker; }
    const std::string& getText() const { return text_; }
    void setText(const std::string& text) { text_ = text; }
    const std::string& getPathCharacter() const { return pathCharacter_; }
    void setPathCharacter(const std::string& path) { pathCharacter_ = path; }
    TalkPosition getTalkPosition() const { return talkPosition_; }
    void setTalkPosition(TalkPosition position) { talkPosition_ = position; }
    const std::string& getPathBackground() const { return pathBackground_; }
    void setPathBackground(const std::string& path) { pathBackground_ = path; }
    TalkFace getFace() const { return face_; }
    void setFace(TalkFace face) { face_ = face; }
    TalkTiming getTiming() const { return timing_; }
    void setTiming(TalkTiming timing) { timing_ = timing; }

private:
    Talk() = default;

    int id_ = -1;
    int talkerID_ = -1;
    std::string talker_;
    std::string text_;
    std::string pathCharacter_;
    TalkPosition talkPosition_ = TALK_LEFT;
    std::string pathBackground_;
    TalkFace face_ = 4;
    TalkTiming timing_ = TALK_OFFER;
};
