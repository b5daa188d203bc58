// The replay script parser on arbitrary text: it must accept or name the
// bad line, and what it accepts must keep its own promises.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    app::ReplayScript script;
    std::string error;
    if (!app::ParseReplayScript(text, script, error)) {
        if (error.rfind("line ", 0) != 0) std::abort();
        return 0;
    }
    uint32_t last = 0;
    for (const app::ReplayCommand& c : script.commands) {
        if (c.time < last) std::abort();
        last = c.time;
        if (c.kind == app::ReplayCommand::Kind::Shot && (c.text.empty() || c.text.find('/') != std::string::npos))
            std::abort();
    }
    if (script.until < last) std::abort();
    return 0;
}
