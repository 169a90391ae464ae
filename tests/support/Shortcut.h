#pragma once
// Shortcuts (.lnk) for tests, saved through the shell's own shortcut object.

#include <string>

namespace tvx::test {

// Saves a shortcut at path that starts target (which need not exist: a test may want one that
// points nowhere). Fails the current test when the shell refuses.
void MakeShortcut(const std::wstring& path, const std::wstring& target);

}  // namespace tvx::test
