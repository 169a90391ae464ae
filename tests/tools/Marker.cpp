// Appends "started", its show code and its working directory to "<own path>.log", then ends.
#include <windows.h>

#include <cstdio>

extern "C" int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
    wchar_t path[MAX_PATH + 8];
    DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return 1;
    lstrcatW(path, L".log");
    FILE* f = _wfopen(path, L"a");
    if (!f) return 2;
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    ::GetStartupInfoW(&si);
    wchar_t cwd[MAX_PATH] = L"";
    ::GetCurrentDirectoryW(MAX_PATH, cwd);
    fwprintf(f, L"started show=%d cwd=%ls\n", (si.dwFlags & STARTF_USESHOWWINDOW) ? si.wShowWindow : show, cwd);
    fclose(f);
    return 0;
}
