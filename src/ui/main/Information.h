#pragma once
// Help, about box, the publisher's home page and the introduction text of the main window.

#include <windows.h>

#include <string>

namespace tvx {

// Four lines, each ended by CR LF; the last names the publisher's home page.
std::wstring IntroductionText();
// The further text of the about box.
std::wstring AboutText();
inline const wchar_t kAboutApplication[] = L"【Solmira－Praxilon】";
inline const wchar_t kHelpFileName[] = L"ReadMe.txt";

// Opens ReadMe.txt beside the program, maximised: with the program the system has for it, else with
// notepad.exe from the system folder. When the file is not there, or neither opens it, a box tells
// the file and the system's reason. True when the help opened (the caller hides the main window
// then).
bool OpenHelp(HWND owner);
// The system's about box with the publisher's texts and the given icon.
void ShowAbout(HWND owner, HICON icon);
// The publisher's home page in the default browser.
void OpenPublisherHome();

}  // namespace tvx
