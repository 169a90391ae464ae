#pragma once
// What a press checks before it hands anything to the shell: a slot's path, arguments and start-in
// folder within the system's limits (app/LaunchLimits.h), and for the web-address hotkey a web
// address within its limit. A refused value is told in a box titled "快捷键启动", naming its first
// 80 characters and the reason; nothing is launched then.

#include <optional>
#include <string>

namespace tvx {

struct SlotOptions;

// True when the path, the arguments and the start-in folder of a slot fit their limits; else tells
// the first that does not (the box names the path).
bool LaunchFitsLimits(const std::wstring& path, const SlotOptions& options);

// What the web-address hotkey opens for the stored address: the address without blanks at its ends
// when it is an http or https address (runtime/Text.h IsWebAddress) or starts with "www." (as the
// shell opens such a name), and fits its limit. Anything else (a file: address, a path, a program,
// javascript:, nothing) is told, and nothing is returned.
std::optional<std::wstring> WebAddressToOpen(const std::wstring& stored);

}  // namespace tvx
