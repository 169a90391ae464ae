#pragma once
// The program's own environment variables: %NAME% in a value expanded, and the environment brought
// up to date with the user's and the system's variables as they are now, as the desktop shell does
// when Windows announces a change (WM_SETTINGCHANGE "Environment"). Programs the program starts
// inherit it.

#include <string>
#include <vector>

namespace tvx {

// text with every %NAME% of a variable this process has replaced by its value; an unknown name is
// left as written ("%NOPE%"), and so is the whole text when the system cannot expand it.
std::wstring ExpandVariables(const std::wstring& text);

// Whether lParam of a WM_SETTINGCHANGE names the environment ("Environment", in any case).
bool AnnouncesEnvironmentChange(const wchar_t* area);

// Rebuilds this process's variables from the current user's and the system's (CreateEnvironmentBlock
// for this process's user, nothing inherited): every variable there is set to its value, and one
// that an earlier rebuild set and that is gone now is removed. Variables the process had from
// elsewhere (whoever started it) stay, and so do the per-drive folders ("=C:"). userenv.dll is
// loaded from the system folder at the first call. False when the block could not be made; nothing
// changed then.
bool RefreshEnvironmentFromUser();

// The entries "NAME=value" of an environment block (a list of strings ended by an empty one).
std::vector<std::wstring> EnvironmentEntries(const wchar_t* block);

}  // namespace tvx
