#pragma once
// What the settings dialog and its options dialog share in their looks: the dialogs' font, their
// controls placed at the dialog's DPI, the skinned frame around a client area of fixed size, and
// the length of their text boxes.

#include "app/LaunchLimits.h"
#include "runtime/Dpi.h"
#include "runtime/Handles.h"
#include "runtime/Window.h"

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace tvx {

class CaptionPainter;

// A font of the dialogs for a window at dpi: face at points, GB2312 character set.
UniqueFont MakeDialogFont(const wchar_t* face, int points, int weight, int dpi);
// The font of both dialogs' controls at dpi: "宋体" 12 points.
UniqueFont MakeControlFont(int dpi);

// The controls of a dialog with their places written for 96 DPI. Every control of the dialog is
// made and moved through here, at the dialog's DPI: the one place where their lengths are scaled.
class ScaledControls {
public:
    explicit ScaledControls(int dpi = kBaseDpi) : dpi_(dpi) {}

    int dpi() const { return dpi_; }
    // A length or a rectangle written for 96 DPI, at the dialog's DPI.
    int Scaled(int length96) const;
    RECT Scaled(const RECT& rect96) const;

    // Creates the control with args.bounds read at 96 DPI, in its place at the dialog's DPI, and
    // keeps it. A drop-down list gets a selection field listFieldHeight96 high (at 96 DPI).
    HWND Create(ControlArgs args, int listFieldHeight96 = 0);
    // A control made elsewhere, already at Scaled(rect96) and with font, kept like the others.
    void Keep(HWND control, const RECT& rect96, HFONT font);

    // The dialog's DPI is now dpi: each control that had one of the old fonts takes its new one
    // (pairs of old and new; the caller frees the old ones afterwards), and every control moves to
    // its place at dpi. Nothing else of a control changes.
    void ChangeDpi(int dpi, std::initializer_list<std::pair<HFONT, HFONT>> fonts);

private:
    struct Kept {
        HWND control;
        RECT rect96;
        HFONT font;
        int listFieldHeight96;
    };
    void Place(const Kept& kept) const;

    int dpi_;
    std::vector<Kept> kept_;
};

// Attaches the skin to form through painter and sizes the window so that its client area is
// client96 (at 96 DPI) at dpi inside the skin's frame, centred on centreOn (the form's monitor when
// null) and kept inside the work area of the monitor it is on. setBackColor receives the skin's
// background colour.
void SkinFixedSizeForm(HWND form, CaptionPainter& painter, SIZE client96, int dpi, HWND centreOn,
                       const std::function<void(COLORREF)>& setBackColor);

// A text box of a value that a launch takes: typing and pasting stop at the length the launch takes.
// Text set as a whole (a stored value loaded, a browsed path) is not cut, so a longer value shows as
// stored and the press tells why it refuses it.
void LimitToLaunch(HWND box, const LaunchLimit& limit);

}  // namespace tvx
