/*
 * Runs the game through its command line and judges it from outside: by its exit status, the files
 * it leaves and the text it prints. Each such test works in the fixture's data directory and gives
 * the game a data folder below it, so saves and pictures can be checked there. Status 0 stands for
 * a run that did its work, 1 for a picture that could not be written during the run, and 2 for
 * options refused at the start. One test calls the contact sheet's file naming and manifest
 * reading directly, and the sheet test then uses them to work out which files to expect. The last
 * two compare the README with the help text and with the benchmark sources.
 */
#include "support/HeadlessFixture.h"

#include "support/GameProcess.h"

#include "app/ContactSheet.h"
#include "engine/FileUtils.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// Width and height from a PNG file's header; false when it is not a PNG.
bool pngSize(const std::string& path, uint32_t& width, uint32_t& height) {
    std::ifstream in(path, std::ios::binary);
    // A PNG starts with 8 signature bytes, then the header chunk's length and type at 4 bytes
    // each, so the width lies at byte 16 and the height at byte 20. A file shorter than 24 bytes
    // fails the read and counts as no PNG.
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i)
        if (header[i] != signature[i]) return false;
    // PNG numbers are big-endian: the bytes 00 00 04 38 give 4 * 256 + 56 = 1080. Each byte is
    // widened to uint32_t before the shift, because a plain byte would become a signed int and a
    // high one would overflow when shifted by 24.
    auto be32 = [&](int at) {
        return (uint32_t{header[at]} << 24) | (uint32_t{header[at + 1]} << 16) |
               (uint32_t{header[at + 2]} << 8) | uint32_t{header[at + 3]};
    };
    width = be32(16);
    height = be32(20);
    return true;
}

int runGame(const std::string& arguments) {
    return gameProcess::runCommandLine(arguments);
}

using CommandLineRun = HeadlessFixture;

}  // namespace

TEST_F(CommandLineRun, HeadlessRunWritesAPortraitScreenshot) {
    std::string shot = dataDir() + "out.png";
    std::string data = dataDir() + "D";
    ASSERT_EQ(runGame("--headless --seconds 3 --screenshot '" + shot + "' --data-dir '" + data + "'"), 0);
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(pngSize(shot, width, height));
    EXPECT_EQ(width, 1080u);
    EXPECT_EQ(height, 1920u);
    // The save lies in the folder named by --data-dir, which shows that the option was followed
    // and not merely accepted.
    EXPECT_TRUE(eng::FileUtils::isFileExist(data + "/db.sqltie"));
}

TEST_F(CommandLineRun, BadOptionsAreRefusedWithUsage) {
    // The option stands here without the value it needs; the next call uses a name the game does
    // not know. Both end with 2, not with the 1 of a failed write.
    EXPECT_EQ(runGame("--headless --contact-sheet"), 2);
    EXPECT_EQ(runGame("--headless --no-such-option 1"), 2);
}

TEST(ContactSheetFiles, OneFileUpToAHundredPicturesThenNumberedSheets) {
    // A hundred pictures still fit one sheet, which keeps the plain name; the 101st brings a
    // second sheet, and then all are numbered from 1, ahead of the extension. A base without an
    // extension gets .png.
    EXPECT_EQ(ContactSheet::sheetFiles("sheet.png", 100), std::vector<std::string>{"sheet.png"});
    EXPECT_EQ(ContactSheet::sheetFiles("sheet.png", 101),
              (std::vector<std::string>{"sheet-1.png", "sheet-2.png"}));
    EXPECT_EQ(ContactSheet::sheetFiles("out", 250),
              (std::vector<std::string>{"out-1.png", "out-2.png", "out-3.png"}));
    // The blank line, the carriage return and the font must all be gone: only the paths of
    // pictures count.
    EXPECT_EQ(ContactSheet::readManifest("a.png\n\nb/c.png\r\nfonts/bold.otf\n"),
              (std::vector<std::string>{"a.png", "b/c.png"}));
}

TEST_F(CommandLineRun, ContactSheetDrawsEveryPictureOfTheManifest) {
    std::string text;
    ASSERT_TRUE(eng::FileUtils::readFile(eng::FileUtils::getResourceRoot() + "manifest.txt", text));
    size_t pictures = ContactSheet::readManifest(text).size();
    // With a hundred pictures or fewer there would be one unnumbered file, and the numbered sheets
    // would go untested.
    ASSERT_GT(pictures, 100u);
    std::string base = dataDir() + "sheet";
    ASSERT_EQ(runGame("--headless --contact-sheet '" + base + "' --data-dir '" + dataDir() + "D'"), 0);
    std::vector<std::string> files = ContactSheet::sheetFiles(base, static_cast<int>(pictures));
    // Adding 99 rounds the division up: 250 pictures give 349 / 100 = 3 sheets.
    ASSERT_EQ(files.size(), (pictures + 99) / 100);
    for (size_t i = 0; i < files.size(); ++i) {
        uint32_t width = 0, height = 0;
        ASSERT_TRUE(pngSize(files[i], width, height)) << files[i];
        EXPECT_EQ(width, 2000u);
        // Every sheet but the last is full. With 250 pictures the third (i = 2) holds 250 - 200 =
        // 50.
        size_t onSheet = i + 1 < files.size() ? 100 : pictures - 100 * i;
        // Ten pictures make a row of 236 pixels, and 64 more are added per sheet. 50 pictures need
        // 5 rows, so 64 + 1180 = 1244; a full sheet is 64 + 2360 = 2424 high.
        EXPECT_EQ(height, 64u + 236u * ((onSheet + 9) / 10)) << files[i];
    }
    EXPECT_FALSE(eng::FileUtils::isFileExist(base + "-" + std::to_string(files.size() + 1) + ".png"));
}

TEST_F(CommandLineRun, AScreenshotThatCannotBeWrittenEndsTheRunWithStatusOne) {
    std::string data = dataDir() + "D";
    std::string script = dataDir() + "shot.txt";
    std::filesystem::create_directories(dataDir() + "a-dir");
    // (A --screenshot into a missing folder or onto a directory is refused
    // before the run: see OutputsThatCannotBeWrittenAreRefusedBeforePlay.)
    struct Case {
        const char* what;
        std::string target;
        // A target inside a script passes the check of the command line, so even a missing folder
        // shows up only when the picture is due. /dev/full can be opened but refuses every write,
        // which gives the same late failure to a target named on the command line.
        bool byScript;
    } cases[] = {
        {"a full device", "/dev/full", false},
        {"a full device, from the script", "/dev/full", true},
        {"a missing folder, from the script", dataDir() + "missing/out.png", true},
        {"a directory, from the script", dataDir() + "a-dir", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string arguments = "--headless --data-dir '" + data + "' ";
        if (c.byScript) {
            // The unnamed stream closes at the end of this statement, so the script is complete on
            // disk before the game reads it; trunc drops the previous case's text.
            std::ofstream(script, std::ios::trunc) << "at 0.5 screenshot " << c.target << "\nat 1 quit\n";
            arguments += "--script '" + script + "'";
        } else {
            arguments += "--seconds 0.5 --screenshot '" + c.target + "'";
        }
        EXPECT_EQ(runGame(arguments), 1);
    }
    // Nothing half-written is left where the pictures were to go.
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "missing"));
    for (const auto& entry : std::filesystem::directory_iterator(dataDir() + "a-dir"))
        ADD_FAILURE() << "left behind: " << entry.path();
}

// Every output named on the command line is checked at the start: one line,
// status 2, and nothing played, read or written (no save is made).
TEST_F(CommandLineRun, OutputsThatCannotBeWrittenAreRefusedBeforePlay) {
    std::string data = dataDir() + "never";
    // A plain file standing where a folder is needed: nothing can be created below it.
    std::ofstream(dataDir() + "a-file") << "x";
    std::filesystem::create_directories(dataDir() + "a-dir");
    struct Case {
        const char* what;
        std::string arguments;
        const char* says;
    } cases[] = {
        {"a screenshot into a missing folder", "--screenshot '" + dataDir() + "missing/out.png'",
         "does not exist"},
        {"a screenshot onto a directory", "--screenshot '" + dataDir() + "a-dir'", "is a directory"},
        {"a recording into a missing folder", "--record '" + dataDir() + "missing/rec.txt'",
         "does not exist"},
        {"a contact sheet below a file", "--contact-sheet '" + dataDir() + "a-file/sheet'", "does not exist"},
        {"a gallery below a file", "--gallery '" + dataDir() + "a-file/gallery'", "does not exist"},
        {"a gallery that is a file", "--gallery '" + dataDir() + "a-file'", "is not a directory"},
        {"a frame of nothing", "--frame-size 0x0", "each from 320 to 8192"},
        {"a frame too large", "--frame-size 1080x9000", "each from 320 to 8192"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string out = dataDir() + "refused.out";
        EXPECT_EQ(gameProcess::runCommandLine(
                      "--headless --seconds 30 --data-dir '" + data + "' " + c.arguments, out),
                  2);
        std::string text;
        eng::FileUtils::readFile(out, text);
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        EXPECT_EQ(text.find("path : "), std::string::npos) << text;  // the save was never opened
    }
    // All cases share this data folder, so one look after the loop covers every refused run.
    EXPECT_FALSE(std::filesystem::exists(data));
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "missing"));
}

// --help answers with every option, and the README's list of options is the
// same list, line for line.
TEST_F(CommandLineRun, HelpListsEveryOptionAsTheReadmeDoes) {
    std::string out = dataDir() + "help.txt";
    EXPECT_EQ(gameProcess::runCommandLine("--help", out), 0);
    // The help is searched from its first line, the README only from its options heading to the
    // paragraph on --open. Lines are kept whole, so wording, spacing and order must agree as well
    // as the option names.
    auto optionLines = [](std::istream& in, bool fromReadme) {
        std::vector<std::string> lines;
        bool inOptions = !fromReadme;
        std::string line;
        while (std::getline(in, line)) {
            if (fromReadme && line == "## Options") inOptions = true;
            if (fromReadme && inOptions && line.rfind("`--open` takes", 0) == 0) break;
            if (inOptions && line.rfind("    --", 0) == 0) lines.push_back(line);
        }
        return lines;
    };
    std::ifstream help(out);
    std::ifstream readme(std::string(KG_SOURCE_DIR) + "/README.md");
    ASSERT_TRUE(help && readme);
    std::vector<std::string> fromHelp = optionLines(help, false);
    std::vector<std::string> fromReadme = optionLines(readme, true);
    // Two empty lists would compare equal, so at least one option must have been found.
    EXPECT_FALSE(fromHelp.empty());
    EXPECT_EQ(fromHelp, fromReadme);
}

// The README's benchmark line names every benchmark there is.
TEST_F(CommandLineRun, TheReadmeNamesEveryBenchmark) {
    std::ifstream readme(std::string(KG_SOURCE_DIR) + "/README.md");
    std::string line, benchLine;
    while (std::getline(readme, line))
        if (line.find("./bench [NAME]") != std::string::npos) benchLine = line;
    ASSERT_FALSE(benchLine.empty());
    int found = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(KG_SOURCE_DIR) + "/tools/bench")) {
        if (entry.path().extension() != ".cpp") continue;  // the registry's header defines the macro
        std::ifstream source(entry.path());
        std::string text, part;
        while (std::getline(source, part)) text += part + "\n";
        for (size_t at = text.find("KG_BENCHMARK("); at != std::string::npos;
             at = text.find("KG_BENCHMARK(", at + 1)) {
            // "KG_BENCHMARK(" is 13 characters long, and the name runs from there to the first
            // comma: for "KG_BENCHMARK(draw, " found at 0, start is 13, end is 17 and the name is
            // "draw".
            size_t start = at + 13, end = text.find(',', start);
            std::string name = text.substr(start, end - start);
            if (name.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos)
                continue;  // the macro itself
            ++found;
            // The leading space makes the name begin a word, so "draw" is not taken as present
            // because of "redraw".
            EXPECT_NE(benchLine.find(" " + name), std::string::npos)
                << name << " is missing from: " << benchLine;
        }
    }
    // Without this the test would pass having compared nothing, should the search pattern stop
    // matching the sources.
    EXPECT_GT(found, 0);
}
