#include "runtime/Picture.h"

namespace tvx {

Picture Picture::FromResource(int id) {
    HANDLE image = ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    return Picture(static_cast<HBITMAP>(image));
}

SIZE Picture::Size() const {
    BITMAP bm{};
    if (!bitmap_ || !::GetObjectW(bitmap_.get(), sizeof(bm), &bm)) return SIZE{0, 0};
    return SIZE{bm.bmWidth, bm.bmHeight};
}

}  // namespace tvx
