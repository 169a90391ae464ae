#pragma once
// Message boxes go through one seam, so tests can record them and give scripted answers
// instead of blocking on a real box.

#include <windows.h>

#include <string>

namespace tvx {

class IMessageBoxes {
public:
    virtual ~IMessageBoxes() = default;
    // Shows a box and returns the button pressed (IDOK, IDYES, IDNO, ...).
    virtual int Show(HWND owner, const std::wstring& text, const std::wstring& title, UINT style) = 0;
};

IMessageBoxes& MessageBoxes();
// Replaces the boxes (tests); nullptr puts the real ones back.
void SetMessageBoxes(IMessageBoxes* boxes);

// The form runtime's message box: owner is the active window of this thread unless given.
inline int ShowMessage(const std::wstring& text, UINT style = MB_OK, const std::wstring& title = std::wstring(),
                       HWND owner = nullptr) {
    return MessageBoxes().Show(owner, text, title, style);
}

}  // namespace tvx
