/*
 * Turns the text of a script into a list of timed commands, or refuses all of it with a message.
 * parseFile reads the file under a size limit and passes the text to parseText, which cuts it into
 * lines and words and builds one Command for each line that is neither blank nor a comment. The
 * commands gather in a local script that is moved to the caller's object only after the last line
 * has passed, so a refused text leaves that object as it was.
 */
#include "engine/InputScript.h"

#include "engine/FileUtils.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace eng {
namespace {

// Takes the whole word or nothing: for "1.5x" strtod stops at the x, so the word is refused. `out`
// is written only on success.
bool number(const std::string& text, double& out) {
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // look like a failure.
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    // An empty text leaves `end` at its terminating zero, like a complete number, so it needs its
    // own test. isfinite turns away "inf" and "nan", which strtod accepts.
    if (text.empty() || errno == ERANGE || !end || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

}  // namespace

bool InputScript::hasQuit() const {
    return std::any_of(commands_.begin(), commands_.end(),
                       [](const Command& c) { return c.kind == Kind::QUIT; });
}

bool InputScript::parseFile(const std::string& path, InputScript& out, std::string& error) {
    std::string text;
    switch (FileUtils::readFileBounded(path, text, kMaxScriptBytes)) {
        case FileUtils::ReadResult::OK:
            return parseText(text, out, error);
        case FileUtils::ReadResult::TOO_LARGE:
            error = "the script " + path + " is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB";
            return false;
        case FileUtils::ReadResult::NOT_FOUND:
            error = "cannot read the script " + path + " (not a readable regular file)";
            return false;
        case FileUtils::ReadResult::FAILED:
            break;
    }
    // Reached by FAILED alone, since the other results return above.
    error = "cannot read the script " + path;
    return false;
}

bool InputScript::parseText(const std::string& text, InputScript& out, std::string& error) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int number_ = 0;
    while (std::getline(lines, line)) {
        // Counted before blank lines and comments are skipped, so messages give the line's place
        // in the file.
        ++number_;
        // number() reads a C string and would take a word with a NUL inside as ending there, so
        // such lines are refused first, comments included.
        if (line.find('\0') != std::string::npos) {
            error = "script line " + std::to_string(number_) + ": holds a NUL byte";
            return false;
        }
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        // Extracted words are never empty, so w[0][0] exists. An indented '#' also starts a
        // comment, and a trailing carriage return counts as a space.
        if (w.empty() || w[0][0] == '#') continue;
        auto fail = [&](const std::string& why) {
            error = "script line " + std::to_string(number_) + ": " + why;
            return false;
        };
        Command c;
        c.line = number_;
        if (w[0] != "at" || w.size() < 3) return fail("expected 'at TIME COMMAND ...'");
        if (!number(w[1], c.time) || c.time < 0)
            return fail("the time '" + w[1] + "' is not a number of seconds");
        const std::string& verb = w[2];
        double v[5] = {0, 0, 0, 0, 0};
        size_t given = 0;
        // Reads `count` numbers from word `first` on; `given` changes only when all of them parse.
        auto coords = [&](size_t first, size_t count, double* values) {
            if (count > 5) return false;
            for (size_t k = 0; k < count; ++k)
                if (first + k >= w.size() || !number(w[first + k], values[k])) return false;
            given = count;
            return true;
        };
        if (verb == "tap") {
            if (w.size() != 5 || !coords(3, 2, v)) return fail("tap wants X Y");
            c.kind = Kind::TAP;
            c.from = c.to = Vec2(static_cast<float>(v[0]), static_cast<float>(v[1]));
        } else if (verb == "drag") {
            // With 8 words, as in "at 2 drag 10 20 30 40 0.5", five numbers are read and the last
            // is the length; with 7, four are read and the default length stays.
            if ((w.size() != 7 && w.size() != 8) || !coords(3, w.size() - 3, v))
                return fail("drag wants X1 Y1 X2 Y2 [SECONDS]");
            c.kind = Kind::DRAG;
            c.from = Vec2(static_cast<float>(v[0]), static_cast<float>(v[1]));
            c.to = Vec2(static_cast<float>(v[2]), static_cast<float>(v[3]));
            if (given == 5) {
                if (v[4] <= 0 || v[4] > 60) return fail("a drag lasts more than 0 and at most 60 seconds");
                c.seconds = v[4];
            }
        } else if (verb == "press" || verb == "move" || verb == "release") {
            if (w.size() != 5 || !coords(3, 2, v)) return fail(verb + " wants X Y");
            c.kind = verb == "press" ? Kind::PRESS : verb == "move" ? Kind::MOVE : Kind::RELEASE;
            c.from = c.to = Vec2(static_cast<float>(v[0]), static_cast<float>(v[1]));
        } else if (verb == "hover" || verb == "inspect") {
            if (w.size() != 5 || !coords(3, 2, v)) return fail(verb + " wants X Y");
            c.kind = verb == "hover" ? Kind::HOVER : Kind::INSPECT;
            c.from = c.to = Vec2(static_cast<float>(v[0]), static_cast<float>(v[1]));
        } else if (verb == "leave") {
            if (w.size() != 3) return fail("leave takes nothing more");
            c.kind = Kind::LEAVE;
        } else if (verb == "back") {
            if (w.size() != 3) return fail("back takes nothing more");
            c.kind = Kind::BACK;
        } else if (verb == "key") {
            // F11 has no name, so a script cannot press it.
            if (w.size() != 4 || keyFromName(w[3]) == KeyCode::NONE)
                return fail("key wants one of enter, space, left, right, up, down, 1 to 9, back");
            c.kind = Kind::KEY;
            c.key = keyFromName(w[3]);
        } else if (verb == "screenshot") {
            if (w.size() != 4) return fail("screenshot wants one FILE (without spaces)");
            c.kind = Kind::SCREENSHOT;
            c.file = w[3];
        } else if (verb == "quit") {
            if (w.size() != 3) return fail("quit takes nothing more");
            c.kind = Kind::QUIT;
        } else {
            return fail("unknown command '" + verb + "'");
        }
        script.commands_.push_back(c);
    }
    // The sort must be stable: a press and a release at the same time have to stay in the order of
    // their lines.
    std::stable_sort(script.commands_.begin(), script.commands_.end(),
                     [](const Command& a, const Command& b) { return a.time < b.time; });
    out = std::move(script);
    return true;
}

}  // namespace eng
