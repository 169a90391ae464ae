#pragma once
// All persistent settings: string values under the current user's key
//   HKEY_CURRENT_USER\<kSettingsRoot>\Tolvenix\Explorer

#include <windows.h>

#include <string>

namespace tvx {

// Where under HKEY_CURRENT_USER the application key lives.
inline const wchar_t kSettingsRoot[] = L"Software\\Solmira";
inline const wchar_t kSettingsApplication[] = L"Tolvenix";
inline const wchar_t kSettingsSection[] = L"Explorer";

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
    // Removes the section with all its values; the application key stays. True when the section
    // is gone afterwards, also when there was none.
    bool DeleteAll();

    const std::wstring& SectionPath() const { return section_; }

private:
    HKEY root_;
    std::wstring application_;
    std::wstring section_;
};

// The store the running program uses; tests may point it elsewhere.
SettingsStore& AppSettings();
void SetAppSettings(SettingsStore* store);  // nullptr: the program's own store again

// The program path of slot n, or the empty string.
std::wstring SlotPath(int n);

// The launch options of a program slot beyond its path and window state. Each is stored only
// while it differs from its default, so settings written before the options existed read as
// all defaults and a slot at its defaults writes nothing new.
struct SlotOptions {
    std::wstring args;     // passed to the program as typed, quotes kept
    std::wstring startIn;  // working folder; empty: the folder of the program (a shortcut: its own)
    bool runAs = false;    // the "runas" verb: run as administrator
    bool activate = false; // bring the running program to the front instead of starting it again

    bool IsDefault() const { return args.empty() && startIn.empty() && !runAs && !activate; }
    bool operator==(const SlotOptions& o) const {
        return args == o.args && startIn == o.startIn && runAs == o.runAs && activate == o.activate;
    }
    bool operator!=(const SlotOptions& o) const { return !(*this == o); }
};

SlotOptions ReadSlotOptions(const SettingsStore& store, int n);
// Writes the options that differ from their defaults and removes the others. False when the
// system refused a write or a removal.
bool WriteSlotOptions(SettingsStore& store, int n, const SlotOptions& options);

}  // namespace tvx
