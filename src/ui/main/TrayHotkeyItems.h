#pragma once
// The tray menu's list of hotkeys: after "快捷键设置", between separators, one item per enabled
// program row that has a path (its icon, number and name, the combination right-aligned) and then
// the enabled fixed hotkeys. Choosing one does what its hotkey does (TrayProgram::RunCommand).
// The list is made each time the menu opens, from the settings of that moment, and taken out with
// its icons when the menu closes; the icons and names come from the file system, so they are looked
// up on a worker and the menu waits for them only a short while.

#include "runtime/Handles.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace tvx {

// One hotkey of the list as the settings and the registrations say now.
struct TrayHotkeyEntry {
    UINT command = 0;  // kFirstLaunchSlotCommand + slot, kFirstFixedActionCommand + fixed hotkey
    bool fixed = false;
    int index = 0;             // slot 0 to 19, fixed hotkey 0 to 2
    std::wstring path;         // a slot's program path as stored; empty for a fixed hotkey
    std::wstring combination;  // "Alt+Ctrl+N"; empty when the stored modifier or key is unusable
    bool takenElsewhere = false;  // the last registration found the combination held by another program
};

// The enabled slots with a path, then the enabled fixed hotkeys (SlotEnabled, FixedEnabled, the store).
std::vector<TrayHotkeyEntry> CurrentTrayHotkeyEntries();

// What the shell tells of a program: its small icon and the description in its version information.
struct ProgramLook {
    UniqueIcon icon;
    std::wstring description;
};
// Looks path up at size pixels; may take long. The default asks the shell (ShellIconForPath,
// FileDescriptionOf; a shortcut keeps its own name).
using ProgramLookup = std::function<ProgramLook(const std::wstring& path, int size)>;
ProgramLook LookUpProgram(const std::wstring& path, int size);

// The name an item shows: the description, else the file name without its extension.
std::wstring ProgramDisplayName(const std::wstring& path, const std::wstring& description);
// The item's text: "3  记事本\tAlt+3", "关机...\tWin+F10"; "（已被占用）" after a combination another
// program holds. An "&" of the name shows as itself.
std::wstring TrayHotkeyItemText(const TrayHotkeyEntry& entry, const std::wstring& name);

// How long the menu waits for the lookups at most, in all: a path on a share that does not answer
// leaves its item without an icon rather than hold the menu.
constexpr DWORD kProgramLookupWaitMs = 400;

class TrayHotkeyItems {
public:
    TrayHotkeyItems() = default;
    ~TrayHotkeyItems() { Remove(); }
    TrayHotkeyItems(const TrayHotkeyItems&) = delete;
    TrayHotkeyItems& operator=(const TrayHotkeyItems&) = delete;

    // Puts entries into menu after its "快捷键设置" item, with icons at the small-icon size of dpi;
    // the list of an earlier Insert goes first. Nothing is added for no entries.
    void Insert(HMENU menu, const std::vector<TrayHotkeyEntry>& entries, int dpi,
                const ProgramLookup& lookup = LookUpProgram, DWORD waitMs = kProgramLookupWaitMs);
    // Takes the list out of the menu and frees its icons: the menu is as it was before Insert.
    void Remove();
    size_t iconCount() const { return bitmaps_.size(); }

private:
    HMENU menu_ = nullptr;
    std::vector<UniqueBitmap> bitmaps_;
};

}  // namespace tvx
