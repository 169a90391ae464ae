/*
 * Judges the dialog's rows purely from the states passed in and turns the verdicts into display
 * text. MarkConflicts learns what is registered only through its two queries, so it touches
 * neither windows nor hotkeys itself. It shares one search for equal rows with DuplicateTip, so a
 * Duplicate mark and the rows its tooltip names agree as long as both get the same rows.
 */
#include "ui/settings/ConflictMarks.h"

#include "app/SettingsKeys.h"
#include "ui/settings/SettingsDialogLayout.h"

namespace tvx {
namespace {

// A bare letter, digit or Space would fire with every press of that key in any program.
bool PlainTypingKey(int code) { return code == VK_SPACE || (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z'); }

// Modifiers of 0 pass, since "no modifier" is a valid choice and BareKey depends on it; only -1
// fails.
bool Markable(const HotkeyRowState& row) { return row.enabled && row.modifiers >= 0 && row.keyCode > 0; }

// The other enabled rows whose combination is row i's: the rows a Duplicate mark is about.
std::vector<size_t> RowsWithSameCombination(const std::vector<HotkeyRowState>& rows, size_t i) {
    // Row i itself is not checked: two enabled rows without a key would match each other.
    // MarkConflicts therefore tests Markable first.
    std::vector<size_t> same;
    for (size_t j = 0; j < rows.size(); ++j)
        if (j != i && rows[j].enabled && rows[j].modifiers == rows[i].modifiers && rows[j].keyCode == rows[i].keyCode)
            same.push_back(j);
    return same;
}

}  // namespace

std::vector<ConflictMark> MarkConflicts(const std::vector<HotkeyRowState>& rows, const CombinationQuery& heldByThisProgram,
                                        const CombinationQuery& refusedBySystem) {
    std::vector<ConflictMark> marks(rows.size(), ConflictMark::None);
    for (size_t i = 0; i < rows.size(); ++i) {
        const HotkeyRowState& row = rows[i];
        if (!Markable(row)) continue;
        const UINT modifiers = static_cast<UINT>(row.modifiers), key = static_cast<UINT>(row.keyCode);
        const bool duplicate = !RowsWithSameCombination(rows, i).empty();
        // The order matters: the system also refuses a combination this program has registered
        // itself, so asking it first would mark the program's own hotkeys as Taken.
        if (!heldByThisProgram(modifiers, key) && refusedBySystem(modifiers, key))
            marks[i] = ConflictMark::Taken;
        else if (duplicate)
            marks[i] = ConflictMark::Duplicate;
        else if (row.modifiers == 0 && PlainTypingKey(row.keyCode))
            marks[i] = ConflictMark::BareKey;
    }
    return marks;
}

std::wstring DuplicateTip(const std::vector<HotkeyRowState>& rows, size_t i) {
    std::wstring numbers;  // "7、12"
    std::vector<std::wstring> others;
    for (size_t other : RowsWithSameCombination(rows, i)) {
        // Slots come first in rows, so the subtraction below cannot wrap: rows[kSlotCount + 2]
        // takes kFixedHotkeyNames[2]. A row past the names is left out.
        if (other < static_cast<size_t>(kSlotCount))
            numbers += (numbers.empty() ? L"" : L"、") + std::to_wstring(settings_layout::SlotNumber(static_cast<int>(other)));
        else if (other - kSlotCount < kFixedHotkeyNames.size())
            others.emplace_back(kFixedHotkeyNames[other - kSlotCount]);
    }
    // The slot numbers become one entry, so 7 and 12 share a single "第 7、12 行" ahead of the fixed
    // hotkeys' labels.
    if (!numbers.empty()) others.insert(others.begin(), L"第 " + numbers + L" 行");
    std::wstring tip = std::wstring(MarkTip(ConflictMark::Duplicate)) + L"\r\n与";
    for (size_t k = 0; k < others.size(); ++k) tip += (k ? L"、" : L"") + others[k];
    return tip + L"相同";
}

const wchar_t* MarkText(ConflictMark mark) {
    switch (mark) {
        case ConflictMark::Taken: return kTakenMark;
        case ConflictMark::Duplicate: return kDuplicateMark;
        case ConflictMark::BareKey: return kBareKeyMark;
        case ConflictMark::None: break;
    }
    return L"";
}

const wchar_t* MarkTip(ConflictMark mark) {
    switch (mark) {
        case ConflictMark::Taken: return L"另一个程序已占用这个组合键：按下它不会启动这里设定的程序。请换一个组合键。";
        case ConflictMark::Duplicate: return L"本设置中另有一个快捷键用这个组合键，两者只有一个能用。";
        case ConflictMark::BareKey: return L"没有前缀键：在任何程序中每按一次这个键都会启动它。";
        case ConflictMark::None: break;
    }
    // Empty rather than null, so that a std::wstring can be built from any result, as DuplicateTip
    // does.
    return L"";
}

}  // namespace tvx
