#pragma once
// The main window: owner of the hotkey registrations, the dispatching procedure and (later) the
// tray icon and the skinned frame.

#include "hotkeys/Registration.h"

#include <windows.h>

namespace tvx {

class FormMain final : public IHotkeyRegistrar {
public:
    static FormMain& Instance();

    // The load sequence. False only when the window could not be created.
    bool Load();
    HWND hwnd() const { return hwnd_; }

    // Public operations used by the tray menu and the settings dialog.
    bool RegHk() override;
    bool UnRegHk() override;
    bool RegPowIe() override;
    bool UnRegPowIe() override;

private:
    FormMain() = default;
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void Unload();

    HWND hwnd_ = nullptr;
};

}  // namespace tvx
