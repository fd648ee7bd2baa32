#include "CommandBarsFrameFixture.h"

#include "CWinThread.h"
#include "CXTPCommandBars.h"
#include "CXTPCommandBarsOptions.h"
#include "CXTPControl.h"
#include "CXTPControlButton.h"
#include "CXTPControlComboBox.h"
#include "CXTPControls.h"
#include "CXTPCustomizeDropSource.h"
#include "CXTPPopupBar.h"
#include "CXTPResourceLoader.h"
#include "CXTPToolBar.h"
#include "FrameworkTestHelpers.h"
#include "ThemeTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace
{

const int kSecondOne = 40501;
const int kSecondTwo = 40502;

// The test frame in customize mode with a second toolbar "Second" docked
// below "Standard"; a hidden window stands for the customize dialog.
class CustomizeDrag : public CommandBarsFrameTest
{
protected:
    void SetUp() override
    {
        CommandBarsFrameTest::SetUp();
        m_pSecond = m_pBars->Add("Second", xtpBarBottom);
        ASSERT_NE(m_pSecond, nullptr);
        m_pSecond->SetBarID(500);
        for (int nId : {kSecondOne, kSecondTwo})
        {
            CXTPControl* pControl = new CXTPControlButton;
            pControl->SetID(nId);
            pControl->SetCaption(nId == kSecondOne ? "One" : "Two");
            pControl->SetStyle(xtpButtonCaption);
            m_pSecond->GetControls()->Append(pControl);
        }
        m_hDialog = ::CreateWindowExA(0, TestWindowClass(), "Customize", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                      ::GetModuleHandleA(nullptr), nullptr);
        m_dialog.Attach(m_hDialog);
        Settle();
    }
    void TearDown() override
    {
        if (m_pBars)
            m_pBars->SetCustomizeMode(static_cast<CWnd*>(nullptr));
        m_dialog.Detach();
        ::DestroyWindow(m_hDialog);
        CommandBarsFrameTest::TearDown();
    }
    void Customize() { m_pBars->SetCustomizeMode(&m_dialog); }

    std::vector<int> Ids(CXTPToolBar* pBar) const
    {
        std::vector<int> ids;
        for (int i = 0; i < pBar->GetControlCount(); ++i)
            if (!pBar->GetControl(i)->GetTemporary())
                ids.push_back(pBar->GetControl(i)->GetID());
        return ids;
    }
    CPoint Centre(CXTPToolBar* pBar, int nId) { return ScreenCentre(pBar, pBar->GetControls()->FindControl(nId)); }

    // Press at one point, move in steps to another, then the rest of the
    // gesture (which releases the button).
    static void PressAndMove(CPoint ptFrom, CPoint ptTo)
    {
        SendMouse(MOUSEEVENTF_MOVE, ptFrom.x, ptFrom.y);
        ::Sleep(20);
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        ::Sleep(20);
        for (int i = 1; i <= 4; ++i)
        {
            SendMouse(MOUSEEVENTF_MOVE, ptFrom.x + (ptTo.x - ptFrom.x) * i / 4, ptFrom.y + (ptTo.y - ptFrom.y) * i / 4);
            ::Sleep(20);
        }
    }

    // Waits (with a generous bound) until the screen shows the cursor.
    static bool WaitForCursor(HCURSOR hCursor)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end)
        {
            CURSORINFO info = {};
            info.cbSize = sizeof(info);
            if (::GetCursorInfo(&info) && info.hCursor == hCursor)
                return true;
            ::Sleep(5);
        }
        return false;
    }

    CXTPToolBar* m_pSecond = nullptr;
    HWND m_hDialog = nullptr;
    CWnd m_dialog;
};

TEST_F(CustomizeDrag, GesturesMoveCopyRemoveOrLeaveTheButton)
{
    enum Gesture
    {
        toSecond,
        toSecondWithCtrl,
        toDesktop,
        click,
        escape,
        rightButton,
        toHiddenSecond
    };
    struct Case
    {
        const char* name;
        Gesture gesture;
        bool bStandardKeeps;
        bool bSecondGets;
    };
    const Case cases[] = {
        {"moved to another toolbar", toSecond, false, true},
        {"copied with Ctrl", toSecondWithCtrl, true, true},
        {"dropped on the desktop", toDesktop, false, false},
        {"clicked", click, true, false},
        {"Esc mid-drag", escape, true, false},
        {"right press mid-drag", rightButton, true, false},
        {"a hidden bar is never the target", toHiddenSecond, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Customize();
        if (c.gesture == toHiddenSecond)
        {
            m_pSecond->SetVisible(FALSE);
            Settle();
        }
        const CPoint ptFrom = Centre(m_pToolBar, kNew);
        CRect rcSecond = WindowOf(m_pSecond);
        const CPoint ptSecond(rcSecond.right - 6, rcSecond.CenterPoint().y);
        const CRect rcFrame = WindowOf(m_pFrame);
        const CPoint ptDesktop(rcFrame.right + 60, rcFrame.top + 60);
        const CPoint ptTo = c.gesture == toDesktop ? ptDesktop : ptSecond;
        const HCURSOR hCopyCursor = m_pBars->GetDropSource()->GetCopyCursor();
        bool bCopyCursorSeen = false;
        ASSERT_TRUE(PlayInput([&] {
            switch (c.gesture)
            {
            case click:
                SendMouse(MOUSEEVENTF_MOVE, ptFrom.x, ptFrom.y);
                ::Sleep(20);
                SendMouse(MOUSEEVENTF_LEFTDOWN);
                ::Sleep(20);
                SendMouse(MOUSEEVENTF_LEFTUP);
                break;
            case toSecondWithCtrl:
                // Wine takes the modifiers of mouse input from the X server,
                // so Ctrl goes down after the last move: the drag switches
                // to copying at once, without a move.
                PressAndMove(ptFrom, ptTo);
                SendKey(VK_CONTROL, FALSE);
                bCopyCursorSeen = WaitForCursor(hCopyCursor);
                SendMouse(MOUSEEVENTF_LEFTUP);
                ::Sleep(20);
                SendKey(VK_CONTROL, TRUE);
                break;
            case escape:
                PressAndMove(ptFrom, ptTo);
                SendKey(VK_ESCAPE, FALSE);
                SendKey(VK_ESCAPE, TRUE);
                ::Sleep(20);
                SendMouse(MOUSEEVENTF_LEFTUP);
                break;
            case rightButton:
                PressAndMove(ptFrom, ptTo);
                SendMouse(MOUSEEVENTF_RIGHTDOWN);
                ::Sleep(20);
                SendMouse(MOUSEEVENTF_RIGHTUP);
                SendMouse(MOUSEEVENTF_LEFTUP);
                break;
            default:
                PressAndMove(ptFrom, ptTo);
                SendMouse(MOUSEEVENTF_LEFTUP);
                break;
            }
        }));
        Settle();
        const std::vector<int> standard = Ids(m_pToolBar);
        const std::vector<int> second = Ids(m_pSecond);
        EXPECT_EQ(std::count(standard.begin(), standard.end(), kNew), c.bStandardKeeps ? 1 : 0);
        EXPECT_EQ(std::count(second.begin(), second.end(), kNew), c.bSecondGets ? 1 : 0);
        if (c.gesture == toSecondWithCtrl)
        {
            EXPECT_TRUE(bCopyCursorSeen);
        }
        // The drag left nothing behind: no capture, no marker.
        EXPECT_EQ(::GetCapture(), nullptr);
        EXPECT_TRUE(m_pSecond->GetDropMarker().IsRectEmpty());
        EXPECT_TRUE(m_pToolBar->GetDropMarker().IsRectEmpty());
    }
}

// A label takes part in a customize drag only when it may be customized;
// otherwise a press on it leaves everything where it was.
TEST_F(CustomizeDrag, ALabelIsDraggedOnlyWhenItMayBeCustomized)
{
    const int kLabel = 40503;
    for (const bool bCustomizable : {true, false})
    {
        SCOPED_TRACE(bCustomizable ? "customizable" : "not customizable");
        TearDown();
        SetUp();
        CXTPControl* pLabel = m_pSecond->GetControls()->Add(xtpControlLabel, kLabel);
        ASSERT_NE(pLabel, nullptr);
        pLabel->SetCaption("Label");
        if (bCustomizable)
            pLabel->SetFlags(pLabel->GetFlags() & ~xtpFlagNoCustomize);
        Settle();
        Customize();
        const CPoint ptFrom = Centre(m_pSecond, kLabel);
        const CRect rcStandard = WindowOf(m_pToolBar);
        const CPoint ptTo(rcStandard.right - 6, rcStandard.CenterPoint().y);
        ASSERT_TRUE(PlayInput([&] {
            PressAndMove(ptFrom, ptTo);
            SendMouse(MOUSEEVENTF_LEFTUP);
        }));
        Settle();
        const std::vector<int> standard = Ids(m_pToolBar);
        const std::vector<int> second = Ids(m_pSecond);
        EXPECT_EQ(std::count(standard.begin(), standard.end(), kLabel), bCustomizable ? 1 : 0);
        EXPECT_EQ(std::count(second.begin(), second.end(), kLabel), bCustomizable ? 0 : 1);
        EXPECT_EQ(::GetCapture(), nullptr);
    }
}

// Alt held over a button outside customize mode starts a customize drag.
// Wine takes the modifiers of mouse input from the X server, so the press
// arrives with the thread's key state showing Alt; the drag itself is real
// input, played once the drag holds the capture.
TEST_F(CustomizeDrag, AltDragMovesAButtonOutsideCustomizeMode)
{
    m_pBars->SetCustomizeAvail(TRUE);
    CXTPControl* pNew = m_pToolBar->GetControls()->FindControl(kNew);
    const CPoint ptFrom = Centre(m_pToolBar, kNew);
    const CRect rcSecond = WindowOf(m_pSecond);
    const CPoint ptTo(rcSecond.right - 6, rcSecond.CenterPoint().y);
    const DWORD nThread = ::GetCurrentThreadId();
    std::atomic<bool> bPlayed(false);
    std::thread player([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        GUITHREADINFO info = {};
        info.cbSize = sizeof(info);
        while (std::chrono::steady_clock::now() < end)
        {
            if (::GetGUIThreadInfo(nThread, &info) && info.hwndCapture)
            {
                // The button goes down where the cursor already is.
                SendMouse(MOUSEEVENTF_LEFTDOWN);
                ::Sleep(20);
                for (int i = 1; i <= 4; ++i)
                {
                    SendMouse(MOUSEEVENTF_MOVE, ptFrom.x + (ptTo.x - ptFrom.x) * i / 4,
                              ptFrom.y + (ptTo.y - ptFrom.y) * i / 4);
                    ::Sleep(20);
                }
                SendMouse(MOUSEEVENTF_LEFTUP);
                bPlayed = true;
                return;
            }
            ::Sleep(5);
        }
    });
    ::SetCursorPos(ptFrom.x, ptFrom.y);
    PumpUntilIdle();
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_MENU] |= 0x80;
    ::SetKeyboardState(keys);
    CPoint ptClient = ptFrom;
    ::ScreenToClient(m_pToolBar->GetSafeHwnd(), &ptClient);
    const BOOL bTaken = m_pToolBar->OnCustomizePress(pNew, ptClient);
    keys[VK_MENU] &= ~0x80;
    ::SetKeyboardState(keys);
    player.join();
    EXPECT_TRUE(bPlayed);
    EXPECT_TRUE(bTaken);
    Settle();
    EXPECT_FALSE(m_pBars->IsCustomizeMode());
    const std::vector<int> second = Ids(m_pSecond);
    EXPECT_EQ(std::count(second.begin(), second.end(), kNew), 1);
    EXPECT_EQ(m_pToolBar->GetControls()->FindControl(kNew), nullptr);
    // Without Alt the press is the control's own.
    EXPECT_FALSE(m_pToolBar->OnCustomizePress(m_pToolBar->GetControls()->FindControl(kSave), ptClient));
}

// The selected combo box's right edge dragged with the mouse: the width
// stops at the combo's minimum; Esc keeps the old width.
TEST_F(CustomizeDrag, ACustomizeResizeStopsAtTheMinimumAndEscCancels)
{
    struct Case
    {
        const char* name;
        bool bEscape;
    };
    const Case cases[] = {{"below the minimum", false}, {"Esc", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        CXTPControlComboBox* pCombo = new CXTPControlComboBox;
        pCombo->SetID(40600);
        pCombo->SetWidth(120);
        m_pSecond->GetControls()->Append(pCombo);
        Customize();
        Settle();
        m_pBars->SetDragControl(pCombo);
        Settle();
        const CRect rc = pCombo->GetRect();
        CPoint ptEdge(rc.right - 1, rc.CenterPoint().y);
        ::ClientToScreen(m_pSecond->GetSafeHwnd(), &ptEdge);
        const CPoint ptTo(ptEdge.x - 200, ptEdge.y);
        ASSERT_TRUE(PlayInput([&] {
            PressAndMove(ptEdge, ptTo);
            if (c.bEscape)
            {
                SendKey(VK_ESCAPE, FALSE);
                SendKey(VK_ESCAPE, TRUE);
                ::Sleep(20);
            }
            SendMouse(MOUSEEVENTF_LEFTUP);
        }));
        Settle();
        EXPECT_EQ(pCombo->GetWidth(), c.bEscape ? 120 : pCombo->GetCustomizeMinWidth());
        EXPECT_EQ(::GetCapture(), nullptr);
        // The resize kept the combo where it was, selected.
        EXPECT_EQ(m_pSecond->GetControls()->FindControl(40600), pCombo);
        EXPECT_EQ(m_pBars->GetDragControl(), pCombo);
    }
}

// The drop marker drawn while a button is dragged over "Second".
TEST_F(CustomizeDrag, TheDropMarkerIsAnInvertedIShape)
{
    Customize();
    CXTPControl* pNew = m_pToolBar->GetControls()->FindControl(kNew);
    CXTPControl* pTwo = m_pSecond->GetControls()->FindControl(kSecondTwo);
    const CRect rcTwo = pTwo->GetRect();
    // Just before "Two": the marker lies at its leading edge.
    EXPECT_NE(m_pSecond->OnCustomizeDragOver(pNew, CPoint(rcTwo.left + 2, rcTwo.CenterPoint().y)), 0u);
    const CRect rcMarker = m_pSecond->GetDropMarker();
    EXPECT_EQ(rcMarker, CRect(rcTwo.left, rcTwo.top, rcTwo.left + 6, rcTwo.bottom));

    const CRect rcClient = ClientOf(m_pSecond);
    CDibSurface withMarker(rcClient.Width(), rcClient.Height(), RGB(255, 255, 255));
    PrintBar(m_pSecond, withMarker);
    EXPECT_TRUE(withMarker.WritePng("customize_drop_marker.png"));
    m_pSecond->OnCustomizeDragLeave();
    EXPECT_TRUE(m_pSecond->GetDropMarker().IsRectEmpty());
    CDibSurface without(rcClient.Width(), rcClient.Height(), RGB(255, 255, 255));
    PrintBar(m_pSecond, without);

    // Every pixel of the I-shape is the other picture's inverted with the
    // button face colour; the pixels beside it are unchanged.
    const COLORREF clrFace = ::GetSysColor(COLOR_BTNFACE);
    auto inverted = [clrFace](COLORREF clr) { return RGB(GetRValue(clr) ^ GetRValue(clrFace), GetGValue(clr) ^ GetGValue(clrFace), GetBValue(clr) ^ GetBValue(clrFace)); };
    const int yMiddle = rcMarker.top + rcMarker.Height() / 2;
    const CPoint shape[] = {{rcMarker.left, rcMarker.top},          {rcMarker.right - 2, rcMarker.top + 1},
                            {rcMarker.left + 2, yMiddle},           {rcMarker.left + 3, rcMarker.bottom - 3},
                            {rcMarker.left + 1, rcMarker.bottom - 2}, {rcMarker.left, rcMarker.bottom - 1}};
    for (const CPoint& pt : shape)
        EXPECT_EQ(withMarker.Pixel(pt.x, pt.y), inverted(without.Pixel(pt.x, pt.y))) << pt.x << "," << pt.y;
    const CPoint beside[] = {{rcMarker.left + 1, yMiddle}, {rcMarker.right, yMiddle}, {rcMarker.left - 1, yMiddle}};
    for (const CPoint& pt : beside)
        EXPECT_EQ(withMarker.Pixel(pt.x, pt.y), without.Pixel(pt.x, pt.y)) << pt.x << "," << pt.y;
}

TEST_F(CustomizeDrag, TheDragShowsTheCursorOfItsState)
{
    CXTPCustomizeDropSource* pSource = m_pBars->GetDropSource();
    HCURSOR hCopy = GetResourceLoader()->LoadCursor(9105);
    HCURSOR hMove = GetResourceLoader()->LoadCursor(9106);
    HCURSOR hNoDrop = GetResourceLoader()->LoadCursor(9107);
    ASSERT_TRUE(hCopy && hMove && hNoDrop);
    EXPECT_EQ(pSource->GetCopyCursor(), hCopy);
    EXPECT_EQ(pSource->GetMoveCursor(), hMove);
    EXPECT_EQ(pSource->GetNoDropCursor(), hNoDrop);
    EXPECT_NE(GetResourceLoader()->LoadCursor(9972), nullptr);
    // Both toolbars' windows registered themselves; a toolbar leaves with
    // its window.
    EXPECT_TRUE(pSource->IsRegistered(m_pToolBar));
    EXPECT_TRUE(pSource->IsRegistered(m_pSecond));
    const CXTPCommandBar* pGone = m_pSecond;
    m_pBars->Remove(m_pSecond);
    m_pSecond = nullptr;
    EXPECT_FALSE(pSource->IsRegistered(pGone));
}

TEST_F(CustomizeDrag, TheFrameStaysWhileTheCustomizeWindowIsOpen)
{
    Customize();
    ::SendMessageA(m_pFrame->GetSafeHwnd(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(::IsWindow(m_pFrame->GetSafeHwnd()));
    EXPECT_TRUE(m_pBars->IsCustomizeMode());
}

// A quit posted while the drag or the resize loop runs ends it and stays
// queued with its exit code; the loop lets go of the capture.
TEST_F(CustomizeDrag, AQuitPostedInADragOrAResizeStaysQueued)
{
    Customize();
    const DWORD nThread = ::GetCurrentThreadId();
    for (int nLoop = 0; nLoop < 2; ++nLoop)
    {
        SCOPED_TRACE(nLoop == 0 ? "drag" : "resize");
        std::atomic<bool> bPosted(false);
        std::thread poster([&] {
            // Waits for the loop's capture, then posts the quit.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            GUITHREADINFO info = {};
            info.cbSize = sizeof(info);
            while (std::chrono::steady_clock::now() < end)
            {
                if (::GetGUIThreadInfo(nThread, &info) && info.hwndCapture)
                {
                    ::PostThreadMessageA(nThread, WM_QUIT, 42 + nLoop, 0);
                    bPosted = true;
                    return;
                }
                ::Sleep(5);
            }
        });
        CXTPControl* pNew = m_pToolBar->GetControls()->FindControl(kNew);
        if (nLoop == 0)
        {
            EXPECT_EQ(m_pBars->GetDropSource()->DoDragDrop(pNew), CXTPCustomizeDropSource::dropCancel);
        }
        else
        {
            const CRect rc = pNew->GetRect();
            EXPECT_TRUE(pNew->StartCustomizeResize(CPoint(rc.right - 1, rc.CenterPoint().y)));
        }
        poster.join();
        EXPECT_TRUE(bPosted);
        EXPECT_EQ(::GetCapture(), nullptr);
        MSG msg;
        ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
        EXPECT_EQ(msg.wParam, static_cast<WPARAM>(42 + nLoop));
        EXPECT_NE(m_pToolBar->GetControls()->FindControl(kNew), nullptr);
    }
}

// Turns the thread's left button releases into nothing, as if they had gone
// to another window.
LRESULT CALLBACK EatButtonUp(int nCode, WPARAM wParam, LPARAM lParam)
{
    MSG* pMsg = reinterpret_cast<MSG*>(lParam);
    if (nCode == HC_ACTION && pMsg && pMsg->message == WM_LBUTTONUP)
        pMsg->message = WM_NULL;
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// A drag or a resize begun with the button down ends once the button is up
// even when its release never reaches the loop (it went to another window,
// as when it comes before the loop takes the capture): the button is kept,
// the capture let go.
TEST_F(CustomizeDrag, ALoopWhoseReleaseIsLostEndsWhenTheButtonIsUp)
{
    Customize();
    const DWORD dwThread = ::GetCurrentThreadId();
    HHOOK hHook = ::SetWindowsHookExA(WH_GETMESSAGE, &EatButtonUp, nullptr, dwThread);
    ASSERT_NE(hHook, nullptr);
    const CPoint ptPark(1, ::GetSystemMetrics(SM_CYSCREEN) - 2);  // off the frame
    for (int nLoop = 0; nLoop < 2; ++nLoop)
    {
        SCOPED_TRACE(nLoop == 0 ? "drag" : "resize");
        CXTPControl* pNew = m_pToolBar->GetControls()->FindControl(kNew);
        ASSERT_NE(pNew, nullptr);
        SendMouse(MOUSEEVENTF_MOVE, ptPark.x, ptPark.y);
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        std::atomic<bool> bRescued(false);
        std::thread player([&] {
            WaitForCapture(dwThread, true);
            SendMouse(MOUSEEVENTF_LEFTUP);
            // A loop that waited for the release for ever is ended by Esc,
            // so that the test fails instead of hanging.
            if (!WaitForCapture(dwThread, false))
            {
                bRescued = true;
                ::PostThreadMessageA(dwThread, WM_KEYDOWN, VK_ESCAPE, 0);
            }
        });
        if (nLoop == 0)
        {
            EXPECT_EQ(m_pBars->GetDropSource()->DoDragDrop(pNew), CXTPCustomizeDropSource::dropCancel);
        }
        else
        {
            const CRect rc = pNew->GetRect();
            EXPECT_TRUE(pNew->StartCustomizeResize(CPoint(rc.right - 1, rc.CenterPoint().y)));
        }
        player.join();
        EXPECT_FALSE(bRescued);
        EXPECT_EQ(::GetCapture(), nullptr);
        EXPECT_EQ(m_pToolBar->GetControls()->FindControl(kNew), pNew);
    }
    ::UnhookWindowsHookEx(hHook);
}

// The Add or Remove list and Reset Toolbar, answered through the message
// box seam; the frame counts the reset notices (0x2864).
TEST_F(CustomizeDrag, ResetToolbarAsksAndCancelLeavesTheButtons)
{
    int nResets = 0;
    ASSERT_TRUE(::SetWindowSubclass(m_pFrame->GetSafeHwnd(), CountResets, 1, reinterpret_cast<DWORD_PTR>(&nResets)));
    m_pToolBar->GetControls()->Remove(m_pToolBar->GetControls()->FindControl(kCut));
    const std::vector<int> customized = Ids(m_pToolBar);
    struct Case
    {
        const char* name;
        int nAnswer;
        bool bReset;
    };
    const Case cases[] = {{"Cancel", IDCANCEL, false}, {"OK", IDOK, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string strAsked;
        AfxSetMessageBoxAnswer([&](LPCTSTR lpszText, UINT nType) {
            strAsked = lpszText;
            EXPECT_EQ(nType, static_cast<UINT>(MB_OKCANCEL | MB_ICONEXCLAMATION));
            return c.nAnswer;
        });
        m_pToolBar->ResetToolBar(TRUE);
        AfxSetMessageBoxAnswer(nullptr);
        EXPECT_EQ(strAsked, "Are you sure you want to reset the changes made to the 'Standard' toolbar?");
        EXPECT_EQ(nResets, c.bReset ? 1 : 0);
        EXPECT_EQ(m_pToolBar->GetControls()->FindControl(kCut) != nullptr, c.bReset);
        if (!c.bReset)
        {
            EXPECT_EQ(Ids(m_pToolBar), customized);
        }
    }
    ::RemoveWindowSubclass(m_pFrame->GetSafeHwnd(), CountResets, 1);

    CXTPPopupBar* pList = CXTPPopupBar::CreatePopupBar(m_pBars);
    m_pToolBar->FillButtonList(pList);
    CXTPControl* pLast = pList->GetControl(pList->GetControlCount() - 1);
    ASSERT_NE(pLast, nullptr);
    EXPECT_EQ(pLast->GetID(), 9123);
    EXPECT_STREQ(pLast->GetCaption(), "&Reset Toolbar");
    EXPECT_TRUE(pLast->GetBeginGroup());
    pList->InternalRelease();
}

} // namespace
