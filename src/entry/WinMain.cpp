// Entry point of Tolvenix.

#include "entry/Startup.h"

#include <windows.h>

extern "C" int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return tvx::RunProgram(); }
