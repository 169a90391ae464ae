/*
 * Keeps a bitmap selected in a memory DC and replaces both when a larger width or height is asked
 * for. Growth releases the old pair before making the new one, so a failed growth leaves an empty
 * surface of size 0 x 0.
 */
#include "winmsg/OffscreenSurface.h"

namespace tvx {
namespace {

UniqueMemoryDC DisplayDC() { return UniqueMemoryDC(::CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr)); }

}  // namespace

OffscreenSurface::~OffscreenSurface() { ReleaseSurface(); }

HDC OffscreenSurface::hdc() const { return dc_.get(); }

void OffscreenSurface::SetWidth(int width) {
    if (width > width_) CreateSurface(width, height_);
}

void OffscreenSurface::SetHeight(int height) {
    if (height > height_) CreateSurface(width_, height);
}

void OffscreenSurface::CreateSurface(int width, int height) {
    ReleaseSurface();
    UniqueMemoryDC display = DisplayDC();
    dc_.reset(::CreateCompatibleDC(display.get()));
    bitmap_.reset(::CreateCompatibleBitmap(display.get(), width, height));
    if (dc_ && bitmap_) selected_.emplace(dc_.get(), bitmap_.get());
    if (selected_ && selected_->previous()) {
        width_ = width;
        height_ = height;
    } else {
        ReleaseSurface();
    }
}

void OffscreenSurface::ReleaseSurface() {
    // Deselect first: GDI does not delete a bitmap that is still selected into a DC.
    selected_.reset();
    bitmap_.reset();
    width_ = 0;
    height_ = 0;
    dc_.reset();
}

void OffscreenSurface::CreateFromPicture(const Picture& picture) { CreateFromPicture(picture.Handle()); }

void OffscreenSurface::CreateFromPicture(HBITMAP bitmap) {
    BITMAP info{};
    if (!bitmap || !::GetObjectW(bitmap, sizeof(info), &info)) return;
    // From empty, a 200 x 100 picture makes two surfaces: 200 x 0, for which GDI supplies a 1 x 1
    // bitmap, then 200 x 100.
    SetWidth(info.bmWidth);
    SetHeight(info.bmHeight);
    if (!dc_) return;
    UniqueMemoryDC display = DisplayDC();
    UniqueMemoryDC source(::CreateCompatibleDC(display.get()));
    SelectGuard select(source.get(), bitmap);
    ::BitBlt(dc_.get(), 0, 0, info.bmWidth, info.bmHeight, source.get(), 0, 0, SRCCOPY);
}

}  // namespace tvx
