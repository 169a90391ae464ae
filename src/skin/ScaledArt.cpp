/*
 * Picks the skin art for a DPI and converts its measurements to display pixels.
 */
#include "skin/ScaledArt.h"

#include "runtime/Dpi.h"

#include <iterator>

namespace tvx {

int ArtChoice::Scale(int artPixels) const { return tvx::Scale(artPixels, dpi, ArtDpi()); }

ArtChoice ChooseArt(int dpi) {
    if (dpi <= 0) dpi = kArtBaseDpi;
    // The first match wins, so kSkinArt must ascend: at 120, 12000 exceeds 9600 but not 14400.
    for (const SkinArtGeometry& art : kSkinArt)
        if (static_cast<long long>(dpi) * 100 <= static_cast<long long>(kArtBaseDpi) * art.percent) return ArtChoice{&art, dpi};
    return ArtChoice{&kSkinArt[std::size(kSkinArt) - 1], dpi};
}

}  // namespace tvx
