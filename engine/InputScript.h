#pragma once

#include "engine/KeyListener.h"
#include "engine/Vec2.h"

#include <cstddef>
#include <string>
#include <vector>

namespace eng {

// A scripted run: timed taps, drags, back presses, screenshots and the end.
// One command a line, times in simulated seconds from the start, positions
// in design coordinates; blank lines and lines starting with '#' are skipped.
//   at T tap X Y
//   at T drag X1 Y1 X2 Y2 [SECONDS]
//   at T press X Y      the touch goes down (a recorded session: each
//   at T move X Y       event of the mouse as the window delivered it,
//   at T release X Y    before the frame that ends at T; a mouse pointer)
//   at T hover X Y      the window's pointer, no button down, moved there
//   at T leave          the pointer left the game
//   at T inspect X Y    a right click there
//   at T back
//   at T key NAME       a key pressed and let go (keyName: enter, space,
//                       left, right, up, down, 1 to 9, back)
//   at T screenshot FILE
//   at T quit
// A bad line is refused as a whole script, with its line number and why; so
// is a file that is not a regular file (a directory, /dev/null) or is larger
// than kMaxScriptBytes.
class InputScript {
public:
    enum class Kind { TAP, DRAG, PRESS, MOVE, RELEASE, HOVER, LEAVE, INSPECT, BACK, KEY, SCREENSHOT, QUIT };
    struct Command {
        double time = 0;
        Kind kind = Kind::TAP;
        Vec2 from;
        Vec2 to;
        double seconds = 0.3;  // a drag's length
        std::string file;
        KeyCode key = KeyCode::NONE;
        int line = 0;
    };

    // Far beyond any script written by hand or by a tool; a longer file is refused.
    static constexpr size_t kMaxScriptBytes = size_t{64} << 20;

    static bool parseText(const std::string& text, InputScript& out, std::string& error);
    static bool parseFile(const std::string& path, InputScript& out, std::string& error);

    const std::vector<Command>& getCommands() const { return commands_; }
    bool hasQuit() const;

private:
    std::vector<Command> commands_;  // ordered by time, then by line
};

}  // namespace eng
