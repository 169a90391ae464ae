/*
 * Drains the thread's queue, tests the condition, then sleeps until input arrives or 10 ms pass,
 * so a change made by another process is noticed without any message.
 */
#include "support/Pump.h"

#include "runtime/MessageLoop.h"
#include "support/Programs.h"

namespace tvx::test {

bool PumpUntil(const std::function<bool()>& done, DWORD ms) {
    DWORD start = ::GetTickCount();
    for (;;) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        if (done && done()) return true;
        // Unsigned subtraction keeps the elapsed time right when the tick count wraps. With ms 0
        // the queue is still drained once.
        if (::GetTickCount() - start >= ms) return done ? done() : true;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void PumpFor(DWORD ms) { PumpUntil(nullptr, ms); }

void PressAndPump(UINT modifiers, UINT vk) {
    PressKeys(modifiers, vk);
    for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < 150;) {
        DoEvents();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

}  // namespace tvx::test
