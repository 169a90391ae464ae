#pragma once
// MenuBarTracker: popup tracking (TrackPopupMenuEx under a message-filter hook) across the titles of
// a skinned menu bar. It shows an item's popup below its title and, while it is open, moves to the
// neighbouring title on Left or Right or when the pointer goes over another title. The bar is
// reached through its stored address only; the bar detaches the tracker before it goes.

#include "winmsg/Lifetime.h"
#include "winmsg/MessageMap.h"
#include "winmsg/MenuKeyHooks.h"

#include <windows.h>

#include <cstdint>

namespace tvx {

class SkinMenuBar;

class MenuBarTracker : public MessageMapClient<MenuBarTracker>, public IMenuInputTracker {
public:
    enum class Direction { Previous, Next };

    MenuBarTracker() = default;
    ~MenuBarTracker() override;
    MenuBarTracker(const MenuBarTracker&) = delete;
    MenuBarTracker& operator=(const MenuBarTracker&) = delete;

    void AttachMenuBar(HWND hwnd, SkinMenuBar* bar);
    void DetachMenuBar();
    // Shows the popup of item index (1-based) and follows moves to other items until a popup closes
    // without one; returns the last TrackPopupMenuEx result, 0 when nothing was shown or when a
    // tracking is already running.
    int TrackPopup(int index);
    // A message of the popup-menu loop; true when it is used up here.
    bool MenuInput(const MSG& msg) override;
    // WM_MENUSELECT (after the default handling): item is a position when flags has MF_POPUP and
    // a command id otherwise.
    void OnMenuSelect(HMENU hMenu, UINT item, UINT flags);
    int NextItem(int start, Direction direction) const;
    void SwitchToItem(int item);
    void SetTrackState(int state, int index);

    HWND OwnerWindow() const { return owner_; }
    int TrackState() const { return trackState_; }
    int CurrentItem() const { return currentItem_; }
    int NextItemToOpen() const { return nextItemToOpen_; }
    HMENU TrackedMenu() const { return trackedMenu_; }
    bool LeftMoveAllowed() const { return leftMoveAllowed_; }
    bool RightMoveAllowed() const { return rightMoveAllowed_; }
    bool InTracking() const { return inTracking_; }

    // Every message the tracker takes, with its handler (MenuBarTracker.cpp).
    static MessageRows<MenuBarTracker> MessageMap();

private:
    SkinMenuBar* Bar() const;
    int ItemCount() const;

    HWND owner_ = nullptr;
    uintptr_t bar_ = 0;  // non-owning
    int trackState_ = 0;
    int currentItem_ = 0;
    int nextItemToOpen_ = -1;
    HMENU trackedMenu_ = nullptr;
    bool leftMoveAllowed_ = false;
    bool rightMoveAllowed_ = false;
    bool inTracking_ = false;
    // Ends with DetachMenuBar: TrackPopup leaves when the window went inside a popup.
    Lifetime life_;
};

}  // namespace tvx
