// Entry point of Tolvenix.

#include "app/Module1.h"

#include <windows.h>

extern "C" int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return tvx::RunProgram(); }
