// The art as the program's resources hold it: every scale of the skin and information pictures
// loads with the geometry of skin/SkinArt.h and has its pieces where the table says, and the icons
// hold every size a display scale asks for, which the system hands out unscaled.

#include "app/ResourceIds.h"
#include "skin/SkinArt.h"
#include "runtime/Handles.h"
#include "runtime/Picture.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace tvx {
namespace {

constexpr uint32_t kMagenta = 0xFF00FF;  // unused parts of the caption and border bitmaps

// A bitmap resource as the painter loads it, read out as 0xRRGGBB pixels.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
    uint32_t at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;  // outside: no colour
        return rgb[static_cast<size_t>(y) * width + x];
    }
    std::vector<uint32_t> column(int x) const {
        std::vector<uint32_t> c;
        for (int y = 0; y < height; ++y) c.push_back(at(x, y));
        return c;
    }
};

Pixels ReadPicture(int id) {
    Pixels p;
    const Picture picture = Picture::FromResource(id);
    if (!picture) return p;
    const SIZE size = picture.Size();
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = size.cx;
    bi.bmiHeader.biHeight = -size.cy;  // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> bits(static_cast<size_t>(size.cx) * size.cy);
    UniqueMemoryDC dc(::CreateCompatibleDC(nullptr));
    if (::GetDIBits(dc.get(), picture.Handle(), 0, size.cy, bits.data(), &bi, DIB_RGB_COLORS) != size.cy) return p;
    p.width = size.cx;
    p.height = size.cy;
    for (uint32_t v : bits) p.rgb.push_back(v & 0xFFFFFF);
    return p;
}

const Pixels& Caption1x() {
    static const Pixels p = ReadPicture(IDB_TVX_CAPTION);
    return p;
}

std::string ScaleName(const SkinArtGeometry& g) { return std::to_string(g.percent) + " %"; }

TEST(SkinArt, EveryScaleLoadsInTheSizesOfItsGeometry) {
    ASSERT_EQ(3u, std::size(kSkinArt));
    for (const SkinArtGeometry& g : kSkinArt) {
        const struct {
            const char* what;
            int id, width, height;
        } pictures[] = {
            {"caption", g.captionBitmap, g.captionWidth, g.captionHeight},
            {"border", g.borderBitmap, 7 * g.borderTile, g.borderTile},
            {"information picture", g.infoBitmap, g.infoWidth, g.infoHeight},
        };
        for (const auto& pic : pictures) {
            const Picture picture = Picture::FromResource(pic.id);
            ASSERT_TRUE(picture) << ScaleName(g) << " " << pic.what;
            EXPECT_EQ(pic.width, picture.Size().cx) << ScaleName(g) << " " << pic.what;
            EXPECT_EQ(pic.height, picture.Size().cy) << ScaleName(g) << " " << pic.what;
        }
    }
}

// Every column and row the painter copies from lies in the bitmap and holds what it takes there:
// the edges, seamless middle columns, the grounds under the title and the menu bar, the badge, the
// button images, each in the active and (but the buttons) the inactive copy.
TEST(SkinArt, CaptionPiecesLieWhereTheGeometrySays) {
    const Pixels& one = Caption1x();
    const SkinArtGeometry& g1 = kSkinArt[0];
    // The three stripes of the sweep band over the middle at 1x, in either copy.
    std::set<uint32_t> band1x[2];
    for (int copy : {0, 1})
        for (int y = g1.titleGroundEnd; y < g1.menuGroundTop; ++y)
            band1x[copy].insert(one.at(copy * g1.inactiveOffset + g1.middleTileX, y));
    ASSERT_EQ(3u, band1x[0].size());
    ASSERT_EQ(3u, band1x[1].size());
    const uint32_t badgeRim = one.at(14, 27);  // on the rim of the badge at 1x

    for (const SkinArtGeometry& g : kSkinArt) {
        const Pixels c = ReadPicture(g.captionBitmap);
        ASSERT_EQ(g.captionWidth, c.width) << ScaleName(g);
        for (int copy : {0, 1}) {
            const int x0 = copy * g.inactiveOffset;
            const std::string where = ScaleName(g) + (copy ? ", inactive copy" : ", active copy");
            const uint32_t edge = one.at(copy * g1.inactiveOffset, 0);
            for (int y = 0; y < g.captionHeight; ++y) {
                EXPECT_EQ(edge, c.at(x0, y)) << where << ": left edge, row " << y;
                EXPECT_EQ(edge, c.at(x0 + g.rightEnd, y)) << where << ": right edge, row " << y;
            }
            const std::vector<uint32_t> middle = c.column(x0 + g.middleTileX);
            for (int x : {g.leftEnd - 1, g.middleTileX + g.middleTileWidth - 1, g.rightStart})
                EXPECT_TRUE(middle == c.column(x0 + x)) << where << ": column " << x << " differs from the middle tile";
            // Title ground down to titleGroundEnd, the band, then the menu ground (whose palest rows
            // may take a band colour: the palette holds the scaled art within a step or two).
            for (int y = 0; y <= g.menuGroundTop; ++y)
                EXPECT_EQ(y >= g.titleGroundEnd && y < g.menuGroundTop, band1x[copy].count(middle[y]) == 1)
                    << where << ": row " << y << " of the middle against the sweep band";
        }
        // The badge lies in the rectangle hit-tested as the system menu.
        int rim = 0, stray = 0;
        for (int y = 0; y < g.captionHeight; ++y)
            for (int x = 0; x < g.leftEnd; ++x)
                if (c.at(x, y) == badgeRim) {
                    const bool inside = x >= g.systemMenu.left && x < g.systemMenu.right && y >= g.systemMenu.top &&
                                        y < g.systemMenu.bottom;
                    ++(inside ? rim : stray);
                }
        EXPECT_GT(rim, 0) << ScaleName(g);
        EXPECT_EQ(0, stray) << ScaleName(g) << ": badge pixels outside the system-menu rectangle";
        // The four button images, normal and pressed: their bevelled tiles, and nothing below the strip.
        const int lefts[] = {g.closeImageX, g.buttonStripX + g.buttonWidth, g.buttonStripX + 2 * g.buttonWidth,
                             g.buttonStripX + 3 * g.buttonWidth};
        const int lefts1x[] = {g1.closeImageX, g1.buttonStripX + g1.buttonWidth, g1.buttonStripX + 2 * g1.buttonWidth,
                               g1.buttonStripX + 3 * g1.buttonWidth};
        for (int k = 0; k < 4; ++k)
            for (int pressed : {0, 1}) {
                const int x = lefts[k], y = pressed * g.buttonHeight;
                const int x1 = lefts1x[k], y1 = pressed * g1.buttonHeight;
                const int mid = g.buttonWidth / 2, mid1 = g1.buttonWidth / 2;
                const std::string what = ScaleName(g) + ", image " + std::to_string(k) + (pressed ? " pressed" : "");
                EXPECT_EQ(one.at(x1, y1), c.at(x, y)) << what << ": top-left corner";
                EXPECT_EQ(one.at(x1, y1 + g1.buttonHeight - 1), c.at(x, y + g.buttonHeight - 1)) << what << ": bottom-left";
                EXPECT_EQ(one.at(x1 + mid1, y1), c.at(x + mid, y)) << what << ": top bevel";
                EXPECT_EQ(one.at(x1 + mid1, y1 + g1.buttonHeight - 1), c.at(x + mid, y + g.buttonHeight - 1))
                    << what << ": bottom bevel";
                EXPECT_NE(c.at(x, y), c.at(x + mid, y + g.buttonHeight / 2)) << what << ": no ball in the middle";
            }
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(kMagenta, c.at(lefts[k] + g.buttonWidth / 2, 2 * g.buttonHeight)) << ScaleName(g) << ", below image " << k;
    }
}

// Seven tiles from the outside of the window inwards: left edge, unused, bottom-left corner, bottom
// edge, right edge, unused, bottom-right corner.
TEST(SkinArt, BorderTilesRunFromTheOutsideIn) {
    const Pixels one = ReadPicture(IDB_TVX_BORDER);
    const uint32_t outer = one.at(0, 0), inner = one.at(kSkinArt[0].borderTile - 1, 0);
    ASSERT_NE(outer, inner);
    for (const SkinArtGeometry& g : kSkinArt) {
        const Pixels b = ReadPicture(g.borderBitmap);
        const int t = g.borderTile, last = t - 1;
        const struct {
            const char* what;
            int x, y;
            uint32_t colour;
        } points[] = {
            {"left edge, outside", 0, last / 2, outer},          {"left edge, inside", last, last / 2, inner},
            {"unused", t + last / 2, last / 2, kMagenta},          {"bottom-left corner, outside", 2 * t, last, outer},
            {"bottom-left corner, inside", 2 * t + last, 0, inner}, {"bottom edge, outside", 3 * t + last / 2, last, outer},
            {"bottom edge, inside", 3 * t + last / 2, 0, inner},  {"right edge, outside", 4 * t + last, last / 2, outer},
            {"right edge, inside", 4 * t, last / 2, inner},        {"unused", 5 * t + last / 2, last / 2, kMagenta},
            {"bottom-right corner, outside", 6 * t + last, last, outer}, {"bottom-right corner, inside", 6 * t, 0, inner},
        };
        for (const auto& p : points) EXPECT_EQ(p.colour, b.at(p.x, p.y)) << ScaleName(g) << ": " << p.what;
    }
    // The caption's dark edge continues in the border's outermost stripe.
    EXPECT_EQ(Caption1x().at(0, 0), outer);
}

TEST(SkinArt, InformationPictureKeepsItsFrameAtEveryScale) {
    const Pixels one = ReadPicture(IDB_TVX_INFO);
    const uint32_t frame = one.at(0, 0);
    for (const SkinArtGeometry& g : kSkinArt) {
        const Pixels p = ReadPicture(g.infoBitmap);
        for (POINT at : {POINT{0, 0}, POINT{g.infoWidth - 1, 0}, POINT{0, g.infoHeight - 1},
                         POINT{g.infoWidth - 1, g.infoHeight - 1}, POINT{g.infoWidth / 2, 0}})
            EXPECT_EQ(frame, p.at(at.x, at.y)) << ScaleName(g) << " at " << at.x << "," << at.y;
        EXPECT_NE(frame, p.at(g.infoWidth / 2, g.infoHeight / 2)) << ScaleName(g);
    }
}

#pragma pack(push, 2)
struct GroupIconEntry {  // an entry of an RT_GROUP_ICON directory
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

const BYTE* ResourceBytes(LPCWSTR type, int id, DWORD* size = nullptr) {
    HMODULE module = ::GetModuleHandleW(nullptr);
    HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(id), type);
    if (!found) return nullptr;
    if (size) *size = ::SizeofResource(module, found);
    return static_cast<const BYTE*>(::LockResource(::LoadResource(module, found)));
}

// The colour bits of an icon as the system loaded it, bottom row first, 4 bytes a pixel; empty
// unless the icon is size x size pixels.
std::vector<BYTE> IconColourBits(HICON icon, int size) {
    ICONINFO info{};
    if (!::GetIconInfo(icon, &info)) return {};
    UniqueBitmap colour(info.hbmColor), mask(info.hbmMask);
    BITMAP bm{};
    if (!colour || !::GetObjectW(colour.get(), sizeof(bm), &bm) || bm.bmWidth != size || bm.bmHeight != size) return {};
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = size;
    bi.bmiHeader.biHeight = size;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    std::vector<BYTE> bits(static_cast<size_t>(size) * size * 4);
    UniqueMemoryDC dc(::CreateCompatibleDC(nullptr));
    if (!colour || ::GetDIBits(dc.get(), colour.get(), 0, size, bits.data(), &bi, DIB_RGB_COLORS) != size) return {};
    return bits;
}

TEST(ProgramIcons, HoldEverySizeTheDisplayScalesAskForAndLoadAtEachSizeUnscaled) {
    const std::vector<int> sizes = {16, 20, 24, 32, 40, 48, 64};
    for (int id : {IDI_TVX_MAIN, IDI_TVX_SUSPENDED}) {
        DWORD bytes = 0;
        const BYTE* dir = ResourceBytes(RT_GROUP_ICON, id, &bytes);
        ASSERT_NE(nullptr, dir) << id;
        WORD count = 0;
        std::memcpy(&count, dir + 4, sizeof(count));
        ASSERT_EQ(6 + count * sizeof(GroupIconEntry), bytes) << id;
        std::vector<int> held;
        for (WORD i = 0; i < count; ++i) {
            GroupIconEntry e;
            std::memcpy(&e, dir + 6 + i * sizeof(GroupIconEntry), sizeof(e));
            const int size = e.width;
            held.push_back(size);
            EXPECT_EQ(e.width, e.height) << id;
            EXPECT_EQ(32, e.bitCount) << id << ", " << size << " px";
            // The image itself, as the directory names it.
            DWORD imageBytes = 0;
            const BYTE* image = ResourceBytes(RT_ICON, e.id, &imageBytes);
            ASSERT_NE(nullptr, image) << id << ", " << size << " px";
            BITMAPINFOHEADER header;
            std::memcpy(&header, image, sizeof(header));
            EXPECT_EQ(size, header.biWidth) << id;
            EXPECT_EQ(2 * size, header.biHeight) << id;
            ASSERT_GE(imageBytes, sizeof(header) + size * size * 4u) << id;
            // The system picks exactly that image for that size (LoadImageW of 24 x 24 gives the
            // 24-px image), and loads it as it is.
            EXPECT_EQ(e.id, ::LookupIconIdFromDirectoryEx(const_cast<BYTE*>(dir), TRUE, size, size, LR_DEFAULTCOLOR))
                << id << ", " << size << " px";
            UniqueIcon icon(static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON,
                                                            size, size, 0)));
            ASSERT_TRUE(icon) << id << ", " << size << " px";
            const std::vector<BYTE> loaded = IconColourBits(icon.get(), size);
            ASSERT_EQ(static_cast<size_t>(size) * size * 4, loaded.size()) << id << ", " << size << " px";
            EXPECT_EQ(0, std::memcmp(loaded.data(), image + sizeof(header), loaded.size()))
                << id << ": the " << size << "-px icon is not the " << size << "-px image";
        }
        EXPECT_EQ(sizes, held) << id;
    }
}

}  // namespace
}  // namespace tvx
