/*
 * Builds the what() text from code, source and description before any member exists, because the
 * base class is constructed first and needs it complete.
 */
#include "winmsg/ComponentError.h"

#include "runtime/AppInfo.h"
#include "runtime/Utf16.h"

#include <windows.h>

#include <cstdio>

namespace tvx {
namespace {

std::string WhatText(int code, const std::wstring& source, const std::wstring& description) {
    char number[16];
    // Code 13081 (0x3319) gives "0x80043319": ten characters and the terminator, which fit the
    // buffer.
    std::snprintf(number, sizeof(number), "0x%08X", 0x80040000u | static_cast<unsigned>(code));
    return FromUtf16(source, CP_UTF8) + ": " + number + " " + FromUtf16(description, CP_UTF8);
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
