#pragma once
// What the settings dialog and its options dialog share in their looks: the dialogs' font, the
// skinned frame around a client area of fixed size, and the length of their text boxes.

#include "app/LaunchLimits.h"
#include "runtime/Handles.h"

#include <windows.h>

#include <functional>

namespace tvx {

class CaptionPainter;

// A font of the dialogs: face at points, GB2312 character set.
UniqueFont MakeDialogFont(const wchar_t* face, int points, int weight);

// Attaches the skin to form through painter and sizes the window so that its client area is
// clientWidth by clientHeight inside the skin's frame, centred on centreOn (the screen when null).
// setBackColor receives the skin's background colour.
void SkinFixedSizeForm(HWND form, CaptionPainter& painter, int clientWidth, int clientHeight, HWND centreOn,
                       const std::function<void(COLORREF)>& setBackColor);

// A text box of a value that a launch takes: typing and pasting stop at the length the launch takes.
// Text set as a whole (a stored value loaded, a browsed path) is not cut, so a longer value shows as
// stored and the press tells why it refuses it.
void LimitToLaunch(HWND box, const LaunchLimit& limit);

}  // namespace tvx
