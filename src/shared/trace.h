#pragma once

#include <string>
#include <vector>

namespace shared {

// Failure and progress texts. Kept in memory so tests can read them, and
// echoed to standard error for whoever runs the game from a terminal.
struct Trace {
    std::vector<std::string> lines;
    bool echo = true;
};

void DiagnosticTrace(Trace& trace, const std::string& text);
bool TraceContains(const Trace& trace, const std::string& text);

}  // namespace shared
