#include "runtime/Colors.h"

namespace tvx {

// The rules of the form runtime's colour values, without a palette: an RGB value (high byte 0), a
// palette index (1) or a palette-relative RGB value (2) stand for themselves; 0x800000nn is system
// colour nn, from COLOR_SCROLLBAR to COLOR_MENUBAR. Everything else is rejected.
COLORREF TranslateColor(uint32_t oColor) {
    switch (oColor >> 24) {
        case 0x00:
        case 0x01:
        case 0x02: return oColor;
        case 0x80: {
            const uint32_t index = oColor & 0x00FFFFFFu;
            if (index > COLOR_MENUBAR) return 0xFFFFFFFFu;
            return ::GetSysColor(static_cast<int>(index));
        }
        default: return 0xFFFFFFFFu;
    }
}

}  // namespace tvx
