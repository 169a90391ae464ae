/*
 * Loads bitmaps from the executable's resources and, where another size is wanted, stretches them
 * between two memory DCs into a new DIB section.
 */
#include "runtime/Picture.h"

namespace tvx {

Picture Picture::FromResource(int id) {
    HANDLE image = ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    return Picture(static_cast<HBITMAP>(image));
}

Picture Picture::FromResource(int id, SIZE size) {
    Picture loaded = FromResource(id);
    const SIZE own = loaded.Size();
    if (!loaded || size.cx <= 0 || size.cy <= 0 || (own.cx == size.cx && own.cy == size.cy)) return loaded;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    UniqueBitmap scaled(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    UniqueMemoryDC source(::CreateCompatibleDC(nullptr)), target(::CreateCompatibleDC(nullptr));
    // From here on a failure gives the bitmap in its own size, so a caller that depends on the
    // size must ask Size().
    if (!scaled || !source || !target) return loaded;
    {
        // Both guards end with this block, so scaled is out of its DC before it is handed on
        // below.
        SelectGuard from(source.get(), loaded.Handle());
        SelectGuard to(target.get(), scaled.get());
        ::SetStretchBltMode(target.get(), HALFTONE);
        ::SetBrushOrgEx(target.get(), 0, 0, nullptr);
        if (!::StretchBlt(target.get(), 0, 0, size.cx, size.cy, source.get(), 0, 0, own.cx, own.cy, SRCCOPY))
            return loaded;
    }
    // release keeps the bitmap alive and takes it off the live count; the new Picture counts it
    // again.
    return Picture(scaled.release());
}

SIZE Picture::Size() const {
    BITMAP bm{};
    if (!bitmap_ || !::GetObjectW(bitmap_.get(), sizeof(bm), &bm)) return SIZE{0, 0};
    return SIZE{bm.bmWidth, bm.bmHeight};
}

}  // namespace tvx
