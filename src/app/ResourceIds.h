#pragma once
// Resource identifiers shared by the .rc script and the code.

#define IDI_TVX_MAIN        101   // program icon: window, about box, active tray icon
#define IDI_TVX_SUSPENDED   102   // tray icon while every hotkey is suspended
#define IDB_TVX_INFO        201   // picture of the main window's information area
#define IDB_TVX_CAPTION     202   // skin: caption bitmap, 641 x 48, 24 bits
#define IDB_TVX_BORDER      203   // skin: border bitmap, 70 x 10, 8 bits with a palette

// The same three pictures at 150 and 200 percent, 8 bits with a palette; their geometry is in
// skin/SkinArt.h.
#define IDB_TVX_INFO_150    211
#define IDB_TVX_CAPTION_150 212
#define IDB_TVX_BORDER_150  213
#define IDB_TVX_INFO_200    221
#define IDB_TVX_CAPTION_200 222
#define IDB_TVX_BORDER_200  223
