#pragma once
// The news bulletin: a text file fetched from the publisher at every start and shown once whenever
// its first line has changed. The download goes to the user's temporary folder; the copy that was
// last shown is kept in the user's local application-data folder.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace tvx {

struct NewsPlaces {
    std::wstring address;       // where the bulletin is fetched from
    std::wstring downloadFile;  // the bulletin as last downloaded
    std::wstring shownCopy;     // the bulletin as last shown
    std::wstring fetcher;       // the program that fetches (FetchBulletinSwitch); empty: this one
};
// kNewsBulletinAddress, %TEMP%\Tolvenix-MsgboxText.txt, %LOCALAPPDATA%\Tolvenix\MsgboxText.txt.
NewsPlaces SystemNewsPlaces();
// The places StartBulletinCheck uses (tests point them at a scratch folder); nullptr: the system's again.
void SetNewsPlaces(const NewsPlaces* places);
NewsPlaces CurrentNewsPlaces();

// Text of a bulletin file: UTF-8 when it starts with the UTF-8 byte-order mark, else code page 936.
std::wstring DecodeBulletin(const std::string& bytes);
// Lines of a text; a line ends at CR or at CR LF. A text that ends with a line end has no empty
// last line.
std::vector<std::wstring> SplitBulletinLines(const std::wstring& text);
// CR LF before every line: the text of the bulletin box.
std::wstring BulletinBoxText(const std::vector<std::wstring>& lines);

// Decides from the two files what to show after a download. Nothing when the downloaded file is
// missing, empty or unreadable; when its first line equals that of the shown copy (the download
// is then deleted); or when the shown copy could not be replaced (it is left as it was).
// Otherwise the shown copy is replaced by the download and its box text is returned.
std::optional<std::wstring> BulletinToShow(const std::wstring& downloadFile, const std::wstring& shownCopy);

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

// Starts the fetching process for places (places.fetcher, else this program) and posts message to
// window when it has ended: wParam 1 when places.downloadFile holds a new download, else 0. A fetch
// that outlives its deadline is ended. The calling thread must run a message loop (the end is seen
// from a timer); one fetch at a time.
void StartBulletinFetch(const NewsPlaces& places, HWND window, UINT message);
// Ends a fetch still running; its message never comes. The fetching process also ends with the
// program, however the program ends.
void StopBulletinFetch();

inline const wchar_t kBulletinTitle[] = L"Solmira工作室－最新消息";

}  // namespace tvx
