#include "hotkeys/Actions.h"

#include "app/Module1.h"
#include "app/Publisher.h"
#include "app/SettingsStore.h"
#include "runtime/Dialogs.h"
#include "runtime/SystemActions.h"
#include "runtime/Text.h"

#include <windows.h>

namespace tvx {

std::optional<ShowModeChoice> ShowModeFromStored(const std::wstring& stored) {
    auto mode = ParseInt(stored);
    if (!mode) return std::nullopt;
    switch (*mode) {
        case 0: return ShowModeChoice{SW_SHOWMAXIMIZED, kShowModeNames[0]};
        case 2: return ShowModeChoice{SW_SHOWMINIMIZED, kShowModeNames[2]};
        default: return ShowModeChoice{SW_SHOWDEFAULT, kShowModeNames[1]};
    }
}

std::wstring LaunchQuestion(const wchar_t* word, const std::wstring& path) {
    return std::wstring(L"真的要以") + word + L"方式启动\r\n" + path + L"吗？";
}

void LaunchSlot(int n) {
    SettingsStore& store = AppSettings();
    std::wstring path = SlotPath(n);
    auto mode = ShowModeFromStored(store.GetValue(keys::kShowMode, defaults::kShowMode));
    if (!mode) return;
    if (AsksBeforeLaunch(store.GetValue(keys::kAskBeforeLaunch, defaults::kAskBeforeLaunch))) {
        ::SetForegroundWindow(MainWindowHandle);
        if (ShowMessage(LaunchQuestion(mode->word, path), MB_YESNO, L"快捷键启动") == IDNO) return;
    }
    SystemActions().Execute(MainWindowHandle, L"open", path, nullptr, nullptr, mode->showCode);
}

void RunFixedHotkey(int f) {
    switch (f) {
        case 0:
            if (ShowMessage(L"真的要关机吗？请确保你已经保存了所有应保存的数据！", MB_YESNO, L"快捷键关机") == IDYES)
                SystemActions().EndSession(EWX_SHUTDOWN | EWX_FORCE);
            break;
        case 1:
            if (ShowMessage(L"真的要重启吗？请确保你已经保存了所有应保存的数据！", MB_YESNO, L"快捷键关机") == IDYES)
                SystemActions().EndSession(EWX_REBOOT | EWX_FORCE);
            break;
        case 2: {
            std::wstring address = AppSettings().GetValue(keys::kWebAddress, kDefaultWebAddress);
            SystemActions().Execute(MainWindowHandle, L"open", address, nullptr, nullptr, SW_SHOWMAXIMIZED);
            break;
        }
        default: break;
    }
}

}  // namespace tvx
