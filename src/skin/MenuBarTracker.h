#pragma once
// MenuBarTracker: popup tracking (TrackPopupMenuEx under a message-filter hook) across the titles of
// a skinned menu bar. It shows an item's popup below its title and, while it is open, moves to the
// neighbouring title on Left or Right or when the pointer goes over another title. The bar is
// reached through a pointer that owns nothing; the bar detaches the tracker before it goes.

#include "winmsg/Lifetime.h"
#include "winmsg/MenuKeyHooks.h"
#include "winmsg/MessageMap.h"

#include <windows.h>

namespace tvx {

class SkinMenuBar;

class MenuBarTracker : public MessageMapClient<MenuBarTracker>, public IMenuInputTracker {
public:
    MenuBarTracker() = default;
    ~MenuBarTracker() override;
    MenuBarTracker(const MenuBarTracker&) = delete;
    MenuBarTracker& operator=(const MenuBarTracker&) = delete;

    void AttachMenuBar(HWND hwnd, SkinMenuBar* bar);
    void DetachMenuBar();
    // Shows the popup of item index (1-based) and follows moves to other items until a popup closes
    // without one; returns the last TrackPopupMenuEx result, 0 when nothing was shown or when a
    // tracking is already running. Opened from the keyboard, a popup shows with its first item
    // highlighted, and Esc in it leaves the bar in its keyboard mode (KeyboardModeOnBar) rather
    // than let go at once, as the system's menu bar does.
    int TrackPopup(int index, bool byKeyboard = false);
    // A message of the popup-menu loop; true when it is used up here.
    bool MenuInput(const MSG& msg) override;
    bool InTracking() const { return inTracking_; }

    // Every message the tracker takes, with its handler (MenuBarTracker.cpp).
    static MessageRows<MenuBarTracker> MessageMap();

private:
    enum class Direction { Previous, Next };
    enum class TrackState { Idle, PopupOpen };

    // WM_MENUSELECT (after the default handling): item is a position when flags has MF_POPUP and
    // a command id otherwise.
    void OnMenuSelect(HMENU menu, UINT item, UINT flags);
    // The neighbouring item, round the ends.
    int NextItem(int start, Direction direction) const;
    // Closes the open popup so that TrackPopup opens the item's popup next.
    void SwitchToItem(int item);
    void SetTrackState(TrackState state, int index);
    int ItemCount() const;
    // After Esc closed a popup: the title of index stays highlighted and the keys are the bar's. Left
    // and Right move the highlight, Enter, Down, Up or a title's letter open a popup, Esc, Alt or
    // F10 leave, as does a click elsewhere or the window losing the activation. Other messages are
    // dispatched as usual. Returns the item whose popup opens next (openByKeyboard_ says how it was
    // chosen), 0 to leave.
    int KeyboardModeOnBar(int index);
    // The title whose accelerator letter is key, 0 for none.
    int ItemWithLetter(WPARAM key) const;

    HWND owner_ = nullptr;
    SkinMenuBar* bar_ = nullptr;
    TrackState trackState_ = TrackState::Idle;
    int currentItem_ = 0;
    int nextItemToOpen_ = -1;
    HMENU trackedMenu_ = nullptr;
    bool leftMoveAllowed_ = false;
    bool rightMoveAllowed_ = false;
    bool inTracking_ = false;
    bool escaped_ = false;         // Esc closed the open popup itself
    bool openByKeyboard_ = false;  // the next popup was asked for by a key
    // Ends with DetachMenuBar: TrackPopup leaves when the window went inside a popup.
    Lifetime life_;
};

}  // namespace tvx
