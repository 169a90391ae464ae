#include "winmsg/OffscreenSurface.h"

namespace tvx {
namespace {

UniqueMemoryDC DisplayDC() { return UniqueMemoryDC(::CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr)); }

}  // namespace

OffscreenSurface::~OffscreenSurface() { ReleaseSurface(); }

HDC OffscreenSurface::hdc() const { return dc_.get(); }

void OffscreenSurface::SetWidth(int lW) {
    if (lW > width_) CreateSurface(lW, height_);
}

void OffscreenSurface::SetHeight(int lH) {
    if (lH > height_) CreateSurface(width_, lH);
}

void OffscreenSurface::CreateSurface(int w, int h) {
    ReleaseSurface();
    UniqueMemoryDC display = DisplayDC();
    dc_.reset(::CreateCompatibleDC(display.get()));
    bitmap_.reset(::CreateCompatibleBitmap(display.get(), w, h));
    if (dc_ && bitmap_) selected_.emplace(dc_.get(), bitmap_.get());
    if (selected_ && selected_->previous()) {
        width_ = w;
        height_ = h;
    } else {
        ReleaseSurface();
    }
}

void OffscreenSurface::ReleaseSurface() {
    selected_.reset();
    bitmap_.reset();
    width_ = 0;
    height_ = 0;
    dc_.reset();
}

void OffscreenSurface::CreateFromPicture(const Picture& sPic) { CreateFromPicture(sPic.Handle()); }

void OffscreenSurface::CreateFromPicture(HBITMAP bitmap) {
    BITMAP bm{};
    if (!bitmap || !::GetObjectW(bitmap, sizeof(bm), &bm)) return;
    SetWidth(bm.bmWidth);
    SetHeight(bm.bmHeight);
    if (!dc_) return;
    UniqueMemoryDC display = DisplayDC();
    UniqueMemoryDC source(::CreateCompatibleDC(display.get()));
    SelectGuard select(source.get(), bitmap);
    ::BitBlt(dc_.get(), 0, 0, bm.bmWidth, bm.bmHeight, source.get(), 0, 0, SRCCOPY);
}

}  // namespace tvx
