/*
 * Advances a still-pointer counter once per call, saturating at 255 so it cannot wrap and show the
 * hint again.
 */
#include "menus/hint_dwell.h"

namespace menus {

void StepHintDwell(HintDwell& dwell, shared::Point pointer, uint16_t buttonState) {
    if (pointer.x == dwell.last.x && pointer.y == dwell.last.y) {
        if (dwell.count != 255) ++dwell.count;
    } else {
        dwell.count = 0;
    }
    if (buttonState != 0) dwell.count = 0;
    dwell.last = pointer;
}

}  // namespace menus
