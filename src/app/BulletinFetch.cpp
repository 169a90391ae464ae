#include "app/BulletinFetch.h"

#include "runtime/Boundary.h"
#include "runtime/Handles.h"
#include "runtime/SystemLibrary.h"
#include "runtime/WholeFile.h"

#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>

namespace tvx {

ProxyChoice ChooseProxy(bool systemHasAutomaticProxy, const std::optional<UserProxySettings>& user) {
    if (systemHasAutomaticProxy) return {ProxyChoice::Way::Automatic, WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, {}, {}};
    if (user && !user->proxy.empty())
        return {ProxyChoice::Way::UsersProxy, WINHTTP_ACCESS_TYPE_NAMED_PROXY, user->proxy, user->bypass};
    return {ProxyChoice::Way::Default, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, {}, {}};
}

namespace {

// WinHTTP, loaded from the system folder by the fetching process when a fetch runs: the program
// does not import it, so the tray program never pays for it.
class WinHttp {
public:
    WinHttp() {
        // Older systems lack only the user's proxy settings: the fetch then goes without them.
        Get(userProxyConfig, "WinHttpGetIEProxyConfigForCurrentUser");
        ok_ = Get(crackUrl, "WinHttpCrackUrl") && Get(open, "WinHttpOpen") && Get(connect, "WinHttpConnect") &&
              Get(openRequest, "WinHttpOpenRequest") && Get(setTimeouts, "WinHttpSetTimeouts") &&
              Get(setOption, "WinHttpSetOption") && Get(sendRequest, "WinHttpSendRequest") &&
              Get(receiveResponse, "WinHttpReceiveResponse") && Get(queryHeaders, "WinHttpQueryHeaders") &&
              Get(readData, "WinHttpReadData") && Get(closeHandle, "WinHttpCloseHandle");
    }
    explicit operator bool() const { return ok_; }

    decltype(&::WinHttpCrackUrl) crackUrl = nullptr;
    decltype(&::WinHttpOpen) open = nullptr;
    decltype(&::WinHttpConnect) connect = nullptr;
    decltype(&::WinHttpOpenRequest) openRequest = nullptr;
    decltype(&::WinHttpSetTimeouts) setTimeouts = nullptr;
    decltype(&::WinHttpSetOption) setOption = nullptr;
    decltype(&::WinHttpSendRequest) sendRequest = nullptr;
    decltype(&::WinHttpReceiveResponse) receiveResponse = nullptr;
    decltype(&::WinHttpQueryHeaders) queryHeaders = nullptr;
    decltype(&::WinHttpReadData) readData = nullptr;
    decltype(&::WinHttpCloseHandle) closeHandle = nullptr;
    decltype(&::WinHttpGetIEProxyConfigForCurrentUser) userProxyConfig = nullptr;

private:
    template <typename F>
    static bool Get(F& function, const char* name) {
        function = SystemFunction<F>(L"winhttp.dll", name);
        return function != nullptr;
    }

    bool ok_ = false;
};

// A WinHTTP handle: only ever made after WinHttp found every function, WinHttpCloseHandle included.
struct HttpHandleTraits : NullIsInvalid<HINTERNET> {
    static constexpr HandleKind kind = HandleKind::Internet;
    static bool Close(HINTERNET h) {
        static const auto close =
            SystemFunction<decltype(&::WinHttpCloseHandle)>(L"winhttp.dll", "WinHttpCloseHandle");
        return close(h) != FALSE;
    }
};
using HttpHandle = UniqueHandle<HINTERNET, HttpHandleTraits>;

// The time left until a deadline, at least 1 ms while it has not passed.
class Deadline {
public:
    explicit Deadline(DWORD ms) : end_(::GetTickCount64() + ms) {}
    bool Passed() const { return ::GetTickCount64() >= end_; }
    int Left() const {
        ULONGLONG now = ::GetTickCount64();
        return now >= end_ ? 1 : static_cast<int>(end_ - now);
    }

private:
    ULONGLONG end_;
};

// Sets every timeout of a handle to the time left.
bool LimitTo(const WinHttp& api, HINTERNET handle, const Deadline& deadline) {
    int left = deadline.Left();
    DWORD option = static_cast<DWORD>(left);
    // Without the response timeout a server that accepts and never answers holds the request for
    // minutes, whatever the receive timeout says.
    return api.setTimeouts(handle, left, left, left, left) &&
           api.setOption(handle, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &option, sizeof(option));
}

std::wstring TextHeader(const WinHttp& api, HINTERNET request, DWORD query) {
    wchar_t value[256] = L"";
    DWORD size = sizeof(value) - sizeof(wchar_t);
    if (!api.queryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, value, &size, WINHTTP_NO_HEADER_INDEX))
        return {};
    return value;
}

std::optional<DWORD> NumberHeader(const WinHttp& api, HINTERNET request, DWORD query) {
    DWORD value = 0, size = sizeof(value);
    if (!api.queryHeaders(request, query | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX, &value, &size,
                          WINHTTP_NO_HEADER_INDEX))
        return std::nullopt;
    return value;
}

// What a fetch did, for a developer (OutputDebugStringW): the way to the web, the answer's status
// and the error of the step that failed. The user is told nothing.
struct FetchReport {
    ProxyChoice::Way way = ProxyChoice::Way::Default;
    DWORD status = 0;
    DWORD error = 0;
};

const wchar_t* WayName(ProxyChoice::Way way) {
    switch (way) {
        case ProxyChoice::Way::Automatic: return L"the system's automatic proxy";
        case ProxyChoice::Way::UsersProxy: return L"the user's proxy";
        default: return L"WinHTTP's default proxy";
    }
}

void TellDeveloper(const FetchReport& report, bool fetched) {
    wchar_t line[200];
    swprintf(line, sizeof(line) / sizeof(line[0]), L"Tolvenix bulletin: %ls through %ls (status %lu, error %lu)\n",
             fetched ? L"fetched" : L"not fetched", WayName(report.way), static_cast<unsigned long>(report.status),
             static_cast<unsigned long>(report.error));
    ::OutputDebugStringW(line);
}

// The user's proxy settings, or nothing when the system has none to give.
std::optional<UserProxySettings> UserProxy(const WinHttp& api) {
    if (!api.userProxyConfig) return std::nullopt;
    WINHTTP_CURRENT_USER_IE_PROXY_CONFIG config{};
    if (!api.userProxyConfig(&config)) return std::nullopt;
    // The strings are the caller's, to be freed with GlobalFree.
    UserProxySettings settings;
    if (config.lpszProxy) settings.proxy = config.lpszProxy;
    if (config.lpszProxyBypass) settings.bypass = config.lpszProxyBypass;
    for (LPWSTR text : {config.lpszProxy, config.lpszProxyBypass, config.lpszAutoConfigUrl})
        if (text) ::GlobalFree(text);
    return settings;
}

// A session on the way ChooseProxy picks: the system's automatic proxy where WinHttpOpen takes it
// (Windows 8.1 on), else the user's proxy, else WinHTTP's default.
// Test builds: an end-to-end test names a proxy of its own, which Wine's automatic proxy never
// uses (it goes direct); TVX_TEST_WITHOUT_AUTOMATIC_PROXY makes the fetch take the way of a system
// without it, whose default configuration Wine takes from http_proxy.
bool SystemOffersAutomaticProxy() {
#ifdef TVX_TEST_SEAMS
    return ::GetEnvironmentVariableW(L"TVX_TEST_WITHOUT_AUTOMATIC_PROXY", nullptr, 0) == 0;
#else
    return true;
#endif
}

HttpHandle OpenSession(const WinHttp& api, FetchReport& report) {
    HttpHandle automatic(SystemOffersAutomaticProxy()
                             ? api.open(L"Tolvenix", WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                                        WINHTTP_NO_PROXY_BYPASS, 0)
                             : nullptr);
    const ProxyChoice choice = ChooseProxy(automatic.get() != nullptr, automatic ? std::nullopt : UserProxy(api));
    report.way = choice.way;
    if (automatic) return automatic;
    return HttpHandle(api.open(L"Tolvenix", choice.accessType,
                               choice.proxy.empty() ? WINHTTP_NO_PROXY_NAME : choice.proxy.c_str(),
                               choice.bypass.empty() ? WINHTTP_NO_PROXY_BYPASS : choice.bypass.c_str(), 0));
}

// TLS 1.2 (and 1.3 where the system has it) asked for explicitly: Windows 7 offers only TLS 1.0
// unless asked, and most https servers refuse it. A system that knows none of these keeps its own.
void EnableCurrentTls(const WinHttp& api, HINTERNET session) {
    constexpr DWORD kUpTo12 =
        WINHTTP_FLAG_SECURE_PROTOCOL_TLS1 | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_1 | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
    for (DWORD protocols : {kUpTo12 | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3, kUpTo12})
        if (api.setOption(session, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof(protocols))) return;
}

// The body of a bulletin at address, or nothing when the fetch fails, runs past the deadline or
// brings no bulletin.
std::optional<std::string> Fetch(const std::wstring& address, const Deadline& deadline, FetchReport& report) {
    // The error of the step that failed, read before a handle's close can change it.
    const auto fail = [&report] {
        if (report.error == 0) report.error = ::GetLastError();
        return std::nullopt;
    };
    WinHttp api;
    if (!api) return fail();
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof(parts);
    parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!api.crackUrl(address.c_str(), 0, 0, &parts)) return fail();
    if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) return fail();
    std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring path = std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength) +
                        std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (path.empty()) path = L"/";

    // The user's proxy applies, as for any program of the user (ChooseProxy).
    HttpHandle session = OpenSession(api, report);
    if (!session) return fail();
    EnableCurrentTls(api, session.get());
    if (!LimitTo(api, session.get(), deadline)) return fail();
    HttpHandle connection(api.connect(session.get(), host.c_str(), parts.nPort, 0));
    if (!connection) return fail();
    // Always today's bulletin: never an earlier copy from a cache.
    DWORD flags = WINHTTP_FLAG_REFRESH | (parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0);
    HttpHandle request(api.openRequest(connection.get(), L"GET", path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                            WINHTTP_DEFAULT_ACCEPT_TYPES, flags));
    if (!request || !LimitTo(api, request.get(), deadline)) return fail();
    if (!api.sendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        deadline.Passed() || !api.receiveResponse(request.get(), nullptr) || deadline.Passed())
        return fail();

    auto status = NumberHeader(api, request.get(), WINHTTP_QUERY_STATUS_CODE);
    std::wstring contentType = TextHeader(api, request.get(), WINHTTP_QUERY_CONTENT_TYPE);
    report.status = status.value_or(0);
    if (!status || !IsBulletinHead(*status, contentType)) return fail();  // the body is not read
    auto length = NumberHeader(api, request.get(), WINHTTP_QUERY_CONTENT_LENGTH);
    if (length && *length > kBulletinMaxBytes) return fail();

    // One byte more than a bulletin may have tells a bulletin that is too long.
    std::string body;
    char buffer[4096];
    for (;;) {
        if (deadline.Passed() || !LimitTo(api, request.get(), deadline)) return fail();
        DWORD want = static_cast<DWORD>(std::min<size_t>(sizeof(buffer), kBulletinMaxBytes + 1 - body.size()));
        DWORD got = 0;
        if (!api.readData(request.get(), buffer, want, &got)) return fail();
        if (got == 0) break;
        body.append(buffer, got);
        if (body.size() > kBulletinMaxBytes) return fail();
    }
    if (deadline.Passed() || !IsBulletinAnswer(*status, contentType, body)) return fail();
    return body;
}

}  // namespace

bool IsBulletinHead(DWORD status, const std::wstring& contentType) {
    if (status < 200 || status > 299) return false;
    // The media type is what comes before any parameter (";charset=..."), without blanks.
    std::wstring type = contentType.substr(0, contentType.find(L';'));
    type.erase(0, type.find_first_not_of(L" \t"));
    type.erase(type.find_last_not_of(L" \t") + 1);
    for (wchar_t& c : type) c = static_cast<wchar_t>(::towlower(c));
    return type != L"text/html";
}

bool IsBulletinAnswer(DWORD status, const std::wstring& contentType, const std::string& body) {
    if (!IsBulletinHead(status, contentType)) return false;
    if (body.empty() || body.size() > kBulletinMaxBytes) return false;
    // A page rather than a text: its first character after a byte-order mark and blanks is '<'.
    const bool bom = body.compare(0, 3, "\xEF\xBB\xBF") == 0;
    size_t at = body.find_first_not_of(" \t\r\n", bom ? 3 : 0);
    if (at == std::string::npos || body[at] == '<') return false;  // nothing but blanks, or a page
    // The text must decode as the bulletin is read: UTF-8 after its mark, else code page 936.
    const size_t skip = bom ? 3 : 0;
    return ::MultiByteToWideChar(bom ? CP_UTF8 : 936, MB_ERR_INVALID_CHARS, body.data() + skip,
                                 static_cast<int>(body.size() - skip), nullptr, 0) > 0;
}

namespace {

// The bulletin at address written as file, whole (WriteWholeFile); file is left as it was otherwise.
bool FetchInPlace(const std::wstring& address, const std::wstring& file, DWORD deadlineMs) {
    Deadline deadline(deadlineMs);
    FetchReport report;
    auto body = Fetch(address, deadline, report);
    const bool fetched = body && WriteWholeFile(file, *body) == 0;
    TellDeveloper(report, fetched);
    return fetched;
}

}  // namespace

bool DownloadBulletin(const std::wstring& address, const std::wstring& file, DWORD deadlineMs) {
    if (address.empty() || file.empty()) return false;
    // A file left from an earlier start must not pass for today's bulletin.
    ::DeleteFileW(file.c_str());
    return FetchInPlace(address, file, deadlineMs);
}

int RunBulletinFetcher(const std::wstring& file, const std::wstring& address) {
    return Guarded(
        L"BulletinFetch RunBulletinFetcher", [&] { return FetchInPlace(address, file, kBulletinDeadlineMs) ? 0 : 1; },
        [] { return 1; });
}

}  // namespace tvx
