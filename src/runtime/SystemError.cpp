#include "runtime/SystemError.h"

#include "runtime/Handles.h"
#include "runtime/Text.h"

#include <array>

namespace tvx {
namespace {

// The message of error as FormatMessage gives it with flags and arguments, with the code.
std::wstring Worded(DWORD error, DWORD flags, DWORD_PTR* arguments) {
    wchar_t* buffer = nullptr;
    DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | flags, nullptr, error,
                                    0, reinterpret_cast<wchar_t*>(&buffer), 0, reinterpret_cast<va_list*>(arguments));
    const UniqueLocal<wchar_t*> owned(buffer);
    std::wstring text = length ? TrimSpaces(std::wstring(buffer, length)) : std::wstring();
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n')) text.pop_back();
    return (text.empty() ? L"系统错误" : text) + L"（错误代码 " + std::to_wstring(error) + L"）";
}

}  // namespace

std::wstring SystemErrorText(DWORD error) { return Worded(error, FORMAT_MESSAGE_IGNORE_INSERTS, nullptr); }

std::wstring SystemErrorText(DWORD error, const std::wstring& insert) {
    // A message may name inserts up to "%99"; each one gets an argument, so none is read from
    // beyond the array.
    static const wchar_t kNothing[] = L"";
    std::array<DWORD_PTR, 99> arguments;
    arguments.fill(reinterpret_cast<DWORD_PTR>(kNothing));
    arguments[0] = reinterpret_cast<DWORD_PTR>(insert.c_str());
    return Worded(error, FORMAT_MESSAGE_ARGUMENT_ARRAY, arguments.data());
}

}  // namespace tvx
