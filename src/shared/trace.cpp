#include "shared/trace.h"

#include <algorithm>
#include <cstdio>

namespace shared {

void DiagnosticTrace(Trace& trace, const std::string& text) {
    // A runaway failure loop must not grow memory without bound.
    if (trace.lines.size() >= 4096) trace.lines.erase(trace.lines.begin());
    trace.lines.push_back(text);
    if (trace.echo) std::fprintf(stderr, "%s\n", text.c_str());
}

bool TraceContains(const Trace& trace, const std::string& text) {
    return std::find(trace.lines.begin(), trace.lines.end(), text) != trace.lines.end();
}

}  // namespace shared
