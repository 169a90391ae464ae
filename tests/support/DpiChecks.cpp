#include "support/DpiChecks.h"

#include <cstdlib>
#include <sstream>

namespace tvx::test {

std::string Show(const RECT& r) {
    std::ostringstream s;
    s << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
    return s.str();
}

::testing::AssertionResult Near(const RECT& got, const RECT& want, int slack) {
    if (std::abs(got.left - want.left) <= slack && std::abs(got.top - want.top) <= slack &&
        std::abs(got.right - want.right) <= slack && std::abs(got.bottom - want.bottom) <= slack)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Show(got) << " is not within " << slack << " px of " << Show(want);
}

SIZE IconPixels(HICON icon) {
    ICONINFO info{};
    if (!icon || !::GetIconInfo(icon, &info)) return {};
    BITMAP bm{};
    ::GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bm), &bm);
    const bool maskOnly = info.hbmColor == nullptr;
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
    if (info.hbmMask) ::DeleteObject(info.hbmMask);
    return {bm.bmWidth, maskOnly ? bm.bmHeight / 2 : bm.bmHeight};
}

int IconSize(HICON icon) { return IconPixels(icon).cx; }

}  // namespace tvx::test
