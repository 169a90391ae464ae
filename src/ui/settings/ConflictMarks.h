#pragma once
// The red marks beside the settings dialog's rows whose combination will not work as the user
// expects, and their tooltips.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace tvx {

inline const wchar_t kTakenMark[] = L"×已被占用";
inline const wchar_t kDuplicateMark[] = L"×重复";
inline const wchar_t kBareKeyMark[] = L"×无前缀";

enum class ConflictMark {
    None,
    Taken,      // another program holds the combination: a press never reaches this program
    Duplicate,  // another enabled row has the same combination: only one of them can work
    BareKey,    // no modifier with a letter, digit or Space: every press of that key anywhere fires
};

// A row as the marks see it: program slots and fixed hotkeys alike.
struct HotkeyRowState {
    bool enabled = false;
    int modifiers = -1;  // MOD_ flags of the row's modifier choice; -1 for a choice that is none
    int keyCode = 0;
};

// Asks about a combination (MOD_ flags, virtual-key code) as RegisterHotKey takes it.
using CombinationQuery = std::function<bool(UINT modifiers, UINT keyCode)>;

// The mark of each row, in the order of rows. Only an enabled row with a modifier choice and a key
// is marked. A combination counts as held by another program when the system refuses it
// (refusedBySystem) while it is not one of this program's own registrations (heldByThisProgram,
// asked first): moving a combination from one row to another is fine. Taken wins over Duplicate,
// and Duplicate over BareKey.
std::vector<ConflictMark> MarkConflicts(const std::vector<HotkeyRowState>& rows, const CombinationQuery& heldByThisProgram,
                                        const CombinationQuery& refusedBySystem);

// The tooltip of a Duplicate mark on row i: what MarkTip says, and on a line of its own the other
// enabled rows with the same combination, where rows are the program slots (kSlotCount of them, by
// the number their check boxes show) followed by the fixed hotkeys (by their label):
// "与第 7 行相同", "与第 7、12 行相同", "与关机热键相同", "与第 7 行、关机热键相同".
std::wstring DuplicateTip(const std::vector<HotkeyRowState>& rows, size_t i);

// What a mark shows, and its tooltip; both empty for None.
const wchar_t* MarkText(ConflictMark mark);
const wchar_t* MarkTip(ConflictMark mark);

}  // namespace tvx
