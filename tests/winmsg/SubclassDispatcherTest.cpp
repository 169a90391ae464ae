/*
 * Tests a dispatcher that takes over a window's procedure and hands chosen messages to the clients
 * attached for them, in order, with the window's previous procedure run before, after or not at
 * all. Clients and window procedures write their names to one shared log, and the tests compare
 * that log and the returned result with what they expect. The dispatcher's bookkeeping sits in
 * window properties, which the tests read back directly. Attached clients are held by address, so
 * the tests detach them before they go out of scope.
 */
#include "runtime/AppInfo.h"
#include "winmsg/ComponentError.h"
#include "winmsg/SubclassDispatcher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tvx {
namespace {

constexpr UINT kMsg = WM_APP + 5;
constexpr UINT kOther = WM_APP + 6;
// Differs from the fixed results the clients return, so a 7 tells that the answer came from the
// window's own procedure.
constexpr LRESULT kOldResult = 7;

// What happened during one message, in order: client names and "old" for the window's own procedure.
std::vector<std::string> g_log;

LRESULT CALLBACK OriginalProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg >= WM_APP) {
        g_log.push_back("old");
        return kOldResult;
    }
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

// A client with a fixed answer about the previous procedure and a fixed result, unless a test sets
// an action to run instead. It notes which message the dispatcher reports as current during both
// callbacks, and whether it is called at all after a test has marked it gone.
class Client : public ISubclassClient {
public:
    Client(std::string name, OldProc oldProc, LRESULT result) : name_(std::move(name)), oldProc_(oldProc), result_(result) {}

    OldProc OldProcFor(UINT) override {
        if (gone) touchedWhenGone = true;
        seenInOldProcFor = subclassing::CurrentMessage();
        return oldProc_;
    }
    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (gone) touchedWhenGone = true;
        g_log.push_back(name_);
        seenInProc = subclassing::CurrentMessage();
        if (action) return action(hwnd, message, wParam, lParam);
        return result_;
    }

    std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> action;
    bool gone = false;  // set by a test once the client counts as destroyed
    bool touchedWhenGone = false;
    UINT seenInOldProcFor = 0;
    UINT seenInProc = 0;

private:
    std::string name_;
    OldProc oldProc_;
    LRESULT result_;
};

// Window handles have only 32 significant bits, so the long keeps the whole handle in a 64-bit
// process too.
std::wstring Decimal(HWND hwnd) { return std::to_wstring(HandleToLong(hwnd)); }

// A count as a window property holds it.
HANDLE CountValue(LONG_PTR count) { return reinterpret_cast<HANDLE>(count); }

BOOL CALLBACK CollectProp(HWND hwnd, LPWSTR name, HANDLE data, ULONG_PTR param) {
    // A property may be named by an atom, and then name is a number and not a string that can be
    // read.
    if (IS_INTRESOURCE(name)) return TRUE;
    // The dispatcher's names start with the window's decimal handle or with "C" and it; the
    // system keeps properties of its own on windows too.
    const std::wstring window = Decimal(hwnd), key = name;
    // rfind at position 0 tests for a prefix. For a handle of 1234, the names 1234, C1234 and
    // 1234#32773C are kept, the last being the client count for kMsg.
    if (key.rfind(window, 0) == 0 || key.rfind(L"C" + window, 0) == 0)
        (*reinterpret_cast<std::map<std::wstring, HANDLE>*>(param))[key] = data;
    return TRUE;
}

// The window's properties that the dispatcher may have set, by name.
std::map<std::wstring, HANDLE> Props(HWND hwnd) {
    std::map<std::wstring, HANDLE> props;
    ::EnumPropsExW(hwnd, &CollectProp, reinterpret_cast<LPARAM>(&props));
    return props;
}

// A hidden window of its own class whose procedure is proc.
HWND CreateTarget(const wchar_t* className, WNDPROC proc) {
    // Registration succeeds only for the first call with a given name. That class stays registered
    // and serves the windows of later tests, which pass the same procedure for the same name.
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = className;
    ::RegisterClassExW(&wc);
    return ::CreateWindowExW(0, className, L"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, wc.hInstance,
                             nullptr);
}

class SubclassDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        hwnd = CreateTarget(L"TvxSubclassTarget", &OriginalProc);
        ASSERT_NE(nullptr, hwnd);
        g_log.clear();
    }
    void TearDown() override {
        ::DestroyWindow(hwnd);
        g_log.clear();
    }

    WNDPROC Proc() const { return reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hwnd, GWLP_WNDPROC)); }
    LRESULT Send(UINT msg) {
        g_log.clear();
        return ::SendMessageW(hwnd, msg, 0, 0);
    }

    HWND hwnd = nullptr;
};

// Runs the call and hands back the ComponentError it throws for the test to examine. With no error
// the test is marked failed and an empty error is returned, so the caller still has an object to
// read; an exception of another type passes through.
template <typename F>
ComponentError Raised(F run) {
    try {
        run();
    } catch (const ComponentError& error) {
        return error;
    }
    ADD_FAILURE() << "no ComponentError";
    return ComponentError(0, L"");
}

TEST_F(SubclassDispatcherTest, StateLivesInNamedPropertiesAndLastDetachRestoresTheOriginalProcedure) {
    Client clientA("A", OldProc::Skip, 1), clientB("B", OldProc::Skip, 2);
    subclassing::AttachMessage(&clientA, hwnd, kMsg);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(&subclassing::DispatchWindowProc), Proc());
    subclassing::AttachMessage(&clientB, hwnd, kMsg);
    subclassing::AttachMessage(&clientA, hwnd, kOther);

    const std::wstring window = Decimal(hwnd), msg = std::to_wstring(kMsg), other = std::to_wstring(kOther);
    // The handle alone names the original procedure, and C before it the total of registrations,
    // here 2 for kMsg and 1 for kOther, which makes 3. For each message a name ending in C holds
    // its client count, and #1 and #2 the clients by position, stored as interface pointers, hence
    // the casts.
    std::map<std::wstring, HANDLE> expected = {
        {window, reinterpret_cast<HANDLE>(&OriginalProc)},
        {L"C" + window, CountValue(3)},
        {window + L"#" + msg + L"C", CountValue(2)},
        {window + L"#" + msg + L"#1", static_cast<ISubclassClient*>(&clientA)},
        {window + L"#" + msg + L"#2", static_cast<ISubclassClient*>(&clientB)},
        {window + L"#" + other + L"C", CountValue(1)},
        {window + L"#" + other + L"#1", static_cast<ISubclassClient*>(&clientA)},
    };
    EXPECT_EQ(expected, Props(hwnd));

    subclassing::DetachMessage(&clientA, hwnd, kMsg);
    subclassing::DetachMessage(&clientA, hwnd, kOther);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(&subclassing::DispatchWindowProc), Proc());
    subclassing::DetachMessage(&clientB, hwnd, kMsg);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(&OriginalProc), Proc());
    EXPECT_TRUE(Props(hwnd).empty());
    EXPECT_EQ(kOldResult, Send(kMsg));
    EXPECT_EQ(std::vector<std::string>{"old"}, g_log);

    // The window can be subclassed again afterwards.
    subclassing::AttachMessage(&clientA, hwnd, kMsg);
    EXPECT_EQ(1, Send(kMsg));
    subclassing::DetachMessage(&clientA, hwnd, kMsg);
    EXPECT_TRUE(Props(hwnd).empty());
}

TEST_F(SubclassDispatcherTest, AttachingTheSameClientTwiceFailsAndChangesNothing) {
    Client clientA("A", OldProc::Skip, 1);
    subclassing::AttachMessage(&clientA, hwnd, kMsg);
    auto before = Props(hwnd);
    ComponentError error = Raised([&] { subclassing::AttachMessage(&clientA, hwnd, kMsg); });
    EXPECT_EQ(13082, error.Code());
    // The number is 0x80040000 plus the code: 13082 is 0x331A, which gives 0x8004331A.
    EXPECT_EQ(0x8004331Au, error.Number());
    EXPECT_EQ(L"Message already handled by another class", error.Description());
    EXPECT_EQ(ExecutableName() + L".WindowProc", error.Source());
    // The refused call must not raise any count, as one detach below has to be enough to restore
    // the window.
    EXPECT_EQ(before, Props(hwnd));
    EXPECT_EQ(1, subclassing::RegistrationCount(hwnd));

    subclassing::DetachMessage(&clientA, hwnd, kMsg);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(&OriginalProc), Proc());
    EXPECT_TRUE(Props(hwnd).empty());
}

TEST_F(SubclassDispatcherTest, RefusesNonWindowsAndWindowsOfOtherProcesses) {
    Client clientA("A", OldProc::Skip, 1);
    HWND destroyed = ::CreateWindowExW(0, L"TvxSubclassTarget", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ::DestroyWindow(destroyed);
    for (HWND bad : {HWND(nullptr), destroyed, reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7FFF0))}) {
        ComponentError error = Raised([&] { subclassing::AttachMessage(&clientA, bad, kMsg); });
        EXPECT_EQ(13083, error.Code());
        EXPECT_EQ(0x8004331Bu, error.Number());
        EXPECT_EQ(L"Invalid window", error.Description());
    }

    // The desktop window is a live window, so it is refused for its owner and not as an invalid
    // handle; hence the different code.
    HWND foreign = ::GetDesktopWindow();
    DWORD pid = 0;
    ::GetWindowThreadProcessId(foreign, &pid);
    ASSERT_NE(::GetCurrentProcessId(), pid) << "the desktop window should belong to another process";
    WNDPROC foreignProc = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(foreign, GWLP_WNDPROC));
    ComponentError error = Raised([&] { subclassing::AttachMessage(&clientA, foreign, kMsg); });
    EXPECT_EQ(13084, error.Code());
    EXPECT_EQ(0x8004331Cu, error.Number());
    EXPECT_EQ(L"Can't modify external window", error.Description());
    EXPECT_EQ(0, subclassing::RegistrationCount(foreign));
    EXPECT_EQ(0, subclassing::ClientCount(foreign, kMsg));
    EXPECT_EQ(nullptr, subclassing::PreviousProc(foreign));
    EXPECT_EQ(foreignProc, reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(foreign, GWLP_WNDPROC)));
}

TEST_F(SubclassDispatcherTest, ClientsRunInAttachOrderAndMoveDownWhenOneLeaves) {
    Client clientA("A", OldProc::Skip, 1), clientB("B", OldProc::Skip, 2), stranger("S", OldProc::Skip, 3);
    subclassing::AttachMessage(&clientA, hwnd, kMsg);
    subclassing::AttachMessage(&clientB, hwnd, kMsg);
    EXPECT_EQ(2, Send(kMsg));
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), g_log);

    // Detaching a client that is not registered for the message changes nothing.
    auto before = Props(hwnd);
    // stranger is attached nowhere, while clientA is attached for another message than the one
    // named; both calls must be ignored.
    subclassing::DetachMessage(&stranger, hwnd, kMsg);
    subclassing::DetachMessage(&clientA, hwnd, kOther);
    EXPECT_EQ(before, Props(hwnd));

    subclassing::DetachMessage(&clientA, hwnd, kMsg);
    EXPECT_EQ(1, subclassing::ClientCount(hwnd, kMsg));
    // Positions start at 1. clientB was at 2 and has moved into the gap, so 2 is now past the end
    // and gives null.
    EXPECT_EQ(&clientB, subclassing::ClientAt(hwnd, kMsg, 1));
    EXPECT_EQ(nullptr, subclassing::ClientAt(hwnd, kMsg, 2));
    EXPECT_EQ(1, subclassing::RegistrationCount(hwnd));
    EXPECT_EQ(2, Send(kMsg));
    EXPECT_EQ(std::vector<std::string>{"B"}, g_log);
    subclassing::DetachMessage(&clientB, hwnd, kMsg);
}

TEST_F(SubclassDispatcherTest, MessagesWithoutClientsGoStraightToThePreviousProcedure) {
    Client clientA("A", OldProc::Skip, 1);
    subclassing::AttachMessage(&clientA, hwnd, kMsg);
    EXPECT_EQ(kOldResult, Send(kOther));
    EXPECT_EQ(std::vector<std::string>{"old"}, g_log);
    // Ordinary window business still works through the dispatcher.
    EXPECT_TRUE(::SetWindowTextW(hwnd, L"标题"));
    // Setting and reading the title sends WM_SETTEXT and WM_GETTEXT, for which no client is
    // attached, through the dispatcher to the default procedure.
    wchar_t text[16] = {};
    ::GetWindowTextW(hwnd, text, 16);
    EXPECT_STREQ(L"标题", text);
    subclassing::DetachMessage(&clientA, hwnd, kMsg);
}

// The first client decides about the previous procedure before the clients, the last one about it
// after them; the result is the last client's, or the previous procedure's when it ran after.
TEST_F(SubclassDispatcherTest, FirstAndLastClientDecideWhereThePreviousProcedureRuns) {
    struct Case {
        std::vector<OldProc> oldProcs;
        std::vector<std::string> log;
        LRESULT result;
    };
    // In the fourth row A asks for before and B for after, yet the old procedure runs once,
    // before, and B's 101 is returned. In the sixth and seventh rows the first client's CallAfter
    // and the last one's CallBefore have no effect. In the last row B's wish is ignored, as it is
    // neither first nor last.
    const Case cases[] = {
        {{OldProc::Skip}, {"A"}, 100},
        {{OldProc::CallAfter}, {"A", "old"}, kOldResult},
        {{OldProc::CallBefore}, {"old", "A"}, 100},
        {{OldProc::CallBefore, OldProc::CallAfter}, {"old", "A", "B"}, 101},
        {{OldProc::Skip, OldProc::CallAfter}, {"A", "B", "old"}, kOldResult},
        {{OldProc::CallAfter, OldProc::Skip}, {"A", "B"}, 101},
        {{OldProc::Skip, OldProc::CallBefore}, {"A", "B"}, 101},
        {{OldProc::Skip, OldProc::CallBefore, OldProc::CallAfter}, {"A", "B", "C", "old"}, kOldResult},
    };
    for (const Case& testCase : cases) {
        // The dispatcher keeps raw pointers, so the clients live on the heap, where a growing
        // vector does not move them.
        std::vector<std::unique_ptr<Client>> clients;
        for (size_t index = 0; index < testCase.oldProcs.size(); ++index) {
            clients.push_back(std::make_unique<Client>(std::string(1, static_cast<char>('A' + index)), testCase.oldProcs[index],
                                                       100 + static_cast<LRESULT>(index)));
            subclassing::AttachMessage(clients.back().get(), hwnd, kMsg);
        }
        EXPECT_EQ(testCase.result, Send(kMsg)) << ::testing::PrintToString(testCase.log);
        EXPECT_EQ(testCase.log, g_log);
        for (auto& client : clients) {
            EXPECT_EQ(kMsg, client->seenInProc);
            subclassing::DetachMessage(client.get(), hwnd, kMsg);
        }
        EXPECT_EQ(reinterpret_cast<WNDPROC>(&OriginalProc), Proc());
    }
}

TEST_F(SubclassDispatcherTest, ClientCallsThePreviousProcedureItself) {
    Client clientA("A", OldProc::Skip, 0);
    // The client adds 1 to what the previous procedure returns, so 8 shows that the result went
    // through the client. Its own answer is Skip, so the dispatcher does not run the procedure a
    // second time.
    clientA.action = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) { return subclassing::CallOldWindowProc(window, message, wParam, lParam) + 1; };
    subclassing::AttachMessage(&clientA, hwnd, kMsg);
    EXPECT_EQ(kOldResult + 1, Send(kMsg));
    EXPECT_EQ((std::vector<std::string>{"A", "old"}), g_log);
    EXPECT_EQ(kMsg, clientA.seenInOldProcFor);
    subclassing::DetachMessage(&clientA, hwnd, kMsg);
}

// Its log name and its result of 107 differ from those of OriginalProc, so a call that reaches the
// wrong window's procedure shows.
LRESULT CALLBACK SecondOriginalProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg >= WM_APP) {
        g_log.push_back("second old");
        return kOldResult + 100;
    }
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

// A client that sends to another subclassed window before it calls its own window's previous
// procedure (as a menu bar does when it paints the frame) reaches its own window's procedure, and
// reads its own message again afterwards.
TEST_F(SubclassDispatcherTest, ClientCallsItsOwnPreviousProcedureAfterANestedDispatch) {
    HWND second = CreateTarget(L"TvxSubclassSecondTarget", &SecondOriginalProc);
    ASSERT_NE(nullptr, second);
    Client outer("outer", OldProc::Skip, 0), inner("inner", OldProc::CallAfter, 0);
    UINT messageAfterNested = 0;
    // SendMessageW returns only after the whole dispatch for the second window, in which the
    // current message was kOther. If the dispatcher did not restore its state, the outer client
    // would then read kOther, or call the second window's procedure and return 107.
    outer.action = [&](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        ::SendMessageW(second, kOther, 0, 0);
        messageAfterNested = subclassing::CurrentMessage();
        return subclassing::CallOldWindowProc(window, message, wParam, lParam);
    };
    subclassing::AttachMessage(&outer, hwnd, kMsg);
    subclassing::AttachMessage(&inner, second, kOther);

    EXPECT_EQ(kOldResult, Send(kMsg));
    EXPECT_EQ((std::vector<std::string>{"outer", "inner", "second old", "old"}), g_log);
    EXPECT_EQ(kMsg, messageAfterNested);

    subclassing::DetachMessage(&inner, second, kOther);
    subclassing::DetachMessage(&outer, hwnd, kMsg);
    ::DestroyWindow(second);
}

TEST_F(SubclassDispatcherTest, ClientThatThrowsDoesNotBreakTheDispatch) {
    Client clientA("A", OldProc::Skip, 0), clientB("B", OldProc::Skip, 2);
    // The dispatcher must stop the exception itself, since it would otherwise leave through a
    // window procedure called by the system. clientB, next in order, still runs and gives the
    // result.
    clientA.action = [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { throw std::runtime_error("client failure"); };
    subclassing::AttachMessage(&clientA, hwnd, kMsg);
    subclassing::AttachMessage(&clientB, hwnd, kMsg);
    EXPECT_EQ(2, Send(kMsg));
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), g_log);
    subclassing::DetachMessage(&clientA, hwnd, kMsg);
    subclassing::DetachMessage(&clientB, hwnd, kMsg);
}

TEST_F(SubclassDispatcherTest, ClientMayDetachItselfOrAnotherDuringItsOwnCall) {
    // A leaves while it handles the message and counts as destroyed from then on. The list moves
    // down under the dispatch: the position it no longer reaches gets the previous procedure.
    Client clientA("A", OldProc::Skip, 1), clientB("B", OldProc::Skip, 2), clientC("C", OldProc::Skip, 3);
    // Positions are A 1, B 2, C 3. Once A has gone they are B 1, C 2, but the dispatch goes on to
    // position 2 and calls C, so B misses this message; position 3 is empty, so the previous
    // procedure runs and gives 7.
    clientA.action = [&](HWND window, UINT message, WPARAM, LPARAM) -> LRESULT {
        subclassing::DetachMessage(&clientA, window, message);
        clientA.gone = true;
        return 1;
    };
    for (Client* client : {&clientA, &clientB, &clientC}) subclassing::AttachMessage(client, hwnd, kMsg);
    EXPECT_EQ(kOldResult, Send(kMsg));
    EXPECT_EQ((std::vector<std::string>{"A", "C", "old"}), g_log);
    EXPECT_FALSE(clientA.touchedWhenGone);
    EXPECT_EQ(3, Send(kMsg));
    EXPECT_EQ((std::vector<std::string>{"B", "C"}), g_log);

    // B removes C, which is never called once it is gone.
    clientB.action = [&](HWND window, UINT message, WPARAM, LPARAM) -> LRESULT {
        subclassing::DetachMessage(&clientC, window, message);
        clientC.gone = true;
        return 2;
    };
    // The dispatch still goes through the two positions it started with. The second is empty now,
    // so the result is 7 and not B's 2, though B answers Skip.
    EXPECT_EQ(kOldResult, Send(kMsg));
    EXPECT_EQ((std::vector<std::string>{"B", "old"}), g_log);
    EXPECT_FALSE(clientC.touchedWhenGone);
    subclassing::DetachMessage(&clientB, hwnd, kMsg);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(&OriginalProc), Proc());
}

TEST_F(SubclassDispatcherTest, LastClientLeavingDuringItsCallStillGetsThePreviousProcedureAfter) {
    // The only registration goes inside the call: the window's procedure is back at once, the
    // client is not asked again, and its earlier answer still has the previous procedure run.
    Client clientA("A", OldProc::CallAfter, 1);
    // Removing the last registration also removes the properties, the stored previous procedure
    // among them, so the rest of the dispatch must not depend on them once the client has run.
    clientA.action = [&](HWND window, UINT message, WPARAM, LPARAM) -> LRESULT {
        subclassing::DetachMessage(&clientA, window, message);
        clientA.gone = true;
        return 1;
    };
    subclassing::AttachMessage(&clientA, hwnd, kMsg);
    EXPECT_EQ(kOldResult, Send(kMsg));
    EXPECT_EQ((std::vector<std::string>{"A", "old"}), g_log);
    EXPECT_FALSE(clientA.touchedWhenGone);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(&OriginalProc), Proc());
    EXPECT_TRUE(Props(hwnd).empty());
}

LRESULT CALLBACK LaterSubclass(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return ::CallWindowProcW(&subclassing::DispatchWindowProc, hwnd, msg, wParam, lParam);
}

TEST_F(SubclassDispatcherTest, LastDetachPutsBackTheFirstProcedureWhateverIsInstalled) {
    Client clientA("A", OldProc::Skip, 1);
    subclassing::AttachMessage(&clientA, hwnd, kMsg);
    ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LaterSubclass));
    EXPECT_EQ(1, Send(kMsg));
    // The original procedure is written back without regard to what is current, so LaterSubclass
    // drops out of the chain along with the dispatcher.
    subclassing::DetachMessage(&clientA, hwnd, kMsg);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(&OriginalProc), Proc());
}

TEST_F(SubclassDispatcherTest, ThousandsOfAttachDetachCyclesLeaveNothingBehind) {
    Client clientA("A", OldProc::CallBefore, 1), clientB("B", OldProc::Skip, 2);
    for (int cycle = 0; cycle < 1000; ++cycle) {
        const UINT msg = WM_APP + 100 + static_cast<UINT>(cycle);  // a new message every time
        subclassing::AttachMessage(&clientA, hwnd, msg);
        subclassing::AttachMessage(&clientB, hwnd, msg);
        subclassing::AttachMessage(&clientA, hwnd, kMsg);
        // Ten of the cycles, 0 to 900, also send the message; clientA is first and asks for
        // before, which puts old at the head of the log.
        if (cycle % 100 == 0) {
            g_log.clear();
            ASSERT_EQ(2, ::SendMessageW(hwnd, msg, 0, 0));
            ASSERT_EQ((std::vector<std::string>{"old", "A", "B"}), g_log);
        }
        subclassing::DetachMessage(&clientB, hwnd, msg);
        subclassing::DetachMessage(&clientA, hwnd, kMsg);
        subclassing::DetachMessage(&clientA, hwnd, msg);
        // All three registrations are gone at this point of each cycle, so the original procedure
        // must be back each time, not just at the end.
        ASSERT_EQ(reinterpret_cast<WNDPROC>(&OriginalProc), Proc()) << cycle;
    }
    EXPECT_TRUE(Props(hwnd).empty());
}

}  // namespace
}  // namespace tvx
