// The startup settings dialog's procedure and the conversion of its answer
// into the option flags.
#pragma once

#include <cstdint>

#include "platform/frontend.h"
#include "shared/options.h"

namespace app {

// StartupBits: what the dialog answered. 0 before the dialog and after its
// close box.
inline constexpr uint8_t kStartFullScreen = 0x01;
inline constexpr uint8_t kStartDefaultDisplay = 0x02;
inline constexpr uint8_t kStartNoEffects = 0x04;
inline constexpr uint8_t kStartFps = 0x08;
inline constexpr uint8_t kStartNoSoundEffects = 0x10;
inline constexpr uint8_t kStartNoMusic = 0x20;
inline constexpr uint8_t kStartExit = 0x80;  // the whole value: 終了 was chosen

// Display-creation bit added when the emulation setting was chosen.
inline constexpr uint32_t kDisplayEmulation = 8;

bool StartupDialogProc(platform::DialogHost& dialog, platform::DialogMessage message, int32_t id,
                       uint8_t& startupBits);
// Shows dialog 103 and returns the StartupBits it left.
uint8_t RunStartupDialog(platform::FrontEnd& frontEnd);

struct StartupSettings {
    shared::OptionFlags options;
    uint32_t displayEmulation = 0;  // kDisplayEmulation or 0
};
// False when the player chose to end the program.
bool ConvertStartupBits(uint8_t bits, StartupSettings& out);

}  // namespace app
