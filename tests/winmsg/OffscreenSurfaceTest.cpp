/*
 * Tests a memory surface whose size is set one direction at a time and into which pictures are
 * copied. The tests read the surface back through its device context, looking at the size it
 * reports, its pixels and the bitmap selected in it. Helpers fill an area or build a one-colour
 * picture, so a pixel's colour tells whether it came from the picture or was there before. Handle
 * counts taken before and after show that failure and destruction give back what was made.
 */
#include "app/ResourceIds.h"
#include "runtime/Handles.h"
#include "runtime/Picture.h"
#include "winmsg/OffscreenSurface.h"

#include <gtest/gtest.h>

#include <vector>

namespace tvx {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

void Fill(HDC dc, int width, int height, COLORREF colour) {
    UniqueBrush brush(::CreateSolidBrush(colour));
    RECT area{0, 0, width, height};
    ::FillRect(dc, &area, brush.get());
}

// A w x h picture of one colour.
Picture SolidPicture(int width, int height, COLORREF colour) {
    // The bitmap must be compatible with a display context; one made for a fresh memory DC would
    // be monochrome and lose the colours.
    UniqueMemoryDC screen(::CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr));
    Picture picture(::CreateCompatibleBitmap(screen.get(), width, height));
    UniqueMemoryDC dc(::CreateCompatibleDC(screen.get()));
    SelectGuard select(dc.get(), picture.Handle());
    Fill(dc.get(), width, height, colour);
    return picture;
}

// Constructing one takes the snapshot, as the member initialisers read the counters at that
// moment; a later LiveCounts() can then be compared with an earlier one.
struct LiveCounts {
    long dcs = handle_count::Live(HandleKind::MemoryDC);
    long objects = handle_count::Live(HandleKind::GdiObject);
    bool operator==(const LiveCounts& other) const { return dcs == other.dcs && objects == other.objects; }
};

TEST(OffscreenSurface, SizeWritesOnlyEverGrowTheSurface) {
    OffscreenSurface surface;
    EXPECT_EQ(nullptr, surface.hdc());
    surface.SetWidth(100);
    // A width alone is remembered while the height is still 0; the context is expected once both
    // are set.
    EXPECT_EQ(100, surface.Width());
    EXPECT_EQ(0, surface.Height());
    surface.SetHeight(20);
    EXPECT_EQ(100, surface.Width());
    EXPECT_EQ(20, surface.Height());
    ASSERT_NE(nullptr, surface.hdc());

    Fill(surface.hdc(), 100, 20, kRed);
    ::SetPixel(surface.hdc(), 99, 19, kBlue);
    const HDC before = surface.hdc();
    // Smaller, equal and negative sizes are all ignored: the same context stays, with its corner
    // pixels.
    surface.SetWidth(50);
    surface.SetHeight(20);
    surface.SetWidth(-1);
    EXPECT_EQ(100, surface.Width());
    EXPECT_EQ(20, surface.Height());
    EXPECT_EQ(before, surface.hdc());
    EXPECT_EQ(kRed, ::GetPixel(surface.hdc(), 0, 0));
    EXPECT_EQ(kBlue, ::GetPixel(surface.hdc(), 99, 19));

    // Growing makes a new surface of the new size.
    surface.SetHeight(30);
    EXPECT_EQ(100, surface.Width());
    EXPECT_EQ(30, surface.Height());
    BITMAP bm{};
    ASSERT_TRUE(::GetObjectW(::GetCurrentObject(surface.hdc(), OBJ_BITMAP), sizeof(bm), &bm));
    EXPECT_EQ(100, bm.bmWidth);
    EXPECT_EQ(30, bm.bmHeight);
}

// A picture goes into the top-left corner of a 700 x 60 surface. One that fits leaves the rest of the
// surface as it was; one larger in a direction grows the surface that way (old content lost).
TEST(OffscreenSurface, PictureGoesIntoTheCornerAndGrowsTheSurfaceOnlyWhereNeeded) {
    struct Case {
        SIZE picture, surface;
        std::vector<POINT> blue, red;
    };
    // A 640 x 48 picture covers columns 0 to 639 and rows 0 to 47, so (639, 47) is blue and (640,
    // 47) still red. An 800 x 40 one exceeds only the width, giving 800 x 60; its red list is
    // empty since growing drops the old fill.
    const Case cases[] = {
        {{640, 48}, {700, 60}, {{0, 0}, {639, 0}, {0, 47}, {639, 47}}, {{640, 0}, {0, 48}, {699, 59}, {640, 47}}},
        {{800, 40}, {800, 60}, {{0, 0}, {799, 0}, {799, 39}}, {}},
        {{20, 90}, {700, 90}, {{0, 0}, {19, 89}}, {}},
    };
    for (const Case& testCase : cases) {
        OffscreenSurface surface;
        surface.SetWidth(700);
        surface.SetHeight(60);
        Fill(surface.hdc(), 700, 60, kRed);
        surface.CreateFromPicture(SolidPicture(testCase.picture.cx, testCase.picture.cy, kBlue));
        EXPECT_EQ(testCase.surface.cx, surface.Width()) << testCase.picture.cx;
        EXPECT_EQ(testCase.surface.cy, surface.Height()) << testCase.picture.cx;
        BITMAP bm{};
        ASSERT_TRUE(::GetObjectW(::GetCurrentObject(surface.hdc(), OBJ_BITMAP), sizeof(bm), &bm));
        EXPECT_EQ(testCase.surface.cx, bm.bmWidth);
        EXPECT_EQ(testCase.surface.cy, bm.bmHeight);
        for (POINT point : testCase.blue) EXPECT_EQ(kBlue, ::GetPixel(surface.hdc(), point.x, point.y)) << point.x << "," << point.y;
        for (POINT point : testCase.red) EXPECT_EQ(kRed, ::GetPixel(surface.hdc(), point.x, point.y)) << point.x << "," << point.y;
    }
}

TEST(OffscreenSurface, ResourcePicturesAreCopiedPixelForPixel) {
    for (int id : {IDB_TVX_CAPTION, IDB_TVX_BORDER}) {
        Picture picture = Picture::FromResource(id);
        ASSERT_TRUE(picture) << id;
        const SIZE size = picture.Size();
        OffscreenSurface surface;
        surface.CreateFromPicture(picture);
        EXPECT_EQ(size.cx, surface.Width());
        EXPECT_EQ(size.cy, surface.Height());

        UniqueMemoryDC dc(::CreateCompatibleDC(nullptr));
        SelectGuard select(dc.get(), picture.Handle());
        int differing = 0;
        // Every third row and seventh column is compared, which keeps the slow GetPixel calls few.
        for (int y = 0; y < size.cy; y += 3)
            for (int x = 0; x < size.cx; x += 7)
                if (::GetPixel(dc.get(), x, y) != ::GetPixel(surface.hdc(), x, y)) ++differing;
        EXPECT_EQ(0, differing) << id;
    }
}

TEST(OffscreenSurface, FailedSurfaceLeavesTheObjectEmptyAndHoldsNothing) {
    const LiveCounts before;
    OffscreenSurface surface;
    surface.SetWidth(100);
    surface.SetHeight(20);
    surface.SetWidth(1 << 30);  // no bitmap of that size can be made
    EXPECT_EQ(nullptr, surface.hdc());
    EXPECT_EQ(0, surface.Width());
    EXPECT_EQ(0, surface.Height());
    // Compared while the surface object is still alive, so the failed growth itself must have
    // freed the 100 x 20 surface, not the destructor.
    EXPECT_TRUE(before == LiveCounts());

    surface.SetWidth(10);  // and it can be used again
    surface.SetHeight(10);
    EXPECT_NE(nullptr, surface.hdc());
}

TEST(OffscreenSurface, ThousandSurfacesFreeEveryHandleTheyMake) {
    Picture picture = SolidPicture(64, 16, kBlue);
    // Taken after the picture is made, so the picture's own handles are in both counts.
    const LiveCounts before;
    for (int cycle = 0; cycle < 1000; ++cycle) {
        HDC dc = nullptr;
        HGDIOBJ bitmap = nullptr;
        {
            OffscreenSurface surface;
            // Sizes vary from 32 x 8 to 81 x 27 around the 64 x 16 picture, so some cycles grow
            // the surface and others do not: cycle 0 starts at 32 x 8 and grows, cycle 35 starts
            // at 67 x 23 and fits.
            surface.SetWidth(32 + cycle % 50);
            surface.SetHeight(8 + cycle % 20);
            surface.CreateFromPicture(picture);
            ASSERT_EQ(kBlue, ::GetPixel(surface.hdc(), 63, 15)) << cycle;
            dc = surface.hdc();
            bitmap = ::GetCurrentObject(dc, OBJ_BITMAP);
        }
        // Gone in the system too, not only in our count.
        ASSERT_EQ(0u, ::GetObjectType(dc)) << cycle;
        ASSERT_EQ(0u, ::GetObjectType(bitmap)) << cycle;
    }
    EXPECT_TRUE(before == LiveCounts());
}

}  // namespace
}  // namespace tvx
