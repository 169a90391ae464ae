#include "ui/main/Information.h"

#include "app/Publisher.h"
#include "runtime/AppInfo.h"
#include "runtime/Dialogs.h"
#include "runtime/Path.h"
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

void OpenHelp(HWND owner) {
    std::wstring directory = ProgramDirectory();
    std::wstring file = JoinPath(directory, kHelpFileName);
    INT_PTR result = SystemActions().Execute(owner, L"open", file, nullptr, directory.c_str(), SW_SHOWMAXIMIZED);
    if (result == static_cast<INT_PTR>(ERROR_FILE_NOT_FOUND))
        ShowMessage(L"找不到帮助文件，请确认ReadMe.txt是否存在或你的系统里是否有程序与文本文件关联。",
                    MB_OK | MB_ICONINFORMATION);
}

void ShowAbout(HWND owner, HICON icon) { SystemActions().About(owner, kAboutApplication, AboutText(), icon); }

void OpenPublisherHome() { SystemActions().Execute(nullptr, nullptr, kPublisherHomeAddress, nullptr, nullptr, SW_SHOWNORMAL); }

}  // namespace tvx
