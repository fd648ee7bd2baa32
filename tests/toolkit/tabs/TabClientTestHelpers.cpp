/*
 * Implements the tab client fixture and the windows it uses. CTabTestChild can answer the caption
 * request, CTabTestFrame records tab clicks, created tabs and some commands, and SendMouseInput
 * sends real mouse input. SetUp builds and shows the frame, attaches the tab client and swaps
 * popup tracking for a recorder. TearDown removes the recorder, releases the mouse button and
 * destroys the frame. Tests add children with AddChild, then pump with PumpUntil or TakeButtonDown
 * while real input is processed.
 */
#include "TabClientTestHelpers.h"

#include "CWinThread.h"
#include "CXTPCommandBars.h"
#include "CXTPControl.h"
#include "CXTPControls.h"
#include "CXTPPaintManager.h"
#include "CXTPPopupBar.h"
#include "CXTPTabPaintManager.h"
#include "FrameworkTestHelpers.h"

#include <chrono>

BOOL CTabTestChild::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The returned pointer is the CString's own buffer, valid while the child lives; with an empty
    // caption the message falls through to default handling.
    if (message == XTPM_TABCAPTION && !m_strTabCaption.IsEmpty())
    {
        *pResult = reinterpret_cast<LRESULT>(static_cast<LPCTSTR>(m_strTabCaption));
        return TRUE;
    }
    return CMDIChildWnd::OnWndMsg(message, wParam, lParam, pResult);
}

BOOL CTabTestFrame::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Runs the test's optional action, then answers with m_nTabClickAnswer.
    if (message == XTPM_TABCLICK)
    {
        if (m_onTabClick)
            m_onTabClick();
        *pResult = m_nTabClickAnswer;
        return TRUE;
    }
    if (message == XTPM_TABCREATED)
    {
        // wParam is read as the item just created, and its window handle is recorded.
        m_createdTabs.push_back(reinterpret_cast<CXTPTabManagerItem*>(wParam)->GetHandle());
        *pResult = 0;
        return TRUE;
    }
    // Only commands with notification code 0 and ids from 9155 to 9159 are recorded, and they
    // still go on to the base handler.
    if (message == WM_COMMAND && HIWORD(wParam) == 0 && LOWORD(wParam) >= 9155 && LOWORD(wParam) <= 9159)
        m_commands.push_back(LOWORD(wParam));
    return CXTPMDIFrameWnd::OnWndMsg(message, wParam, lParam, pResult);
}

void SendMouseInput(DWORD dwFlags, CPoint ptScreen)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = dwFlags;
    if (dwFlags & MOUSEEVENTF_MOVE)
    {
        const int cx = ::GetSystemMetrics(SM_CXSCREEN);
        const int cy = ::GetSystemMetrics(SM_CYSCREEN);
        input.mi.dwFlags |= MOUSEEVENTF_ABSOLUTE;
        // Absolute input uses 0 to 65535 across the primary screen, rounded up; e.g. with cx =
        // 1920, x = 960 gives (62914560 + 1919) / 1920 = 32768.
        input.mi.dx = (ptScreen.x * 65536 + cx - 1) / cx;
        input.mi.dy = (ptScreen.y * 65536 + cy - 1) / cy;
    }
    ::SendInput(1, &input, sizeof(input));
}

void TabClientTest::SetUp()
{
    CXTPPaintManager::SetTheme(4);
    m_pFrame = new CTabTestFrame;
    ASSERT_TRUE(m_pFrame->Create(nullptr, "Tabs", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(0, 0, 640, 480)));
    // The test thread's main window is set to this frame, and TearDown clears it before destroying
    // the frame.
    GetTestThread()->m_pMainWnd = m_pFrame;
    ASSERT_TRUE(m_pFrame->InitCommandBars());
    CXTPTabClientWnd& client = Client();
    ASSERT_TRUE(client.Attach(m_pFrame, TRUE));
    client.SetToolTipMode(1);
    client.GetPaintManager()->m_bShowIcons = FALSE;
    client.SetNewTabPosition(xtpWorkspaceNewTabLeftMost);
    client.SetFlags(0xB);
    // Replaces real popup tracking: it lays the controls out, records the flags, ids and captions
    // of the visible ones, and answers with m_nPopupChoice.
    CXTPTabClientWnd::SetTrackPopupBar([this](CXTPCommandBars*, CXTPPopupBar* pPopup, UINT nFlags, int, int,
                                              CWnd* pOwner, LPCRECT) -> UINT {
        CXTPControls* pControls = pPopup->GetControls();
        for (int i = pControls->GetCount() - 1; i >= 0; --i)
            pControls->GetAt(i)->PrepareLayout(0);
        ShownPopup shown;
        shown.nFlags = nFlags;
        for (int i = 0; i < pControls->GetCount(); ++i)
        {
            CXTPControl* pControl = pControls->GetAt(i);
            if (!pControl->IsVisible())
                continue;
            shown.ids.push_back(pControl->GetID());
            shown.captions.push_back(static_cast<LPCTSTR>(pControl->GetCaption()));
        }
        m_popups.push_back(shown);
        // Without TPM_RETURNCMD a chosen id is sent to the owner as WM_COMMAND; with the flag it
        // is only returned.
        if (m_nPopupChoice && !(nFlags & TPM_RETURNCMD) && pOwner)
            ::SendMessageA(pOwner->m_hWnd, WM_COMMAND, m_nPopupChoice, 0);
        return (nFlags & TPM_RETURNCMD) ? m_nPopupChoice : 0;
    });
    m_pFrame->ShowWindow(SW_SHOW);
    ::SetForegroundWindow(m_pFrame->m_hWnd);
    m_pFrame->RecalcLayout();
    PumpUntilIdle();
}

void TabClientTest::TearDown()
{
    CXTPTabClientWnd::SetTrackPopupBar(nullptr);
    // Releases the mouse button in case a test left it pressed.
    SendMouseInput(MOUSEEVENTF_LEFTUP);
    if (GetTestThread()->m_pMainWnd == m_pFrame)
        GetTestThread()->m_pMainWnd = nullptr;
    if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd))
        m_pFrame->DestroyWindow();
    PumpUntilIdle();
    CXTPPaintManager::SetTheme(0);
}

CTabTestChild* TabClientTest::AddChild(LPCTSTR lpszTitle)
{
    CTabTestChild* pChild = new CTabTestChild;
    // Returns null if the child frame cannot be created.
    if (!pChild->Create(nullptr, lpszTitle, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault,
                        m_pFrame))
        return nullptr;
    // As the document template's initial update does.
    m_pFrame->MDIActivate(pChild);
    PumpUntilIdle();
    return pChild;
}

std::string TabClientTest::Captions() const
{
    std::string strCaptions;
    CXTPTabClientWnd& client = m_pFrame->m_wndTabClient;
    for (int i = 0; i < client.GetItemCount(); ++i)
    {
        if (i)
            strCaptions += "|";
        strCaptions += static_cast<LPCTSTR>(client.GetItem(i)->GetCaption());
    }
    return strCaptions;
}

CPoint TabClientTest::ClientToScreenPoint(CPoint pt) const
{
    ::ClientToScreen(MDIClient(), &pt);
    return pt;
}

CPoint TabClientTest::TabCentre(CXTPTabManagerItem* pItem) const
{
    return ClientToScreenPoint(pItem->GetRect().CenterPoint());
}

bool TabClientTest::PumpUntil(const std::function<bool()>& cond)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!cond())
    {
        // Past the ten-second bound it returns false while the condition is still unmet.
        if (std::chrono::steady_clock::now() > end)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        PumpUntilIdle();
    }
    return true;
}

void TabClientTest::Drag(CPoint ptFrom, CPoint ptTo, BOOL bRelease)
{
    SendMouseInput(MOUSEEVENTF_MOVE, ptFrom);
    SendMouseInput(MOUSEEVENTF_LEFTDOWN);
    // The halfway move lets the receiver see motion between the two end points before the final
    // position.
    SendMouseInput(MOUSEEVENTF_MOVE, CPoint((ptFrom.x + ptTo.x) / 2, (ptFrom.y + ptTo.y) / 2));
    SendMouseInput(MOUSEEVENTF_MOVE, ptTo);
    if (bRelease)
        SendMouseInput(MOUSEEVENTF_LEFTUP);
}

bool TabClientTest::TakeButtonDown(MSG& msg)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end)
    {
        // Removes the press from the queue so the caller can dispatch it at a chosen moment;
        // returns false after ten seconds without one.
        if (::PeekMessageA(&msg, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE))
            return true;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return false;
}
