#pragma once
// The skin both forms wear: the main window and the settings dialog hand their window and their
// newly created caption painter here, once per load. The painter gets the skin's colours and fonts
// and is attached with the two skin bitmaps for the window's DPI; then the form takes the skin's
// background colour. When the window's DPI changes, MoveSkinnedFormToDpi puts the art and the
// measurements of the new DPI in place.

#include "runtime/Picture.h"
#include "skin/SkinMetrics.h"

#include <windows.h>

#include <functional>

namespace tvx {

class CaptionPainter;

// Background of a skinned form, and of its popup menus.
constexpr COLORREF kSkinBackColor = RGB(207, 203, 207);

// setBackColor receives the form's new background colour (kSkinBackColor) after the painter is
// attached. Errors of the subclassing dispatcher pass to the caller.
void AttachSkin(HWND form, CaptionPainter& painter, const std::function<void(COLORREF)>& setBackColor = {});
// WM_DPICHANGED for a form with a skin: the painter (when there is one) takes the art and the table
// for dpi, then the window takes the rectangle the system suggests.
void MoveSkinnedFormToDpi(HWND form, CaptionPainter* painter, int dpi, const RECT& suggested);

// The caption and border pictures at dpi: the art drawn for the nearest scale at or above it (100,
// 150 or 200 percent), stretched with good filtering where the DPI lies in between, so that each
// piece sits where SkinMetricsForDpi(dpi) says. Only that one scale is loaded.
struct SkinPictures {
    Picture caption, border;
};
SkinPictures LoadSkinPictures(int dpi);

}  // namespace tvx
