#pragma once

#include <string>

namespace eng {

// The name of the game the engine runs, handed over by the game before the
// engine needs it (Runtime::main takes it from its hooks first thing; a
// program that uses the engine without Runtime::main sets it itself). The
// title names the window and the recordings; the short name is what the
// engine files things under: the command in the usage and replay lines and
// the error messages, the data folder ($XDG_DATA_HOME/NAME/), the data
// directory's lock (NAME.lock), screenshots (NAME-DATE-TIME.png), the first
// line of the settings file (NAME-settings 2) and the installed resources
// (share/games/NAME). Until a game sets them they are "Game" and "game".
class GameName {
public:
    static void set(const std::string& title, const std::string& shortName);
    static const std::string& title();
    static const std::string& shortName();
};

}  // namespace eng
