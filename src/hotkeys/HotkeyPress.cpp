#include "hotkeys/HotkeyPress.h"

#include "app/ProgramState.h"
#include "hotkeys/Actions.h"
#include "hotkeys/HotkeyIds.h"
#include "hotkeys/RepeatGuard.h"

#include <cstdint>

namespace tvx {

PressFollowUp OnHotkeyPressed(WPARAM wParam, LPARAM lParam, const PressTaker& takenElsewhere) {
    // On x86-64 the id arrives sign-extended; its low 32 bits are the id.
    const int32_t id = static_cast<int32_t>(static_cast<uint32_t>(wParam));
    const HotkeyTarget target = ClassifyHotkeyId(id);
    // A key repeat of a hotkey still held down is no new press (lParam's high word is the key).
    if (target.kind != HotkeyTarget::None && !AdmitHotkeyPress(id, HIWORD(lParam), static_cast<DWORD>(::GetMessageTime())))
        return PressFollowUp::None;
    // lParam: the MOD_ flags in the low word, the virtual key in the high word.
    constexpr UINT kModifiers = MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN;
    if (target.kind != HotkeyTarget::None && takenElsewhere && takenElsewhere(LOWORD(lParam) & kModifiers, HIWORD(lParam)))
        return PressFollowUp::None;
    if (target.kind == HotkeyTarget::Slot && SlotEnabled[target.index]) {
        LaunchSlot(target.index);
    } else if (target.kind == HotkeyTarget::Fixed && FixedEnabled[target.index]) {
        if (target.index == kSuspendHotkey) return PressFollowUp::ToggleSuspension;
        RunFixedHotkey(target.index);
    }
    return PressFollowUp::None;
}

}  // namespace tvx
