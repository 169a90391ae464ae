#include "skin/AttachSkin.h"

#include "app/ResourceIds.h"
#include "runtime/Picture.h"
#include "skin/CaptionPainter.h"
#include "skin/SkinMetrics.h"

namespace tvx {

void AttachSkin(HWND form, CaptionPainter& painter, const std::function<void(COLORREF)>& setBackColor) {
    painter.SetActiveCaptionColor(0x00FFFFFF);
    painter.SetInactiveCaptionColor(0x00C0C0C0);
    painter.SetActiveMenuColor(0);
    painter.SetActiveMenuColorOver(0);
    painter.SetMenuBackgroundColor(kSkinBackColor);
    // The menu bar takes the colours and the menu font at Attach, so they are in place first.
    painter.CaptionFont()->Name = L"宋体";
    painter.CaptionFont()->Size = 9;
    painter.MenuFont()->Name = L"宋体";
    painter.MenuFont()->Size = 9;

    // The painter copies both pictures into surfaces of its own.
    const Picture caption = Picture::FromResource(IDB_TVX_CAPTION);
    const Picture border = Picture::FromResource(IDB_TVX_BORDER);
    painter.Attach(form, caption, border, SkinMetricsForDpi(96));

    if (setBackColor) setBackColor(kSkinBackColor);
}

}  // namespace tvx
