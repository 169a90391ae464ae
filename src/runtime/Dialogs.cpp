#include "runtime/Dialogs.h"

namespace tvx {
namespace {

class RealMessageBoxes final : public IMessageBoxes {
public:
    int Show(HWND owner, const std::wstring& text, const std::wstring& title, UINT style) override {
        if (!owner) owner = ::GetActiveWindow();
        return ::MessageBoxW(owner, text.c_str(), title.c_str(), style);
    }
};

RealMessageBoxes g_real;
IMessageBoxes* g_current = &g_real;

}  // namespace

IMessageBoxes& MessageBoxes() { return *g_current; }
void SetMessageBoxes(IMessageBoxes* boxes) { g_current = boxes ? boxes : &g_real; }

}  // namespace tvx
