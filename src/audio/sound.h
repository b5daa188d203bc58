// Placeholder until the sound effects land: the state struct and the calls
// the rest of the game makes. The audio module owns this file.
#pragma once

#include <cstdint>

#include "app/options.h"

namespace audio {

enum class Slot : uint8_t { Effect1 = 0, Effect2 = 1, Effect3 = 2 };

struct Sound {};

// Restarts the clip in the slot from its beginning; nothing while sound
// effects are off or the slot is empty. Returns the play request's result.
inline int PlaySoundEffect(Sound&, const app::OptionFlags&, Slot) { return 0; }

}  // namespace audio
