// Placeholder until the music lands. The audio module owns this file.
#pragma once

namespace audio {

struct Music {};

}  // namespace audio
