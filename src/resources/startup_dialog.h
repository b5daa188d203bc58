// Dialog 103, the startup settings asked before anything else exists.
#pragma once

#include <cstdint>

#include "platform/frontend.h"

namespace resources {

inline constexpr int kStartupDialogId = 103;

// Each id must stay distinct, because it is what tells one control from another.
inline constexpr int32_t kIdFullScreen = 1000;
inline constexpr int32_t kIdWindowMode = 1001;
inline constexpr int32_t kIdOptionGroup = 1002;
inline constexpr int32_t kIdDefaultDisplay = 1003;
inline constexpr int32_t kIdEmulation = 1004;
inline constexpr int32_t kIdOk = 1005;
inline constexpr int32_t kIdExit = 1006;
inline constexpr int32_t kIdScreenEffects = 1008;
inline constexpr int32_t kIdFps = 1009;
inline constexpr int32_t kIdMusic = 1010;
inline constexpr int32_t kIdSoundEffects = 1011;

// Each call returns the same object, which lives until the program ends, so the reference may be
// kept.
const platform::DialogTemplate& StartupDialog();

}  // namespace resources
