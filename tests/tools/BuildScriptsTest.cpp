// What ./run, ./test and ./bench build: ./run the game alone (and what the
// package needs for --package), ./bench the benchmarks, ./test everything.
// The scripts run in a copy of their own, with cmake, ctest and the package
// look-up replaced by stand-ins that write down how they were called, so
// nothing is configured, built or installed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class BuildScripts : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("kg-scripts-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::remove_all(root_);
        fs::create_directories(root_ / "tools");
        fs::create_directories(root_ / "shim");
        for (const char* script : {"run", "test", "bench", "tools/setup.sh"})
            fs::copy_file(fs::path(KG_SOURCE_DIR) / script, root_ / script);
        calls_ = root_ / "calls.log";
        // Stand-ins: each writes its name and arguments on a line of its own.
        const std::string record = "#!/bin/sh\necho \"$(basename \"$0\") $*\" >> '" + calls_.string() + "'\n";
        for (const char* tool : {"cmake", "ctest", "npm"}) write(root_ / "shim" / tool, record);
        write(root_ / "shim" / "dpkg-query", "#!/bin/sh\nprintf 'install ok installed'\n");
        write(root_ / "build" / "kestrelgate", record);
        write(root_ / "build" / "tools" / "bench" / "kg_bench", record);
        write(root_ / "packaging" / "build-deb.sh", record);
        // The browser build that ./test makes beside the desktop one.
        write(root_ / "tools" / "web" / "setup.sh", record);
        write(root_ / "tools" / "web" / "build.sh", record);
    }
    void TearDown() override { fs::remove_all(root_); }

    static void write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
        fs::permissions(file, fs::perms::owner_all, fs::perm_options::add);
    }

    // Runs a script of the copy; its calls, one a line.
    std::vector<std::string> run(const std::string& command) {
        fs::remove(calls_);
        std::string line = "cd '" + root_.string() + "' && PATH='" + (root_ / "shim").string() +
                           ":/usr/bin:/bin' KG_JOBS=3 " + command + " >/dev/null 2>&1";
        int status = std::system(line.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        std::vector<std::string> calls;
        std::ifstream in(calls_);
        for (std::string call; std::getline(in, call);) calls.push_back(call);
        return calls;
    }
    // The build line among the calls.
    static std::string buildOf(const std::vector<std::string>& calls) {
        std::string found;
        for (const std::string& call : calls)
            if (call.rfind("cmake --build ", 0) == 0) {
                EXPECT_TRUE(found.empty()) << "built twice: " << found << " / " << call;
                found = call;
            }
        return found;
    }
    std::string build() const { return (root_ / "build").string(); }

    fs::path root_;
    fs::path calls_;
};

TEST_F(BuildScripts, RunBuildsOnlyTheGameTestAndBenchTheRest) {
    struct Case {
        const char* command;
        std::string build;     // the build line, after "cmake --build DIR -j3"
        std::string lastCall;  // what the script went on to
    } cases[] = {
        {"./run --headless --seconds 1", " --target kestrelgate", "kestrelgate --headless --seconds 1"},
        {"./run --package", " --target kestrelgate kg_desktop_icons kg_package_docs",
         "build-deb.sh " + build()},
        {"./run --web --build-only", " --target kestrelgate kg_webres",
         "build.sh " + (root_ / "build-web").string()},
        {"./bench list", " --target kg_bench", "kg_bench list"},
        {"./test -R Format", "", "ctest --output-on-failure -j3 --timeout 300 -R Format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        std::vector<std::string> calls = run(c.command);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(buildOf(calls), "cmake --build " + build() + " -j3" + c.build);
        EXPECT_EQ(calls.back(), c.lastCall);
        // Configured as a Release build of the whole tree every time: the
        // tests and benchmarks stay configured, only not built by ./run.
        EXPECT_EQ(calls.front().rfind("cmake -S ", 0), 0u) << calls.front();
        EXPECT_NE(calls.front().find("-DCMAKE_BUILD_TYPE=Release"), std::string::npos);
    }
}

TEST_F(BuildScripts, TheSetupKeepsExtraCmakeArgumentsAfterTheTargets) {
    // .ci/run's sanitizer build: no target (everything), its own settings.
    std::vector<std::string> calls =
        run("tools/setup.sh '" + (root_ / "build-asan").string() + "' -DKG_SANITIZE=ON -DKG_BUILD_BENCH=OFF");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[0].find(" -DKG_SANITIZE=ON -DKG_BUILD_BENCH=OFF"), std::string::npos) << calls[0];
    EXPECT_EQ(calls[1], "cmake --build " + (root_ / "build-asan").string() + " -j3");
    calls = run("tools/setup.sh '" + build() + "' --target kestrelgate -DKG_PACKAGING=OFF");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[0].find(" -DKG_PACKAGING=OFF"), std::string::npos) << calls[0];
    EXPECT_EQ(calls[0].find("--target"), std::string::npos) << calls[0];
    EXPECT_EQ(calls[1], "cmake --build " + build() + " -j3 --target kestrelgate");
}

}  // namespace
