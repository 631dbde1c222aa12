#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <unistd.h>

#include "engine/ExitStatus.h"
#include "engine/InputRecorder.h"
#include "engine/InputScript.h"
#include "engine/LaunchOptions.h"

#include <string>
#include <vector>

using namespace eng;

namespace {

// The arguments are taken by value because argv needs writable pointers into these strings. The
// pointers are valid only until this helper returns.
bool parse(std::vector<std::string> args, LaunchOptions& out, std::string& error) {
    std::vector<char*> argv;
    // argv[0] is the program's own name, so an empty argument list still gives a count of 1.
    static std::string program = "kestrelgate";
    argv.push_back(program.data());
    for (auto& a : args) argv.push_back(a.data());
    // The braces name an option beyond the built-in ones; its value comes back in extras under
    // that same name.
    return LaunchOptions::parse(static_cast<int>(argv.size()), argv.data(), {"--gallery"}, out, error);
}

}  // namespace

TEST(LaunchOptions, ReadsEveryOption) {
    LaunchOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--headless",
                       "--data-dir",
                       "D",
                       "--seed",
                       "42",
                       "--frame-size",
                       "1080x2340",
                       "--clock",
                       "2026-12-22 09:30:00",
                       "--seconds",
                       "3",
                       "--script",
                       "s.txt",
                       "--screenshot",
                       "out.png",
                       "--setting",
                       "GAME_TUTORIAL=true",
                       "--setting",
                       "ADS_TIME=5",
                       "--scale",
                       "0.5",
                       "--renderer",
                       "gpu",
                       "--gallery",
                       "G"},
                      o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "D");
    EXPECT_TRUE(o.hasSeed);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.frameSize, Size(1080, 2340));
    EXPECT_TRUE(o.hasClock);
    EXPECT_EQ(o.clock.tm_hour, 9);
    EXPECT_DOUBLE_EQ(o.seconds, 3.0);
    EXPECT_EQ(o.scriptFile, "s.txt");
    EXPECT_EQ(o.screenshotFile, "out.png");
    // Repeated --setting options add up, in the order given, instead of replacing each other. The
    // size is asserted first because the next check indexes the list.
    ASSERT_EQ(o.settings.size(), 2u);
    EXPECT_EQ(o.settings[0], (std::pair<std::string, std::string>{"GAME_TUTORIAL", "true"}));
    EXPECT_FLOAT_EQ(o.scale, 0.5f);
    EXPECT_EQ(o.renderer, RenderPath::Mode::GPU);
    EXPECT_EQ(o.extras["--gallery"], "G");
    LaunchOptions plain;
    ASSERT_TRUE(parse({}, plain, error));
    EXPECT_EQ(plain.renderer, RenderPath::Mode::AUTO);
}

TEST(LaunchOptions, RefusesUnknownOptionsAndBadValues) {
    // Some values sit just outside a limit: 0.049 and 8.01 lie on either side of the scale range
    // 0.05 to 8, whose ends the next test accepts. Others would pass a lenient conversion such as
    // strtod, which takes leading blanks, a plus sign, hexadecimal, exponents, inf and nan.
    const std::vector<std::vector<std::string>> bad = {
        {"--fullscreen"},
        {"--seed"},
        {"--seed", "-1"},
        {"--seed", "12abc"},
        {"--frame-size", "1080"},
        {"--frame-size", "axb"},
        {"--frame-size", "9000x100"},
        {"--clock", "2026-13-01 00:00:00"},
        {"--clock", "yesterday"},
        {"--seconds", "-2"},
        {"--seconds", "nan"},
        {"--setting", "=x"},
        {"--setting", "novalue"},
        {"--scale", "0"},
        {"--scale", "0.049"},
        {"--scale", "8.01"},
        {"--data-dir", ""},
        // Numbers are plain decimal.
        {"--seconds", "0x10"},
        {"--seconds", " 1"},
        {"--seconds", "1 "},
        {"--seconds", "+1"},
        {"--seconds", "1e2"},
        {"--seconds", "inf"},
        {"--seconds", "1.2.3"},
        {"--seconds", "."},
        {"--scale", "0x1p-1"},
        {"--renderer", "opengl"},
        {"--renderer", "GPU"},
        {"--renderer"},
    };
    for (auto& args : bad) {
        // Fresh objects for each case, so a message left by an earlier case cannot satisfy the
        // checks below.
        LaunchOptions o;
        std::string error;
        EXPECT_FALSE(parse(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);  // one line
    }
}

TEST(LaunchOptions, TheEdgesOfEachRangeAndHelpAreAccepted) {
    // Entries of -1.0 seconds and 0.0f scale are what the fields hold when the option is not
    // given, so --seconds 0 can be told apart from no --seconds at all.
    struct Case {
        std::vector<std::string> args;
        double seconds;
        float scale;
        bool help;
    } cases[] = {
        {{"--scale", "0.05"}, -1.0, 0.05f, false},      {{"--scale", "8"}, -1.0, 8.0f, false},
        {{"--seconds", "0"}, 0.0, 0.0f, false},         {{"--seconds", ".5"}, 0.5, 0.0f, false},
        {{"--seconds", "86400"}, 86400.0, 0.0f, false}, {{"--help"}, -1.0, 0.0f, true},
        {{"-h", "--headless"}, -1.0, 0.0f, true},
    };
    for (const Case& c : cases) {
        LaunchOptions o;
        std::string error;
        ASSERT_TRUE(parse(c.args, o, error)) << c.args[0] << ": " << error;
        EXPECT_DOUBLE_EQ(o.seconds, c.seconds) << c.args[0];
        EXPECT_FLOAT_EQ(o.scale, c.scale) << c.args[0];
        EXPECT_EQ(o.help, c.help) << c.args[0];
    }
}

// A frame the game cannot lay out is refused on the command line (the game
// still copes with a zero frame handed by a platform, see LaunchTest).
TEST(LaunchOptions, FrameSizesOutsideASaneRangeAreRefused) {
    for (const char* size : {"0x0", "0x1920", "319x1920", "1080x319", "8193x1920", "1080x8193"}) {
        LaunchOptions o;
        std::string error;
        EXPECT_FALSE(parse({"--frame-size", size}, o, error)) << size;
        EXPECT_NE(error.find("each from 320 to 8192"), std::string::npos) << error;
    }
    for (const char* size : {"320x320", "8192x8192", "1080x2340"}) {
        LaunchOptions o;
        std::string error;
        EXPECT_TRUE(parse({"--frame-size", size}, o, error)) << size << ": " << error;
    }
}

// The game's own options show in the usage with the value their help line
// names; an option without a line of its own still shows that it takes one.
TEST(LaunchOptions, TheUsageNamesTheValueOfEachOfTheGamesOptions) {
    const std::string help = LaunchOptions::helpText(
        {"--open", "--gallery", "--bare"},
        {"--open WHERE                   after the launch steps, go to a place",
         "--gallery DIR                  every card face", "--galleryx FILE                not this one"});
    EXPECT_NE(help.find(" [--open WHERE] [--gallery DIR] [--bare VALUE]\n"), std::string::npos) << help;
    EXPECT_EQ(LaunchOptions::usage({"--open"}).substr(LaunchOptions::usage({}).size()), " [--open VALUE]");
}

// A recording that cannot go on ends the run as failed; one whose first
// lines cannot be written is refused at its start.
TEST(InputRecorder, ARecordingThatCannotGoOnEndsTheRunAsFailed) {
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full to write into on this machine";
    ExitStatus::reset();
    InputRecorder refused;
    EXPECT_FALSE(refused.open("/dev/full", "a header"));
    EXPECT_EQ(ExitStatus::get(), 0);
    InputRecorder recorder;
    ASSERT_TRUE(recorder.open("/dev/full", ""));  // nothing written yet: buffered until the first line
    recorder.press(1.0, Vec2(10, 10));
    EXPECT_EQ(ExitStatus::get(), 1);
    EXPECT_TRUE(ExitStatus::isStopRequested());
    ExitStatus::reset();
}

TEST(InputScript, ParsesCommandsInTimeOrder) {
    InputScript s;
    std::string error;
    ASSERT_TRUE(
        InputScript::parseText("# a comment\n"
                               "at 2 screenshot shot.png\n"
                               "\n"
                               "at 0.5 tap 540 960\n"
                               "at 1 drag 100 200 300 400 0.5\n"
                               "at 1 back\n"
                               "at 3 quit\n",
                               s, error))
        << error;
    const auto& c = s.getCommands();
    // Seven lines give five commands, since the comment and the blank line are dropped. Sorted,
    // their times are 0.5, 1, 1, 2 and 3. Quit is an entry in the list as well as a flag.
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0].kind, InputScript::Kind::TAP);
    EXPECT_EQ(c[0].from, Vec2(540, 960));
    EXPECT_EQ(c[1].kind, InputScript::Kind::DRAG);
    EXPECT_DOUBLE_EQ(c[1].seconds, 0.5);
    EXPECT_EQ(c[2].kind, InputScript::Kind::BACK);  // same time: file order
    EXPECT_EQ(c[3].file, "shot.png");
    EXPECT_TRUE(s.hasQuit());
}

// A recording's touch events, and the numbers it writes, come back exactly.
TEST(InputScript, ReadsARecordingsTouchEventsBackExactly) {
    const float x = 323.72796630859375f, y = 1030.708251953125f;
    // 301/60 has no finite decimal or binary form, so the written text needs enough digits to give
    // back the very same double. That is why the checks below compare without a tolerance.
    double t = 301.0 / 60.0;
    std::string line = "at " + InputRecorder::format(t) + " ";
    std::string point = " " + InputRecorder::format(x) + " " + InputRecorder::format(y) + "\n";
    InputScript s;
    std::string error;
    // All three events share one time, so only their order in the text keeps press before move
    // before release.
    ASSERT_TRUE(InputScript::parseText(
        line + "press" + point + line + "move" + point + line + "release" + point, s, error))
        << error;
    const auto& c = s.getCommands();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].kind, InputScript::Kind::PRESS);
    EXPECT_EQ(c[1].kind, InputScript::Kind::MOVE);
    EXPECT_EQ(c[2].kind, InputScript::Kind::RELEASE);
    for (const auto& command : c) {
        EXPECT_EQ(command.time, t);
        EXPECT_EQ(command.from.x, x);
        EXPECT_EQ(command.from.y, y);
    }
    // These commands take exactly two coordinates: one, three and none are all refused.
    for (const char* bad : {"at 1 press 10\n", "at 1 move 1 2 3\n", "at 1 release\n"})
        EXPECT_FALSE(InputScript::parseText(bad, s, error)) << bad;
}

// Every key a recording can write is read back as the same key; a name the
// game does not know refuses the script.
TEST(InputScript, KeysAreReadBackByTheirNames) {
    InputScript s;
    std::string error;
    std::string text;
    std::vector<KeyCode> keys = {KeyCode::BACK,  KeyCode::ENTER, KeyCode::SPACE, KeyCode::LEFT,
                                 KeyCode::RIGHT, KeyCode::UP,    KeyCode::DOWN};
    for (int digit = 1; digit <= 9; ++digit)
        keys.push_back(static_cast<KeyCode>(static_cast<int>(KeyCode::DIGIT_1) + digit - 1));
    for (KeyCode key : keys) text += "at 1 key " + keyName(key) + "\n";
    ASSERT_TRUE(InputScript::parseText(text, s, error)) << error;
    ASSERT_EQ(s.getCommands().size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(s.getCommands()[i].kind, InputScript::Kind::KEY);
        EXPECT_EQ(s.getCommands()[i].key, keys[i]) << keyName(keys[i]);
    }
    EXPECT_EQ(digitOfKey(KeyCode::DIGIT_4), 4);
    EXPECT_EQ(digitOfKey(KeyCode::ENTER), 0);
    for (const char* bad : {"at 1 key\n", "at 1 key 0\n", "at 1 key f11\n", "at 1 key enter space\n"})
        EXPECT_FALSE(InputScript::parseText(bad, s, error)) << bad;
}

TEST(InputScript, OnlyARegularFileOfABoundedSizeIsReadAsAScript) {
    // mkdtemp rewrites the X's in place, so the pattern must be a writable array and not a pointer
    // to a literal.
    char pattern[] = "/tmp/kestrelgate-script-XXXXXX";
    std::string dir = mkdtemp(pattern);
    std::string huge = dir + "/huge.txt";
    {
        // Sparse: larger than any script without taking the disk or the time.
        std::ofstream(huge) << "at 1 quit\n";
        // One byte over the limit must be enough for a refusal. The stream above is a temporary,
        // closed at the end of its statement, so its text is on file before the resize.
        std::filesystem::resize_file(huge, InputScript::kMaxScriptBytes + 1);
    }
    std::string good = dir + "/good.txt";
    std::ofstream(good) << "at 1 quit\n";
    // Existing is not enough to be read: /dev/null can be opened but is a character device, and a
    // folder is no regular file either.
    struct Case {
        std::string path;
        const char* says;  // empty: read
    } cases[] = {
        {dir, "not a readable regular file"},
        {"/dev/null", "not a readable regular file"},
        {dir + "/missing.txt", "not a readable regular file"},
        {huge, "larger than 64 MB"},
        {good, ""},
    };
    for (const Case& c : cases) {
        InputScript s;
        std::string error;
        bool read = InputScript::parseFile(c.path, s, error);
        EXPECT_EQ(read, std::string(c.says).empty()) << c.path;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.path << ": " << error;
        if (read) {
            EXPECT_TRUE(s.hasQuit());
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(InputScript, RefusesABadLineWithItsNumber) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"at 1 tap 10\n", "line 1"},
        {"at 1 tap 1 2\nat x back\n", "line 2"},
        {"tap 1 2\n", "line 1"},
        {"at 1 jump\n", "line 1"},
        {"at 1 drag 1 2 3 4 0\n", "line 1"},
        {"at -1 back\n", "line 1"},
        {"\n\nat 1 screenshot\n", "line 3"},
        {std::string("at 1 tap 1 2\nat 2 screenshot a\0b.png\n", 36), "line 2: holds a NUL byte"},
        {std::string("at 1 t\0ap 1 2\n", 14), "line 1: holds a NUL byte"},
    };
    for (auto& [text, where] : cases) {
        InputScript s;
        std::string error;
        EXPECT_FALSE(InputScript::parseText(text, s, error)) << text;
        EXPECT_NE(error.find(where), std::string::npos) << error;
    }
}
