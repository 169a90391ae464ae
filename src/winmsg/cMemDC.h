#pragma once
// cMemDC: an off-screen drawing surface, a memory DC compatible with the display with a bitmap
// selected. It only ever grows.

#include "runtime/Handles.h"
#include "runtime/Picture.h"

#include <windows.h>

namespace tvx {

class cMemDC {
public:
    cMemDC() = default;
    ~cMemDC();
    cMemDC(const cMemDC&) = delete;
    cMemDC& operator=(const cMemDC&) = delete;

    HDC hdc() const;
    int Width() const { return width_; }
    int Height() const { return height_; }
    // A larger value makes the surface anew (content lost); a smaller or equal one does nothing.
    void SetWidth(int lW);
    void SetHeight(int lH);
    // Grows the surface to hold the picture and copies it into the top-left corner.
    void CreateFromPicture(const Picture& sPic);
    void CreateFromPicture(HBITMAP bitmap);

private:
    void CreateSurface(int w, int h);
    void ReleaseSurface();

    UniqueMemoryDC dc_;
    UniqueBitmap bitmap_;
    HGDIOBJ previous_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace tvx
