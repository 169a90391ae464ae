#pragma once
// The skin both forms wear: the main window and the settings dialog hand their window and their
// newly created caption painter here, once per load. The painter gets the skin's colours and fonts
// and is attached with the two skin bitmaps; then the form takes the skin's background colour.

#include <windows.h>

#include <functional>

namespace tvx {

class CaptionPainter;

// Background of a skinned form, and of its popup menus.
constexpr COLORREF kSkinBackColor = RGB(207, 203, 207);

// setBackColor receives the form's new background colour (kSkinBackColor) after the painter is
// attached. Errors of the subclassing dispatcher pass to the caller.
void AttachSkin(HWND form, CaptionPainter& painter, const std::function<void(COLORREF)>& setBackColor = {});

}  // namespace tvx
