#pragma once
// Whether the news bulletin is shown: a text file fetched from the publisher at every start
// (ui/main/BulletinFetcherProcess.h) and shown once whenever its first line has changed. The download
// goes to the user's temporary folder; the copy that was last shown is kept in the user's local
// application-data folder.

#include <optional>
#include <string>
#include <vector>

namespace tvx {

struct NewsPlaces {
    std::wstring address;       // where the bulletin is fetched from
    std::wstring downloadFile;  // the bulletin as last downloaded
    std::wstring shownCopy;     // the bulletin as last shown
    std::wstring fetcher;       // the program started with kFetchBulletinSwitch; empty: this one
};
// kNewsBulletinAddress, %TEMP%\Tolvenix-MsgboxText.txt, %LOCALAPPDATA%\Tolvenix\MsgboxText.txt.
NewsPlaces SystemNewsPlaces();
// The places StartBulletinCheck uses (tests point them at a scratch folder); nullptr: the system's again.
void SetNewsPlaces(const NewsPlaces* places);
NewsPlaces CurrentNewsPlaces();

// Text of a bulletin file: UTF-8 when it starts with the UTF-8 byte-order mark, else code page 936.
std::wstring DecodeBulletin(const std::string& bytes);
// Lines of a text; a line ends at CR or at CR LF. A text that ends with a line end has no empty
// last line.
std::vector<std::wstring> SplitBulletinLines(const std::wstring& text);
// CR LF before every line: the text of the bulletin box.
std::wstring BulletinBoxText(const std::vector<std::wstring>& lines);

// Decides from the two files what to show after a download. Nothing when the downloaded file is
// missing, empty or unreadable; when its first line equals that of the shown copy (the download
// is then deleted); or when the shown copy could not be replaced (it is left as it was).
// Otherwise the shown copy is replaced by the download and its box text is returned.
std::optional<std::wstring> BulletinToShow(const std::wstring& downloadFile, const std::wstring& shownCopy);

inline const wchar_t kBulletinTitle[] = L"Solmira工作室－最新消息";

}  // namespace tvx
