#include "CXTPMDIFrameWnd.h"

#include "AfxMessageMap.h"
#include "CWinThread.h"
#include "CXTPAcceleratorManager.h"
#include "CXTPCommandBars.h"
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
        if (!CXTPMDIFrameWnd::OnCreateClient(lpcs, pContext) || !InitCommandBars())
            return FALSE;
        if (m_bOwnTable)
        {
            ACCEL accel = {FVIRTKEY | FCONTROL, 'S', 57603};
            GetCommandBars()->GetShortcutManager()->SetOriginalAcceleratorTable(::CreateAcceleratorTableA(&accel, 1));
        }
        return TRUE;
    }
    void OnCustomize() { ++m_nCustomize; }
    BOOL m_bOwnTable = FALSE;
    int m_nCustomize = 0;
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
        EXPECT_EQ(pFrame->m_hAccelTable == nullptr, bOwnTable != FALSE) << bOwnTable;
        // The site handles "Customize...": customization is available, and
        // asking did not run the command.
        EXPECT_TRUE(pFrame->GetCommandBars()->IsCustomizeAvail());
        EXPECT_EQ(pFrame->m_nCustomize, 0);
        pFrame->DestroyWindow();
    }
}

TEST(CXTPMDIFrameWndTest, AFrameWithoutCommandBarsIsAPlainMDIFrame)
{
    CXTPMDIFrameWnd* pFrame = new CXTPMDIFrameWnd;
    ASSERT_TRUE(pFrame->LoadFrame(128, WS_OVERLAPPEDWINDOW));
    EXPECT_EQ(pFrame->GetCommandBars(), nullptr);
    EXPECT_NE(pFrame->m_hAccelTable, nullptr);
    MSG msg = {*pFrame, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
    EXPECT_FALSE(pFrame->PreTranslateMessage(&msg));
    EXPECT_EQ(::SendMessageA(*pFrame, WM_SYSCOLORCHANGE, 0, 0), 0);
    pFrame->DestroyWindow();
}

} // namespace
