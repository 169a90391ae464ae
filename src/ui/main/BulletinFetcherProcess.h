#pragma once
// The fetching process seen from the tray program: started for a NewsPlaces, watched from a timer
// until it ends, and ended when it outlives its deadline or the program stops it. The fetch itself
// is app/BulletinFetch.h, what is shown afterwards ui/main/BulletinDecision.h.

#include "ui/main/BulletinDecision.h"

#include <windows.h>

namespace tvx {

// Starts the fetching process for places (places.fetcher, else this program) and posts message to
// window when it has ended: wParam 1 when places.downloadFile holds a new download, else 0. A fetch
// that outlives its deadline is ended. The calling thread must run a message loop (the end is seen
// from a timer); one fetch at a time.
void StartBulletinFetch(const NewsPlaces& places, HWND window, UINT message);
// Ends a fetch still running; its message never comes. The fetching process also ends with the
// program, however the program ends.
void StopBulletinFetch();

}  // namespace tvx
