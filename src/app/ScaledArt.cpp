/*
 * Chooses the first art set that covers the dpi, or else the last.
 */
#include "app/ScaledArt.h"

#include <cstdlib>
#include <iterator>

namespace tvx {

int ArtChoice::Scale(int artPixels) const {
    const long long artDpi = ArtDpi();
    // Halves round away from zero: at 144 dpi with ArtDpi() 96, 5 gives (720 + 48) / 96 = 8.
    const long long magnitude = (static_cast<long long>(std::llabs(artPixels)) * dpi + artDpi / 2) / artDpi;
    return static_cast<int>(artPixels < 0 ? -magnitude : magnitude);
}

ArtChoice ChooseArt(int dpi) {
    if (dpi <= 0) dpi = kArtBaseDpi;
    for (const SkinArtGeometry& art : kSkinArt)
        if (static_cast<long long>(dpi) * 100 <= kArtBaseDpi * art.percent) return ArtChoice{&art, dpi};
    return ArtChoice{&kSkinArt[std::size(kSkinArt) - 1], dpi};
}

}  // namespace tvx
