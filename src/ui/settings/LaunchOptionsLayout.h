#pragma once
// Where the controls of the launch options dialog sit, at 96 DPI (100 percent): the dialog scales
// them to its own DPI. Rectangles are in the dialog's client area.

#include "ui/settings/LaunchOptionsDialog.h"

#include <windows.h>

namespace tvx::options_layout {

constexpr int kClientWidth = 452, kClientHeight = 214;

// left, top, width, height
constexpr RECT At(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }

// The two text boxes with their labels left of them (a line of the dialog's font high, with a pixel
// to spare for the larger scales); the folder browser after the start-in box.
constexpr RECT kArgsLabel = At(14, 18, 84, 21), kArgs = At(102, 14, 336, 24);
constexpr RECT kStartInLabel = At(14, 54, 84, 21), kStartIn = At(102, 50, 264, 24), kBrowse = At(370, 50, 68, 24);
// The check boxes under the boxes, "minimize" set in under "switch to it", which it depends on, and
// the buttons at the bottom right.
constexpr RECT kRunAs = At(102, 86, 336, 22), kActivate = At(102, 112, 336, 22), kMinimize = At(120, 138, 318, 22);
constexpr RECT kOk = At(254, 174, 88, 28), kCancel = At(350, 174, 88, 28);

// The place of the control with this id (options_ids, IDOK, IDCANCEL); empty for any other.
constexpr RECT PlaceOf(int id) {
    switch (id) {
        case options_ids::kArgsLabel: return kArgsLabel;
        case options_ids::kArgs: return kArgs;
        case options_ids::kStartInLabel: return kStartInLabel;
        case options_ids::kStartIn: return kStartIn;
        case options_ids::kBrowse: return kBrowse;
        case options_ids::kRunAs: return kRunAs;
        case options_ids::kActivate: return kActivate;
        case options_ids::kMinimize: return kMinimize;
        case IDOK: return kOk;
        case IDCANCEL: return kCancel;
        default: return RECT{};
    }
}

}  // namespace tvx::options_layout
