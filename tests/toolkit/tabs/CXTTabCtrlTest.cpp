/*
 * Tests how the XT tab control handles its pages, switches them from the keyboard, shortens
 * captions, draws under each look and runs its scroll buttons. Each test drives a real control
 * inside a test parent window. SetUp resets the theme manager and the visual-style functions, and
 * TearDown restores them, so each test starts under look 0 with visual styles off. CreateTab must
 * run before AddPage, Captions or Paint. Input tests send real mouse and keyboard input, then pump
 * messages until the expected state shows or ten seconds pass. Paint tests draw into an off-screen
 * canvas through the classic look and read its pixels back.
 */
#include "CXTTabCtrl.h"

#include "AfxMessageMap.h"
#include "CView.h"
#include "CXTPColorTable.h"
#include "CXTTabBaseTheme.h"
#include "CXTTabCtrlButtons.h"
#include "FrameworkTestHelpers.h"
#include "TabClientTestHelpers.h"
#include "TabTestHelpers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

// A class that cannot be created by name.
class CXTTabTestNotCreatable : public CView
{
    // Runtime class information without dynamic creation, so AddView has no way to build an
    // instance and must fail.
    DECLARE_DYNAMIC(CXTTabTestNotCreatable)

public:
    void OnDraw(CDC*) override {}
};

IMPLEMENT_DYNAMIC(CXTTabTestNotCreatable, CView)

namespace
{

// A page view that counts its initial updates.
class CTabPageView : public CView
{
    // Dynamic creation lets AddView build the page from RUNTIME_CLASS(CTabPageView).
    DECLARE_DYNCREATE(CTabPageView)

public:
    void OnDraw(CDC* pDC) override
    {
        CRect rc;
        ::GetClientRect(m_hWnd, &rc);
        pDC->FillSolidRect(rc, RGB(0xFF, 0xFF, 0xFF));
    }
    // The tests expect exactly one call per page, because CreateTab turns on automatic initial
    // updates.
    void OnInitialUpdate() override { ++m_nInitialUpdates; }
    int m_nInitialUpdates = 0;
};

IMPLEMENT_DYNCREATE(CTabPageView, CView)

// A parent window holding an XT tab control set up as the Options dialog
// sets up its own: initial updates on, padding, caption shortening as the
// case wants.
class XTTabCtrlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Visual styles off unless a test turns them on.
        CXTTabClassicLook::SetDefaultUxThemeFunctions(&s_noVisualStyles);
        // Switching away to look 1 and back re-applies look 0 after the visual-style functions
        // have been replaced above.
        GetThemeManager()->SwitchTheme(1);
        GetThemeManager()->SwitchTheme(0);
        ASSERT_TRUE(m_parent.CreateTestWindow(TRUE));
        // A fixed parent size keeps tab layout and pixel positions the same from run to run.
        m_parent.SetWindowPos(nullptr, 40, 40, 520, 320, SWP_NOZORDER);
    }
    void TearDown() override
    {
        // The visual-style test destroys m_tab itself, which leaves m_hWnd null, so only a live
        // control is destroyed here.
        if (m_tab.m_hWnd)
            m_tab.DestroyWindow();
        m_parent.DestroyWindow();
        // The theme manager and colour table are global, so each test's changes are undone before
        // the next test starts.
        GetThemeManager()->SwitchTheme(0);
        GetColorTable()->SetXPScheme(xpAutomatic);
        RefreshColorTable();
        CXTTabClassicLook::SetDefaultUxThemeFunctions(nullptr);
        PumpUntilIdle();
    }
    // The control sits at x = 10, is nWidth wide and 240 tall; extra style bits such as TCS_BOTTOM
    // are merged into the child style.
    void CreateTab(int nWidth = 400, DWORD dwStyle = 0)
    {
        ASSERT_TRUE(m_tab.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | dwStyle, CRect(10, 10, 10 + nWidth, 250),
                                 &m_parent, 1012));
        m_tab.SetAutoInitialUpdate(TRUE);
        // Padding of 6 pixels across and 3 down around each caption; the caption shortening test
        // depends on these widths.
        m_tab.SendMessage(TCM_SETPADDING, 0, MAKELPARAM(6, 3));
    }
    // Returns null when AddView fails; otherwise it returns the last page, which is where AddView
    // without an index puts the new one.
    CTabPageView* AddPage(LPCTSTR lpszLabel)
    {
        if (!m_tab.AddView(lpszLabel, RUNTIME_CLASS(CTabPageView)))
            return nullptr;
        return static_cast<CTabPageView*>(m_tab.GetView(m_tab.GetPageCount() - 1));
    }
    // Reads each caption back from the system control rather than from the XT record, so shortened
    // text shows; e.g. three pages give "a|c|b". Captions longer than 63 characters come back cut.
    std::string Captions()
    {
        std::string str;
        for (int i = 0; i < m_tab.GetPageCount(); ++i)
        {
            char sz[64] = {};
            TCITEMA tci = {};
            tci.mask = TCIF_TEXT;
            tci.pszText = sz;
            // With a char buffer, sizeof equals the character count the message expects.
            tci.cchTextMax = sizeof(sz);
            m_tab.GetItem(i, &tci);
            str += (i ? "|" : "") + std::string(sz);
        }
        return str;
    }
    // If the current style is not a classic look, nothing is drawn and the canvas keeps its fill
    // colour.
    CTabCanvas* Paint(CTabCanvas& canvas)
    {
        // The qualified call picks the theme style; the unqualified GetStyle name is the
        // window-style call that returns style bits.
        CXTTabClassicLook* pLook = dynamic_cast<CXTTabClassicLook*>(m_tab.CXTThemeManagerClient::GetStyle());
        if (pLook)
            pLook->DrawTabCtrl(canvas.GetDC(), &m_tab);
        return &canvas;
    }

    CTabTestWnd m_parent;
    CXTTabCtrl m_tab;
    static CXTPUxThemeFunctions s_noVisualStyles;
    static CXTPUxThemeFunctions s_visualStyles;
};

CXTPUxThemeFunctions XTTabCtrlTest::s_noVisualStyles("lantrove_no_such_library.dll", 0x60000);
// A stand-in library that says themed and draws nothing.
CXTPUxThemeFunctions XTTabCtrlTest::s_visualStyles("lantrove_tabs_fake_system.dll", 0x60000);

} // namespace

TEST_F(XTTabCtrlTest, PagesAreSelectedAsTheyAreAdded)
{
    CreateTab();
    std::vector<CTabPageView*> pages;
    for (LPCTSTR lpsz : {"Global Options", "Paths", "Editor"})
    {
        pages.push_back(AddPage(lpsz));
        ASSERT_NE(pages.back(), nullptr);
        // Each AddView selects the page it adds, so after the n-th add the selection is n - 1.
        EXPECT_EQ(m_tab.GetCurSel(), static_cast<int>(pages.size()) - 1);
    }
    ASSERT_EQ(m_tab.GetPageCount(), 3);
    for (size_t i = 0; i < pages.size(); ++i)
    {
        SCOPED_TRACE(i);
        const bool bLast = i == 2;
        // Only the selected page is shown and enabled; the hidden pages are also disabled.
        EXPECT_EQ(pages[i]->IsWindowVisible() != FALSE, bLast);
        EXPECT_EQ(pages[i]->IsWindowEnabled() != FALSE, bLast);
        EXPECT_EQ(pages[i]->m_nInitialUpdates, 1);
        // Views are created as children of the tab control itself.
        EXPECT_EQ(::GetParent(pages[i]->m_hWnd), m_tab.m_hWnd);
    }
    EXPECT_STREQ(m_tab.GetViewName(1), "Paths");
    // Lookup by class returns the first matching page, here the first one added.
    EXPECT_EQ(m_tab.GetView(RUNTIME_CLASS(CTabPageView)), pages[0]);
    // The page fills the control below the tab row, 4 pixels in.
    CRect rcPage;
    m_tab.GetChildRect(&rcPage);
    CRect rcWnd;
    ::GetWindowRect(pages[2]->m_hWnd, &rcWnd);
    ::MapWindowPoints(nullptr, m_tab.m_hWnd, reinterpret_cast<LPPOINT>(&rcWnd), 2);
    EXPECT_EQ(RectText(rcWnd), RectText(rcPage));
    EXPECT_EQ(rcPage.left, 4);

    // A class that cannot be made by name gives no tab.
    EXPECT_FALSE(m_tab.AddView("broken", RUNTIME_CLASS(CXTTabTestNotCreatable)));
    // The failed AddView adds neither a tab nor a record.
    EXPECT_EQ(m_tab.GetPageCount(), 3);
}

TEST_F(XTTabCtrlTest, ControlsGoWhereTheIndexSays)
{
    CreateTab();
    struct Case
    {
        const char* label;
        int nIndex;
        const char* expected;
    };
    // -1 and past-the-end positions append; the system control refuses
    // both, so the record and the tab would part otherwise.
    const Case cases[] = {{"a", -1, "a"}, {"b", -1, "a|b"}, {"c", 1, "a|c|b"}, {"d", 9, "a|c|b|d"}, {"e", 0, "e|a|c|b|d"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        CWnd* pPage = new CWnd;
        ASSERT_TRUE(pPage->CreateEx(0, TestWindowClass(), "", WS_CHILD, CRect(0, 0, 10, 10), &m_parent, 0));
        ASSERT_TRUE(m_tab.AddControl(c.label, pPage, c.nIndex));
        EXPECT_EQ(Captions(), c.expected);
        // The XT page count and the system control's item count must stay equal after every
        // insert.
        EXPECT_EQ(m_tab.GetPageCount(), static_cast<int>(m_tab.CTabCtrl::GetItemCount()));
        // The control just added becomes the active page whatever its position.
        EXPECT_EQ(m_tab.GetActiveView(), pPage);
        for (int i = 0; i < m_tab.GetPageCount(); ++i)
            EXPECT_EQ(m_tab.GetItemRecord(i)->nTabIndex, i);
    }
    // A null control is refused.
    EXPECT_FALSE(m_tab.AddControl("none", nullptr));
    // TRUE destroys the page windows, leaving the system control with no items.
    m_tab.DeleteAllViews(TRUE);
    EXPECT_EQ(m_tab.CTabCtrl::GetItemCount(), 0);
}

TEST_F(XTTabCtrlTest, DeletingAPageSelectsItsNeighbour)
{
    CreateTab();
    struct Case
    {
        int nSelected;
        int nDeleted;
        BOOL bDestroy;
        const char* remaining;
        int nExpected;
    };
    const Case cases[] = {
        {0, 0, TRUE, "b|c", 0},   // the new first tab
        {2, 2, TRUE, "a|b", 1},   // the new last tab
        {1, 1, TRUE, "a|c", 0},   // the one before
        {2, 1, FALSE, "a|c", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nDeleted);
        std::vector<CTabPageView*> pages;
        for (LPCTSTR lpsz : {"a", "b", "c"})
            pages.push_back(AddPage(lpsz));
        // Selection is set after all three pages exist, because each AddPage selects the page it
        // adds.
        m_tab.SetActiveView(c.nSelected);
        HWND hDeleted = pages[static_cast<size_t>(c.nDeleted)]->m_hWnd;
        m_tab.DeleteView(c.nDeleted, c.bDestroy);
        EXPECT_EQ(Captions(), c.remaining);
        EXPECT_EQ(m_tab.GetCurSel(), c.nExpected);
        // With bDestroy FALSE the window survives the deletion, hidden, and the test destroys it
        // itself.
        EXPECT_EQ(::IsWindow(hDeleted) != FALSE, c.bDestroy == FALSE);
        // Whichever page is selected after the deletion is shown.
        EXPECT_TRUE(m_tab.GetActiveView()->IsWindowVisible());
        if (!c.bDestroy)
        {
            EXPECT_FALSE(::IsWindowVisible(hDeleted));
            ::DestroyWindow(hDeleted);
        }
        // Clears all pages so the next case starts from three fresh ones.
        m_tab.DeleteAllViews(TRUE);
        for (CTabPageView* pPage : pages)
            (void)pPage;
    }
    // An invalid index does nothing.
    AddPage("x");
    // Index 5 is out of range with only one page, so nothing is removed.
    m_tab.DeleteView(5, TRUE);
    EXPECT_EQ(m_tab.GetPageCount(), 1);
}

TEST_F(XTTabCtrlTest, CtrlTabAndF6SwitchPagesAndWrap)
{
    CreateTab();
    for (LPCTSTR lpsz : {"a", "b", "c"})
        AddPage(lpsz);
    ::SetForegroundWindow(m_parent.m_hWnd);
    struct Case
    {
        std::vector<WORD> keys;
        int nFrom;
        int nTo;
    };
    // Ctrl+Tab from the last page and Ctrl+Shift+Tab from the first page wrap around; F6 steps
    // forward and Shift+F6 steps back.
    const Case cases[] = {
        {{VK_CONTROL, VK_TAB}, 2, 0},
        {{VK_CONTROL, VK_TAB}, 0, 1},
        {{VK_CONTROL, VK_SHIFT, VK_TAB}, 0, 2},
        {{VK_F6}, 1, 2},
        {{VK_SHIFT, VK_F6}, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.nFrom) + " to " + std::to_string(c.nTo));
        m_tab.SetActiveView(c.nFrom);
        PumpUntilIdle();
        ASSERT_EQ(m_tab.GetCurSel(), c.nFrom);
        // TypeKeys takes a brace list, so each key count is passed as its own list.
        if (c.keys.size() == 1)
            TypeKeys({c.keys[0]});
        else if (c.keys.size() == 2)
            TypeKeys({c.keys[0], c.keys[1]});
        else
            TypeKeys({c.keys[0], c.keys[1], c.keys[2]});
        // Synthetic input arrives asynchronously, so the test keeps pumping until the selection
        // moves or ten seconds pass.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (m_tab.GetCurSel() != c.nTo && std::chrono::steady_clock::now() < end)
        {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            PumpUntilIdle();
        }
        EXPECT_EQ(m_tab.GetCurSel(), c.nTo);
        EXPECT_TRUE(m_tab.GetView(c.nTo)->IsWindowVisible());
        // Let the key releases arrive before the next case.
        PumpUntilIdle();
    }
}

TEST_F(XTTabCtrlTest, CaptionsAreShortenedToFitAndComeBack)
{
    // A 220-pixel control is too narrow for the three full captions with the fixture's padding.
    CreateTab(220);
    for (LPCTSTR lpsz : {"Global Options", "Compiler Paths", "Editor"})
        AddPage(lpsz);
    // Turning it on after the pages exist shortens the captions at once, with no resize needed.
    m_tab.EnableCaptionShortening(TRUE);
    const std::string shortened = Captions();
    SCOPED_TRACE(shortened);
    EXPECT_NE(shortened, "Global Options|Compiler Paths|Editor");
    EXPECT_NE(shortened.find("..."), std::string::npos);
    // The widest labels lose characters first; the short one keeps its own.
    EXPECT_NE(shortened.find("|Editor"), std::string::npos);
    for (int i = 0; i < m_tab.GetPageCount(); ++i)
    {
        CRect rc;
        m_tab.GetItemRect(i, &rc);
        // After shortening, every tab ends within the control's 220-pixel width.
        EXPECT_LE(rc.right, 220);
    }
    // Wider: laid out again, the full labels return.
    m_tab.SetWindowPos(nullptr, 0, 0, 500, 240, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(Captions(), "Global Options|Compiler Paths|Editor");
    // Shortening off restores the labels too.
    m_tab.SetWindowPos(nullptr, 0, 0, 220, 240, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_NE(Captions(), "Global Options|Compiler Paths|Editor");
    // Turning shortening off restores the full captions even while the control is still too narrow
    // for them.
    m_tab.EnableCaptionShortening(FALSE);
    EXPECT_EQ(Captions(), "Global Options|Compiler Paths|Editor");
}

TEST_F(XTTabCtrlTest, PageBordersFollowTheLook)
{
    CreateTab();
    CTabPageView* pPage = AddPage("a");
    // The page was created under look 0, which gives pages a border.
    ASSERT_TRUE(pPage->GetStyle() & WS_BORDER);  // made under look 0
    struct Case
    {
        int nTheme;
        BOOL bBorder;
    };
    // Looks 1 and 2 take the border off existing pages, and each switch back to look 0 puts it
    // back.
    const Case cases[] = {{1, FALSE}, {0, TRUE}, {2, FALSE}, {0, TRUE}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nTheme);
        GetThemeManager()->SwitchTheme(c.nTheme);
        EXPECT_EQ((pPage->GetStyle() & WS_BORDER) != 0, c.bBorder != FALSE);
    }
}

TEST_F(XTTabCtrlTest, TheGradientLookTakesTheForcedXPScheme)
{
    CreateTab();
    AddPage("Global Options");
    AddPage("Paths");
    m_tab.SetActiveView(0);
    struct Case
    {
        XPScheme nScheme;
        COLORREF clrSelected;
        COLORREF clrFace;
    };
    const Case cases[] = {{xpOlive, RGB(255, 194, 115), RGB(208, 222, 170)},
                          {xpBlue, RGB(255, 194, 115), RGB(162, 192, 246)},
                          {xpSilver, RGB(255, 194, 115), RGB(217, 217, 230)}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nScheme);
        // The scheme is set while look 0 is active, then look 2 is switched to, so the gradient
        // look reads the forced scheme when it is applied.
        GetThemeManager()->SwitchTheme(0);
        GetColorTable()->SetXPScheme(c.nScheme);
        RefreshColorTable();
        GetThemeManager()->SwitchTheme(2);
        // The scheme must still be the forced one after the switch, not recomputed automatically.
        ASSERT_EQ(GetColorTable()->GetCurrentXPScheme(), c.nScheme);
        CTabCanvas canvas(400, 240);
        Paint(canvas);
        CRect rcSelected;
        CRect rcNormal;
        m_tab.GetItemRect(0, &rcSelected);
        m_tab.GetItemRect(1, &rcNormal);
        // The faces run from a light mix at the outer edge to the colour
        // at the page edge, which the selected tab's last row keeps.
        EXPECT_EQ(canvas.Pixel(rcSelected.left + 3, rcSelected.bottom), c.clrSelected);
        // The gradient's last row is compared with a tolerance of 12 instead of an exact match.
        EXPECT_LE(ColorDistance(canvas.Pixel(rcNormal.left + 3, rcNormal.bottom - 1), c.clrFace), 12);
        const COLORREF clrTop = canvas.Pixel(rcSelected.left + 3, rcSelected.top + 1);
        // The top row must be a mix between white and the selected colour, yet not the colour
        // itself, which shows a gradient runs down the tab.
        EXPECT_TRUE(IsBetween(clrTop, RGB(0xFF, 0xFF, 0xFF), c.clrSelected));
        EXPECT_NE(clrTop, c.clrSelected);
        if (c.nScheme == xpOlive)
        {
            EXPECT_TRUE(canvas.SavePng("xt-tab-look-2-olive.png"));
        }
    }
}

TEST_F(XTTabCtrlTest, EachLookDrawsItsBandAndPageFrame)
{
    CreateTab();
    AddPage("Global Options");
    AddPage("Paths");
    m_tab.SetActiveView(0);
    for (int nTheme : {0, 1, 2})
    {
        SCOPED_TRACE(nTheme);
        GetThemeManager()->SwitchTheme(nTheme);
        // An unusual fill colour makes any pixel the look leaves undrawn stand out.
        CTabCanvas canvas(400, 240, RGB(0x12, 0x34, 0x56));
        Paint(canvas);
        EXPECT_TRUE(canvas.SavePng(("xt-tab-look-" + std::to_string(nTheme) + ".png").c_str()));
        CRect rcPage;
        m_tab.GetChildRect(&rcPage);
        // Growing the page rectangle by one pixel puts the sample point on the frame line just
        // outside the page.
        rcPage.InflateRect(1, 1);
        const COLORREF clrFrame = canvas.Pixel(rcPage.left, rcPage.CenterPoint().y);
        // A point near the right edge in the tab row, to the right of both tabs, where only the
        // band behind the tabs is drawn.
        const COLORREF clrBand = canvas.Pixel(395, 4);
        switch (nTheme)
        {
        case 1:
            // Look 1's frame and band colours come from fixed colour-table entries.
            EXPECT_EQ(clrFrame, GetColorTable()->GetColor(52));
            EXPECT_EQ(clrBand, GetColorTable()->GetColor(48));
            break;
        case 2:
            // Look 2 takes its frame colour from the current XP scheme.
            EXPECT_EQ(clrFrame, GetColorTable()->GetXPSchemeColor(39));
            break;
        default:
            // The system paints look 0: the canvas' own colour is covered.
            EXPECT_NE(canvas.Pixel(200, 120), RGB(0x12, 0x34, 0x56));
            break;
        }
    }
}

namespace
{

// Six tabs too wide for the control under the flat look.
class XTTabButtonsTest : public XTTabCtrlTest
{
protected:
    void SetUp() override
    {
        XTTabCtrlTest::SetUp();
        // The flat look is switched to before the control is created, so the control is made under
        // it.
        GetThemeManager()->SwitchTheme(1);
        // Six captions in 260 pixels overflow, so the control shows its navigation buttons.
        CreateTab(260);
        for (LPCTSTR lpsz : {"Global Options", "Compiler Paths", "Editor Fonts", "Generated Code", "Build Steps",
                             "Help Files"})
            AddPage(lpsz);
        m_tab.SetActiveView(0);
        m_tab.RedrawWindow();
        // Redrawing and pumping lets layout finish, so the navigation buttons exist before they
        // are fetched.
        PumpUntilIdle();
        m_pButtons = m_tab.GetNavigateButtons();
    }
    // Hit-tests a point 5 pixels in from the left at the tab row's height; the result is the
    // leftmost visible tab, or -1 if no tab is there.
    int FirstVisibleTab()
    {
        TCHITTESTINFO info = {};
        CRect rc;
        m_tab.GetItemRect(0, &rc);
        info.pt = CPoint(5, rc.CenterPoint().y);
        return m_tab.CTabCtrl::HitTest(&info);
    }
    // Presses the right button for real; the timer messages are posted
    // first, the release comes queued behind them; a quit code other than 0
    // is posted just before the press is dispatched.
    void HoldRightButton(int nTimerMessages, BOOL bRelease, int nQuitCode = 0)
    {
        // The right button's centre in screen coordinates, as SendInput needs.
        CPoint pt = m_pButtons->GetRightButton()->rc.CenterPoint();
        ::ClientToScreen(m_pButtons->m_hWnd, &pt);
        SendMouseInput(MOUSEEVENTF_MOVE, pt);
        SendMouseInput(MOUSEEVENTF_LEFTDOWN);
        if (bRelease)
            SendMouseInput(MOUSEEVENTF_LEFTUP);
        MSG msg = {};
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The press is removed from the queue here so it can be dispatched only after the timer
        // messages are queued.
        while (!::PeekMessageA(&msg, m_pButtons->m_hWnd, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE) &&
               std::chrono::steady_clock::now() < end)
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        ASSERT_EQ(msg.message, static_cast<UINT>(WM_LBUTTONDOWN));
        MSG up = {};
        // Waits only until the release is queued, without removing it; posted messages are
        // retrieved before input messages, so timers posted after this still come before the
        // release.
        while (bRelease && !::PeekMessageA(&up, m_pButtons->m_hWnd, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE) &&
               std::chrono::steady_clock::now() < end)
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        // Every message of the loop steps: the moves before the press go.
        MSG move;
        // Drains mouse moves from the whole thread queue, not only from the buttons window.
        while (::PeekMessageA(&move, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE))
        {
        }
        for (int i = 0; i < nTimerMessages; ++i)
            ::PostMessageA(m_pButtons->m_hWnd, WM_TIMER, 1, 0);
        if (nQuitCode)
            ::PostQuitMessage(nQuitCode);
        ::DispatchMessageA(&msg);
    }

    CXTTabCtrlButtons* m_pButtons = nullptr;
};

} // namespace

TEST_F(XTTabButtonsTest, AHeldRightButtonStepsOncePerMessageUntilTheEnd)
{
    ASSERT_TRUE(m_pButtons->IsShown());
    ASSERT_NE(m_pButtons->m_hWnd, nullptr);
    EXPECT_TRUE(::IsWindowVisible(m_pButtons->m_hWnd));
    // At the first tab there is nothing further left, so the left button is disabled.
    EXPECT_FALSE(m_pButtons->GetLeftButton()->IsEnabled());
    ASSERT_TRUE(m_pButtons->GetRightButton()->IsEnabled());
    EXPECT_EQ(FirstVisibleTab(), 0);

    ::RedrawWindow(m_parent.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Glyphs in the look's colour: the enabled right one filled, the
    // disabled left one an outline.
    ::InvalidateRect(m_pButtons->m_hWnd, nullptr, FALSE);
    ::UpdateWindow(m_pButtons->m_hWnd);
    // Glyph pixels are counted by exact match with this colour-table entry.
    const COLORREF clrGlyph = GetColorTable()->GetColor(49);
    CClientDC dc(m_pButtons);
    // Counts the pixels inside a button rectangle that exactly match the glyph colour.
    auto glyphPixels = [&](const CRect& rc) {
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                n += ::GetPixel(dc.m_hDC, x, y) == clrGlyph;
        return n;
    };
    const int nLeft = glyphPixels(m_pButtons->GetLeftButton()->rc);
    const int nRight = glyphPixels(m_pButtons->GetRightButton()->rc);
    EXPECT_GT(nLeft, 0);
    // The filled glyph covers more pixels than the outline, so the enabled right button must count
    // more.
    EXPECT_GT(nRight, nLeft);

    // The press itself steps once, each timer message once more.
    HoldRightButton(1, TRUE);
    // One step for the press and one for the single timer message take the first visible tab from
    // 0 to 2.
    EXPECT_EQ(FirstVisibleTab(), 2);
    EXPECT_TRUE(m_pButtons->GetLeftButton()->IsEnabled());
    // Mouse capture is released once the release is processed.
    EXPECT_EQ(::GetCapture(), nullptr);

    // Held long enough, it stops where the last tab shows.
    HoldRightButton(20, TRUE);
    EXPECT_FALSE(m_pButtons->GetRightButton()->IsEnabled());
    const int nLast = FirstVisibleTab();
    EXPECT_GT(nLast, 2);
    EXPECT_LT(nLast, 5);
    CRect rcLast;
    m_tab.GetItemRect(5, &rcLast);
    // The last tab's right edge lies at least 38 pixels inside the 260-pixel control.
    EXPECT_LE(rcLast.right, 260 - 38);
}

TEST_F(XTTabButtonsTest, AQuitEndsAHeldButton)
{
    ASSERT_TRUE(m_pButtons->GetRightButton()->IsEnabled());
    // No release is sent, so only the quit, with code 11, can end the hold.
    HoldRightButton(0, FALSE, 11);
    EXPECT_EQ(::GetCapture(), nullptr);
    // The quit must still reach the test's queue with its code after it has ended the hold.
    EXPECT_EQ(TakeQuitMessage(), 11);
    // The right button must have dropped its pressed flag.
    EXPECT_EQ(m_pButtons->GetRightButton()->dwFlags & xtTabButtonPressed, 0u);
    // The mouse button is still physically down, so it is released here to keep later tests clean.
    SendMouseInput(MOUSEEVENTF_LEFTUP);
    PumpUntilIdle();
}

// Look 0 leaves top tabs to the system control either way; bottom tabs it
// draws itself while visual styles are on, from the visual style's parts.
TEST_F(XTTabCtrlTest, VisualStylesDecideWhoDrawsBottomTabsUnderLookZero)
{
    struct Case
    {
        const char* name;
        CXTPUxThemeFunctions* pFunctions;
        DWORD dwStyle;
        bool bSystemEdges;
    };
    const Case cases[] = {
        {"top, styles off", &s_noVisualStyles, 0, true},
        {"top, styles on", &s_visualStyles, 0, true},
        {"bottom, styles off", &s_noVisualStyles, TCS_BOTTOM, true},
        {"bottom, styles on", &s_visualStyles, TCS_BOTTOM, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case installs its own functions and re-applies look 0 so the look picks them up.
        CXTTabClassicLook::SetDefaultUxThemeFunctions(c.pFunctions);
        GetThemeManager()->SwitchTheme(1);
        GetThemeManager()->SwitchTheme(0);
        // A new control for each case, since the style bits differ; it is destroyed at the end of
        // the loop.
        CreateTab(400, c.dwStyle);
        AddPage("Global Options");
        AddPage("Paths");
        m_tab.SetActiveView(0);
        CTabCanvas canvas(400, 240);
        Paint(canvas);
        CRect rcItem;
        // Tab 1's left edge is the boundary between the two tabs, where the system draws its
        // edges.
        m_tab.GetItemRect(1, &rcItem);
        // The system draws 3-D edges between the tabs; the visual style
        // stand-in draws nothing, so only the face colour remains there.
        const COLORREF clrFace = GetColorTable()->GetColor(COLOR_BTNFACE);
        int nEdgePixels = 0;
        for (int y = rcItem.top; y < rcItem.bottom; ++y)
            for (int x = rcItem.left - 2; x < rcItem.left + 3; ++x)
                nEdgePixels += canvas.Pixel(x, y) != clrFace;
        EXPECT_EQ(nEdgePixels > 0, c.bSystemEdges) << nEdgePixels;
        // Destroying here lets the next case create the control again; TearDown then skips it
        // because m_hWnd is null.
        m_tab.DestroyWindow();
    }
}

namespace
{

// A tab control that refuses new tabs while asked to.
class CRefusingTabCtrl : public CXTTabCtrl
{
public:
    BOOL m_bRefuse = FALSE;

protected:
    // Only the ANSI insert message is intercepted; -1 is the value the tab control returns when an
    // insert fails.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message == TCM_INSERTITEMA && m_bRefuse)
        {
            *pResult = -1;
            return TRUE;
        }
        return CXTTabCtrl::OnWndMsg(message, wParam, lParam, pResult);
    }
};

} // namespace

TEST_F(XTTabCtrlTest, ARefusedTabLeavesNoPageBehind)
{
    CRefusingTabCtrl tab;
    ASSERT_TRUE(tab.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 300, 200), &m_parent, 1013));
    ASSERT_TRUE(tab.AddView("kept", RUNTIME_CLASS(CTabPageView)));
    tab.m_bRefuse = TRUE;
    CWnd* pPage = new CWnd;
    ASSERT_TRUE(pPage->CreateEx(0, TestWindowClass(), "", WS_CHILD, CRect(0, 0, 10, 10), &m_parent, 0));
    // The refused insert must roll back the page record, leaving one page and one system item.
    EXPECT_FALSE(tab.AddControl("refused", pPage));
    EXPECT_EQ(tab.GetPageCount(), 1);
    EXPECT_EQ(tab.CTabCtrl::GetItemCount(), 1);
    EXPECT_STREQ(tab.GetViewName(0), "kept");
    EXPECT_EQ(tab.GetCurSel(), 0);
    // The refused page stays with its original parent, so the test still owns it and destroys and
    // deletes it itself.
    EXPECT_EQ(::GetParent(pPage->m_hWnd), m_parent.m_hWnd);
    tab.DestroyWindow();
    pPage->DestroyWindow();
    delete pPage;
}

namespace
{

// A parent that records the control's selection messages.
class CSelectionParent : public CTabTestWnd
{
public:
    std::vector<std::string> m_log;

protected:
    // Logs each selection message with wParam and the control's selection at the time the message
    // arrives, or -2 if lParam is not an XT tab control.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == TabCtrlSelChangingMessage || message == TabCtrlSelChangeMessage)
        {
            CXTTabCtrl* pTab = dynamic_cast<CXTTabCtrl*>(reinterpret_cast<CTabCtrl*>(lParam));
            m_log.push_back(std::string(message == TabCtrlSelChangeMessage ? "change " : "changing ") +
                            std::to_string(wParam) + " " + std::to_string(pTab ? pTab->GetCurSel() : -2));
            return 0;
        }
        return CTabTestWnd::WindowProc(message, wParam, lParam);
    }
};

} // namespace

TEST_F(XTTabCtrlTest, AClickOnATabShowsItsPageAndTellsTheOwner)
{
    CSelectionParent parent;
    ASSERT_TRUE(parent.CreateTestWindow(TRUE));
    CXTTabCtrl tab;
    ASSERT_TRUE(tab.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 400, 250), &parent, 1012));
    ASSERT_TRUE(tab.AddView("a", RUNTIME_CLASS(CTabPageView)));
    ASSERT_TRUE(tab.AddView("b", RUNTIME_CLASS(CTabPageView)));
    tab.SetActiveView(0);
    PumpUntilIdle();
    CRect rc;
    tab.GetItemRect(1, &rc);
    CPoint pt = rc.CenterPoint();
    ::ClientToScreen(tab.m_hWnd, &pt);
    SendMouseInput(MOUSEEVENTF_MOVE, pt);
    SendMouseInput(MOUSEEVENTF_LEFTDOWN);
    SendMouseInput(MOUSEEVENTF_LEFTUP);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Real clicks arrive asynchronously; the test pumps until both messages are logged or ten
    // seconds pass.
    while (parent.m_log.size() < 2 && std::chrono::steady_clock::now() < end)
    {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        PumpUntilIdle();
    }
    // Sent with the control's id and its object, before and after the change.
    const std::vector<std::string> expected = {"changing 1012 0", "change 1012 1"};
    EXPECT_EQ(parent.m_log, expected);
    EXPECT_TRUE(tab.GetView(1)->IsWindowVisible());
    EXPECT_FALSE(tab.GetView(0)->IsWindowVisible());
    // The page that was left is hidden and also disabled.
    EXPECT_FALSE(tab.GetView(0)->IsWindowEnabled());

    // No context menu is set: a right click does nothing, not even the
    // system control's own handling.
    tab.GetItemRect(0, &rc);
    // The button-down is sent straight to the control, bypassing the input queue; the selection
    // must stay on page 1.
    tab.SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y));
    EXPECT_EQ(tab.GetCurSel(), 1);
    tab.DestroyWindow();
    parent.DestroyWindow();
}
