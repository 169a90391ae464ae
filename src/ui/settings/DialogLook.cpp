#include "ui/settings/DialogLook.h"

#include "skin/AttachSkin.h"

#include <windowsx.h>

#include <algorithm>

namespace tvx {

UniqueFont MakeDialogFont(const wchar_t* face, int points, int weight, int dpi) {
    return FontForDpi(face, points, dpi, weight, GB2312_CHARSET);
}

UniqueFont MakeControlFont(int dpi) { return MakeDialogFont(L"宋体", 12, FW_NORMAL, dpi); }

int ScaledControls::Scaled(int length96) const { return Scale(length96, dpi_); }

RECT ScaledControls::Scaled(const RECT& rect96) const { return Scale(rect96, dpi_); }

HWND ScaledControls::Create(ControlArgs args, int listFieldHeight96) {
    const RECT rect96 = args.bounds;
    args.bounds = Scaled(rect96);
    HWND control = CreateControl(args);
    if (!control) return nullptr;
    kept_.push_back({control, rect96, args.font, listFieldHeight96});
    // A list is placed once more: its open list's height is set the way a change of DPI sets it.
    if (listFieldHeight96 > 0) Place(kept_.back());
    return control;
}

void ScaledControls::Keep(HWND control, const RECT& rect96, HFONT font) {
    if (control) kept_.push_back({control, rect96, font, 0});
}

void ScaledControls::ChangeDpi(int dpi, std::initializer_list<std::pair<HFONT, HFONT>> fonts) {
    dpi_ = dpi;
    for (Kept& kept : kept_) {
        for (const auto& [old, now] : fonts) {
            if (kept.font && kept.font == old) {
                kept.font = now;
                SetWindowFont(kept.control, now, FALSE);
                break;
            }
        }
        Place(kept);
    }
}

// A drop-down list takes its height as that of its open list; its selection field follows its font
// unless set, and is set here after every change of font or place. What CB_SETITEMHEIGHT takes is
// the field less its edges, which systems count differently: the field is measured and set again.
void ScaledControls::Place(const Kept& kept) const {
    const RECT r = Scaled(kept.rect96);
    ::SetWindowPos(kept.control, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    if (kept.listFieldHeight96 <= 0) return;
    const int wanted = Scaled(kept.listFieldHeight96);
    auto fieldHeight = [&kept] {
        RECT field{};
        ::GetWindowRect(kept.control, &field);
        return static_cast<int>(field.bottom - field.top);
    };
    auto itemHeight = [&kept] {
        return static_cast<int>(::SendMessageW(kept.control, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    };
    auto setItemHeight = [&kept](int height) {
        ::SendMessageW(kept.control, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height);
    };
    int request = itemHeight() + wanted - fieldHeight();
    for (int attempt = 0; attempt < 2 && fieldHeight() != wanted; ++attempt) {
        setItemHeight(request);
        request += wanted - fieldHeight();
    }
}

// The skin's frame differs from the system's, so the window is sized again for its client area
// and centred once more.
void SkinFixedSizeForm(HWND form, CaptionPainter& painter, SIZE client96, int dpi, HWND centreOn,
                       const std::function<void(COLORREF)>& setBackColor) {
    AttachSkin(form, painter, setBackColor);
    RECT outer{}, client{};
    ::GetWindowRect(form, &outer);
    ::GetClientRect(form, &client);
    const int width = Scale(static_cast<int>(client96.cx), dpi) + (outer.right - outer.left) - client.right;
    const int height = Scale(static_cast<int>(client96.cy), dpi) + (outer.bottom - outer.top) - client.bottom;
    // Over another window, centred on it; else on the monitor the form is on. Either way inside
    // that monitor's work area.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    HWND anchor = centreOn ? centreOn : form;
    RECT area{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    if (::GetMonitorInfoW(::MonitorFromWindow(anchor, MONITOR_DEFAULTTONEAREST), &monitor)) area = monitor.rcWork;
    RECT around = area;
    if (centreOn) ::GetWindowRect(centreOn, &around);
    const int x = std::max<int>(area.left, std::min<int>((around.left + around.right - width) / 2, area.right - width));
    const int y = std::max<int>(area.top, std::min<int>((around.top + around.bottom - height) / 2, area.bottom - height));
    ::SetWindowPos(form, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void LimitToLaunch(HWND box, const LaunchLimit& limit) {
    ::SendMessageW(box, EM_SETLIMITTEXT, static_cast<WPARAM>(limit.maxLength), 0);
}

}  // namespace tvx
