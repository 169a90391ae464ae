#pragma once
// Which scale of the art (skin/SkinArt.h: 100, 150 or 200 percent) a display of some DPI loads, and
// how the art's pixels map to that display's.

#include "skin/SkinArt.h"

namespace tvx {

constexpr int kArtBaseDpi = 96;  // the DPI of the 100 percent art

struct ArtChoice {
    const SkinArtGeometry* art;  // the entry of kSkinArt to load
    int dpi;                     // the display's DPI

    // The DPI the chosen art is drawn for: 96, 144 or 192.
    int ArtDpi() const { return kArtBaseDpi * art->percent / 100; }
    // What the art is scaled by on that display: below 1 where it is drawn larger than the display
    // needs, 1 where it fits, above 1 only beyond 200 percent.
    double Factor() const { return static_cast<double>(dpi) / ArtDpi(); }
    // A measurement of the chosen art, in pixels, on that display: runtime's Scale from the art's
    // DPI, to the nearest pixel, halves away from zero.
    int Scale(int artPixels) const;
};

// The smallest art drawn at or above the DPI's scale, so art is only ever scaled down, except
// above 192 DPI, which takes the 200 percent art scaled up: 96 -> 100 %, 120 -> 150 % scaled by
// 5/6, 144 -> 150 %, 168 -> 200 % scaled by 7/8, 192 -> 200 %. A DPI of 0 or less (what the system
// answers for no window) counts as 96.
ArtChoice ChooseArt(int dpi);

}  // namespace tvx
