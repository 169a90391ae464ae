/*
 * Defines the program-wide flags and window handle, false or null at first; LoadEnableFlags copies
 * the store's values once, so later changes to the store do not reach the arrays.
 */
#include "app/ProgramState.h"

#include "app/SettingsStore.h"

namespace tvx {

std::array<bool, kSlotCount> SlotEnabled{};
std::array<bool, kFixedCount> FixedEnabled{};
HWND MainWindowHandle = nullptr;
bool HotkeysSuspended = false;

void LoadEnableFlags() {
    SettingsStore& store = AppSettings();
    for (int n = 0; n < kSlotCount; ++n) SlotEnabled[n] = ReadsAsEnabled(store.GetValue(keys::SlotEnable(n), defaults::kEnable));
    for (int f = 0; f < kFixedCount; ++f)
        FixedEnabled[f] = ReadsAsEnabled(store.GetValue(keys::FixedEnable(f), defaults::kEnable));
}

}  // namespace tvx
