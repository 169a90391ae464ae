/*
 * Gives the skin tests windows to act on, synthetic mouse input and ways to read back what was
 * drawn or stored in a menu. A test window hands its own address to its window procedure, which
 * logs messages there for the tests to query. The skinned windows build on a live window: painter,
 * bar and engine are connected after it exists and let go before it is destroyed. Pixel checks
 * read either a DC or the memory of a canvas.
 */
#include "SkinFixture.h"

#include "skin/AttachSkin.h"
#include "support/Pump.h"

namespace tvx::test {

// Composes the strip off screen and copies it over in one BitBlt. The bar's right end comes from
// window.right alone, so the rectangle is expected to start at x 0. With a 48-pixel strip the bar
// gets y 24 to 48 and a last argument of 2 - 24 = -22. Without a bar only the paint count changes.
void TestPainter::NCPaint(HDC dc, const RECT& window) {
    ++paints;
    if (!bar) return;
    const int stripHeight = 48;
    work.SetWidth(window.right - window.left + 1);
    work.SetHeight(stripHeight);
    const RECT strip{0, 0, work.Width(), stripHeight};
    UniqueBrush ground(CreateSolidBrush(kCaptionGround));
    FillRect(work.hdc(), &strip, ground.get());
    // The handle comes from the engine because MenuBarWindow takes the menu off the window itself.
    if (engine) bar->SetHMenu(engine->hMenu());
    FontObject fontObject;
    fontObject.Name = L"宋体";
    fontObject.Size = 9;
    UniqueFont font = CreateFontFor(fontObject, work.hdc());
    const RECT area{90, stripHeight / 2, window.right - 10, stripHeight / 2 + stripHeight / 2};
    bar->Render(font.get(), work.hdc(), area, 2 - stripHeight / 2);
    BitBlt(dc, 0, 0, work.Width(), stripHeight, work.hdc(), 0, 0, SRCCOPY);
}

namespace {

LRESULT CALLBACK TestWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TestWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Messages that arrive before WM_NCCREATE find no stored pointer and go unrecorded. Setting
    // self here as well lets WM_NCCREATE itself be logged below.
    if (msg == WM_NCCREATE) {
        self = static_cast<TestWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    if (self) {
        MSG recorded{};
        recorded.hwnd = hwnd;
        recorded.message = msg;
        recorded.wParam = wParam;
        recorded.lParam = lParam;
        self->seen.push_back(recorded);
        if (msg == WM_COMMAND) self->commands.push_back(LOWORD(wParam));
    }
    switch (msg) {
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_SYSCHAR:
        case WM_NCLBUTTONDOWN:
        case WM_COMMAND:
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

const wchar_t* TestClass() {
    static const wchar_t* name =
        RegisterTestClass(L"TvxSkinTestWindow", TestWindowProc, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    return name;
}

}  // namespace

TestWindow::TestWindow(HMENU menu, DWORD style) {
    // The log vectors already exist at this point, so messages sent during creation can be
    // recorded, but the hwnd member stays null until the call returns.
    hwnd = CreateWindowExW(0, TestClass(), L"皮肤测试", style | WS_VISIBLE, 100, 100, 400, 300, nullptr, menu,
                           GetModuleHandleW(nullptr), this);
    PumpFor(30);
}

TestWindow::~TestWindow() {
    // A test may already have destroyed the window. DestroyWindow would also destroy a menu that
    // is still attached.
    if (hwnd && IsWindow(hwnd)) {
        SetMenu(hwnd, nullptr);  // the menu belongs to the test
        DestroyWindow(hwnd);
    }
    PumpFor(10);
}

// Counts since the window was created, so a test interested in one step compares with a count
// taken before it.
int TestWindow::Count(UINT msg) const {
    int count = 0;
    for (const MSG& recorded : seen) count += recorded.message == msg ? 1 : 0;
    return count;
}

bool TestWindow::SawKey(UINT msg, WPARAM key) const {
    for (const MSG& recorded : seen)
        if (recorded.message == msg && recorded.wParam == key) return true;
    return false;
}

// Hands back the pointer it was given. Callers keep it in statics, so the name must live as long,
// as a literal does.
const wchar_t* RegisterTestClass(const wchar_t* name, WNDPROC proc, HBRUSH background) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
    return name;
}

const wchar_t* PlainWindowClass() {
    static const wchar_t* name = RegisterTestClass(L"TvxPlainTestWindow", DefWindowProcW);
    return name;
}

void MoveMouseTo(int x, int y) {
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    INPUT in{};
    in.type = INPUT_MOUSE;
    // Rounds up so that a truncating conversion back to pixels lands on x again. For x 100 on a
    // 1920-pixel screen this gives 3414, which maps back to 100; rounding down would give 3413 and
    // pixel 99. The product needs 64 bits from x 32768 on.
    in.mi.dx = static_cast<LONG>((static_cast<long long>(x) * 65536 + cx - 1) / cx);
    in.mi.dy = static_cast<LONG>((static_cast<long long>(y) * 65536 + cy - 1) / cy);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof(in));
}

void SettleMouseAt(POINT point) {
    // Blocks for at least 360 ms without dispatching messages on this thread.
    for (int attempt = 0; attempt < 3; ++attempt) {
        MoveMouseTo(point.x, point.y);
        Sleep(120);
    }
}

void MouseButton(bool down) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &in, sizeof(in));
}

COLORREF PixelAt(HDC dc, int x, int y) { return GetPixel(dc, x, y); }

// The right and bottom edges are exclusive: a single differing pixel at (5, 7) gives {5, 7, 6, 8}.
// GetPixel returns CLR_INVALID outside the clipping region, which would count as ink, so area
// should lie within the surface.
RECT InkBox(HDC dc, const RECT& area, COLORREF ground) {
    RECT box{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (GetPixel(dc, x, y) != ground) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    if (box.left == LONG_MAX) return RECT{};
    return box;
}

bool HasColor(HDC dc, const RECT& area, COLORREF color) {
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (GetPixel(dc, x, y) == color) return true;
    return false;
}

// Item images are not part of the snapshot, and texts are cut at 254 characters. An invalid menu
// has a count of -1 and gives an empty list.
std::vector<ItemSnapshot> Snapshot(HMENU menu) {
    std::vector<ItemSnapshot> out;
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        wchar_t buf[256] = {};
        MENUITEMINFOW mii{};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA | MIIM_STRING;
        mii.dwTypeData = buf;
        mii.cch = 255;
        GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &mii);
        out.push_back(ItemSnapshot{mii.fType, mii.fState, mii.wID, mii.hSubMenu, mii.dwItemData, buf});
    }
    return out;
}

HWND VisiblePopupWindow() {
    HWND popup = nullptr;
    // The search resumes after the previous hit, so hidden menu windows are passed over.
    while ((popup = FindWindowExW(nullptr, popup, L"#32768", nullptr)) != nullptr)
        if (IsWindowVisible(popup)) return popup;
    return nullptr;
}

}  // namespace tvx::test

namespace tvx::test {

// The engine is attached while the window still has its menu, and only then is the menu removed.
MenuBarWindow::MenuBarWindow(HMENU barMenu) : menu(barMenu), window(barMenu), painter(window.hwnd) {
    bar.Attach(window.hwnd);
    bar.SetMenuColors(0x000000, 0x0000FF, RGB(207, 203, 207));
    painter.bar = &bar;
    painter.engine = &engine;
    engine.Attach(&painter);
    SetMenu(window.hwnd, nullptr);  // the skin draws the menu; the engine keeps its handle
    engine.Display(window.hwnd);
    SetWindowPos(window.hwnd, HWND_TOP, 100, 100, 400, 300, 0);
    Activate(window.hwnd);
    SendMessageW(window.hwnd, WM_NCACTIVATE, TRUE, 0);
    PumpFor(30);
}

// Detaches in reverse order while window and painter still exist. The members then go from last to
// first, so the window is destroyed before the menu it was created with.
MenuBarWindow::~MenuBarWindow() {
    engine.Detach();
    bar.Detach();
}

RECT MenuBarWindow::ItemInWindow(int index) const {
    RECT rect = bar.ItemRect(index);
    OffsetRect(&rect, 0, bar.Metrics().captionHeight);
    return rect;
}

POINT MenuBarWindow::ItemCenterOnScreen(int index) const {
    const RECT rect = bar.ItemScreenRect(index);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

Canvas::Canvas(int width, int height) : width_(width), height_(height), dc_(CreateCompatibleDC(nullptr)) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first in memory, which the indexing in at() relies on.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    bits_ = static_cast<const uint32_t*>(bits);
    select_ = std::make_unique<SelectGuard>(dc_.get(), bitmap_.get());
}

uint32_t Canvas::at(int x, int y) const {
    // GDI may batch drawing calls, so they must be finished before the memory is read. The mask
    // drops the unused high byte; x and y are not range-checked.
    GdiFlush();
    return bits_[static_cast<size_t>(y) * width_ + x] & 0xFFFFFF;
}

SkinnedWindow::SkinnedWindow(DWORD style, int width, const wchar_t* title) {
    hwnd = CreateWindowExW(0, PlainWindowClass(), title, style & ~WS_MAXIMIZE, 50, 50, width, 200, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
    // Set afterwards, so the window keeps its size and counts as maximised by its style alone.
    if (style & WS_MAXIMIZE) SetWindowLongPtrW(hwnd, GWL_STYLE, GetWindowLongPtrW(hwnd, GWL_STYLE) | WS_MAXIMIZE);
    painter = std::make_unique<CaptionPainter>();
    AttachSkin(hwnd, *painter);
    // Discards commands posted during setup, so a test's first Drain returns only later ones.
    Drain();
}

SkinnedWindow::~SkinnedWindow() {
    // Left to the member's own destruction, the painter would outlive the window.
    painter.reset();
    DestroyWindow(hwnd);
}

std::vector<WPARAM> SkinnedWindow::Drain() {
    std::vector<WPARAM> codes;
    MSG msg;
    while (PeekMessageW(&msg, hwnd, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE)) codes.push_back(msg.wParam);
    return codes;
}

// The caller owns the returned menu. Texts {a, b} with first 11 get the ids 11 and 12.
HMENU MakePopup(std::initializer_list<const wchar_t*> texts, UINT first) {
    HMENU popup = CreatePopupMenu();
    for (const wchar_t* text : texts) AppendMenuW(popup, MF_STRING, first++, text);
    return popup;
}

}  // namespace tvx::test
