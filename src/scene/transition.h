// Transition effects between the outgoing and the incoming screen, and the
// wrapping diagonal scroll of the options background. Every routine draws
// one frame per call with rectangle copies and keeps its progress in
// Transitions (scene/scene.h).
#pragma once

#include <cstdint>

#include "game/scenes_state.h"
#include "platform/surface.h"
#include "shared/random.h"

namespace scene {

inline constexpr uint8_t kTransitionEffects = 17;

// One frame of effect `number` (1..17) turning the old picture into the new
// one on the destination: 1 on the frame the effect completes (the whole new
// picture is then on the destination), else 0. Without an old picture, or
// for any other number: 0 and nothing drawn. A missing new picture only
// leaves its copies undrawn. Effect 12 reseeds the generator from
// systemMs, the system timer of this frame.
int RunTransition(Transitions& state, shared::Random& random, uint32_t systemMs, platform::Surface& destination,
                  const platform::Surface* oldPicture, const platform::Surface* newPicture, uint8_t number);

// Blocks of the picture fall and drift away over the destination, one frame
// per call: 1 on completion, when the routine has copied the whole picture
// onto the destination, else 0.
int FallingBlocksTransition(Transitions& state, platform::Surface& destination, const platform::Surface* picture,
                            uint16_t blockWidth, uint16_t blockHeight, uint16_t speed, uint8_t spread);

// Every effect's counter back at its start, as a completed run leaves it,
// for a change that starts over: the falling blocks from the top.
void RestartTransitions(Transitions& state);

// The picture scrolled diagonally with wrap-around by the progress so far,
// which then grows by step: 1 on the frame a whole cycle has been drawn.
int ScrollBackgroundWrapped(Transitions& state, platform::Surface& destination, const platform::Surface* picture,
                            int32_t step);

}  // namespace scene
