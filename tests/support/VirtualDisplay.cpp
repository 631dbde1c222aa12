/*
 * Takes the display the environment names, or forks an Xvfb and learns its number through a pipe;
 * on failure the name stays empty and the error text is set.
 */
#include "support/VirtualDisplay.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

VirtualDisplay::VirtualDisplay() {
    const char* session = std::getenv("DISPLAY");
    if (session && *session) {
        name_ = session;
        return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = "no pipe";
        return;
    }
    pid_t child = fork();
    if (child < 0) {
        error_ = "no fork";
        close(fds[0]);
        close(fds[1]);
        return;
    }
    if (child == 0) {
        close(fds[0]);
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent must drop its own write end, or read() would never see the end of the pipe when
    // the child exits early.
    close(fds[1]);
    // Kept before the number is known, so the destructor also stops a server that never answered.
    server_ = child;
    // Xvfb writes its display number once it accepts clients.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos && poll(&p, 1, 15000) > 0) {
        char buffer[16];
        ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        number.append(buffer, static_cast<size_t>(got));
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    if (number.empty()) {
        error_ = "Xvfb did not start (is the xvfb package installed?)";
        return;
    }
    name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    // Waiting reaps the child, so no zombie stays behind.
    int status = 0;
    waitpid(server_, &status, 0);
}
