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

    HBITMAP Handle() const { return bitmap_.get(); }
    explicit operator bool() const { return static_cast<bool>(bitmap_); }
    SIZE Size() const;

private:
    UniqueBitmap bitmap_;
};

}  // namespace tvx
