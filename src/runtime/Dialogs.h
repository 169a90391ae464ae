#pragma once
// Message boxes go through one seam, so tests can record them and give scripted answers
// instead of blocking on a real box.

#include <windows.h>

#include <string>

namespace tvx {

class IMessageBoxes {
public:
    virtual ~IMessageBoxes() = default;
    // Shows a box and returns the button pressed (IDOK, IDYES, IDNO, ...), or 0 or IDCANCEL when
    // the box went without an answer (its owner destroyed, the program ending).
    virtual int Show(HWND owner, const std::wstring& text, const std::wstring& title, UINT style) = 0;
    // Brings an open box of this thread with that text and title to the front; false when there
    // is none.
    virtual bool BringToFront(const std::wstring& text, const std::wstring& title) {
        (void)text;
        (void)title;
        return false;
    }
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
