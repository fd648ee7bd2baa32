/*
 * Tests how a toolkit MDI frame handles accelerators. CAccelFrame builds its command bars inside
 * OnCreateClient, can give the shortcut manager a one-entry table of its own, and lets a test pick
 * the window reported as key focus. The first test expects the frame's own accelerator table to be
 * gone exactly when the shortcut manager got a table. The second swaps in a four-key table bound
 * to 35001 and checks which key-downs PreTranslateMessage translates, by focused edit. The third
 * checks that a frame without command bars keeps its table and handles keys and colour changes
 * quietly.
 */
#include "CXTPMDIFrameWnd.h"

#include "AfxMessageMap.h"
#include "CWinThread.h"
#include "CXTPAcceleratorManager.h"
#include "CXTPCommandBars.h"
#include "CXTPEdit.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

namespace
{

// A frame that makes its command bars while it is created, as the
// application does, and may give the shortcut manager a table of its own.
class CAccelFrame : public CXTPMDIFrameWnd
{
public:
    BOOL OnCreateClient(LPCREATESTRUCTA lpcs, CCreateContext* pContext) override
    {
        // Command bars come only after the base client exists; failing either step fails the
        // frame's creation.
        if (!CXTPMDIFrameWnd::OnCreateClient(lpcs, pContext) || !InitCommandBars())
            return FALSE;
        if (m_bOwnTable)
        {
            // Ctrl+S to command 57603; only the table's existence matters to the assertions.
            ACCEL accel = {FVIRTKEY | FCONTROL, 'S', 57603};
            GetCommandBars()->GetShortcutManager()->SetOriginalAcceleratorTable(::CreateAcceleratorTableA(&accel, 1));
        }
        return TRUE;
    }
    // Counts each run of command 35001 reaching the message map, so a test can see whether an
    // accelerator fired.
    void OnCustomize() { ++m_nCustomize; }
    // A non-null m_hWndFocus replaces the real focus, so cases can steer PreTranslateMessage
    // without moving focus.
    HWND GetKeyFocus() const override { return m_hWndFocus ? m_hWndFocus : CXTPMDIFrameWnd::GetKeyFocus(); }
    BOOL m_bOwnTable = FALSE;
    int m_nCustomize = 0;
    HWND m_hWndFocus = nullptr;  // stands for the focus window
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CAccelFrame, CXTPMDIFrameWnd)
    ON_COMMAND(35001, OnCustomize)
END_MESSAGE_MAP()

TEST(CXTPMDIFrameWndTest, TheFramesAcceleratorsGoWhenTheShortcutManagerHasItsOwn)
{
    for (BOOL bOwnTable : {FALSE, TRUE})
    {
        CAccelFrame* pFrame = new CAccelFrame;
        pFrame->m_bOwnTable = bOwnTable;
        ASSERT_TRUE(pFrame->LoadFrame(128, WS_OVERLAPPEDWINDOW));
        // E.g. bOwnTable FALSE expects a non-null table, TRUE a null one.
        EXPECT_EQ(pFrame->m_hAccelTable == nullptr, bOwnTable != FALSE) << bOwnTable;
        // The site handles "Customize...": customization is available, and
        // asking did not run the command.
        EXPECT_TRUE(pFrame->GetCommandBars()->IsCustomizeAvail());
        EXPECT_EQ(pFrame->m_nCustomize, 0);
        pFrame->DestroyWindow();
    }
}

TEST(CXTPMDIFrameWndTest, KeysTypedIntoAToolkitEditAreNotTranslatedButTabEnterAndEscapeAre)
{
    CAccelFrame* pFrame = new CAccelFrame;
    ASSERT_TRUE(pFrame->LoadFrame(128, WS_OVERLAPPEDWINDOW));
    // Plain 'A' and the three passing keys all run "Customize..." (35001).
    const ACCEL accels[] = {{FVIRTKEY, 'A', 35001},
                            {FVIRTKEY, VK_TAB, 35001},
                            {FVIRTKEY, VK_RETURN, 35001},
                            {FVIRTKEY, VK_ESCAPE, 35001}};
    HACCEL hAccel = ::CreateAcceleratorTableA(const_cast<ACCEL*>(accels), 4);
    // Kept so the frame gets its own table back before hAccel is destroyed.
    HACCEL hOld = pFrame->m_hAccelTable;
    pFrame->m_hAccelTable = hAccel;
    CXTPEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 20), pFrame, 100));
    CEdit plain;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, CRect(0, 30, 80, 50), pFrame, 101));
    struct Case
    {
        const char* lpszName;
        HWND hWndFocus;
        UINT nMessage;
        WPARAM nKey;
        BOOL bTranslated;
    };
    const Case cases[] = {
        {"letter in the toolkit edit", edit.GetSafeHwnd(), WM_KEYDOWN, 'A', FALSE},
        {"Tab in the toolkit edit", edit.GetSafeHwnd(), WM_KEYDOWN, VK_TAB, TRUE},
        {"Enter in the toolkit edit", edit.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, TRUE},
        {"Escape in the toolkit edit", edit.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, TRUE},
        {"letter in a plain edit", plain.GetSafeHwnd(), WM_KEYDOWN, 'A', TRUE},
    };
    for (const Case& c : cases)
    {
        pFrame->m_hWndFocus = c.hWndFocus;
        // Reset per case so the count reflects this key alone.
        pFrame->m_nCustomize = 0;
        MSG msg = {c.hWndFocus, c.nMessage, c.nKey, 0, 0, {0, 0}};
        // A fake key-down goes straight to PreTranslateMessage; TRUE means a translation, which
        // must also have run OnCustomize once.
        EXPECT_EQ(pFrame->PreTranslateMessage(&msg), c.bTranslated) << c.lpszName;
        EXPECT_EQ(pFrame->m_nCustomize, c.bTranslated ? 1 : 0) << c.lpszName;
    }
    pFrame->m_hAccelTable = hOld;
    ::DestroyAcceleratorTable(hAccel);
    edit.DestroyWindow();
    plain.DestroyWindow();
    pFrame->DestroyWindow();
}

TEST(CXTPMDIFrameWndTest, AFrameWithoutCommandBarsIsAPlainMDIFrame)
{
    CXTPMDIFrameWnd* pFrame = new CXTPMDIFrameWnd;
    ASSERT_TRUE(pFrame->LoadFrame(128, WS_OVERLAPPEDWINDOW));
    EXPECT_EQ(pFrame->GetCommandBars(), nullptr);
    // With no command bars the table from LoadFrame stays in place.
    EXPECT_NE(pFrame->m_hAccelTable, nullptr);
    MSG msg = {*pFrame, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
    EXPECT_FALSE(pFrame->PreTranslateMessage(&msg));
    // Must return 0 even with no command bars to refresh.
    EXPECT_EQ(::SendMessageA(*pFrame, WM_SYSCOLORCHANGE, 0, 0), 0);
    pFrame->DestroyWindow();
}

} // namespace
