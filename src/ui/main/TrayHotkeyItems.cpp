/*
 * Builds the hotkey part of the tray menu and takes it out again. The settings become entries,
 * slots first; Insert sends the slots' paths to a thread-pool worker, waits a limited time and
 * adds an item per entry with whatever icons and descriptions arrived. Menu thread and worker
 * share one LookupJob under its lock, and each holds a shared_ptr to it, so either may finish
 * last. Paths and results are matched by position. Remove recognises the items by command id and
 * frees the bitmaps afterwards.
 */
#include "ui/main/TrayHotkeyItems.h"

#include "app/ProgramState.h"
#include "app/SettingsKeys.h"
#include "app/SettingsStore.h"
#include "hotkeys/KeyName.h"
#include "hotkeys/Registration.h"
#include "runtime/Boundary.h"
#include "runtime/ComApartment.h"
#include "runtime/Dpi.h"
#include "runtime/Environment.h"
#include "runtime/FileDescription.h"
#include "runtime/IconBitmap.h"
#include "runtime/Path.h"
#include "runtime/ShellIcon.h"
#include "runtime/Text.h"
#include "ui/main/MainWindowCommands.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

namespace tvx {

namespace {

// The fixed actions as menu items: the first two ask before they act. The suspend hotkey is no
// item of the list: the menu's first item is its toggle already.
const wchar_t* const kFixedActionNames[kFixedActionCount] = {L"关机...", L"重启...", L"上网"};

bool TakenElsewhere(const std::vector<RefusedHotkey>& refused, int index) {
    return std::any_of(refused.begin(), refused.end(), [index](const RefusedHotkey& r) { return r.index == index; });
}

// "Alt+3" from the stored choice and key; empty where either is unusable (nothing is registered then).
std::wstring StoredCombination(const std::wstring& modifierKey, const wchar_t* defaultModifier,
                               const std::wstring& keyKey, const std::wstring& defaultKey,
                               const std::array<const wchar_t*, kModifierChoices>& names) {
    SettingsStore& store = AppSettings();
    auto choice = ParseInt(store.GetValue(modifierKey, defaultModifier));
    auto key = ParseInt(store.GetValue(keyKey, defaultKey));
    // The range check comes before the cast below: a stored -1 would otherwise become a huge index
    // into names.
    if (!choice || !key || *choice < 0 || *choice >= kModifierChoices) return {};
    return CombinationName(names[static_cast<size_t>(*choice)], *key);
}

// A name's "&" would underline the next letter.
std::wstring WithoutPrefixes(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text) {
        out += c;
        // "R&D" becomes "R&&D", which the menu draws as "R&D".
        if (c == L'&') out += L'&';
    }
    return out;
}

// The lookups of one opening of the menu. The worker fills `found` while the menu waits; what it
// finds after the menu stopped waiting is dropped there (its icons freed).
struct LookupJob {
    std::vector<std::wstring> paths;
    int size = 0;
    ProgramLookup lookup;
    SRWLOCK lock = SRWLOCK_INIT;
    // Same positions as paths. An empty element means that no answer came in time, unlike a look
    // that merely has no icon.
    std::vector<std::optional<ProgramLook>> found;
    // Set under the lock when the menu stops waiting. found is emptied in the same hold, so a
    // worker that ignored this flag would write past its end.
    bool abandoned = false;
    UniqueKernelHandle done{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};

    void Run() {
        // The shell's icon calls want COM on the thread.
        ComApartment com;
        for (size_t i = 0; i < paths.size(); ++i) {
            // The slow call runs outside the lock; inside it, a share that hangs would also hold
            // up LookUpAll when its wait is over.
            ProgramLook look = lookup(paths[i], size);
            ::AcquireSRWLockExclusive(&lock);
            const bool keep = !abandoned;
            if (keep) found[i] = std::move(look);
            ::ReleaseSRWLockExclusive(&lock);
            if (!keep) return;
        }
    }
};

void CALLBACK RunLookups(PTP_CALLBACK_INSTANCE instance, void* parameter) {
    // Takes over the heap-held shared_ptr that LookUpAll released to the callback, and deletes it
    // on return. The job itself lives on while the other side still holds it.
    const std::unique_ptr<std::shared_ptr<LookupJob>> held(static_cast<std::shared_ptr<LookupJob>*>(parameter));
    const std::shared_ptr<LookupJob> job = *held;
    // A share that does not answer can hold the thread for long: the pool starts another for others.
    ::CallbackMayRunLong(instance);
    Guarded(L"RunProgramLookups", [&] { job->Run(); }, [] {});
    ::SetEvent(job->done.get());
}

// What the worker found within waitMs; the others stay empty.
std::vector<std::optional<ProgramLook>> LookUpAll(std::vector<std::wstring> paths, int size,
                                                  const ProgramLookup& lookup, DWORD waitMs) {
    auto job = std::make_shared<LookupJob>();
    // Sized before paths is moved from, and before the worker starts: Run assigns by index and
    // never grows the vector.
    job->found.resize(paths.size());
    job->paths = std::move(paths);
    job->size = size;
    job->lookup = lookup;
    // Without the event there is nothing to wait on, so no lookup starts and every result stays
    // empty.
    if (!job->done) return std::move(job->found);
    auto parameter = std::make_unique<std::shared_ptr<LookupJob>>(job);
    if (::TrySubmitThreadpoolCallback(&RunLookups, parameter.get(), nullptr)) {
        // Ownership passes only after a successful submit; when the submit fails, the unique_ptr
        // still frees the parameter.
        static_cast<void>(parameter.release());  // the callback's now
        ::WaitForSingleObject(job->done.get(), waitMs);
    }
    ::AcquireSRWLockExclusive(&job->lock);
    // Reached after a finished lookup, a timeout or a failed submit alike. If the second of three
    // paths hangs, the first result is taken here, the other two stay empty, and the worker stops
    // once the second call returns.
    job->abandoned = true;
    std::vector<std::optional<ProgramLook>> found = std::move(job->found);
    job->found.clear();
    ::ReleaseSRWLockExclusive(&job->lock);
    return found;
}

int PositionOf(HMENU menu, UINT command) {
    const int count = ::GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position)
        if (::GetMenuItemID(menu, position) == command) return position;
    return -1;
}

bool IsListItem(UINT id) { return IsLaunchSlotCommand(id) || IsFixedActionCommand(id) || id == kHotkeyListSeparator; }

// The separator carries an id so that Remove can tell it from the menu's own separators.
void InsertSeparator(HMENU menu, UINT position) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_ID;
    info.fType = MFT_SEPARATOR;
    info.wID = kHotkeyListSeparator;
    ::InsertMenuItemW(menu, position, TRUE, &info);
}

}  // namespace

std::vector<TrayHotkeyEntry> CurrentTrayHotkeyEntries() {
    std::vector<TrayHotkeyEntry> entries;
    for (int n = 0; n < kSlotCount; ++n) {
        if (!SlotEnabled[static_cast<size_t>(n)]) continue;
        std::wstring path = SlotPath(n);
        // A path of nothing but spaces counts as none. The trimmed text serves this test only: the
        // entry keeps the path as stored.
        if (TrimSpaces(path).empty()) continue;
        TrayHotkeyEntry entry;
        // The command keeps the slot number, not the place in the list: with slots 0 and 2
        // enabled, the second entry gets kFirstLaunchSlotCommand + 2.
        entry.command = kFirstLaunchSlotCommand + static_cast<UINT>(n);
        entry.index = n;
        entry.path = std::move(path);
        entry.combination = StoredCombination(keys::SlotModifier(n), defaults::kSlotModifier, keys::SlotKey(n),
                                              defaults::SlotKey(n), kSlotModifierNames);
        entry.takenElsewhere = TakenElsewhere(RefusedSlotHotkeys(), n);
        entries.push_back(std::move(entry));
    }
    for (int f = 0; f < kFixedActionCount; ++f) {
        if (!FixedEnabled[static_cast<size_t>(f)]) continue;
        TrayHotkeyEntry entry;
        entry.command = kFirstFixedActionCommand + static_cast<UINT>(f);
        entry.fixed = true;
        entry.index = f;
        entry.combination = StoredCombination(keys::FixedModifier(f), defaults::kFixedModifier, keys::FixedKey(f),
                                              defaults::FixedKey(f), kFixedModifierNames);
        entry.takenElsewhere = TakenElsewhere(RefusedFixedHotkeys(), f);
        entries.push_back(std::move(entry));
    }
    return entries;
}

ProgramLook LookUpProgram(const std::wstring& path, int size) {
    ProgramLook look;
    // %NAME% as the launch expands it, so that the icon is the program's that starts.
    const std::wstring expanded = ExpandVariables(path);
    look.icon = ShellIconForPath(expanded, size);
    // A shortcut is known by its own name, which the user gave it.
    if (!IsShortcutPath(expanded)) look.description = FileDescriptionOf(expanded);
    return look;
}

std::wstring ProgramDisplayName(const std::wstring& path, const std::wstring& description) {
    if (!TrimSpaces(description).empty()) return TrimSpaces(description);
    std::wstring name = FileNameOf(TrimSpaces(path));
    const size_t dot = name.rfind(L'.');
    // Only the last extension goes: "edit.v2.exe" gives "edit.v2". A dot at the very start is
    // kept, since cutting there would leave no name.
    if (dot != std::wstring::npos && dot > 0) name.erase(dot);
    return name.empty() ? TrimSpaces(path) : name;
}

std::wstring TrayHotkeyItemText(const TrayHotkeyEntry& entry, const std::wstring& name) {
    std::wstring text = entry.fixed ? std::wstring(kFixedActionNames[entry.index])
                                    : std::to_wstring(entry.index + 1) + L"  " + WithoutPrefixes(name);
    if (!entry.combination.empty()) {
        // The menu right-aligns what follows the tab. The note about another program is added
        // inside this branch, so an entry without a combination never shows it.
        text += L"\t" + entry.combination;
        if (entry.takenElsewhere) text += L"（已被占用）";
    }
    return text;
}

void TrayHotkeyItems::Insert(HMENU menu, const std::vector<TrayHotkeyEntry>& entries, int dpi,
                             const ProgramLookup& lookup, DWORD waitMs) {
    Remove();
    if (!menu || entries.empty()) return;
    const int settings = PositionOf(menu, kOpenSettingsCommand);
    // Without the settings item there is no place for the list. menu_ is still null here, so a
    // later Remove touches no menu.
    if (settings < 0) return;

    const int size = SystemMetricForDpi(SM_CXSMICON, dpi);
    std::vector<std::wstring> paths;
    for (const TrayHotkeyEntry& entry : entries)
        if (!entry.fixed) paths.push_back(entry.path);
    std::vector<std::optional<ProgramLook>> looks;
    if (!paths.empty()) looks = LookUpAll(paths, size, lookup, waitMs);

    menu_ = menu;
    // Advances with every insertion: with the settings item at 2, the separator goes to 3 and the
    // first entry to 4.
    UINT at = static_cast<UINT>(settings) + 1;
    InsertSeparator(menu, at++);
    // Counts slot entries only, as paths does, so looks[slot] belongs to the current entry.
    size_t slot = 0;
    bool anySlot = false, fixedBegun = false;
    for (const TrayHotkeyEntry& entry : entries) {
        if (entry.fixed && !fixedBegun) {
            fixedBegun = true;
            // With no slot items before them, the fixed ones follow the leading separator
            // directly, and a second one would double it.
            if (anySlot) InsertSeparator(menu, at++);
        }
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_STRING | MIIM_FTYPE;
        info.fType = MFT_STRING;
        info.wID = entry.command;
        std::wstring description;
        if (!entry.fixed) {
            anySlot = true;
            if (slot < looks.size() && looks[slot]) {
                description = looks[slot]->description;
                if (UniqueBitmap bitmap = AlphaBitmapFromIcon(looks[slot]->icon.get(), size)) {
                    info.fMask |= MIIM_BITMAP;
                    info.hbmpItem = bitmap.get();
                    // The menu item refers to the bitmap without owning it, so it is kept here
                    // until Remove has taken the item out.
                    bitmaps_.push_back(std::move(bitmap));
                }
            }
            ++slot;
        }
        std::wstring text = TrayHotkeyItemText(entry, ProgramDisplayName(entry.path, description));
        info.dwTypeData = text.data();
        ::InsertMenuItemW(menu, at++, TRUE, &info);
    }
}

void TrayHotkeyItems::Remove() {
    // The menu may have been destroyed before this runs, for example from the destructor; then
    // only the bitmaps are left to free.
    if (menu_ && ::IsMenu(menu_)) {
        // Runs backwards because removing an item moves the later ones up: going forwards, after
        // removing position 3 the old item 4 would sit at 3 and be skipped.
        for (int position = ::GetMenuItemCount(menu_) - 1; position >= 0; --position) {
            MENUITEMINFOW info{};
            info.cbSize = sizeof(info);
            info.fMask = MIIM_ID;
            if (::GetMenuItemInfoW(menu_, static_cast<UINT>(position), TRUE, &info) && IsListItem(info.wID))
                ::RemoveMenu(menu_, static_cast<UINT>(position), MF_BYPOSITION);
        }
    }
    menu_ = nullptr;
    bitmaps_.clear();  // after the items that showed them
}

}  // namespace tvx
