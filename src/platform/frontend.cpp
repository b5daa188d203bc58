/*
 * Builds a shortcut's name, Ctrl before Alt: T with both gives "Ctrl+Alt+T".
 */
#include "platform/frontend.h"

namespace platform {

std::string AcceleratorName(const Accelerator& accelerator) {
    std::string name;
    if (accelerator.ctrl) name += "Ctrl+";
    if (accelerator.alt) name += "Alt+";
    return name + accelerator.key;
}

}  // namespace platform
