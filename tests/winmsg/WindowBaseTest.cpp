#include "runtime/Boundary.h"
#include "winmsg/WindowBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace tvx {
namespace {

constexpr UINT kRun = WM_APP + 1;     // runs the probe's script
constexpr UINT kInner = WM_APP + 2;   // runs its inner script, from inside the first
constexpr UINT kThrow = WM_APP + 3;

// A form that its window owns: made with new, it deletes itself at its final message.
class Probe : public WindowBase<Probe> {
public:
    static constexpr wchar_t kWindowName[] = L"Probe";
    static inline int finals = 0;  // final messages, across probes

    static Probe* Make() {
        auto* probe = new Probe;
        if (!probe->CreateBoundWindow({L"TvxWindowBaseProbe"}, 0, L"probe", WS_POPUP, RECT{0, 0, 50, 50}, nullptr,
                                      nullptr)) {
            delete probe;
            return nullptr;
        }
        return probe;
    }
    // A modal dialog over nothing; returns what it ended with.
    static INT_PTR RunDialog(std::function<void(Probe&)> script) {
        struct alignas(4) Template {
            DLGTEMPLATE head;
            WORD menu, windowClass, title;
        } tpl{};
        tpl.head.style = WS_POPUP | WS_CAPTION;
        tpl.head.cx = 100;
        tpl.head.cy = 50;
        auto* probe = new Probe;
        probe->script = std::move(script);
        return probe->RunModalDialog(tpl.head, nullptr);
    }

    using WindowBase::DestroyWhenHandlersReturn;
    using WindowBase::HandlerRunning;

    std::function<void(Probe&)> script, inner;
    std::string log;
    bool throwAtTheEnd = false;

private:
    friend class WindowBase<Probe>;
    Probe() = default;
    void OnFinalMessage() {
        ++finals;
        delete this;
    }

    static MessageRows<Probe> MessageMap() {
        using M = const WindowMessage&;
        static const MessageRow<Probe> rows[] = {
            {WM_INITDIALOG, OldProc::Skip,
             [](Probe& p, M) {
                 ::PostMessageW(p.hwnd(), kRun, 0, 0);
                 return LRESULT{TRUE};
             }},
            {kRun, OldProc::Skip,
             [](Probe& p, M) {
                 p.script(p);
                 return LRESULT{1};
             }},
            {kInner, OldProc::Skip,
             [](Probe& p, M) {
                 p.inner(p);
                 return LRESULT{2};
             }},
            {kThrow, OldProc::Skip, [](Probe&, M) -> LRESULT { throw std::runtime_error("handler failed"); }},
            {WM_NCDESTROY, OldProc::CallAfter,
             [](Probe& p, M) {
                 if (p.throwAtTheEnd) throw std::runtime_error("last handler failed");
                 return LRESULT{0};
             }},
            // The system's procedure keeps the text before the handler reads it.
            {WM_SETTEXT, OldProc::CallBefore,
             [](Probe& p, M m) {
                 wchar_t text[32] = {};
                 ::DefWindowProcW(m.hwnd, WM_GETTEXT, 32, reinterpret_cast<LPARAM>(text));  // this table hides it
                 p.log += "text:" + std::string(text, text + wcslen(text));
                 return LRESULT{0};
             }},
            // The handler's answer is dropped for the system's, which comes after it.
            {WM_GETTEXTLENGTH, OldProc::CallAfter,
             [](Probe& p, M) {
                 p.log += "length;";
                 return LRESULT{99};
             }},
            // The handler alone answers.
            {WM_GETTEXT, OldProc::Skip, [](Probe&, M) { return LRESULT{0}; }},
        };
        return rows;
    }
};

TEST(WindowBase, AWindowDestroyedInsideNestedHandlersIsFreedOnlyAfterTheOutermostReturns) {
    Probe* probe = Probe::Make();
    ASSERT_NE(nullptr, probe);
    HWND hwnd = probe->hwnd();
    const int finalsBefore = Probe::finals;
    std::string seen;
    probe->inner = [&](Probe& p) {
        ::DestroyWindow(p.hwnd());
        seen += p.hwnd() ? "window;" : "no window;";
    };
    probe->script = [&](Probe& p) {
        ::SendMessageW(p.hwnd(), kInner, 0, 0);
        // The window went under this handler; the object is still whole.
        seen += Probe::finals == finalsBefore && !p.hwnd() ? "alive" : "freed";
    };
    EXPECT_EQ(1, ::SendMessageW(hwnd, kRun, 0, 0));
    EXPECT_EQ("no window;alive", seen);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(finalsBefore + 1, Probe::finals);
}

TEST(WindowBase, AnEndAskedForInsideAHandlerComesWhenTheOutermostReturnsAndAtOnceOutsideOne) {
    Probe* probe = Probe::Make();
    ASSERT_NE(nullptr, probe);
    HWND hwnd = probe->hwnd();
    bool stillThere = false;
    probe->inner = [&](Probe& p) { p.DestroyWhenHandlersReturn(); };
    probe->script = [&](Probe& p) {
        ::SendMessageW(p.hwnd(), kInner, 0, 0);
        stillThere = ::IsWindow(p.hwnd()) && p.HandlerRunning();
    };
    ::SendMessageW(hwnd, kRun, 0, 0);
    EXPECT_TRUE(stillThere);
    EXPECT_FALSE(::IsWindow(hwnd));

    probe = Probe::Make();
    ASSERT_NE(nullptr, probe);
    hwnd = probe->hwnd();
    const int finalsBefore = Probe::finals;
    probe->DestroyWhenHandlersReturn();
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(finalsBefore + 1, Probe::finals);
}

TEST(WindowBase, AThrowingHandlerIsRecordedAndLeavesTheWindowWorking) {
    Probe* probe = Probe::Make();
    ASSERT_NE(nullptr, probe);
    HWND hwnd = probe->hwnd();
    const long failuresBefore = LastBoundaryFailure().count;
    EXPECT_EQ(0, ::SendMessageW(hwnd, kThrow, 0, 0));  // the system's answer to an unknown message
    EXPECT_EQ(failuresBefore + 1, LastBoundaryFailure().count);
    EXPECT_EQ(L"Probe", LastBoundaryFailure().where);
    // No handler counts as running any longer: the end comes at once, and a failure in the
    // window's last message still lets the object hear that its window is gone.
    EXPECT_FALSE(probe->HandlerRunning());
    const int finalsBefore = Probe::finals;
    probe->throwAtTheEnd = true;
    probe->DestroyWhenHandlersReturn();
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(finalsBefore + 1, Probe::finals);
    EXPECT_EQ(failuresBefore + 2, LastBoundaryFailure().count);
}

TEST(WindowBase, EachRowSaysWhenTheSystemsProcedureRuns) {
    Probe* probe = Probe::Make();
    ASSERT_NE(nullptr, probe);
    HWND hwnd = probe->hwnd();
    probe->log.clear();
    ::SetWindowTextW(hwnd, L"abc");                                   // before: the handler reads "abc"
    EXPECT_EQ(3, ::SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));       // after: the system's answer
    wchar_t text[8] = {L'x', 0};
    EXPECT_EQ(0, ::SendMessageW(hwnd, WM_GETTEXT, 8, reinterpret_cast<LPARAM>(text)));  // not at all
    EXPECT_STREQ(L"x", text);
    EXPECT_EQ("text:abclength;", probe->log);
    ::DestroyWindow(hwnd);
}

TEST(WindowBase, ADialogIsBoundAtItsInitialisationAndFoundWhileItIsUp) {
    const int finalsBefore = Probe::finals;
    bool found = false;
    const INT_PTR result = Probe::RunDialog([&](Probe& p) {
        found = Probe::FindOnThisThread() == &p;
        ::EndDialog(p.hwnd(), 42);
    });
    EXPECT_EQ(42, result);
    EXPECT_TRUE(found);
    EXPECT_EQ(nullptr, Probe::FindOnThisThread());
    EXPECT_EQ(finalsBefore + 1, Probe::finals);
}

}  // namespace
}  // namespace tvx
