#pragma once
// Registering and releasing the program's hotkeys for the main window.

#include <windows.h>

namespace tvx {

// RegisterHotKey / UnregisterHotKey, behind a seam so tests can record the calls.
class IHotkeyApi {
public:
    virtual ~IHotkeyApi() = default;
    virtual bool Register(HWND window, int id, UINT modifiers, UINT keyCode) = 0;
    virtual bool Unregister(HWND window, int id) = 0;
};

IHotkeyApi& HotkeyApi();
void SetHotkeyApi(IHotkeyApi* api);  // nullptr: the system again

// Registers every enabled program slot on MainWindowHandle. False when it stopped on an invalid
// modifier choice (after its message) or on a stored value that is not a number (silently).
bool RegHk();
// Releases all twenty slot ids. True.
bool UnRegHk();
// Registers every enabled fixed hotkey; false as for RegHk.
bool RegPowIe();
// Releases the three fixed ids. True.
bool UnRegPowIe();

// The group operations as the settings dialog and the tray menu use them: implemented by the
// main window, replaceable in tests.
class IHotkeyRegistrar {
public:
    virtual ~IHotkeyRegistrar() = default;
    virtual bool RegHk() = 0;
    virtual bool UnRegHk() = 0;
    virtual bool RegPowIe() = 0;
    virtual bool UnRegPowIe() = 0;
};

}  // namespace tvx
