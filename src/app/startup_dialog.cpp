/*
 * Shows the startup dialog and turns its answer into option flags. RunStartupDialog keeps one byte
 * that StartupDialogProc fills while the dialog is up, and ConvertStartupBits decodes that byte
 * into the settings. The byte stays 0 unless OK or exit is chosen, and 0 still starts the game,
 * windowed.
 */
#include "app/startup_dialog.h"

#include "resources/startup_dialog.h"

namespace app {

bool StartupDialogProc(platform::DialogHost& dialog, platform::DialogMessage message, int32_t id,
                       uint8_t& startupBits) {
    using namespace resources;
    switch (message) {
    case platform::DialogMessage::InitDialog:
        for (int32_t checked : {kIdWindowMode, kIdDefaultDisplay, kIdScreenEffects, kIdSoundEffects, kIdMusic})
            dialog.SetCheck(checked, true);
        return false;
    case platform::DialogMessage::Close: dialog.EndDialog(0); return true;
    case platform::DialogMessage::Command: break;
    }
    if (id == kIdOk) {
        if (dialog.GetCheck(kIdFullScreen)) startupBits |= kStartFullScreen;
        if (dialog.GetCheck(kIdDefaultDisplay)) startupBits |= kStartDefaultDisplay;
        // Here and for sound and music the bit records an unchecked box. With full screen and FPS
        // unchecked and the InitDialog marks untouched, OK leaves 0x02.
        if (!dialog.GetCheck(kIdScreenEffects)) startupBits |= kStartNoEffects;
        if (dialog.GetCheck(kIdFps)) startupBits |= kStartFps;
        if (!dialog.GetCheck(kIdSoundEffects)) startupBits |= kStartNoSoundEffects;
        if (!dialog.GetCheck(kIdMusic)) startupBits |= kStartNoMusic;
        dialog.EndDialog(0);
        return true;
    }
    if (id == kIdExit) {
        // Assigned, not ORed: ConvertStartupBits compares the whole byte, so an extra bit would
        // start the game.
        startupBits = kStartExit;
        dialog.EndDialog(0);
        return true;
    }
    return false;
}

uint8_t RunStartupDialog(platform::FrontEnd& frontEnd) {
    uint8_t bits = 0;
    frontEnd.DialogBox(resources::StartupDialog(), [&bits](platform::DialogHost& dialog,
                                                           platform::DialogMessage message, int32_t id) {
        return StartupDialogProc(dialog, message, id, bits);
    });
    return bits;
}

bool ConvertStartupBits(uint8_t bits, StartupSettings& out) {
    if (bits == kStartExit) return false;
    // These four touch a flag only when its bit is set; otherwise the value already in out stands.
    if ((bits & kStartNoEffects) != 0) out.options.screenEffects = false;
    if ((bits & kStartFps) != 0) out.options.frameRate = true;
    if ((bits & kStartNoSoundEffects) != 0) out.options.soundEffects = false;
    if ((bits & kStartNoMusic) != 0) out.options.music = false;
    out.options.windowMode = (bits & kStartFullScreen) == 0;
    // The close box leaves no bits at all, so it runs on the emulation.
    out.displayEmulation = (bits & kStartDefaultDisplay) == 0 ? kDisplayEmulation : 0;
    return true;
}

}  // namespace app
