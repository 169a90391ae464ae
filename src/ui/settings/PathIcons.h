#pragma once
// The icons beside the settings dialog's program rows: the shell's icon for each row's path, looked
// up on threads of the pool, since the shell may wait long for a file (a share that does not answer,
// a program's icon read from a slow disk) and the dialog must keep answering meanwhile.
//
// A row's newest request is the only one that counts: every request of a row takes a new generation,
// and an answer of an older one (an earlier path, an earlier DPI) is dropped. The dialog never waits
// for a lookup: once the loader is gone, a lookup still under way frees its icon when it ends.

#include "runtime/Handles.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tvx {

// What a lookup found for a path.
enum class PathIconState {
    None,     // no path, or the shell has no icon for it
    Missing,  // nothing is there
    Found,
};

struct PathIcon {
    int row = 0;
    PathIconState state = PathIconState::None;
    UniqueIcon icon;  // with Found
};

// The shell's icon for a row's path at size pixels, as a thread of the pool looks it up (in a COM
// apartment): %NAME% expanded, surrounding spaces ignored, as a launch reads the path.
PathIcon LookUpPathIcon(const std::wstring& path, int size);

class PathIconLoader {
public:
    // Each finished lookup posts message to window, whose handler calls TakeFinished.
    PathIconLoader(HWND window, UINT message);
    // Lookups still under way go on and drop what they find; nothing more is posted.
    ~PathIconLoader();
    PathIconLoader(const PathIconLoader&) = delete;
    PathIconLoader& operator=(const PathIconLoader&) = delete;

    // Looks up the icon of row's path at size, in place of the row's earlier request.
    void Request(int row, const std::wstring& path, int size);
    // The finished lookups of the rows' newest requests, in the order they finished.
    std::vector<PathIcon> TakeFinished();

    // Lookups under way or waiting, of this and every earlier loader (a test waits for them).
    static long Outstanding();

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::vector<unsigned> generations_;  // the newest request of each row
};

// Test builds only: a wait that every lookup of the pool makes first, with the path it looks up (a
// path on a share that does not answer, played by a test). Null for none.
void SetPathIconLookupWaitForTests(const std::function<void(const std::wstring& path)>& wait);

// The icon a row shows for a path where nothing is: a grey outline of a page with a question mark.
UniqueIcon MakeMissingFileIcon(int size);

}  // namespace tvx
