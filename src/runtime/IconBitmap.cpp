#include "runtime/IconBitmap.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tvx {

namespace {

BITMAPINFO TopDown32(int size) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// The pixels of what DrawIconEx draws with flags onto black, as 32-bit values.
std::vector<uint32_t> Drawn(HDC dc, HICON icon, int size, UINT flags) {
    BITMAPINFO info = TopDown32(size);
    void* bits = nullptr;
    UniqueBitmap surface(::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!surface || !bits) return {};
    const auto count = static_cast<size_t>(size) * static_cast<size_t>(size);
    std::fill_n(static_cast<uint32_t*>(bits), count, 0u);
    {
        SelectGuard selected(dc, surface.get());
        if (!::DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, flags)) return {};
        ::GdiFlush();
    }
    const auto* pixels = static_cast<const uint32_t*>(bits);
    return std::vector<uint32_t>(pixels, pixels + count);
}

}  // namespace

UniqueBitmap AlphaBitmapFromIcon(HICON icon, int size) {
    if (!icon || size <= 0) return {};
    UniqueMemoryDC dc(::CreateCompatibleDC(nullptr));
    if (!dc) return {};
    // The colours as drawn (an icon with alpha leaves its alpha in the top byte, premultiplied by
    // the blend onto black), and the mask on its own: white where the icon is transparent.
    std::vector<uint32_t> colour = Drawn(dc.get(), icon, size, DI_NORMAL);
    std::vector<uint32_t> mask = Drawn(dc.get(), icon, size, DI_MASK);
    if (colour.empty() || mask.size() != colour.size()) return {};
    const bool hasAlpha = std::any_of(colour.begin(), colour.end(), [](uint32_t p) { return (p >> 24) != 0; });

    BITMAPINFO info = TopDown32(size);
    void* bits = nullptr;
    UniqueBitmap result(::CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!result || !bits) return {};
    auto* out = static_cast<uint32_t*>(bits);
    for (size_t i = 0; i < colour.size(); ++i) {
        const uint32_t p = colour[i];
        if (hasAlpha) {
            // Drawn onto black, each colour is already at most its alpha: premultiplied.
            const uint32_t a = p >> 24;
            const uint32_t r = std::min((p >> 16) & 0xFF, a), g = std::min((p >> 8) & 0xFF, a), b = std::min(p & 0xFF, a);
            out[i] = (a << 24) | (r << 16) | (g << 8) | b;
        } else {
            const bool transparent = (mask[i] & 0xFFFFFF) != 0;
            out[i] = transparent ? 0u : (0xFF000000u | (p & 0xFFFFFF));
        }
    }
    return result;
}

}  // namespace tvx
