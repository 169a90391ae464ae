#include "runtime/Colors.h"

#include <olectl.h>

namespace tvx {

COLORREF TranslateColor(uint32_t oColor) {
    COLORREF rgb = 0;
    if (FAILED(OleTranslateColor(static_cast<OLE_COLOR>(oColor), nullptr, &rgb))) return 0xFFFFFFFFu;
    return rgb;
}

}  // namespace tvx
