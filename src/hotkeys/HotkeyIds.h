#pragma once
// Hotkey ids and modifier mappings. No system dependency.
//
// The 16-bit ids read like slot numbers written in hexadecimal (slot 10 is 0xB010, not 0xB00A);
// the system gets them as signed 16-bit values widened to 32 bits (0xFFFFB010).

#include <cstdint>

namespace tvx {

constexpr int32_t WidenId(uint16_t id16) { return static_cast<int32_t>(static_cast<int16_t>(id16)); }

// Slots 0 to 9: 0xB000 + n; slots 10 to 19: 0xB010 + (n - 10).
constexpr int32_t SlotHotkeyId(int n) { return WidenId(static_cast<uint16_t>(n < 10 ? 0xB000 + n : 0xB010 + (n - 10))); }
// Fixed hotkeys 0 to 3: 0xB020 + f (3: the suspend hotkey).
constexpr int32_t FixedHotkeyId(int f) { return WidenId(static_cast<uint16_t>(0xB020 + f)); }

// The system's modifier flags.
constexpr int kModAlt = 1, kModControl = 2, kModShift = 4, kModWin = 8;

// Flags of a stored modifier choice, or -1 for an invalid choice (anything outside 0 to 9).
int SlotModifierFlagsOf(int choice);
int FixedModifierFlagsOf(int choice);

// What a WM_HOTKEY id stands for. The id is compared as a full 32-bit value.
struct HotkeyTarget {
    enum Kind { None, Slot, Fixed } kind = None;
    int index = -1;
};
HotkeyTarget ClassifyHotkeyId(int32_t id);

}  // namespace tvx
