// kestrelgate --simulate: refused with one line and status 2 for a bad place,
// class, policy or value; the same figures for the same seed, in the process
// and from the binary; a save read, never written.
#include "support/HeadlessFixture.h"

#include "support/GameProcess.h"

#include "app/Simulator.h"

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

using SimulatorRun = HeadlessFixture;

}  // namespace

TEST_F(SimulatorRun, BadArgumentsAreRefusedWithOneLineAndStatusTwo) {
    const std::string data = " --data-dir '" + dataDir() + "none'";
    struct Case {
        const char* arguments;
        const char* says;  // a word the line holds
    } cases[] = {
        {"--simulate nowhere --runs 5", "unknown place"},
        {"--simulate dungeon:12 --runs 5", "unknown place"},
        {"--simulate dungeon:12:9 --runs 5", "no stage 9"},
        {"--simulate dungeon:99999:0 --runs 5", "no stage 0"},
        {"--simulate daily:12:0 --runs 5", "no daily dungeon"},
        {"--simulate tower:0 --runs 5", "unknown place"},
        {"--simulate dungeon:12:0 --runs 5 --adventurer knight", "no class"},
        {"--simulate dungeon:12:0 --runs 5 --policy lazy", "no policy"},
        {"--simulate dungeon:12:0 --runs 0", "--runs"},
        {"--simulate dungeon:12:0 --runs many", "--runs"},
        {"--simulate dungeon:12:0", "needs --runs"},
        {"--simulate dungeon:12:0 --runs 5 --deck both", "--deck"},
        {"--simulate dungeon:12:0 --runs 5 --format xml", "--format"},
        {"--simulate dungeon:12:0 --runs 5 --seed -3", "--seed"},
        {"--simulate dungeon:12:0 --runs 5 --window", "does not take"},
        {"--simulate dungeon:12:0 --runs 5 --deck saved", "needs 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string out = dataDir() + "refused.txt";
        EXPECT_EQ(gameProcess::runCommandLine(std::string(c.arguments) + data, out), 2);
        std::vector<std::string> lines = linesOf(readFile(out));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("kestrelgate: ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
    }
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "none")) << "nothing was made for a refused simulation";
}

// A seeded simulation gives the same figures every time (in the process and
// from the binary), and another seed others; the tab-separated form names
// its columns and gives the clear rate as a fraction.
TEST_F(SimulatorRun, TheFiguresOfASeedAreStable) {
    auto figures = [&](uint64_t seed) {
        Simulator::Options options;
        options.where = "dungeon:12:1";
        options.runs = 150;
        options.seed = seed;
        options.dataDir = dataDir() + "fresh";
        SimulationReport report;
        std::string place, adventurer, deck, error;
        EXPECT_TRUE(Simulator::simulate(options, report, place, adventurer, deck, error)) << error;
        return report.tsv(place, adventurer, "greedy", deck);
    };
    std::string first = figures(17);
    EXPECT_EQ(figures(17), first);
    EXPECT_NE(figures(18), first);
    // The figures of this seed as the rules and the seed data give them
    // today, on any standard library: a change here is a change of the
    // game's balance (or of its draws) and docs/BALANCE.md is written again.
    const std::string deaths =
        "3:0.047,4:0.147,5:0.107,6:0.107,7:0.060,8:0.040,9:0.093,10:0.033,11:0.047,12:0.027,"
        "13:0.033,14:0.053,15:0.067";
    EXPECT_EQ(
        first,
        "dungeon:12:1\tBabarian\tgreedy\tauto\tfirst clear\t0\t150\t21\t0.1400\t0.0934\t0.2046\t8.93\t15\t"
        "2.387\t1.513\t0.520\t0.560\t17.096\t-14.709\t0.000\t" +
            deaths +
            "\ndungeon:12:1\tBabarian\tgreedy\tauto\treplay\t0\t150\t21\t0.1400\t0.0934\t0.2046\t8.93\t15\t"
            "2.707\t1.513\t0.520\t0.560\t17.096\t-14.389\t0.000\t" +
            deaths + "\n");

    std::string a = dataDir() + "a.tsv";
    std::string b = dataDir() + "b.tsv";
    const std::string arguments =
        "--simulate dungeon:12:1 --runs 150 --seed 17 --format tsv --data-dir '" + dataDir() + "fresh'";
    ASSERT_EQ(gameProcess::runCommandLine(arguments, a), 0);
    ASSERT_EQ(gameProcess::runCommandLine(arguments, b), 0);
    EXPECT_EQ(readFile(a), readFile(b));
    std::vector<std::string> lines = linesOf(readFile(a));
    ASSERT_EQ(lines.size(), 3u) << "the header, a first clear, a replay";
    EXPECT_EQ(lines[0], SimulationReport::tsvHeader());
    EXPECT_EQ(lines[1] + "\n" + lines[2] + "\n", first) << "the binary prints the process's figures";
    std::vector<std::string> columns, values;
    std::string cell;
    for (std::stringstream in(lines[0]); std::getline(in, cell, '\t');) columns.push_back(cell);
    for (std::stringstream in(lines[1]); std::getline(in, cell, '\t');) values.push_back(cell);
    ASSERT_EQ(columns.size(), values.size());
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i] == "clear_rate") {
            double rate = std::stod(values[i]);
            EXPECT_GE(rate, 0.0);
            EXPECT_LE(rate, 1.0);
        }
}

// A save in the data directory is read as it is and left as it was: no
// byte of it, nor any file beside it, changes.
TEST_F(SimulatorRun, ASaveIsReadAndNeverWritten) {
    std::string save = dataDir() + "player";
    ASSERT_EQ(gameProcess::runCommandLine("--headless --seconds 1 --data-dir '" + save + "'"), 0);
    // Each file by name, size, time and a hash of its bytes.
    auto snapshot = [&save] {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(save))
            if (entry.is_regular_file())
                files.push_back(entry.path().string() + " " + std::to_string(entry.file_size()) + " " +
                                std::to_string(entry.last_write_time().time_since_epoch().count()) + " " +
                                std::to_string(std::hash<std::string>()(readFile(entry.path().string()))));
        return files;
    };
    std::vector<std::string> before = snapshot();
    ASSERT_FALSE(before.empty());
    std::string out = dataDir() + "out.txt";
    EXPECT_EQ(gameProcess::runCommandLine(
                  "--simulate dungeon:19721121:0 --runs 50 --revive --data-dir '" + save + "'", out),
              0);
    EXPECT_EQ(snapshot(), before);
    std::string table = readFile(out);
    EXPECT_NE(table.find("SLIME DUNGEON 1"), std::string::npos) << table;
    EXPECT_NE(table.find("revivals bought per run"), std::string::npos) << table;
    EXPECT_EQ(table.find("a fresh save"), std::string::npos) << "the save's own adventurer played";
}
