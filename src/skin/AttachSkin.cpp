#include "skin/AttachSkin.h"

#include "skin/ScaledArt.h"
#include "runtime/Dpi.h"
#include "runtime/Picture.h"
#include "skin/CaptionPainter.h"

namespace tvx {

SkinPictures LoadSkinPictures(int dpi) {
    const SkinArtGeometry& art = *ChooseArt(dpi).art;
    const SkinMetrics metrics = SkinMetricsForDpi(dpi);
    // The border's seven tiles must come out whole: it is stretched to seven tiles of the table's size.
    return SkinPictures{
        Picture::FromResource(art.captionBitmap, SIZE{Scale(kArt96.captionWidth, dpi), metrics.captionHeight}),
        Picture::FromResource(art.borderBitmap, SIZE{7 * metrics.borderTile, metrics.borderTile}),
    };
}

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
    const int dpi = DpiForWindow(form);
    const SkinPictures art = LoadSkinPictures(dpi);
    painter.Attach(form, art.caption, art.border, SkinMetricsForDpi(dpi));

    if (setBackColor) setBackColor(kSkinBackColor);
}

void MoveSkinnedFormToDpi(HWND form, CaptionPainter* painter, int dpi, const RECT& suggested) {
    if (painter) {
        const SkinPictures art = LoadSkinPictures(dpi);
        painter->ChangeScale(art.caption, art.border, SkinMetricsForDpi(dpi));
    }
    ::SetWindowPos(form, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

}  // namespace tvx
