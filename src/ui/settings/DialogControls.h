#pragma once
// What the settings dialog and its options dialog build their windows from: the dialogs' font,
// child controls laid out in pixels, and the skinned frame around a fixed client area.

#include "runtime/Handles.h"
#include "runtime/Window.h"

#include <windows.h>

#include <functional>
#include <string>

namespace tvx {

class CaptionPainter;

// A font of the dialogs: face at points, GB2312 character set.
UniqueFont MakeDialogFont(const wchar_t* face, int points, int weight);

// A visible child control with that id and font; a text box gets the sunken edge.
HWND MakeControl(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int w, int h,
                 int id, HFONT font);

// Attaches the skin to form through painter and sizes the window so that its client area is
// clientWidth by clientHeight inside the skin's frame, centred on centreOn (the screen when null).
// setBackColor receives the skin's background colour.
void SkinFixedSizeForm(HWND form, CaptionPainter& painter, int clientWidth, int clientHeight, HWND centreOn,
                       const std::function<void(COLORREF)>& setBackColor);

}  // namespace tvx
