#include "runtime/SystemError.h"

#include "runtime/Handles.h"
#include "runtime/Text.h"

namespace tvx {

std::wstring SystemErrorText(DWORD error) {
    wchar_t* buffer = nullptr;
    DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                    nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    const UniqueLocal<wchar_t*> owned(buffer);
    std::wstring text = length ? TrimSpaces(std::wstring(buffer, length)) : std::wstring();
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n')) text.pop_back();
    return (text.empty() ? L"系统错误" : text) + L"（错误代码 " + std::to_wstring(error) + L"）";
}

}  // namespace tvx
