#pragma once
// The start-up sequence of the tray program, above every other part: WinMain calls it, nothing
// else in the program does.

namespace tvx {

// The whole start-up: the directory checks, the enable flags, then the main window is loaded.
// Returns the exit code of the message loop.
int RunProgram();

}  // namespace tvx
