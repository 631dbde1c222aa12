#pragma once

// The game binary run as a child of a test: spawned, never forked (the test
// process has threads of its own, and a forked child can hang on a lock one
// of them held), on SDL's silent audio and video drivers, its output thrown
// away.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace gameProcess {

// The child's pid, or -1 when it could not be started. Its output goes to
// the file named by `output` (thrown away when empty).
inline pid_t spawn(const std::vector<std::string>& arguments, const std::string& output = "") {
    std::vector<std::string> args{KG_GAME_BINARY};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> drivers{"SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=dummy"};
    std::vector<char*> environment;
    for (std::string& e : drivers) environment.push_back(e.data());
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "SDL_AUDIODRIVER=", 16) != 0 && std::strncmp(*e, "SDL_VIDEODRIVER=", 16) != 0)
            environment.push_back(*e);
    environment.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    const char* to = output.empty() ? "/dev/null" : output.c_str();
    posix_spawn_file_actions_addopen(&quiet, 1, to, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&quiet, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, KG_GAME_BINARY, &quiet, nullptr, argv.data(), environment.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&quiet);
    return pid;
}

// Waits for the child: its exit status, 128 + the signal that ended it, or -1.
inline int exitStatusOf(pid_t pid) {
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs the game and waits for it, the arguments read as a shell reads them
// (quoted paths and all), its output written to `output`: the exit status, or
// -1 when it did not exit.
inline int runCommandLine(const std::string& arguments, const std::string& output = "/dev/null") {
    const std::string command = std::string("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy '") +
                                KG_GAME_BINARY + "' " + arguments + " >'" + output + "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace gameProcess
