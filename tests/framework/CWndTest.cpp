/*
 * Exercises the framework's window class against real Win32 windows. Each test gets a visible
 * popup frame from the WindowTest fixture, which also resets the shared test thread's counters and
 * pumps pending messages on teardown. CRecordingWnd logs every message that passes through the
 * framework's WindowProc, and PermanentCount reads the thread's permanent window map, so tests can
 * check which messages arrived, in what order, and which handles were mapped. The cases cover
 * creation and destruction, temporary wrappers, subclass chains, window relatives, broadcasting to
 * descendants, tool hit tests, message-map dispatch and notification reflection.
 */
#include "AfxWindowMessages.h"
#include "CHandleMap.h"
#include "CThreadState.h"
#include "CWnd.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Records every message its window receives through the framework.
class CRecordingWnd : public CWnd
{
public:
    // Messages in arrival order. Each is appended before the base WindowProc runs, so it is logged
    // even when handling it re-enters the window.
    std::vector<UINT> m_messages;
    // Optional hook called after logging and before default handling, so a test can act in the
    // middle of creation, for example on WM_CREATE.
    std::function<void(UINT)> m_onMessage;

    // Linear search that returns TRUE if the message was logged at least once.
    BOOL Saw(UINT message) const
    {
        for (UINT nSeen : m_messages)
        {
            if (nSeen == message)
                return TRUE;
        }
        return FALSE;
    }

protected:
    // Forwarding to CWnd::WindowProc keeps message-map dispatch and default handling intact.
    // Because WM_NCCREATE shows up here, the object must already be attached when the first
    // message arrives.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        m_messages.push_back(message);
        if (m_onMessage)
            m_onMessage(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Number of handle-to-object entries in the current thread's permanent window map. Tests compare
// it before and after an operation to see how many windows that operation mapped.
size_t PermanentCount()
{
    return AfxGetHandleMapState()->m_windows.GetPermanentCount();
}

// A popup owner for the windows of a test, destroyed with the test.
class WindowTest : public ::testing::Test
{
protected:
    // The thread object is shared by every test, so its counters are zeroed first. The frame has
    // no parent, and if creating it fails the test stops.
    void SetUp() override
    {
        GetTestThread()->ResetCounts();
        ASSERT_TRUE(m_frame.CreateEx(0, TestWindowClass(), "Frame", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                     nullptr));
    }
    // Destroying the frame also destroys any child windows a test left behind. Pumping afterwards
    // lets posted messages and idle cleanup finish before the next test starts.
    void TearDown() override
    {
        m_frame.DestroyWindow();
        PumpUntilIdle();
    }

    CRecordingWnd m_frame;
};

// A dialog template with one edit control, laid out in memory.
std::vector<WORD> DialogTemplate()
{
    // The buffer starts as the zeroed fixed header. DLGTEMPLATE is packed to 2 bytes, so its 18
    // bytes give 9 words, and every field not set below stays 0: position, extended style.
    std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
    auto* pTemplate = reinterpret_cast<DLGTEMPLATE*>(words.data());
    pTemplate->style = WS_POPUP | WS_CAPTION;
    // Must equal the number of item templates appended below.
    pTemplate->cdit = 1;
    pTemplate->cx = 100;
    pTemplate->cy = 50;
    words.insert(words.end(), {0, 0, 0});  // no menu, default class, no title
    // With the 9-word header and the 3 empty words, the size is 12 words, which is even, so no
    // padding is added here.
    if (words.size() % 2)
        words.push_back(0);  // items start on a DWORD boundary
    // The item is built in its own zeroed buffer and copied in, so the pointer used to fill it
    // never points into `words` while that vector grows.
    std::vector<WORD> item(sizeof(DLGITEMTEMPLATE) / sizeof(WORD), 0);
    auto* pItem = reinterpret_cast<DLGITEMTEMPLATE*>(item.data());
    pItem->style = WS_CHILD | WS_VISIBLE;
    pItem->cx = 50;
    pItem->cy = 12;
    // The edit control's ID. The modeless-dialog case expects the focus notification from this
    // control to reach the dialog as WM_COMMAND.
    pItem->id = 100;
    words.insert(words.end(), item.begin(), item.end());
    words.insert(words.end(), {0xFFFF, 0x0081, 0, 0});  // class "Edit" by atom, no text, no data
    // Returned by value. The caller must keep the vector alive across CreateDlgIndirect, as the
    // modeless case does with a local.
    return words;
}

// One row of the creation table.
struct CreationCase
{
    const char* name;
    // Creates `wnd` with the frame as its parent and returns the creation result.
    std::function<BOOL(CWnd& wnd, CWnd& frame)> create;
    int nInnerChildren;          // windows the creation makes inside the outer one
    std::vector<UINT> messages;  // every message the object sees until creation returns
};

// The messages of a visible child's creation, from the first on.
const std::vector<UINT> kChildCreation = {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE,           WM_SIZE,
                                          WM_MOVE,     WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED};

} // namespace

// For each kind of creation, checks that the exact message sequence was seen, that the object is
// mapped to its handle, and that only that handle was added to the map. Windows made inside it
// must stay unmapped, and destruction must remove the mapping.
TEST_F(WindowTest, CreationAttachesTheObjectBeforeTheFirstMessageAndMapsOnlyTheOuterWindow)
{
    const CreationCase cases[] = {
        {"plain child",
         [](CWnd& wnd, CWnd& frame) {
             return wnd.Create(TestWindowClass(), "child", WS_VISIBLE, CRect(0, 0, 50, 50), &frame, 10);
         },
         0,
         kChildCreation},
        {"owner-drawn list box",
         [](CWnd& wnd, CWnd& frame) {
             return wnd.Create("LISTBOX", nullptr, WS_VISIBLE | LBS_OWNERDRAWFIXED, CRect(0, 0, 80, 80), &frame, 11);
         },
         0,
         kChildCreation},
        {"combo box with its edit",
         [](CWnd& wnd, CWnd& frame) {
             return wnd.Create("COMBOBOX", nullptr, WS_VISIBLE | CBS_DROPDOWN, CRect(0, 0, 80, 120), &frame, 12);
         },
         1,
         // The control fixes its styles, makes its edit and list (each
         // reported to it as a parent) and sizes itself to its edit.
         {WM_NCCREATE, WM_STYLECHANGING, WM_STYLECHANGED, WM_STYLECHANGING, WM_STYLECHANGED, WM_NCCALCSIZE, WM_CREATE,
          WM_PARENTNOTIFY, WM_PARENTNOTIFY, WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE, WM_SIZE,
          WM_MOVE}},
        {"modeless dialog",
         [](CWnd& wnd, CWnd& frame) {
             std::vector<WORD> dialog = DialogTemplate();
             return wnd.CreateDlgIndirect(reinterpret_cast<LPCDLGTEMPLATEA>(dialog.data()), &frame);
         },
         1,
         // Initialised, then activated with the focus in its edit, which
         // notifies it through WM_COMMAND.
         {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_INITDIALOG, WM_QUERYNEWPALETTE, WM_NCACTIVATE,
          WM_ACTIVATE, WM_COMMAND}},
    };
    for (const CreationCase& test : cases)
    {
        // Labels any failure with the case name.
        SCOPED_TRACE(test.name);
        // Taken per case, because the frame is already mapped.
        size_t nMappedBefore = PermanentCount();
        // A fresh object for each case. It goes out of scope only after its window has been
        // destroyed.
        CRecordingWnd wnd;
        ASSERT_TRUE(test.create(wnd, m_frame));

        // Compares the whole vector, so both order and count matter. A leading WM_NCCREATE proves
        // the object was attached before the first message.
        EXPECT_EQ(wnd.m_messages, test.messages);
        EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
        // Exactly one new entry, even for the combo box and the dialog, which create inner
        // windows.
        EXPECT_EQ(PermanentCount(), nMappedBefore + 1);
        int nChildren = 0;
        // Counts direct children only: the first child, then its siblings.
        for (HWND hChild = ::GetWindow(wnd.m_hWnd, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        {
            ++nChildren;
            EXPECT_EQ(CWnd::FromHandlePermanent(hChild), nullptr);
        }
        EXPECT_EQ(nChildren, test.nInnerChildren);

        // DestroyWindow must clear m_hWnd and drop the mapping, bringing the count back to where
        // it started.
        EXPECT_TRUE(wnd.DestroyWindow());
        EXPECT_EQ(wnd.m_hWnd, nullptr);
        EXPECT_EQ(PermanentCount(), nMappedBefore);
    }
}

// A window created inside another window's WM_CREATE, while the outer creation is still running,
// must get attached to its own object, and both handles must map to the right objects.
TEST_F(WindowTest, AWindowMadeDuringCreationGetsItsOwnObject)
{
    CRecordingWnd outer;
    CRecordingWnd inner;
    // The hook runs for every message, but only WM_CREATE, which arrives once, creates the inner
    // window.
    outer.m_onMessage = [&](UINT message) {
        if (message == WM_CREATE)
            inner.Create(TestWindowClass(), "inner", WS_VISIBLE, CRect(0, 0, 10, 10), &outer, 1);
    };
    ASSERT_TRUE(outer.Create(TestWindowClass(), "outer", WS_VISIBLE, CRect(0, 0, 50, 50), &m_frame, 2));
    ASSERT_NE(inner.m_hWnd, nullptr);
    EXPECT_EQ(::GetParent(inner.m_hWnd), outer.m_hWnd);
    EXPECT_TRUE(inner.Saw(WM_NCCREATE));
    EXPECT_EQ(CWnd::FromHandlePermanent(inner.m_hWnd), &inner);
    EXPECT_EQ(CWnd::FromHandlePermanent(outer.m_hWnd), &outer);
    // Destroying the parent takes the child window with it, and the inner object's handle is
    // expected to be cleared as well.
    outer.DestroyWindow();
    EXPECT_EQ(inner.m_hWnd, nullptr);
}

// An object that deletes itself in PostNcDestroy must not be touched again by the framework after
// that call.
TEST_F(WindowTest, PostNcDestroyIsTheLastCallAndMayDeleteTheObject)
{
    // Static for the local class; reset so that a repeated run starts afresh.
    static int s_nDeleted;
    // Reset here, because a static keeps its value across repeated runs.
    s_nDeleted = 0;
    class CSelfDeleting : public CWnd
    {
    protected:
        void PostNcDestroy() override
        {
            ++s_nDeleted;
            delete this;
        }
    };
    auto* pWnd = new CSelfDeleting;
    ASSERT_TRUE(pWnd->Create(TestWindowClass(), "", WS_VISIBLE, CRect(0, 0, 10, 10), &m_frame, 3));
    // Saved now, because after destruction pWnd points to freed memory.
    HWND hWnd = pWnd->m_hWnd;
    EXPECT_TRUE(pWnd->DestroyWindow());
    // Exactly one deletion, so PostNcDestroy ran once.
    EXPECT_EQ(s_nDeleted, 1);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
}

// Ending the object's scope while its window still exists must destroy the window.
TEST_F(WindowTest, AnObjectDestroyedBeforeItsWindowTakesTheWindowWithIt)
{
    HWND hWnd = nullptr;
    {
        CRecordingWnd wnd;
        ASSERT_TRUE(wnd.Create(TestWindowClass(), "", WS_VISIBLE, CRect(0, 0, 10, 10), &m_frame, 4));
        hWnd = wnd.m_hWnd;
    }
    EXPECT_FALSE(::IsWindow(hWnd));
}

// A window created directly through the API has no object. FromHandle wraps it in a temporary
// object, returns the same wrapper on repeated calls, and still returns the permanent object for
// mapped windows.
TEST_F(WindowTest, TemporaryObjectsWrapForeignWindowsUntilIdle)
{
    HWND hForeign = ::CreateWindowExA(0, TestWindowClass(), "", WS_CHILD, 0, 0, 5, 5, m_frame.m_hWnd, nullptr,
                                      nullptr, nullptr);
    CWnd* pTemp = CWnd::FromHandle(hForeign);
    ASSERT_NE(pTemp, nullptr);
    EXPECT_EQ(pTemp->m_hWnd, hForeign);
    EXPECT_EQ(CWnd::FromHandle(hForeign), pTemp);
    EXPECT_EQ(CWnd::FromHandlePermanent(hForeign), nullptr);
    EXPECT_EQ(CWnd::FromHandle(m_frame.m_hWnd), &m_frame);
    // GetCount must leave permanent entries out, since it is expected to fall to 0 while the frame
    // stays mapped.
    EXPECT_GT(AfxGetHandleMapState()->m_windows.GetCount(), 0u);

    ::PostMessageA(m_frame.m_hWnd, WM_NULL, 0, 0);
    // The idle pass is expected to discard the temporary wrappers.
    PumpUntilIdle();
    EXPECT_EQ(AfxGetHandleMapState()->m_windows.GetCount(), 0u);
    EXPECT_TRUE(::IsWindow(hForeign));  // a wrapper never destroys its window
    ::DestroyWindow(hForeign);
}

// Our subclass sits between the class procedure and a procedure installed later by other code.
// Unsubclassing must keep both of the others reachable without ever calling the freed object.
// Subclassing again must take our old place instead of adding a layer.
TEST_F(WindowTest, UnsubclassingUnderAnotherSubclasserKeepsTheChainWhole)
{
    // Static for the captureless procedures; reset so that a repeated run
    // starts afresh.
    static int s_nOriginal;
    static int s_nLater;
    static WNDPROC s_pfnBeforeLater;
    s_nOriginal = 0;
    s_nLater = 0;
    s_pfnBeforeLater = nullptr;
    // A private message. The captureless procedures compare against the same value written out.
    const UINT kProbe = WM_APP + 7;
    WNDCLASSA wc = {};
    // A captureless lambda converts to WNDPROC. It counts the probe and then does default
    // handling.
    wc.lpfnWndProc = [](HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_APP + 7)
            ++s_nOriginal;
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    };
    wc.hInstance = ::GetModuleHandleA(nullptr);
    // A class name of its own, so registering it cannot clash with TestWindowClass.
    wc.lpszClassName = "LantroveChainOriginal";
    ASSERT_TRUE(AfxRegisterClass(&wc));
    HWND hWnd = ::CreateWindowExA(0, wc.lpszClassName, "", WS_CHILD, 0, 0, 5, 5, m_frame.m_hWnd, nullptr, nullptr,
                                  nullptr);

    // Held by unique_ptr, so the object can be freed partway through the test.
    auto pWnd = std::make_unique<CRecordingWnd>();
    ASSERT_TRUE(pWnd->SubclassWindow(hWnd));
    // A procedure installed after ours, as another library would.
    s_pfnBeforeLater = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(
        hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (message == WM_APP + 7)
                ++s_nLater;
            // Chains to the procedure that SetWindowLongPtrA replaced, which at that point is the
            // framework's subclass procedure.
            return ::CallWindowProcA(s_pfnBeforeLater, h, message, wParam, lParam);
        })));

    ::SendMessageA(hWnd, kProbe, 0, 0);
    // The later procedure, our object and the class procedure each saw the single probe exactly
    // once.
    EXPECT_EQ(s_nLater, 1);
    EXPECT_EQ(s_nOriginal, 1);
    EXPECT_EQ(std::count(pWnd->m_messages.begin(), pWnd->m_messages.end(), kProbe), 1);

    // Succeeds even though our procedure is no longer at the top of the chain.
    EXPECT_EQ(pWnd->UnsubclassWindow(), hWnd);
    pWnd.reset();  // the chain must not call the freed object
    ::SendMessageA(hWnd, kProbe, 0, 0);
    // After the object is freed, the probe still passes through both remaining procedures once
    // each.
    EXPECT_EQ(s_nLater, 2);
    EXPECT_EQ(s_nOriginal, 2);

    // Subclassed again: the new object takes our procedure's place in the
    // chain rather than adding a second one above the later procedure.
    CRecordingWnd again;
    ASSERT_TRUE(again.SubclassWindow(hWnd));
    ::SendMessageA(hWnd, kProbe, 0, 0);
    EXPECT_EQ(s_nLater, 3);
    EXPECT_EQ(s_nOriginal, 3);
    // Exactly one sighting, so the chain does not contain two framework layers.
    EXPECT_EQ(std::count(again.m_messages.begin(), again.m_messages.end(), kProbe), 1);
    EXPECT_TRUE(again.DestroyWindow());
    // The thread state's m_passThrough is expected to be empty once the window is gone.
    EXPECT_TRUE(AfxGetThreadState()->m_passThrough.empty());
}

// With nothing else in the chain, unsubclassing restores the exact previous procedure and removes
// the mapping.
TEST_F(WindowTest, UnsubclassingPutsThePreviousProcedureBack)
{
    HWND hWnd = ::CreateWindowExA(0, TestWindowClass(), "", WS_CHILD, 0, 0, 5, 5, m_frame.m_hWnd, nullptr, nullptr,
                                  nullptr);
    WNDPROC pfnBefore = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
    CRecordingWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(hWnd));
    // A second, temporary object is refused while the first one holds the window.
    EXPECT_FALSE(CRecordingWnd().SubclassWindow(hWnd));  // one object per window
    EXPECT_EQ(wnd.UnsubclassWindow(), hWnd);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hWnd, GWLP_WNDPROC)), pfnBefore);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    ::DestroyWindow(hWnd);
}

// The grandchild's owner starts out as its parent. SetOwner changes only the owner: GetParentOwner
// still follows parents, and GetTopLevelParent climbs to the frame.
TEST_F(WindowTest, RelativesOwnerParentAndTopLevel)
{
    CRecordingWnd child;
    CRecordingWnd grandChild;
    CRecordingWnd owned;
    ASSERT_TRUE(child.Create(TestWindowClass(), "", WS_VISIBLE, CRect(0, 0, 50, 50), &m_frame, 1));
    ASSERT_TRUE(grandChild.Create(TestWindowClass(), "", WS_VISIBLE, CRect(0, 0, 20, 20), &child, 2));
    // A popup whose parent argument is a child window.
    ASSERT_TRUE(owned.CreateEx(0, TestWindowClass(), "", WS_POPUP, 0, 0, 10, 10, grandChild.m_hWnd, nullptr));

    EXPECT_EQ(grandChild.GetParent(), &child);
    EXPECT_EQ(grandChild.GetOwner(), &child);
    grandChild.SetOwner(&owned);
    EXPECT_EQ(grandChild.GetOwner(), &owned);
    EXPECT_EQ(grandChild.GetParentOwner(), &child);
    EXPECT_EQ(grandChild.GetTopLevelParent(), &m_frame);
    // The popup is owned by the top-level window of the chain it was given.
    EXPECT_EQ(owned.GetParentOwner(), &m_frame);
    // A popup is its own top-level parent.
    EXPECT_EQ(owned.GetTopLevelParent(), &owned);
    EXPECT_EQ(owned.GetTopLevelOwner(), &m_frame);
    EXPECT_EQ(m_frame.GetTopLevelOwner(), &m_frame);
    owned.DestroyWindow();
}

// The fourth argument decides depth: FALSE reaches only direct children, TRUE reaches
// grandchildren as well. The foreign static becomes observable only once the spy has subclassed
// it.
TEST_F(WindowTest, SendMessageToDescendantsReachesDeepOrPermanentOnly)
{
    const UINT kProbe = WM_APP + 3;
    CRecordingWnd child;
    CRecordingWnd grandChild;
    ASSERT_TRUE(child.Create(TestWindowClass(), "", WS_VISIBLE, CRect(0, 0, 50, 50), &m_frame, 1));
    ASSERT_TRUE(grandChild.Create(TestWindowClass(), "", WS_VISIBLE, CRect(0, 0, 20, 20), &child, 2));
    // Created through the API, so it has no object until the spy subclasses it.
    HWND hForeign = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 5, 5, child.m_hWnd, nullptr, nullptr, nullptr);
    CRecordingWnd spy;  // counts what reaches the foreign window through a later subclass

    auto count = [kProbe](const CRecordingWnd& wnd) {
        return std::count(wnd.m_messages.begin(), wnd.m_messages.end(), kProbe);
    };
    m_frame.SendMessageToDescendants(kProbe, 0, 0, FALSE, FALSE);
    EXPECT_EQ(count(child), 1);
    EXPECT_EQ(count(grandChild), 0);
    m_frame.SendMessageToDescendants(kProbe, 0, 0, TRUE, TRUE);
    EXPECT_EQ(count(child), 2);
    EXPECT_EQ(count(grandChild), 1);
    ASSERT_TRUE(spy.SubclassWindow(hForeign));
    m_frame.SendMessageToDescendants(kProbe, 0, 0, TRUE, FALSE);
    // The third call still reaches the grandchild and now also reaches the subclassed foreign
    // window.
    EXPECT_EQ(count(grandChild), 2);
    EXPECT_EQ(count(spy), 1);
}

// The child covers 10..40 on both axes and has ID 77, so the point (20, 20) hits it. The info is
// filled with the frame as owner and the child's handle as tool ID. A miss returns -1, even with a
// null info pointer.
TEST_F(WindowTest, ToolHitTestFindsTheChildUnderThePoint)
{
    CRecordingWnd child;
    ASSERT_TRUE(child.Create(TestWindowClass(), "", WS_VISIBLE, CRect(10, 10, 40, 40), &m_frame, 77));
    TTTOOLINFOA ti = {};
    ti.cbSize = TTTOOLINFOA_V2_SIZE;
    EXPECT_EQ(m_frame.OnToolHitTest(CPoint(20, 20), &ti), 77);
    EXPECT_EQ(ti.hwnd, m_frame.m_hWnd);
    EXPECT_EQ(ti.uId, reinterpret_cast<UINT_PTR>(child.m_hWnd));
    EXPECT_TRUE(ti.uFlags & TTF_IDISHWND);
    EXPECT_EQ(m_frame.OnToolHitTest(CPoint(100, 100), nullptr), -1);

    // The tooltip flag is clear at first and set by EnableToolTips.
    EXPECT_FALSE(m_frame.m_nFlags & WF_TOOLTIPS);
    m_frame.EnableToolTips();
    EXPECT_TRUE(m_frame.m_nFlags & WF_TOOLTIPS);
}

namespace {

// Registered during static initialisation. The same string yields the same value anywhere in the
// session.
UINT s_nRegisteredProbe = ::RegisterWindowMessageA("LantroveTestProbe");

// A window whose map covers each kind of entry; the derived class hides one.
class CMappedWnd : public CWnd
{
public:
    // Names of the handlers called, in order. A trailing "?" marks an argument the tests did not
    // expect.
    std::vector<CString> m_calls;

protected:
    LRESULT OnPlain(WPARAM wParam, LPARAM) { m_calls.push_back(wParam == 1 ? "plain" : "plain?"); return 11; }
    LRESULT OnRegistered(WPARAM, LPARAM) { m_calls.push_back("registered"); return 12; }
    // Default passes WM_SETTEXT to the previous procedure, so the text is really set and its TRUE
    // result comes back as TRUE + 1.
    LRESULT OnDefaulted(WPARAM, LPARAM)
    {
        m_calls.push_back("defaulted");
        return Default() + 1;  // the previous procedure sees the same message
    }
    void OnOpen() { m_calls.push_back("open"); }
    // The range is inclusive, so 205 is handled and 211 is not.
    void OnRange(UINT nID) { m_calls.push_back(nID == 205 ? "range 205" : "range?"); }
    // Returning FALSE from an extended command handler reports the command as unhandled, even
    // though the handler ran.
    BOOL OnDeclined(UINT) { m_calls.push_back("declined"); return FALSE; }
    void OnTimer(UINT_PTR nIDEvent) { m_calls.push_back(nIDEvent == 9 ? "timer 9" : "timer?"); }

    DECLARE_MESSAGE_MAP()
};

// One entry of each kind, so a single window can test every dispatch path.
BEGIN_MESSAGE_MAP(CMappedWnd, CWnd)
    ON_MESSAGE(WM_APP + 1, OnPlain)
    ON_REGISTERED_MESSAGE(s_nRegisteredProbe, OnRegistered)
    ON_MESSAGE(WM_SETTEXT, OnDefaulted)
    ON_COMMAND(100, OnOpen)
    ON_COMMAND_RANGE(200, 210, OnRange)
    ON_COMMAND_EX(300, OnDeclined)
    ON_WM_TIMER()
END_MESSAGE_MAP()

class CDerivedMappedWnd : public CMappedWnd
{
protected:
    LRESULT OnPlainDerived(WPARAM, LPARAM) { m_calls.push_back("derived"); return 21; }
    void OnAfterDecline() { m_calls.push_back("base of decline"); }

    DECLARE_MESSAGE_MAP()
};

// Only WM_APP + 1 is overridden. All other entries are found through the base map.
BEGIN_MESSAGE_MAP(CDerivedMappedWnd, CMappedWnd)
    ON_MESSAGE(WM_APP + 1, OnPlainDerived)
END_MESSAGE_MAP()

// A button and a static control that handle their own notifications.
class CReflectingButton : public CWnd
{
public:
    // Counts the clicks that were reflected back to the button.
    int m_nClicks = 0;

protected:
    void OnClicked() { ++m_nClicks; }

    DECLARE_MESSAGE_MAP()
};

// BN_CLICKED, which the button sends to its parent, is handled by the button's own map.
BEGIN_MESSAGE_MAP(CReflectingButton, CWnd)
    ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

class CColouredStatic : public CWnd
{
public:
    CBrush m_brush{RGB(1, 2, 3)};

protected:
    // The text colour is set for every kind of request. Only CTLCOLOR_STATIC gets the brush.
    // Returning null declines, which leaves the answer to the parent's default handling.
    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor)
    {
        pDC->SetTextColor(RGB(9, 9, 9));
        return nCtlColor == CTLCOLOR_STATIC ? static_cast<HBRUSH>(m_brush) : nullptr;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColouredStatic, CWnd)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

// The parent counts the notifications it still sees.
class CNotifiedParent : public CRecordingWnd
{
public:
    int m_nParentClicks = 0;
    int m_nParentNotifies = 0;
    int m_nReflectedNotifies = 0;

protected:
    void OnChildClicked() { ++m_nParentClicks; }
    // Answers with the sender's ID, so a result of 502 shows that the parent handled it.
    void OnChildNotify(NMHDR* pNMHDR, LRESULT* pResult)
    {
        ++m_nParentNotifies;
        *pResult = static_cast<LRESULT>(pNMHDR->idFrom);
    }

    DECLARE_MESSAGE_MAP()
};

// Entries only for IDs 501 and 502, so the reflected button with ID 500 never reaches the parent's
// click counter.
BEGIN_MESSAGE_MAP(CNotifiedParent, CRecordingWnd)
    ON_CONTROL(BN_CLICKED, 501, OnChildClicked)
    ON_NOTIFY(NM_CLICK, 502, OnChildNotify)
END_MESSAGE_MAP()

class CNotifyingChild : public CWnd
{
public:
    int m_nOwn = 0;

protected:
    // 42 as the result shows that the reflected handler answered.
    void OnOwnClick(NMHDR*, LRESULT* pResult)
    {
        ++m_nOwn;
        *pResult = 42;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNotifyingChild, CWnd)
    ON_NOTIFY_REFLECT(NM_CLICK, OnOwnClick)
END_MESSAGE_MAP()

} // namespace

// Walks every kind of map entry through one derived window and checks the log for the exact order
// of handlers called.
TEST_F(WindowTest, MessageMapsDispatchMessagesCommandsAndRanges)
{
    CDerivedMappedWnd wnd;
    ASSERT_TRUE(wnd.Create(TestWindowClass(), "", WS_VISIBLE, CRect(0, 0, 10, 10), &m_frame, 1));
    EXPECT_EQ(wnd.SendMessage(WM_APP + 1, 1), 21);  // the derived entry hides the base one
    EXPECT_EQ(wnd.SendMessage(s_nRegisteredProbe), 12);
    // WM_SETTEXT's default TRUE plus the handler's 1.
    EXPECT_EQ(wnd.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("text")), TRUE + 1);
    CString strText;
    wnd.GetWindowText(strText);
    EXPECT_STREQ(strText, "text");
    wnd.SendMessage(WM_COMMAND, 100);
    // A high word of 1 still dispatches to the range handler with ID 205.
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(205, 1));  // from an accelerator
    // Logs "declined" but returns FALSE.
    EXPECT_FALSE(wnd.OnCmdMsg(300, 0, nullptr, nullptr));
    EXPECT_FALSE(wnd.OnCmdMsg(211, 0, nullptr, nullptr));
    wnd.SendMessage(WM_TIMER, 9);

    AFX_CMDHANDLERINFO info = {};
    // Asking for handler info finds the handler without calling it, which is why "open" appears
    // only once in the expected log.
    EXPECT_TRUE(wnd.OnCmdMsg(100, 0, nullptr, &info));
    EXPECT_EQ(info.pTarget, &wnd);
    std::vector<CString> expected = {"derived", "registered", "defaulted", "open", "range 205", "declined", "timer 9"};
    EXPECT_EQ(wnd.m_calls, expected);
}

// A control's notification goes to its own map first. The parent sees it only when the control has
// no reflected entry or declines.
TEST_F(WindowTest, NotificationsAreReflectedToTheControlsObject)
{
    CNotifiedParent parent;
    ASSERT_TRUE(parent.Create(TestWindowClass(), "", WS_VISIBLE, CRect(0, 0, 200, 100), &m_frame, 1));

    CReflectingButton button;
    ASSERT_TRUE(button.Create("BUTTON", "b", WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 40, 20), &parent, 500));
    // The click sends BN_CLICKED to the parent, which reflects it to the button.
    button.SendMessage(BM_CLICK);
    EXPECT_EQ(button.m_nClicks, 1);
    EXPECT_EQ(parent.m_nParentClicks, 0);

    // A control without a reflected entry leaves the notification to the parent.
    CWnd plainButton;
    // A plain object has no reflected entry, so the parent's ON_CONTROL for 501 runs.
    ASSERT_TRUE(plainButton.Create("BUTTON", "p", WS_VISIBLE | BS_PUSHBUTTON, CRect(50, 0, 90, 20), &parent, 501));
    plainButton.SendMessage(BM_CLICK);
    EXPECT_EQ(parent.m_nParentClicks, 1);

    CNotifyingChild child;
    CWnd other;
    // Both children use ID 502, so reflection must be chosen by hwndFrom, not by ID.
    ASSERT_TRUE(child.Create(TestWindowClass(), "", WS_VISIBLE, CRect(0, 30, 10, 40), &parent, 502));
    ASSERT_TRUE(other.Create(TestWindowClass(), "", WS_VISIBLE, CRect(0, 50, 10, 60), &parent, 502));
    NMHDR nm = {child.m_hWnd, 502, static_cast<UINT>(NM_CLICK)};
    // The child's reflected handler answers 42, and the parent's handler does not run.
    EXPECT_EQ(parent.SendMessage(WM_NOTIFY, 502, reinterpret_cast<LPARAM>(&nm)), 42);
    EXPECT_EQ(child.m_nOwn, 1);
    nm.hwndFrom = other.m_hWnd;
    // This child has no reflected entry, so the parent answers with idFrom.
    EXPECT_EQ(parent.SendMessage(WM_NOTIFY, 502, reinterpret_cast<LPARAM>(&nm)), 502);
    EXPECT_EQ(parent.m_nParentNotifies, 1);

    CColouredStatic text;
    ASSERT_TRUE(text.Create("STATIC", "t", WS_VISIBLE, CRect(0, 70, 40, 90), &parent, 503));
    // The control's own DC, so the text colour set in CtlColor can be read back from it.
    HDC hDC = ::GetDC(text.m_hWnd);
    LRESULT hBrush = parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC),
                                        reinterpret_cast<LPARAM>(text.m_hWnd));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(hBrush), static_cast<HBRUSH>(text.m_brush));
    EXPECT_EQ(::GetTextColor(hDC), RGB(9, 9, 9));
    // Another colour kind: the control declines, the parent's default answers.
    LRESULT hDefault = parent.SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(hDC),
                                          reinterpret_cast<LPARAM>(text.m_hWnd));
    // The request is not a static one, so the control returns null and a different brush comes
    // back.
    EXPECT_NE(reinterpret_cast<HBRUSH>(hDefault), static_cast<HBRUSH>(text.m_brush));
    ::ReleaseDC(text.m_hWnd, hDC);
}
