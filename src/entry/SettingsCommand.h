#pragma once
// "Tolvenix.exe /export FILE" and "Tolvenix.exe /import FILE": the settings written to or read from
// a file without starting the tray program, beside a running copy of it. One line of result goes
// to the standard output the program inherited.

#include <optional>
#include <string>
#include <vector>

namespace tvx {

// Runs the command that the arguments (without the program's own name) ask for and returns its
// exit code (TransferCode); nothing when they ask for neither, and the tray program starts.
std::optional<int> RunSettingsCommand(const std::vector<std::wstring>& arguments);

// The program's arguments, without its own name.
std::vector<std::wstring> ProgramArguments();

}  // namespace tvx
