#pragma once
// OffscreenSurface: an off-screen drawing surface, a memory DC compatible with the display with a
// bitmap selected. It only ever grows.

#include "runtime/Handles.h"
#include "runtime/Picture.h"

#include <windows.h>

#include <optional>

namespace tvx {

class OffscreenSurface {
public:
    OffscreenSurface() = default;
    ~OffscreenSurface();
    OffscreenSurface(const OffscreenSurface&) = delete;
    OffscreenSurface& operator=(const OffscreenSurface&) = delete;

    HDC hdc() const;
    int Width() const { return width_; }
    int Height() const { return height_; }
    // A larger value makes the surface anew (content lost); a smaller or equal one does nothing.
    void SetWidth(int width);
    void SetHeight(int height);
    // Grows the surface to hold the picture and copies it into the top-left corner.
    void CreateFromPicture(const Picture& picture);
    void CreateFromPicture(HBITMAP bitmap);

private:
    void CreateSurface(int width, int height);
    void ReleaseSurface();

    UniqueMemoryDC dc_;
    UniqueBitmap bitmap_;
    std::optional<SelectGuard> selected_;  // bitmap_ in dc_, undone before either goes
    int width_ = 0;
    int height_ = 0;
};

}  // namespace tvx
