#include "runtime/ShellIcon.h"

#include <commctrl.h>
#include <commoncontrols.h>
#include <shellapi.h>

namespace tvx {

namespace {

// IID_IImageList (commoncontrols.h), which no import library of mingw-w64 defines.
constexpr IID kImageListIid = {0x46eb5926, 0x582e, 0x4017, {0x9f, 0xdf, 0xe8, 0x99, 0x8d, 0xaa, 0x09, 0x50}};

// The shell keeps its icons in image lists of a few fixed sizes; take the smallest that is not
// smaller than asked, so that an icon is only ever scaled down.
int ImageListFor(int size) {
    if (size <= ::GetSystemMetrics(SM_CXSMICON)) return SHIL_SMALL;
    if (size <= ::GetSystemMetrics(SM_CXICON)) return SHIL_LARGE;
    return SHIL_EXTRALARGE;
}

}  // namespace

UniqueIcon ShellIconForPath(const std::wstring& path, int size) {
    // SHGetFileInfoW answers with a generic icon for a name that is not there: a missing file must
    // not look like one that is.
    if (path.empty() || ::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return {};
    SHFILEINFOW info{};
    if (::SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX) == 0) return {};
    // The image list belongs to the shell (process-wide); it is not released here. IImageList's
    // pointer is the HIMAGELIST itself, as the shell documents.
    void* list = nullptr;
    if (FAILED(::SHGetImageList(ImageListFor(size), kImageListIid, &list)) || !list) return {};
    UniqueIcon icon(::ImageList_GetIcon(static_cast<HIMAGELIST>(list), info.iIcon, ILD_NORMAL));
    if (!icon) return {};
    int width = 0, height = 0;
    if (!::ImageList_GetIconSize(static_cast<HIMAGELIST>(list), &width, &height) || (width == size && height == size))
        return icon;
    UniqueIcon scaled(static_cast<HICON>(::CopyImage(icon.get(), IMAGE_ICON, size, size, 0)));
    return scaled ? std::move(scaled) : std::move(icon);
}

}  // namespace tvx
