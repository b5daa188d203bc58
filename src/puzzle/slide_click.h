// A slide as the player hears it: the board moves and, when panels moved,
// the click sounds from the third effect slot in the same frame.
#pragma once

#include "audio/sound.h"
#include "puzzle/board.h"
#include "shared/options.h"

namespace puzzle {

SlideDirection SlideWithClick(Board& board, shared::Point point, audio::Sound& sound,
                              const shared::OptionFlags& options);

}  // namespace puzzle
