/*
 * Builds the main window's menu bar and the tray icon's popup from tables of ids and captions.
 * Both builders pass their entries through Append, and both take in the same settings block, so an
 * entry added to that block appears in both menus. Each result is handed back as a UniqueMenu that
 * stands for the whole menu, submenus included.
 */
#include "ui/main/MainWindowCommands.h"

#include "ui/main/TrayIcon.h"

#include <initializer_list>
#include <iterator>

namespace tvx {

namespace {

struct MenuEntry {
    UINT id;
    const wchar_t* text;  // null: a separator
};

// The items of the settings' actions, as both menus list them before their settings dialog item.
const MenuEntry kSettingsEntries[] = {
    {kSetAutoStartCommand, L"设置自启动"},
    {kCancelAutoStartCommand, L"撤消自启动"},
    {0, nullptr},
    {kClearSettingsCommand, L"清除设置"},
    {0, nullptr},
    {kExportSettingsCommand, L"导出设置..."},
    {kImportSettingsCommand, L"导入设置..."},
    {0, nullptr},
};

// The range is half open, and its order is the order on screen. For a separator Windows ignores
// the id and the text, so 0 and null are enough.
void Append(HMENU menu, const MenuEntry* first, const MenuEntry* last) {
    for (const MenuEntry* e = first; e != last; ++e)
        ::AppendMenuW(menu, e->text ? MF_STRING : MF_SEPARATOR, e->id, e->text);
}

void Append(HMENU menu, std::initializer_list<MenuEntry> entries) { Append(menu, entries.begin(), entries.end()); }
}  // namespace

UniqueMenu CreateMainMenu() {
    HMENU settings = ::CreatePopupMenu();
    Append(settings, std::begin(kSettingsEntries), std::end(kSettingsEntries));
    Append(settings, {{kOpenSettingsCommand, L"快捷键设置..."}});
    HMENU help = ::CreatePopupMenu();
    Append(help, {{kHelpCommand, L"帮助"}, {0, nullptr}, {kAboutCommand, L"关于..."}});
    HMENU bar = ::CreateMenu();
    ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(settings), L"设置(&S)");
    ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), L"帮助(&B)");
    // Once attached with MF_POPUP the popups belong to the bar and are destroyed with it, so only
    // the bar gets an owner here.
    return UniqueMenu(bar);
}

UniqueMenu CreateTrayMenu() {
    UniqueMenu menu(::CreatePopupMenu());
    Append(menu.get(), {{kToggleHotkeysCommand, kSuspendCaption}, {0, nullptr}});
    Append(menu.get(), std::begin(kSettingsEntries), std::end(kSettingsEntries));
    Append(menu.get(), {{kOpenSettingsCommand, L"快捷键设置"},
                        {0, nullptr},
                        {kHelpCommand, L"帮助"},
                        {kAboutCommand, L"关于..."},
                        {0, nullptr},
                        {kExitCommand, L"退出程序"}});
    return menu;
}

}  // namespace tvx
