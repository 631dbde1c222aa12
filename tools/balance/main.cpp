// kg_balance [--runs N] [--seed S] [--out FILE]: plays the balance report's
// runs on a fresh save in memory and writes docs/BALANCE.md (or FILE).
// tools/balance/report.sh builds it and runs it.
#include "app/SimulationSave.h"
#include "tools/balance/BalanceReport.h"

#include "engine/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Runs in one pass: arguments, a save opened in a temporary directory, every place played by
// gather(), then the Markdown written out. Bad arguments exit with 2 before anything is created,
// and later failures exit with 1. The output file is opened only after gather() succeeds, so a
// failed run leaves an earlier report as it was.
int main(int argc, char** argv) {
    BalanceReport::Settings settings;
    std::string out = "docs/BALANCE.md";
    for (int i = 1; i < argc; ++i) {
        // A flag given last, without its value, falls through to the unknown argument branch.
        bool more = i + 1 < argc;
        if (std::strcmp(argv[i], "--runs") == 0 && more) {
            settings.runs = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--seed") == 0 && more) {
            settings.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--out") == 0 && more) {
            out = argv[++i];
        } else {
            std::fprintf(stderr, "kg_balance: unknown argument '%s' (--runs N, --seed S, --out FILE)\n",
                         argv[i]);
            return 2;
        }
    }
    // atoi gives 0 for text that is no number, so "--runs abc" stops here too.
    if (settings.runs < 1) {
        std::fprintf(stderr, "kg_balance: --runs must be 1 or more\n");
        return 2;
    }
    eng::Log::setEchoToStderr(false);
    // A fresh save, as a first launch makes it: an empty data directory.
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrelgate-balance-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs a writable, null-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        std::fprintf(stderr, "kg_balance: no temporary directory\n");
        return 1;
    }
    std::string error;
    SimulationSave save;
    bool opened = save.open(name.data(), error);
    std::error_code ec;
    // Comes before the check of opened so that a failed open leaves no directory behind; with ec,
    // a failed removal doesn't throw.
    std::filesystem::remove_all(name.data(), ec);
    if (!opened) {
        std::fprintf(stderr, "kg_balance: %s\n", error.c_str());
        return 1;
    }
    BalanceReport report;
    if (!report.gather(save, settings, error)) {
        std::fprintf(stderr, "kg_balance: %s\n", error.c_str());
        return 1;
    }
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << report.markdown();
    // Closing flushes the buffer, so the test below also catches a late write error, as well as a
    // file that never opened.
    file.close();
    if (!file) {
        std::fprintf(stderr, "kg_balance: %s could not be written\n", out.c_str());
        return 1;
    }
    // Each place played adds six rows, three classes by two policies: 10 places give 60.
    std::printf("kg_balance: %zu rows of %d runs written to %s\n", report.getRows().size(), settings.runs,
                out.c_str());
    return 0;
}
