#pragma once
// The form runtime's font object: a description shared by reference between a form and its skin
// objects. Whoever draws with it makes a GDI font for the DC at hand and deletes it after use.

#include "runtime/Handles.h"

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

namespace tvx {

struct FontObject {
    std::wstring Name = L"MS Sans Serif";
    double Size = 9.0;  // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
    BYTE Charset = DEFAULT_CHARSET;
};

using FontObjectRef = std::shared_ptr<FontObject>;

inline FontObjectRef NewFontObject(const std::wstring& name = L"MS Sans Serif") {
    auto f = std::make_shared<FontObject>();
    f->Name = name;
    return f;
}

// The face name as a LOGFONTW holds it: the name's own UTF-16 characters, whatever the system's ANSI
// code page, cut to LF_FACESIZE - 1 (31) of them and never between the two halves of a surrogate
// pair.
std::wstring_view FaceNameForLogFont(std::wstring_view face);
// A LOGFONT for hdc: height -MulDiv(points rounded half to even, LOGPIXELSY, 72), weight 700 or
// 400, the face name as FaceNameForLogFont gives it, every field the object does not describe left 0.
LOGFONTW FontToLogFont(const FontObject& font, HDC hdc);
// The same for a window at dpi, whatever a DC of it would say.
LOGFONTW FontToLogFontForDpi(const FontObject& font, int dpi);
// A GDI font made from the object for hdc (the screen when hdc is null), or for dpi.
UniqueFont CreateFontFor(const FontObject& font, HDC hdc);
UniqueFont CreateFontForDpi(const FontObject& font, int dpi);

// Every GDI font of the program is made here.
UniqueFont CreateFontFrom(const LOGFONTW& lf);
// A LOGFONT of face (FaceNameForLogFont) at points for dpi (height -MulDiv(points, dpi, 72)), with
// weight and character set; every other field 0 (default precision, quality and pitch).
LOGFONTW LogFontOf(const wchar_t* face, int points, int dpi, int weight, BYTE charset);
// Logical pixels per inch of the screen's height (96 when the screen cannot say).
int ScreenDpi();

}  // namespace tvx
