#include "winmsg/ComponentError.h"

#include "runtime/AppInfo.h"

#include <windows.h>

#include <cstdio>

namespace tvx {
namespace {

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n : 0, '\0');
    if (n > 0) ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::string WhatText(int code, const std::wstring& source, const std::wstring& description) {
    char number[16];
    std::snprintf(number, sizeof(number), "0x%08X", 0x80040000u | static_cast<unsigned>(code));
    return Utf8(source) + ": " + number + " " + Utf8(description);
}

// The form runtime names the program without its extension: "Tolvenix.WindowProc".
std::wstring ErrorSource() { return ExecutableName() + L".WindowProc"; }

}  // namespace

ComponentError::ComponentError(int code, const std::wstring& description)
    : std::runtime_error(WhatText(code, ErrorSource(), description)),
      code_(code),
      source_(ErrorSource()),
      description_(description) {}

}  // namespace tvx
