/*
 * Lets the direction returned by the slide decide the sound, so a click that moves nothing stays
 * silent.
 */
#include "puzzle/slide_click.h"

namespace puzzle {

SlideDirection SlideWithClick(Board& board, shared::Point point, audio::Sound& sound,
                              const shared::OptionFlags& options) {
    const SlideDirection result = SlideAtPoint(board, point);
    if (result != SlideDirection::None) audio::PlaySoundEffect(sound, options, audio::Slot::Effect3);
    return result;
}

}  // namespace puzzle
