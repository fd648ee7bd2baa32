/*
 * Tests the per-window hook registry: SetHook attaches sinks to a window, messages sent to it pass
 * through the sinks newest first and then reach the window's own procedure, and RemoveHook
 * detaches them. The fixture registers a class whose procedure logs what reaches it and creates
 * one popup window per test. Every sink and layer appends to one shared log, and Probe sends a
 * single probe message and returns that log so the expected order can be compared. Further tests
 * cover removal during dispatch, destroying a hooked window, a later subclasser, chaining with
 * framework subclassing, and a sink that throws.
 */
#include "CXTPWindowHookRegistry.h"

#include "CThreadState.h"
#include "CWnd.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Private message used as the probe; only this message is logged by the sinks and the framework
// object, and the window procedure logs it and WM_NCDESTROY.
const UINT kProbe = WM_APP + 40;

// A sink that logs the probes it sees and answers as told.
class CTestSink : public CXTPWindowHookSink
{
public:
    // Each construction and destruction moves s_nLive, so tests can see exactly when auto-deleted
    // sinks are freed.
    CTestSink(std::string strName, std::vector<std::string>* pLog, int nAnswer = 0)
        : m_strName(std::move(strName)), m_pLog(pLog), m_nAnswer(nAnswer)
    {
        ++s_nLive;
    }
    ~CTestSink() override { --s_nLive; }

    // Logs its name with the wParam it received, runs the optional callback, then adds
    // m_nAddToWParam through the reference so later sinks and the window see the new value, stores
    // 77 as the result and returns m_nAnswer; the first test reads 0 as go on, 1 as return
    // lResult, and 2 as skip the remaining sinks.
    int OnHookMessage(HWND, UINT message, WPARAM& wParam, LPARAM&, LRESULT& lResult) override
    {
        // Returning 0 lets any other message carry on down the chain.
        if (message != kProbe)
            return 0;
        m_pLog->push_back(m_strName + ":" + std::to_string(wParam));
        if (m_onProbe)
            m_onProbe();
        wParam += m_nAddToWParam;
        lResult = 77;
        return m_nAnswer;
    }

    // Shared by all sinks; tests compare it with the value taken at their start, not with zero.
    static int s_nLive;
    std::string m_strName;
    std::vector<std::string>* m_pLog;
    int m_nAnswer;
    // Applied after logging, so the log shows what this sink received, not what it passes on.
    WPARAM m_nAddToWParam = 0;
    // Runs after logging and before the wParam change; tests use it to remove hooks mid-dispatch
    // or to throw.
    std::function<void()> m_onProbe;
};

int CTestSink::s_nLive = 0;

// Points at the fixture's log only between SetUp and TearDown, so messages outside a test are not
// recorded.
std::vector<std::string>* s_pWindowLog = nullptr;

// The window's own procedure logs what reaches it.
LRESULT CALLBACK OriginalProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Logs the wParam that survived every sink above the window.
    if (message == kProbe && s_pWindowLog)
        s_pWindowLog->push_back("window:" + std::to_string(wParam));
    // Records whether the registry still has a record for the window when this procedure sees
    // WM_NCDESTROY, which lets the destroy test check the unhooking order.
    if (message == WM_NCDESTROY && s_pWindowLog)
        s_pWindowLog->push_back(GetWindowHookRegistry()->Lookup(hWnd) ? "ncdestroy hooked" : "ncdestroy unhooked");
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

// A framework object in the chain.
class CProbeWnd : public CWnd
{
public:
    // Left null, the object logs nothing.
    std::vector<std::string>* m_pLog = nullptr;

protected:
    // Logs as the framework layer and forwards to the base procedure so the probe continues down
    // the chain.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kProbe && m_pLog)
            m_pLog->push_back("object:" + std::to_string(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class HookRegistryTest : public ::testing::Test
{
protected:
    // Registers the class on every test without checking the result, then creates a 10 by 10
    // popup, not visible, whose procedure is OriginalProc.
    void SetUp() override
    {
        s_pWindowLog = &m_log;
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &OriginalProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "LantroveHookedWindow";
        AfxRegisterClass(&wc);
        m_hWnd = ::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   wc.hInstance, nullptr);
        ASSERT_NE(m_hWnd, nullptr);
        // Counters, including the exception count read by the last test, start from zero after the
        // window exists.
        GetTestThread()->ResetCounts();
    }
    void TearDown() override
    {
        if (::IsWindow(m_hWnd))
            ::DestroyWindow(m_hWnd);
        s_pWindowLog = nullptr;
        // Every test must leave no registry record once the window is gone, even when the test
        // destroyed the window itself.
        EXPECT_EQ(GetWindowHookRegistry()->Lookup(m_hWnd), nullptr);
    }

    // Clears the log, sends the probe synchronously, keeps the returned LRESULT in m_lastResult
    // and returns a copy of what that one send logged.
    std::vector<std::string> Probe(WPARAM wParam = 0)
    {
        m_log.clear();
        m_lastResult = ::SendMessageA(m_hWnd, kProbe, wParam, 0);
        return m_log;
    }

    HWND m_hWnd = nullptr;
    std::vector<std::string> m_log;
    LRESULT m_lastResult = 0;
};

typedef std::vector<std::string> Log;

} // namespace

TEST_F(HookRegistryTest, SinksAnswerNewestFirstAndMayChangeTheMessage)
{
    CXTPWindowHookRegistry* pRegistry = GetWindowHookRegistry();
    CTestSink older("older", &m_log);
    CTestSink newer("newer", &m_log);
    pRegistry->SetHook(m_hWnd, &older);
    pRegistry->SetHook(m_hWnd, &newer);
    pRegistry->SetHook(m_hWnd, &newer);  // once only

    struct Case
    {
        const char* name;
        int nNewerAnswer;
        WPARAM nNewerAdds;
        Log expected;
        LRESULT lResult;
    };
    // For example in the last case the newer sink sees 1 and adds 5, so the older sink and the
    // window both log 6; in the second case the send returns the 77 the sink stored.
    const Case cases[] = {
        {"0 asks the next sink, then the window", 0, 0, {"newer:1", "older:1", "window:1"}, 0},
        {"1 returns the sink's result", 1, 0, {"newer:1"}, 77},
        {"2 skips the older sink", 2, 0, {"newer:1", "window:1"}, 0},
        {"a changed wParam reaches the rest", 0, 5, {"newer:1", "older:6", "window:6"}, 0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Only the newer sink's behaviour changes between cases; both hooks stay in place.
        newer.m_nAnswer = test.nNewerAnswer;
        newer.m_nAddToWParam = test.nNewerAdds;
        EXPECT_EQ(Probe(1), test.expected);
        EXPECT_EQ(m_lastResult, test.lResult);
    }
    // Removing both sinks must drop the record and put OriginalProc back as the window procedure.
    pRegistry->RemoveHook(m_hWnd, &newer);
    pRegistry->RemoveHook(m_hWnd, &older);
    EXPECT_EQ(pRegistry->Lookup(m_hWnd), nullptr);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC)), &OriginalProc);
}

TEST_F(HookRegistryTest, ASinkRemovingItselfOrAnotherDuringDispatchFreesNothingInUse)
{
    CXTPWindowHookRegistry* pRegistry = GetWindowHookRegistry();
    int nLiveBefore = CTestSink::s_nLive;
    // Heap sinks marked for auto deletion, so the live count shows when the registry frees them.
    auto* pOlder = new CTestSink("older", &m_log);
    auto* pNewer = new CTestSink("newer", &m_log);
    pOlder->m_bAutoDelete = TRUE;
    pNewer->m_bAutoDelete = TRUE;
    pRegistry->SetHook(m_hWnd, pOlder);
    pRegistry->SetHook(m_hWnd, pNewer);
    // The newer sink takes both off while it runs: the record empties and the
    // window is given back its procedure, but the sinks live until the
    // dispatch ends and the older one is not asked.
    pNewer->m_onProbe = [&] {
        pRegistry->RemoveHook(m_hWnd, pNewer);
        pRegistry->RemoveHook(m_hWnd, pOlder);
        // Mid-dispatch both removed sinks must still exist.
        EXPECT_EQ(CTestSink::s_nLive, nLiveBefore + 2);
    };
    EXPECT_EQ(Probe(), (Log{"newer:0", "window:0"}));
    // Once SendMessage returns, both auto-delete sinks have been freed.
    EXPECT_EQ(CTestSink::s_nLive, nLiveBefore);
    EXPECT_EQ(pRegistry->Lookup(m_hWnd), nullptr);
    // With the record gone the probe goes straight to the window.
    EXPECT_EQ(Probe(), (Log{"window:0"}));
}

TEST_F(HookRegistryTest, DestroyingAHookedWindowUnhooksItFirstAndDeletesAutoSinks)
{
    int nLiveBefore = CTestSink::s_nLive;
    auto* pSink = new CTestSink("sink", &m_log);
    pSink->m_bAutoDelete = TRUE;
    GetWindowHookRegistry()->SetHook(m_hWnd, pSink);
    // Only what the destruction itself logs is compared below.
    m_log.clear();
    ::DestroyWindow(m_hWnd);
    EXPECT_EQ(m_log, (Log{"ncdestroy unhooked"}));
    // The auto-delete sink was freed as part of destroying the window.
    EXPECT_EQ(CTestSink::s_nLive, nLiveBefore);
}

TEST_F(HookRegistryTest, TheLastSinkLeavesUnderALaterSubclasserAPassThroughRecord)
{
    // Static so the captureless lambda below, turned into a plain function pointer by unary plus,
    // can reach the procedure it replaced.
    static WNDPROC s_pfnBelowLater = nullptr;
    CXTPWindowHookRegistry* pRegistry = GetWindowHookRegistry();
    CTestSink sink("sink", &m_log);
    pRegistry->SetHook(m_hWnd, &sink);
    // SetWindowLongPtrA returns the procedure it replaces, which here is the registry's, so the
    // later layer forwards to the registry.
    s_pfnBelowLater = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(
        m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (message == kProbe && s_pWindowLog)
                s_pWindowLog->push_back("later:" + std::to_string(wParam));
            return ::CallWindowProcA(s_pfnBelowLater, h, message, wParam, lParam);
        })));
    // Outermost first: the later subclasser, then the sink, then the window.
    EXPECT_EQ(Probe(), (Log{"later:0", "sink:0", "window:0"}));
    pRegistry->RemoveHook(m_hWnd, &sink);
    // The registry cannot put OriginalProc back under a later procedure, so its record stays and
    // forwards.
    EXPECT_NE(pRegistry->Lookup(m_hWnd), nullptr);  // still passing messages on
    EXPECT_EQ(Probe(), (Log{"later:0", "window:0"}));
    pRegistry->SetHook(m_hWnd, &sink);  // the same record takes sinks again
    EXPECT_EQ(Probe(), (Log{"later:0", "sink:0", "window:0"}));
    // The pass-through record is left for TearDown's destroy to remove.
    pRegistry->RemoveHook(m_hWnd, &sink);
}

// Tries every attach order and detach order of framework subclassing and a registry sink, each on
// a fresh window.
TEST_F(HookRegistryTest, FrameworkAndRegistryChainsInEveryOrder)
{
    CXTPWindowHookRegistry* pRegistry = GetWindowHookRegistry();
    struct Order
    {
        const char* name;
        bool bFrameworkFirst;
        bool bUnhookFrameworkFirst;
    };
    const Order orders[] = {
        {"framework, registry; unhook framework first", true, true},
        {"framework, registry; unhook registry first", true, false},
        {"registry, framework; unhook framework first", false, true},
        {"registry, framework; unhook registry first", false, false},
    };
    for (const Order& order : orders)
    {
        SCOPED_TRACE(order.name);
        HWND hWnd = ::CreateWindowExA(0, "LantroveHookedWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                      ::GetModuleHandleA(nullptr), nullptr);
        auto* pWnd = new CProbeWnd;
        pWnd->m_pLog = &m_log;
        auto* pSink = new CTestSink("sink", &m_log);
        auto probe = [&] {
            m_log.clear();
            ::SendMessageA(hWnd, kProbe, 0, 0);
            // Sorted, so the expected lists check which layers saw the probe rather than their
            // order, which changes with the attach order.
            std::sort(m_log.begin(), m_log.end());
            return m_log;
        };
        if (order.bFrameworkFirst)
        {
            ASSERT_TRUE(pWnd->SubclassWindow(hWnd));
            pRegistry->SetHook(hWnd, pSink);
        }
        else
        {
            pRegistry->SetHook(hWnd, pSink);
            ASSERT_TRUE(pWnd->SubclassWindow(hWnd));
        }
        EXPECT_EQ(probe(), (Log{"object:0", "sink:0", "window:0"}));
        auto unhookFramework = [&] {
            pWnd->UnsubclassWindow();
            delete pWnd;  // nothing may call it now
            pWnd = nullptr;
        };
        auto unhookRegistry = [&] {
            pRegistry->RemoveHook(hWnd, pSink);
            delete pSink;
            pSink = nullptr;
        };
        if (order.bUnhookFrameworkFirst)
        {
            unhookFramework();
            EXPECT_EQ(probe(), (Log{"sink:0", "window:0"}));
            unhookRegistry();
        }
        else
        {
            unhookRegistry();
            EXPECT_EQ(probe(), (Log{"object:0", "window:0"}));
            unhookFramework();
        }
        // With both layers gone only the window's own procedure answers.
        EXPECT_EQ(probe(), (Log{"window:0"}));
        m_log.clear();
        ::DestroyWindow(hWnd);
        EXPECT_EQ(pRegistry->Lookup(hWnd), nullptr);
        // The thread's pass-through list must be empty after destroy in all four orders.
        EXPECT_TRUE(AfxGetThreadState()->m_passThrough.empty());
    }
}

TEST_F(HookRegistryTest, AnExceptionFromASinkStopsAtTheWindowProcedure)
{
    CTestSink sink("sink", &m_log);
    // Throws after the sink has logged, before it changes wParam or the result.
    sink.m_onProbe = [] { throw std::runtime_error("sink failed"); };
    GetWindowHookRegistry()->SetHook(m_hWnd, &sink);
    Probe();
    // The exception is caught at the window procedure and counted once by the test thread instead
    // of leaving SendMessage.
    EXPECT_EQ(GetTestThread()->m_nExceptions, 1);
    sink.m_onProbe = nullptr;
    // After the callback is cleared the same sink answers 0, so the window sees the probe again.
    EXPECT_EQ(Probe(), (Log{"sink:0", "window:0"}));
    GetWindowHookRegistry()->RemoveHook(m_hWnd, &sink);
}
