// Runs a piece of a test in a child process that file modes bind: as root
// the child first becomes user and group 65534, for whom a read-only file is
// read-only. The child reports through its exit code and what it writes.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>
#include <string>

namespace testing_support {

struct ChildReport {
    int exitCode = -1;   // -1: the child did not exit normally
    std::string output;  // everything the child wrote to its descriptor
};

// body gets the descriptor to write its report to and returns the exit
// code; 125 means the child could not give up root.
inline ChildReport RunUnprivileged(const std::function<int(int out)>& body) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return {};
    const pid_t child = ::fork();
    if (child < 0) return {};
    if (child == 0) {
        ::close(pipeEnds[0]);
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0 || ::geteuid() == 0))
            ::_exit(125);
        const int code = body(pipeEnds[1]);
        ::close(pipeEnds[1]);
        // No destructor or exit handler of the test binary runs twice.
        ::_exit(code);
    }
    ::close(pipeEnds[1]);
    ChildReport report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) break;
        report.output.append(buffer, static_cast<size_t>(n));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) report.exitCode = WEXITSTATUS(status);
    return report;
}

// Writes every line to out, one a line.
inline void ReportLines(int out, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        const std::string text = line + "\n";
        if (::write(out, text.data(), text.size()) < 0) return;
    }
}

}  // namespace testing_support
