/*
 * Translates stored modifier choices into system flags, and a received hotkey id back into its
 * slot or fixed hotkey. Both directions are pure lookups without state.
 */
#include "hotkeys/HotkeyIds.h"

#include "app/SettingsKeys.h"

namespace tvx {
namespace {
// The stored choice is the index, so reordering entries changes what saved settings mean. The two
// tables differ: choice 1 is Control here but Shift for the fixed hotkeys.
constexpr int kSlotFlags[10] = {kModAlt,
                                kModControl,
                                kModShift,
                                kModWin,
                                kModAlt | kModShift,
                                kModAlt | kModControl,
                                kModAlt | kModWin,
                                kModControl | kModWin,
                                kModShift | kModWin,
                                0};
constexpr int kFixedFlags[10] = {kModAlt,
                                 kModShift,
                                 kModControl,
                                 kModWin,
                                 kModAlt | kModControl,
                                 kModAlt | kModShift,
                                 kModAlt | kModWin,
                                 kModControl | kModWin,
                                 kModShift | kModWin,
                                 0};
}  // namespace

// -1 marks a bad choice because 0 is valid: choice 9, no modifier.
int SlotModifierFlagsOf(int choice) { return choice >= 0 && choice <= 9 ? kSlotFlags[choice] : -1; }
int FixedModifierFlagsOf(int choice) { return choice >= 0 && choice <= 9 ? kFixedFlags[choice] : -1; }

// Compares against the functions that build the ids, so the numbering lives in one place:
// 0xFFFFB013 gives slot 13, 0xFFFFB00A gives None with index -1.
HotkeyTarget ClassifyHotkeyId(int32_t id) {
    for (int n = 0; n < kSlotCount; ++n)
        if (id == SlotHotkeyId(n)) return {HotkeyTarget::Slot, n};
    for (int f = 0; f < kFixedCount; ++f)
        if (id == FixedHotkeyId(f)) return {HotkeyTarget::Fixed, f};
    return {};
}

}  // namespace tvx
