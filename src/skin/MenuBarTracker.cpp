#include "skin/MenuBarTracker.h"

#include "skin/SkinMenuBar.h"
#include "winmsg/MenuKeyHooks.h"
#include "winmsg/SubclassDispatcher.h"

namespace tvx {

namespace {

void ClearHighlights(HMENU popup) {
    for (int position = 0; position < GetMenuItemCount(popup); ++position) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STATE;
        if (!GetMenuItemInfoW(popup, static_cast<UINT>(position), TRUE, &info) || !(info.fState & MFS_HILITE)) continue;
        info.fState &= ~static_cast<UINT>(MFS_HILITE);
        SetMenuItemInfoW(popup, static_cast<UINT>(position), TRUE, &info);
    }
}

}  // namespace

// Neither removing the filter nor letting go of the window throws.
MenuBarTracker::~MenuBarTracker() {
    if (menu_key_hooks::MenuFilterOwner() == this) menu_key_hooks::RemoveMenuFilter();
    DetachMenuBar();
}

MessageRows<MenuBarTracker> MenuBarTracker::MessageMap() {
    using Tracker = MenuBarTracker;
    using Message = const WindowMessage&;
    static const MessageRow<Tracker> rows[] = {
        // Watched after the window's own handling: the selected item decides whether Left and
        // Right move to the neighbouring title.
        {WM_MENUSELECT, OldProc::CallBefore,
         [](Tracker& tracker, Message msg) {
             tracker.OnMenuSelect(reinterpret_cast<HMENU>(msg.lParam), LOWORD(msg.wParam), HIWORD(msg.wParam));
             return LRESULT{0};
         }},
    };
    return rows;
}

int MenuBarTracker::ItemCount() const { return bar_ ? bar_->ItemCount() : 0; }

// The window hears of the binding last, and the tracker touches nothing after telling it: the
// window's procedures may do anything, destroying the window and the tracker with it included.
void MenuBarTracker::AttachMenuBar(HWND hwnd, SkinMenuBar* bar) {
    DetachMenuBar();
    owner_ = hwnd;
    AttachMessages(hwnd);
    bar_ = bar;
    SendMessageW(hwnd, WM_ENTERMENULOOP, 0, 0);
}

void MenuBarTracker::DetachMenuBar() {
    life_.End();
    const HWND owner = owner_;
    owner_ = nullptr;
    bar_ = nullptr;
    if (owner) {
        DetachMessages(owner);
        SendMessageW(owner, WM_EXITMENULOOP, 0, 0);
    }
}

void MenuBarTracker::OnMenuSelect(HMENU menu, UINT item, UINT flags) {
    if (trackState_ == TrackState::Idle) return;
    // For a command item the low word is its id, not a position: such an item has no submenu.
    rightMoveAllowed_ = (flags & MF_POPUP) == 0 || GetSubMenu(menu, static_cast<int>(item)) == nullptr;
    leftMoveAllowed_ = menu == trackedMenu_;
}

int MenuBarTracker::TrackPopup(int index, bool byKeyboard) {
    if (inTracking_) return 0;
    // Pressing an item repaints the frame and the popup runs the system's menu loop: both run the
    // window's procedures, and the window can go with the tracker inside either.
    const Lifetime::Witness alive = life_.Watch();
    inTracking_ = true;
    nextItemToOpen_ = index;
    int result = 0;
    try {
        while (bar_ && nextItemToOpen_ > -1) {
            nextItemToOpen_ = -1;
            result = 0;
            const bool inRange = index > 0 && index <= ItemCount();
            if (inRange) bar_->PressItem(index, true);
            if (!alive) return 0;
            SetTrackState(TrackState::PopupOpen, index);
            if (!alive) return 0;
            menu_key_hooks::InstallMenuFilter(this);
            const RECT title = inRange ? bar_->ItemScreenRect(index) : RECT{};
            TPMPARAMS exclude{};
            exclude.cbSize = sizeof(exclude);
            exclude.rcExclude = title;
            HMENU popup = bar_ ? bar_->ItemSubMenu(index) : nullptr;
            escaped_ = false;
            openByKeyboard_ = false;
            if (popup) {
                trackedMenu_ = popup;
                // The menu's loop takes this key first: from no selection, Down highlights the first item.
                if (byKeyboard) PostMessageW(owner_, WM_KEYDOWN, VK_DOWN, 0);
                result = TrackPopupMenuEx(popup, TPM_VERTICAL, title.left, title.bottom, owner_, &exclude);
                if (!alive) return result;
                // The item the keys highlighted stays marked in the menu after the loop: the next
                // opening by the pointer must not show it highlighted.
                if (byKeyboard) ClearHighlights(popup);
            }
            menu_key_hooks::RemoveMenuFilter();
            if (!alive) return result;
            if (bar_ && index > 0 && index <= ItemCount()) bar_->PressItem(index, false);
            if (!alive) return result;
            // A popup the keys opened hands the keys back to the bar on Esc; one the pointer
            // opened just closes.
            if (escaped_ && byKeyboard && nextItemToOpen_ < 0 && bar_) {
                nextItemToOpen_ = KeyboardModeOnBar(index);
                if (!alive) return result;
                if (nextItemToOpen_ == 0) {
                    nextItemToOpen_ = -1;
                    if (bar_) bar_->SetHotItem(-1);  // the bar let go of the keys
                    if (!alive) return result;
                }
            }
            SetTrackState(TrackState::Idle, index);
            if (!alive) return result;
            index = nextItemToOpen_;
            byKeyboard = openByKeyboard_;
        }
    } catch (...) {
        menu_key_hooks::RemoveMenuFilter();
        if (alive) inTracking_ = false;
        throw;
    }
    inTracking_ = false;
    return result;
}

void MenuBarTracker::SetTrackState(TrackState state, int index) {
    if (state == trackState_) return;
    if (state == TrackState::PopupOpen) {
        rightMoveAllowed_ = true;
        leftMoveAllowed_ = true;
        currentItem_ = index;
    }
    trackState_ = state;
    // Last: the repaint it asks for runs the window's procedures.
    if (bar_) bar_->SetHotItem(state == TrackState::Idle ? -1 : index);
}

bool MenuBarTracker::MenuInput(const MSG& msg) {
    switch (msg.message) {
        case WM_KEYDOWN:
            if (msg.wParam == VK_LEFT) {
                if (!leftMoveAllowed_) return false;
                SwitchToItem(NextItem(currentItem_, Direction::Previous));
                openByKeyboard_ = nextItemToOpen_ > 0;
                return true;
            }
            if (msg.wParam == VK_RIGHT) {
                if (!rightMoveAllowed_) return false;
                SwitchToItem(NextItem(currentItem_, Direction::Next));
                openByKeyboard_ = nextItemToOpen_ > 0;
                return true;
            }
            // Esc in the popup itself (not in a submenu of it) closes it; the bar keeps the keys.
            if (msg.wParam == VK_ESCAPE) escaped_ = leftMoveAllowed_;
            return false;
        case WM_MOUSEMOVE: {
            const int item = bar_ ? bar_->ItemFromPoint(msg.pt) : 0;
            if (item > 0 && item != currentItem_) SwitchToItem(item);
            return false;
        }
        case WM_LBUTTONDOWN: {
            const int item = bar_ ? bar_->ItemFromPoint(msg.pt) : 0;
            return item == currentItem_;
        }
        default:
            return false;
    }
}

int MenuBarTracker::ItemWithLetter(WPARAM key) const {
    if (!bar_ || !bar_->hMenu()) return 0;
    HMENU menu = bar_->hMenu();
    int index = 0;
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        if (GetMenuItemID(menu, position) != static_cast<UINT>(-1)) continue;  // not a title of the bar
        ++index;
        wchar_t text[128] = {};
        GetMenuStringW(menu, static_cast<UINT>(position), text, 127, MF_BYPOSITION);
        const wchar_t letter = MenuAccelerator(text);
        if (letter != 0 && static_cast<WPARAM>(letter) == key) return index;
    }
    return 0;
}

int MenuBarTracker::KeyboardModeOnBar(int index) {
    const Lifetime::Witness alive = life_.Watch();
    SetTrackState(TrackState::Idle, index);
    if (!alive || !bar_) return 0;
    bar_->SetHotItem(index);  // the title stays highlighted
    for (;;) {
        if (!alive || !bar_ || GetActiveWindow() != owner_ || !IsWindowVisible(owner_)) return 0;
        MSG msg{};
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            WaitMessage();
            continue;
        }
        auto isClick = [](const MSG& m) {
            return m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN || m.message == WM_MBUTTONDOWN ||
                   m.message == WM_NCLBUTTONDOWN || m.message == WM_NCRBUTTONDOWN;
        };
        // A click elsewhere, or the end of the program, is for the window's own loop: left queued.
        if (msg.message == WM_QUIT) return 0;
        if (isClick(msg) && bar_->ItemFromPoint(msg.pt) == 0) return 0;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) continue;
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return 0;
        }
        if (isClick(msg) && bar_->ItemFromPoint(msg.pt) > 0) {
            openByKeyboard_ = false;
            return bar_->ItemFromPoint(msg.pt);
        }
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            switch (msg.wParam) {
                case VK_ESCAPE:
                case VK_MENU:
                case VK_F10: return 0;
                case VK_LEFT:
                case VK_RIGHT:
                    index = NextItem(index, msg.wParam == VK_LEFT ? Direction::Previous : Direction::Next);
                    bar_->SetHotItem(index);
                    break;
                case VK_RETURN:
                case VK_DOWN:
                case VK_UP:
                    openByKeyboard_ = true;
                    return index;
                default:
                    if (const int lettered = ItemWithLetter(msg.wParam)) {
                        openByKeyboard_ = true;
                        return lettered;
                    }
                    break;
            }
            continue;
        }
        // The keys are the bar's while it has them: none reaches the window.
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

int MenuBarTracker::NextItem(int start, Direction direction) const {
    const int count = ItemCount();
    if (direction == Direction::Previous) return start - 1 < 1 ? count : start - 1;
    return start + 1 > count ? 1 : start + 1;
}

void MenuBarTracker::SwitchToItem(int item) {
    if (item <= 0 || item == currentItem_ || !bar_) return;
    if (bar_->ItemSubMenu(item)) {
        PostMessageW(owner_, WM_CANCELMODE, 0, 0);
        nextItemToOpen_ = item;
    }
}

}  // namespace tvx
