#pragma once
// What the tests of windows at a DPI compare: rectangles within a few pixels, and icon sizes.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace tvx::test {

// "(left, top, right, bottom)"
std::string Show(const RECT& r);

// Whether every edge of got lies within slack pixels of want's.
::testing::AssertionResult Near(const RECT& got, const RECT& want, int slack);

// The width and height of an icon's image in pixels (a monochrome icon's mask holds its two
// halves one above the other: the height is half the mask's); 0 x 0 for no icon.
SIZE IconPixels(HICON icon);
// The width of an icon's image in pixels; 0 for no icon.
int IconSize(HICON icon);

}  // namespace tvx::test
