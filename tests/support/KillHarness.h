#pragma once
// Runs a body in a forked child that the test kills (or that kills itself through a FaultyDisk), and
// collects the lines the child reported up to its end. The stores must be closed around a fork, as
// SQLite asks: a connection is never carried over into the child.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct ChildEnd {
    bool killed = false;  // by SIGKILL
    bool exitedCleanly = false;
    std::vector<std::string> lines;  // what the child reported, oldest first
};

/// One line through the pipe the child was given; the line must not hold a newline.
inline void ReportLine(int fd, const std::string& line) {
    const std::string out = line + "\n";
    if (write(fd, out.data(), out.size()) != static_cast<ssize_t>(out.size())) _exit(4);
}

/// Forks; the child runs body(fd) and leaves with _exit(0). With killAfterMicros the parent kills the
/// child that long after the fork (if it still runs). Waits for the child and returns how it ended.
inline ChildEnd RunChild(const std::function<void(int fd)>& body,
                         std::optional<useconds_t> killAfterMicros = std::nullopt) {
    ChildEnd end;
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "no pipe";
        return end;
    }
    const pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "no fork";
        return end;
    }
    if (child == 0) {
        close(fds[0]);
        body(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    if (killAfterMicros) {
        usleep(*killAfterMicros);
        kill(child, SIGKILL);
    }
    std::string said;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child) ADD_FAILURE() << "the child was lost";
    end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    end.exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    for (std::size_t from = 0, nl; (nl = said.find('\n', from)) != std::string::npos; from = nl + 1)
        end.lines.push_back(said.substr(from, nl - from));
    return end;
}

}  // namespace testing_support
