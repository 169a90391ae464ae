#pragma once
// The form runtime's picture: a bitmap the forms hold (loaded from the program's resources).

#include "runtime/Handles.h"

#include <windows.h>

namespace tvx {

class Picture {
public:
    Picture() = default;
    explicit Picture(HBITMAP bitmap) : bitmap_(bitmap) {}
    // A bitmap resource of the executable, as a DIB section so its colours stay exact.
    static Picture FromResource(int id);
    // The same at size: where the resource has another size, it is stretched with HALFTONE (each
    // pixel the average of those it covers) into a new bitmap, the loaded one freed at once.
    static Picture FromResource(int id, SIZE size);

    HBITMAP Handle() const { return bitmap_.get(); }
    explicit operator bool() const { return static_cast<bool>(bitmap_); }
    SIZE Size() const;

private:
    UniqueBitmap bitmap_;
};

}  // namespace tvx
