#include "skin/MenuBarTracker.h"

#include "skin/SkinMenuBar.h"
#include "winmsg/MenuKeyHooks.h"
#include "winmsg/SubclassDispatcher.h"

namespace tvx {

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

int MenuBarTracker::TrackPopup(int index) {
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
            if (popup) {
                trackedMenu_ = popup;
                result = TrackPopupMenuEx(popup, TPM_VERTICAL, title.left, title.bottom, owner_, &exclude);
            }
            menu_key_hooks::RemoveMenuFilter();
            if (!alive) return result;
            if (bar_ && index > 0 && index <= ItemCount()) bar_->PressItem(index, false);
            if (!alive) return result;
            SetTrackState(TrackState::Idle, index);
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
                return true;
            }
            if (msg.wParam == VK_RIGHT) {
                if (!rightMoveAllowed_) return false;
                SwitchToItem(NextItem(currentItem_, Direction::Next));
                return true;
            }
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
