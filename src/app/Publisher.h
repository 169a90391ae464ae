#pragma once
// The publisher's addresses, kept together. The bulletin's address is a build setting.

namespace tvx {

// Web address opened by fixed hotkey 2 until the user stores another.
inline const wchar_t kDefaultWebAddress[] = L"https://www.solmira-studio.com/";
// The publisher's home page: the picture on the main window, the introduction text, the about box.
inline const wchar_t kPublisherHomeAddress[] = L"https://www.solmira-studio.com/";
// The news bulletin, a plain text file fetched at every start (Publisher.cpp: the build sets it).
extern const wchar_t kNewsBulletinAddress[];

}  // namespace tvx
