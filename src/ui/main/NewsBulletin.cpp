/*
 * Fetches a text bulletin and decides whether it still has to be shown. DownloadBulletin must run
 * first and leaves the file at the download place; BulletinToShow then compares its first line
 * with that of the copy kept from the last showing, and a new bulletin replaces the copy and comes
 * back as box text. Both files go through the same decoding and line splitting, so like is
 * compared with like. CurrentNewsPlaces supplies the address and the two paths, which
 * SetNewsPlaces can redirect.
 */
#include "ui/main/NewsBulletin.h"

#include "app/Publisher.h"

#include <windows.h>
#include <shlobj.h>
#include <urlmon.h>


namespace tvx {
namespace {

const NewsPlaces* g_places = nullptr;

std::wstring WithBackslash(std::wstring dir) {
    if (!dir.empty() && dir.back() != L'\\') dir += L'\\';
    return dir;
}

std::optional<std::string> ReadBytes(const std::wstring& file) {
    HANDLE h = ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    bool ok = true;
    while ((ok = ::ReadFile(h, buffer, sizeof(buffer), &got, nullptr) != FALSE) && got > 0) bytes.append(buffer, got);
    ::CloseHandle(h);
    // A read that fails midway drops the bytes already gathered, so part of a bulletin does not
    // pass for the whole. An empty file is different: it gives an empty string, not nullopt.
    if (!ok) return std::nullopt;
    return bytes;
}

std::wstring Decode(UINT codePage, const char* data, size_t size) {
    if (size == 0) return {};
    // This first call only measures. The size is passed explicitly, so n counts no terminating
    // null and the string gets exactly n characters.
    int n = ::MultiByteToWideChar(codePage, 0, data, static_cast<int>(size), nullptr, 0);
    if (n <= 0) return {};
    std::wstring text(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(codePage, 0, data, static_cast<int>(size), text.data(), n);
    return text;
}

// The lines of a bulletin file, or nothing when it cannot be read.
std::optional<std::vector<std::wstring>> ReadLines(const std::wstring& file) {
    auto bytes = ReadBytes(file);
    if (!bytes) return std::nullopt;
    return SplitBulletinLines(DecodeBulletin(*bytes));
}

}  // namespace

NewsPlaces SystemNewsPlaces() {
    NewsPlaces places;
    places.address = kNewsBulletinAddress;
    wchar_t temp[MAX_PATH + 1] = L"";
    DWORD n = ::GetTempPathW(MAX_PATH + 1, temp);
    // On success n is the length without the null; a value above MAX_PATH is the size needed, with
    // no path delivered. downloadFile then stays empty, which DownloadBulletin and BulletinToShow
    // both turn down.
    if (n > 0 && n <= MAX_PATH) places.downloadFile = WithBackslash(temp) + L"Tolvenix-MsgboxText.txt";
    wchar_t local[MAX_PATH] = L"";
    if (SUCCEEDED(::SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, local)))
        places.shownCopy = WithBackslash(local) + L"Tolvenix\\MsgboxText.txt";
    return places;
}

// The pointer is kept and the places are not copied, so they must outlive their use here. Null
// brings back the system places.
void SetNewsPlaces(const NewsPlaces* places) { g_places = places; }
NewsPlaces CurrentNewsPlaces() { return g_places ? *g_places : SystemNewsPlaces(); }

std::wstring DecodeBulletin(const std::string& bytes) {
    // The casts matter where char is signed: 0xEF would otherwise compare as a negative number.
    // The mark is skipped so that it does not become part of the first line, which BulletinToShow
    // compares.
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
        static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF)
        return Decode(CP_UTF8, bytes.data() + 3, bytes.size() - 3);
    return Decode(936, bytes.data(), bytes.size());
}

// A \r ends a line and swallows a \n right after it: "a\r\n\r\nb" gives "a", "" and "b". A \n on
// its own stays inside its line.
std::vector<std::wstring> SplitBulletinLines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    std::wstring line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r') {
            lines.push_back(line);
            line.clear();
            if (i + 1 < text.size() && text[i + 1] == L'\n') ++i;
        } else {
            line += text[i];
        }
    }
    // Text after the last \r still counts as a line, while a closing \r\n adds no empty one.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The break goes before each line, so the text opens with an empty line: "a" and "b" give
// "\r\na\r\nb".
std::wstring BulletinBoxText(const std::vector<std::wstring>& lines) {
    std::wstring text;
    for (const auto& line : lines) text += L"\r\n" + line;
    return text;
}

std::optional<std::wstring> BulletinToShow(const std::wstring& downloadFile, const std::wstring& shownCopy) {
    if (downloadFile.empty() || shownCopy.empty()) return std::nullopt;
    if (::GetFileAttributesW(downloadFile.c_str()) == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    auto fresh = ReadLines(downloadFile);
    if (!fresh || fresh->empty()) return std::nullopt;  // unreadable or empty: nothing to show

    if (::GetFileAttributesW(shownCopy.c_str()) != INVALID_FILE_ATTRIBUTES) {
        auto shown = ReadLines(shownCopy);
        // The first line alone identifies a bulletin: a changed body under the same first line
        // counts as already shown. A copy that is unreadable or empty does not match and is
        // overwritten below.
        if (shown && !shown->empty() && shown->front() == fresh->front()) {
            ::DeleteFileW(downloadFile.c_str());
            return std::nullopt;
        }
    } else {
        // The copy's folder may not exist yet.
        size_t slash = shownCopy.find_last_of(L'\\');
        if (slash != std::wstring::npos && slash > 0) ::CreateDirectoryW(shownCopy.substr(0, slash).c_str(), nullptr);
    }
    // The copy is recorded before any text is returned: a bulletin that cannot be recorded is not
    // shown, as it would otherwise come back on later calls.
    if (!::CopyFileW(downloadFile.c_str(), shownCopy.c_str(), FALSE)) return std::nullopt;
    auto copy = ReadLines(shownCopy);
    if (!copy) return std::nullopt;
    return BulletinBoxText(*copy);
}

namespace {

// Watches a download for the server's answer: URLDownloadToFile reports success for an error page
// (404, 500, ...) as readily as for the file, so the HTTP status is taken from the transfer itself.
class DownloadWatcher final : public IBindStatusCallback, public IHttpNegotiate, public IServiceProvider {
public:
    DWORD httpStatus = 0;  // 0 while no HTTP answer was seen

    // IUnknown. The object lives on the caller's stack for the one synchronous download.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IBindStatusCallback) *ppv = static_cast<IBindStatusCallback*>(this);
        else if (riid == IID_IHttpNegotiate) *ppv = static_cast<IHttpNegotiate*>(this);
        else if (riid == IID_IServiceProvider) *ppv = static_cast<IServiceProvider*>(this);
        else {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    // Nothing is counted, so a Release from the transfer cannot delete the object.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    // IBindStatusCallback
    HRESULT STDMETHODCALLTYPE OnStartBinding(DWORD, IBinding*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetPriority(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnLowResource(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnProgress(ULONG, ULONG, ULONG, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnStopBinding(HRESULT, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetBindInfo(DWORD* grfBINDF, BINDINFO*) override {
        // Always today's bulletin: never an earlier copy from the download cache.
        if (grfBINDF) *grfBINDF |= BINDF_GETNEWESTVERSION | BINDF_NOWRITECACHE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnObjectAvailable(REFIID, IUnknown*) override { return S_OK; }

    // IHttpNegotiate
    HRESULT STDMETHODCALLTYPE BeginningTransaction(LPCWSTR, LPCWSTR, DWORD, LPWSTR* additionalHeaders) override {
        if (additionalHeaders) *additionalHeaders = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnResponse(DWORD responseCode, LPCWSTR, LPCWSTR, LPWSTR* additionalHeaders) override {
        httpStatus = responseCode;
        if (additionalHeaders) *additionalHeaders = nullptr;
        return S_OK;
    }

    // IServiceProvider: the HTTP transfer asks the callback for IHttpNegotiate this way.
    HRESULT STDMETHODCALLTYPE QueryService(REFGUID, REFIID riid, void** ppv) override { return QueryInterface(riid, ppv); }
};

}  // namespace

bool DownloadBulletin(const std::wstring& address, const std::wstring& file) {
    if (address.empty() || file.empty()) return false;
    // A file left from an earlier start must not pass for today's bulletin.
    ::DeleteFileW(file.c_str());
    DownloadWatcher watcher;
    HRESULT hr = ::URLDownloadToFileW(nullptr, address.c_str(), file.c_str(), 0, &watcher);
    // Status 0 passes because a transfer without HTTP brings no OnResponse, and hr alone decides
    // then. A 404 gives false even when hr reports success.
    bool ok = SUCCEEDED(hr) && (watcher.httpStatus == 0 || (watcher.httpStatus >= 200 && watcher.httpStatus < 300));
    if (!ok) ::DeleteFileW(file.c_str());  // an error page is no bulletin
    return ok;
}

}  // namespace tvx
