/*
 * Holds the two names in function-local statics, created on first use, so they can be read even
 * during another file's static initialisation.
 */
#include "engine/GameName.h"

namespace eng {

namespace {

std::string& titleValue() {
    static std::string value = "Game";
    return value;
}

std::string& shortNameValue() {
    static std::string value = "game";
    return value;
}

}  // namespace

void GameName::set(const std::string& title, const std::string& shortName) {
    // An empty argument leaves that name unchanged.
    if (!title.empty()) titleValue() = title;
    if (!shortName.empty()) shortNameValue() = shortName;
}

const std::string& GameName::title() {
    return titleValue();
}

const std::string& GameName::shortName() {
    return shortNameValue();
}

}  // namespace eng
