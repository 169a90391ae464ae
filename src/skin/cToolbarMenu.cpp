/*
 * Runs the popups of a menu bar so that the arrow keys and the mouse can move from one open popup
 * to the next. TrackPopup shows a popup in a modal loop; meanwhile WM_MENUSELECT keeps the two
 * move flags current, and MenuInput turns keys and mouse moves into a request for another item.
 * SwitchToItem records that request in nextItemToOpen_ and cancels the open popup, after which
 * TrackPopup goes round again with the new item. AttachMenuBar has to come first, since it
 * supplies the owner window and the bar.
 */
#include "skin/cToolbarMenu.h"

#include "skin/cMenuBar.h"
#include "winmsg/MSubclass.h"
#include "winmsg/mDeclares.h"

namespace tvx {

// No exception may leave a destructor, so failures are swallowed. The filter is removed only when
// this object owns it, which leaves another object's filter in place.
cToolbarMenu::~cToolbarMenu() {
    try {
        if (mDeclares::MenuFilterOwner() == this) mDeclares::RemoveMenuFilter();
        DetachMenuBar();
    } catch (...) {
    }
}

cMenuBar* cToolbarMenu::Bar() const { return ObjectFromPointer<cMenuBar>(bar_); }

int cToolbarMenu::ItemCount() const {
    cMenuBar* bar = Bar();
    return bar ? bar->ItemCount() : 0;
}

// Any earlier attachment is undone first, so the enter and exit messages and the WM_MENUSELECT
// subclassing stay paired for each owner window.
void cToolbarMenu::AttachMenuBar(HWND hwnd, cMenuBar* bar) {
    DetachMenuBar();
    owner_ = hwnd;
    SendMessageW(hwnd, WM_ENTERMENULOOP, 0, 0);
    MSubclass::AttachMessage(this, hwnd, WM_MENUSELECT);
    bar_ = reinterpret_cast<uintptr_t>(bar);
}

void cToolbarMenu::DetachMenuBar() {
    if (owner_) {
        SendMessageW(owner_, WM_EXITMENULOOP, 0, 0);
        MSubclass::DetachMessage(this, owner_, WM_MENUSELECT);
    }
    owner_ = nullptr;
    bar_ = 0;
}

EMsgResponse cToolbarMenu::MsgResponse() {
    return MSubclass::CurrentMessage() == WM_MENUSELECT ? MsgResponseCallOldBefore : MsgResponseOwn;
}

LRESULT cToolbarMenu::WindowProc(HWND, UINT iMsg, WPARAM wParam, LPARAM lParam) {
    try {
        if (iMsg == WM_MENUSELECT) OnMenuSelect(reinterpret_cast<HMENU>(lParam), LOWORD(wParam), HIWORD(wParam));
    } catch (...) {
    }
    return 0;
}

// Left and Right may change the bar item only where the popup does not need them itself: Right
// opens a submenu under the selected item, and Left closes a nested one. So Left is allowed only
// while the selection is in the top popup.
void cToolbarMenu::OnMenuSelect(HMENU hMenu, UINT item, UINT flags) {
    if (trackState_ <= 0) return;
    // For a command item the low word is its id, not a position: such an item has no submenu.
    rightMoveAllowed_ = (flags & MF_POPUP) == 0 || GetSubMenu(hMenu, static_cast<int>(item)) == nullptr;
    leftMoveAllowed_ = hMenu == trackedMenu_;
}

int cToolbarMenu::TrackPopup(int index) {
    // A nested call while a popup is open does nothing and returns 0.
    if (inTracking_) return 0;
    inTracking_ = true;
    nextItemToOpen_ = index;
    int result = 0;
    try {
        // The first value only lets the loop start. Each pass clears it, so another pass follows
        // only if SwitchToItem set it meanwhile. With item 1 open, Right sets it to 2, the popup
        // closes, and the next pass opens item 2. The result is that of the last pass.
        while (Bar() && nextItemToOpen_ > -1) {
            nextItemToOpen_ = -1;
            result = 0;
            const bool inRange = index > 0 && index <= ItemCount();
            if (inRange) Bar()->PressItem(index, true);
            SetTrackState(2, index);
            mDeclares::InstallMenuFilter(this);
            RECT rect{0, 0, 0, 0};
            if (inRange) Bar()->ItemScreenRect(index, rect);
            TPMPARAMS tpm{};
            tpm.cbSize = sizeof(tpm);
            // With TPM_VERTICAL, a popup that does not fit below the item is moved without
            // covering this rectangle, where possible.
            tpm.rcExclude = rect;
            HMENU popup = Bar() ? Bar()->ItemSubMenu(index) : nullptr;
            if (popup) {
                trackedMenu_ = popup;
                result = TrackPopupMenuEx(popup, TPM_VERTICAL, rect.left, rect.bottom, owner_, &tpm);
            }
            mDeclares::RemoveMenuFilter();
            // The bar may have been detached while the menu loop ran.
            if (Bar() && index > 0 && index <= ItemCount()) Bar()->PressItem(index, false);
            SetTrackState(0, index);
            index = nextItemToOpen_;
        }
    } catch (...) {
        // The filter and the tracking flag must not outlast a failed pass, or later calls would
        // return at once.
        mDeclares::RemoveMenuFilter();
        inTracking_ = false;
        throw;
    }
    inTracking_ = false;
    return result;
}

void cToolbarMenu::SetTrackState(int state, int index) {
    if (state == trackState_) return;
    if (cMenuBar* bar = Bar()) bar->SetHotItem(state == 0 ? -1 : index);
    // Nothing has been selected in a new popup yet, so both directions start out allowed until
    // WM_MENUSELECT says otherwise.
    if (state == 2) {
        rightMoveAllowed_ = true;
        leftMoveAllowed_ = true;
        currentItem_ = index;
    }
    trackState_ = state;
}

// An arrow key that is allowed returns true even when SwitchToItem finds no submenu to open. A
// mouse move returns false even after it has switched items.
bool cToolbarMenu::MenuInput(const MSG& msg) {
    cMenuBar* bar = Bar();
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

// Wraps at both ends: with 5 items, Previous from 1 gives 5 and Next from 5 gives 1.
int cToolbarMenu::NextItem(int start, Direction direction) const {
    const int count = ItemCount();
    if (direction == Direction::Previous) return start - 1 < 1 ? count : start - 1;
    return start + 1 > count ? 1 : start + 1;
}

void cToolbarMenu::SwitchToItem(int item) {
    if (item <= 0 || item == currentItem_ || !Bar()) return;
    if (Bar()->ItemSubMenu(item)) {
        // Posted rather than sent, so this call returns before the menu is cancelled and
        // nextItemToOpen_ is set by the time TrackPopup reads it.
        PostMessageW(owner_, WM_CANCELMODE, 0, 0);
        nextItemToOpen_ = item;
    }
}

}  // namespace tvx
