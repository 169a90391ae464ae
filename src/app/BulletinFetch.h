#pragma once
// The bulletin's fetch, the one job of the fetching process (the program started again with
// kFetchBulletinSwitch): the text at an address fetched through WinHTTP, on the user's way to the
// web, within a deadline, and written to a file only when it is a whole bulletin. Nothing here runs
// in the tray program, which starts and watches that process (ui/main/BulletinFetcherProcess.h).

#include <windows.h>

#include <optional>
#include <string>

namespace tvx {

// A fetch ends within this time, whatever the server does; a longer bulletin is none.
constexpr DWORD kBulletinDeadlineMs = 15000;
constexpr size_t kBulletinMaxBytes = size_t{64} * 1024;

// Whether an answer's status and content type can carry a bulletin: a 2xx status, and no HTML page.
bool IsBulletinHead(DWORD status, const std::wstring& contentType);
// Whether a whole answer is a bulletin: IsBulletinHead, a body of 1 to kBulletinMaxBytes bytes
// whose first character after a UTF-8 byte-order mark and blanks is not '<' (a page), and that
// decodes as a bulletin is read (UTF-8 after the mark, else code page 936) without invalid bytes.
bool IsBulletinAnswer(DWORD status, const std::wstring& contentType, const std::string& body);

// The user's proxy settings as the system's Internet options hold them
// (WinHttpGetIEProxyConfigForCurrentUser): a proxy and its bypass list, each empty when unset.
struct UserProxySettings {
    std::wstring proxy, bypass;
};
// How the fetch reaches the web: WinHttpOpen's access type with its proxy and bypass list.
struct ProxyChoice {
    enum class Way { Automatic, UsersProxy, Default };
    Way way;
    DWORD accessType;
    std::wstring proxy, bypass;  // for UsersProxy only
};
// The system's own choice where it has one (WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, Windows 8.1 on:
// the proxy the user set, or found by the settings script or detection); else the proxy of the
// user's settings; else WinHTTP's default configuration (netsh winhttp, or none).
ProxyChoice ChooseProxy(bool systemHasAutomaticProxy, const std::optional<UserProxySettings>& user);

// Fetches address into file, for a caller whose own file that is: any earlier file there is removed
// first, and the answer is written beside it (file + ".part") and moved into place only when it is a
// whole bulletin (IsBulletinAnswer) that came within deadlineMs. True when file now holds it. Blocks:
// the fetching process runs it (RunBulletinFetcher), never the tray program.
bool DownloadBulletin(const std::wstring& address, const std::wstring& file,
                      DWORD deadlineMs = kBulletinDeadlineMs);

// The fetch runs in a process of its own: the program started again with this switch, the file and
// the address. The download library, the secure-channel code it brings and the threads they start
// then never live in the tray program, which stays as light as before the fetch, and a fetch that
// hangs can always be ended.
inline const wchar_t kFetchBulletinSwitch[] = L"/fetch-bulletin";
// The fetching process, with arguments the command line has checked (an http or https address, a
// file in an existing folder): the bulletin written beside file and moved over it only when whole,
// as DownloadBulletin does, but file is never removed: when the fetch fails it stays as it was.
// Exit code 0 when file holds a new download, else 1.
int RunBulletinFetcher(const std::wstring& file, const std::wstring& address);

}  // namespace tvx
