#pragma once
// All persistent settings: string values under the current user's key
//   HKEY_CURRENT_USER\<kSettingsRoot>\Tolvenix\Explorer

#include "app/SettingsFile.h"

#include <windows.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace tvx {

// Where under HKEY_CURRENT_USER the application key lives.
inline const wchar_t kSettingsRoot[] = L"Software\\Solmira";
inline const wchar_t kSettingsApplication[] = L"Tolvenix";
inline const wchar_t kSettingsSection[] = L"Explorer";
// In the application key, beside the section: the whole set of settings a writer is putting in place
// (REG_BINARY, each name and value ended by a NUL, UTF-16), present only until every value is written.
inline const wchar_t kPendingSettingsValue[] = L"PendingSettings";

class SettingsStore {
public:
    // The program's own store.
    SettingsStore();
    // A store whose application key is root\applicationKey (tests use a scratch key).
    SettingsStore(HKEY root, std::wstring applicationKey);

    // The stored text of key, or def when the key or the section is missing. A value of another
    // registry type than a string counts as missing.
    std::wstring GetValue(const std::wstring& key, const std::wstring& def) const;
    // Creates or replaces the string value, creating the application and section keys as needed.
    // False when the system refused the write.
    bool SaveValue(const std::wstring& key, const std::wstring& value);
    // Removes one value. True when it is gone afterwards, also when there was none.
    bool RemoveValue(const std::wstring& key);
    // Removes the section with all its values, and a set still to be put in place (PendingSet); the
    // application key stays. True when the section is gone afterwards, also when there was none.
    bool DeleteAll();

    const std::wstring& SectionPath() const { return section_; }

    // The whole set a writer is putting in place (kPendingSettingsValue): saved as one value, so the
    // system writes all of it or none, before the first value of the set is written and removed after
    // the last, so that a start after a write cut short can finish it. PendingSet answers nothing
    // when there is none or when the value does not read as a set (HasPendingSet tells them apart).
    bool SavePendingSet(const SettingValues& values);
    std::optional<SettingValues> PendingSet() const;
    bool HasPendingSet() const;
    bool RemovePendingSet();

    // Tests: every change the store would make to the registry asks gate first and is refused
    // (reported as failed) when it answers false, as if the program had ended at that moment.
    // Empty: every change goes ahead.
    void SetWriteGate(std::function<bool()> gate) { gate_ = std::move(gate); }

private:
    bool GateOpen() const { return !gate_ || gate_(); }

    HKEY root_;
    std::wstring application_;
    std::wstring section_;
    std::function<bool()> gate_;
};

// The store the running program uses; tests may point it elsewhere.
SettingsStore& AppSettings();
void SetAppSettings(SettingsStore* store);  // nullptr: the program's own store again

// The program path of slot n, or the empty string.
std::wstring SlotPath(int n);

// Whether the hotkeys step aside while a full-screen program is in front: only a stored "1" says so.
bool ReadFullScreenYield(const SettingsStore& store);

// The launch options of a program slot beyond its path and window state. Each is stored only
// while it differs from its default, so settings written before the options existed read as
// all defaults and a slot at its defaults writes nothing new.
struct SlotOptions {
    std::wstring args;     // passed to the program as typed, quotes kept
    std::wstring startIn;  // working folder; empty: the folder of the program (a shortcut: its own)
    bool runAs = false;    // the "runas" verb: run as administrator
    bool activate = false; // bring the running program to the front instead of starting it again
    bool minimize = false; // with activate: a press while the program is in front minimizes it

    bool IsDefault() const { return args.empty() && startIn.empty() && !runAs && !activate && !minimize; }
    bool operator==(const SlotOptions& o) const {
        return args == o.args && startIn == o.startIn && runAs == o.runAs && activate == o.activate &&
               minimize == o.minimize;
    }
    bool operator!=(const SlotOptions& o) const { return !(*this == o); }
};

SlotOptions ReadSlotOptions(const SettingsStore& store, int n);
// The stored values of slot n's options by name: empty for an option at its default (not stored).
std::array<std::pair<std::wstring, std::wstring>, 5> SlotOptionValues(int n, const SlotOptions& options);
// Writes the options that differ from their defaults and removes the others. False when the
// system refused a write or a removal.
bool WriteSlotOptions(SettingsStore& store, int n, const SlotOptions& options);

}  // namespace tvx
