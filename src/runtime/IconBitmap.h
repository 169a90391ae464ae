#pragma once
// An icon as a 32-bit bitmap with premultiplied alpha, which a menu item shows as its image
// (MIIM_BITMAP) and GdiAlphaBlend draws with its soft edges.

#include "runtime/Handles.h"

#include <windows.h>

namespace tvx {

// The icon at size x size pixels as a top-down 32-bit DIB section, alpha premultiplied; an icon
// without alpha takes its transparency from its mask. Null when the icon cannot be read.
UniqueBitmap AlphaBitmapFromIcon(HICON icon, int size);

}  // namespace tvx
