#include "ui/settings/DialogLook.h"

#include "runtime/FontObject.h"
#include "skin/AttachSkin.h"

#include <algorithm>

namespace tvx {

UniqueFont MakeDialogFont(const wchar_t* face, int points, int weight) {
    return CreateFontFrom(LogFontOf(face, points, ScreenDpi(), weight, GB2312_CHARSET));
}

// The skin's frame differs from the system's, so the window is sized again for its client area
// and centred once more.
void SkinFixedSizeForm(HWND form, CaptionPainter& painter, int clientWidth, int clientHeight, HWND centreOn,
                       const std::function<void(COLORREF)>& setBackColor) {
    AttachSkin(form, painter, setBackColor);
    RECT outer{}, client{};
    ::GetWindowRect(form, &outer);
    ::GetClientRect(form, &client);
    const int width = clientWidth + (outer.right - outer.left) - client.right;
    const int height = clientHeight + (outer.bottom - outer.top) - client.bottom;
    RECT around{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    if (centreOn) ::GetWindowRect(centreOn, &around);
    int x = (around.left + around.right - width) / 2, y = (around.top + around.bottom - height) / 2;
    // Over another window it stays on the screen.
    x = std::max(0, std::min(x, ::GetSystemMetrics(SM_CXSCREEN) - width));
    y = std::max(0, std::min(y, ::GetSystemMetrics(SM_CYSCREEN) - height));
    ::SetWindowPos(form, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void LimitToLaunch(HWND box, const LaunchLimit& limit) {
    ::SendMessageW(box, EM_SETLIMITTEXT, static_cast<WPARAM>(limit.maxLength), 0);
}

}  // namespace tvx
