#include "skin/MenuBarTracker.h"

#include "skin/SkinMenuBar.h"
#include "winmsg/SubclassDispatcher.h"
#include "winmsg/MenuKeyHooks.h"

namespace tvx {

// Neither removing the filter nor letting go of the window throws.
MenuBarTracker::~MenuBarTracker() {
    if (menu_key_hooks::MenuFilterOwner() == this) menu_key_hooks::RemoveMenuFilter();
    DetachMenuBar();
}

MessageRows<MenuBarTracker> MenuBarTracker::MessageMap() {
    using C = MenuBarTracker;
    using M = const WindowMessage&;
    static const MessageRow<C> rows[] = {
        // Watched after the window's own handling: the selected item decides whether Left and
        // Right move to the neighbouring title.
        {WM_MENUSELECT, MsgResponseCallOldBefore,
         [](C& c, M m) {
             c.OnMenuSelect(reinterpret_cast<HMENU>(m.lParam), LOWORD(m.wParam), HIWORD(m.wParam));
             return LRESULT{0};
         }},
    };
    return rows;
}

SkinMenuBar* MenuBarTracker::Bar() const { return ObjectFromPointer<SkinMenuBar>(bar_); }

int MenuBarTracker::ItemCount() const {
    SkinMenuBar* bar = Bar();
    return bar ? bar->ItemCount() : 0;
}

// The window hears of the binding last, and the tracker touches nothing after telling it: the
// window's procedures may do anything, destroying the window and the tracker with it included.
void MenuBarTracker::AttachMenuBar(HWND hwnd, SkinMenuBar* bar) {
    DetachMenuBar();
    owner_ = hwnd;
    AttachMessages(hwnd);
    bar_ = reinterpret_cast<uintptr_t>(bar);
    SendMessageW(hwnd, WM_ENTERMENULOOP, 0, 0);
}

void MenuBarTracker::DetachMenuBar() {
    life_.End();
    const HWND owner = owner_;
    owner_ = nullptr;
    bar_ = 0;
    if (owner) {
        DetachMessages(owner);
        SendMessageW(owner, WM_EXITMENULOOP, 0, 0);
    }
}

void MenuBarTracker::OnMenuSelect(HMENU hMenu, UINT item, UINT flags) {
    if (trackState_ <= 0) return;
    // For a command item the low word is its id, not a position: such an item has no submenu.
    rightMoveAllowed_ = (flags & MF_POPUP) == 0 || GetSubMenu(hMenu, static_cast<int>(item)) == nullptr;
    leftMoveAllowed_ = hMenu == trackedMenu_;
}

int MenuBarTracker::TrackPopup(int index) {
    if (inTracking_) return 0;
    // Pressing an item repaints the frame and the popup runs the system's menu loop: both run the
    // window's procedures, and the window can go with the tracker inside either.
    const Lifetime::Witness alive = life_.Watch();
    inTracking_ = true;
    nextItemToOpen_ = index;
    int result = 0;
    try {
        while (Bar() && nextItemToOpen_ > -1) {
            nextItemToOpen_ = -1;
            result = 0;
            const bool inRange = index > 0 && index <= ItemCount();
            if (inRange) Bar()->PressItem(index, true);
            if (!alive) return 0;
            SetTrackState(2, index);
            if (!alive) return 0;
            menu_key_hooks::InstallMenuFilter(this);
            RECT rect{0, 0, 0, 0};
            if (inRange) Bar()->ItemScreenRect(index, rect);
            TPMPARAMS tpm{};
            tpm.cbSize = sizeof(tpm);
            tpm.rcExclude = rect;
            HMENU popup = Bar() ? Bar()->ItemSubMenu(index) : nullptr;
            if (popup) {
                trackedMenu_ = popup;
                result = TrackPopupMenuEx(popup, TPM_VERTICAL, rect.left, rect.bottom, owner_, &tpm);
            }
            menu_key_hooks::RemoveMenuFilter();
            if (!alive) return result;
            if (Bar() && index > 0 && index <= ItemCount()) Bar()->PressItem(index, false);
            if (!alive) return result;
            SetTrackState(0, index);
            if (!alive) return result;
            index = nextItemToOpen_;
        }
    } catch (...) {
        menu_key_hooks::RemoveMenuFilter();
        if (alive) inTracking_ = false;
        throw;
    }
    inTracking_ = false;
    return result;
}

void MenuBarTracker::SetTrackState(int state, int index) {
    if (state == trackState_) return;
    if (state == 2) {
        rightMoveAllowed_ = true;
        leftMoveAllowed_ = true;
        currentItem_ = index;
    }
    trackState_ = state;
    // Last: the repaint it asks for runs the window's procedures.
    if (SkinMenuBar* bar = Bar()) bar->SetHotItem(state == 0 ? -1 : index);
}

bool MenuBarTracker::MenuInput(const MSG& msg) {
    SkinMenuBar* bar = Bar();
    switch (msg.message) {
        case WM_KEYDOWN:
            if (msg.wParam == VK_LEFT) {
                if (!leftMoveAllowed_) return false;
                SwitchToItem(NextItem(currentItem_, Direction::Previous));
                return true;
            }
            if (msg.wParam == VK_RIGHT) {
                if (!rightMoveAllowed_) return false;
                SwitchToItem(NextItem(currentItem_, Direction::Next));
                return true;
            }
            return false;
        case WM_MOUSEMOVE: {
            const int item = bar ? bar->ItemFromPoint(msg.pt) : 0;
            if (item > 0 && item != currentItem_) SwitchToItem(item);
            return false;
        }
        case WM_LBUTTONDOWN: {
            const int item = bar ? bar->ItemFromPoint(msg.pt) : 0;
            return item == currentItem_;
        }
        default:
            return false;
    }
}

int MenuBarTracker::NextItem(int start, Direction direction) const {
    const int count = ItemCount();
    if (direction == Direction::Previous) return start - 1 < 1 ? count : start - 1;
    return start + 1 > count ? 1 : start + 1;
}

void MenuBarTracker::SwitchToItem(int item) {
    if (item <= 0 || item == currentItem_ || !Bar()) return;
    if (Bar()->ItemSubMenu(item)) {
        PostMessageW(owner_, WM_CANCELMODE, 0, 0);
        nextItemToOpen_ = item;
    }
}

}  // namespace tvx
