/*
 * Builds the introduction and about texts and passes the help file, the about box and the home
 * page to SystemActions. Only OpenHelp looks at a result: it takes an error code of 0 as success,
 * tries a second way to open the file for most errors, and shows a box once nothing is left to
 * try.
 */
#include "ui/main/Information.h"

#include "app/Publisher.h"
#include "runtime/AppInfo.h"
#include "runtime/Dialogs.h"
#include "runtime/Path.h"
#include "runtime/SystemError.h"
#include "runtime/SystemActions.h"

namespace tvx {

std::wstring IntroductionText() {
    return std::wstring(L"　　　　本软件的主要功能：\r\n") +
           L"　 用户可为自己常用的软件或程序，预设一个热键（快捷键），在需使用所设程序时，只要点击预先设好的快捷键,"
           L"嘿，嘿，程序就打开啦。你再也不用为一下找不到程序而发愁啦...\r\n" +
           L"   本软件由【Solmira工作室】隆重推出。我们的地址：\r\n" + L"　" + kPublisherHomeAddress + L"\r\n";
}

std::wstring AboutText() {
    return std::wstring(L" 　　　【Solmira工作室】") + L"\r\n" + L" 　　" + kPublisherHomeAddress + L"\r\n\r\n" +
           L"【Solmira工作室】";
}

bool OpenHelp(HWND owner) {
    const std::wstring directory = ProgramDirectory();
    const std::wstring file = JoinPath(directory, kHelpFileName);
    DWORD error = SystemActions().Launch(owner, L"open", file, L"", directory, SW_SHOWMAXIMIZED);
    if (error == 0) return true;
    // Without a program for .txt files (or when it fails), the system's own text editor opens it; a
    // file that is not there is told at once.
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
        wchar_t system[MAX_PATH] = {};
        // For a buffer that is too short the call returns the size needed, not the length copied;
        // the check below then takes no characters instead of reading past the array.
        const UINT length = ::GetSystemDirectoryW(system, MAX_PATH);
        const std::wstring notepad = JoinPath(std::wstring(system, length < MAX_PATH ? length : 0), L"notepad.exe");
        // The quotes keep a path with spaces one argument. From here error holds this second
        // attempt's result, which is what the box reports.
        error = SystemActions().Launch(owner, L"open", notepad, L"\"" + file + L"\"", directory, SW_SHOWMAXIMIZED);
        if (error == 0) return true;
    }
    ShowMessage(L"找不到帮助文件，请确认ReadMe.txt是否存在或你的系统里是否有程序与文本文件关联。\r\n" + file + L"\r\n" +
                    SystemErrorText(error),
                MB_OK | MB_ICONINFORMATION);
    return false;
}

void ShowAbout(HWND owner, HICON icon) { SystemActions().About(owner, kAboutApplication, AboutText(), icon); }

void OpenPublisherHome() { SystemActions().Execute(nullptr, nullptr, kPublisherHomeAddress, nullptr, nullptr, SW_SHOWNORMAL); }

}  // namespace tvx
