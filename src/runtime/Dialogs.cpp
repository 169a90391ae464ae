#include "runtime/Dialogs.h"

#include "runtime/Boundary.h"
#include "runtime/Window.h"

#include <algorithm>

namespace tvx {
namespace {

struct BoxQuery {
    const std::wstring* text;
    const std::wstring* title;
    HWND found;
};

// A message box is a "#32770" window whose text is the static control 0xFFFF.
// A window whose text cannot be read (no memory) is not the box: the search goes on.
BOOL CALLBACK FindBox(HWND hwnd, LPARAM lParam) {
    return Guarded(L"Dialogs FindBox", [&]() -> BOOL {
        auto* query = reinterpret_cast<BoxQuery*>(lParam);
        wchar_t cls[16] = L"";
        ::GetClassNameW(hwnd, cls, 16);
        HWND textControl = ::GetDlgItem(hwnd, 0xFFFF);
        if (::lstrcmpW(cls, L"#32770") == 0 && textControl && TextOf(hwnd) == *query->title &&
            TextOf(textControl) == *query->text) {
            query->found = hwnd;
            return FALSE;
        }
        return TRUE;
    }, [] { return TRUE; });
}

class RealMessageBoxes final : public IMessageBoxes {
public:
    int Show(HWND owner, const std::wstring& text, const std::wstring& title, UINT style) override {
        if (!owner) owner = ::GetActiveWindow();
        return ::MessageBoxW(owner, text.c_str(), title.c_str(), style);
    }
    bool BringToFront(const std::wstring& text, const std::wstring& title) override {
        BoxQuery query{&text, &title, nullptr};
        ::EnumThreadWindows(::GetCurrentThreadId(), &FindBox, reinterpret_cast<LPARAM>(&query));
        if (!query.found) return false;
        ::SetForegroundWindow(query.found);
        return true;
    }
};

RealMessageBoxes g_real;
IMessageBoxes* g_current = &g_real;

}  // namespace

IMessageBoxes& MessageBoxes() { return *g_current; }
void SetMessageBoxes(IMessageBoxes* boxes) { g_current = boxes ? boxes : &g_real; }

}  // namespace tvx
