/*
 * Tests the status bar inside a frame that also has command bars. The first fixture covers the
 * bar's style query, its non-client borders and hit test, and the frame's recalculation under the
 * ribbon theme. It also covers pane layout, window text, the menu prompt, disabled panes and a
 * failing indicator list. The bar is handed the frame's command bars, whose paint manager several
 * tests swap, and SetUp pumps messages and repaints so each test starts from a laid-out, painted
 * bar. A second fixture draws single panes through the theme onto white DIB paper and scans the
 * ink to check text colour, background inset, icon alignment and the disabled icon.
 */
#include "CXTPStatusBar.h"

#include "CWinThread.h"
#include "CXTPCommandBars.h"
#include "CXTPControl.h"
#include "CXTPControls.h"
#include "CXTPImageManager.h"
#include "CXTPMDIFrameWnd.h"
#include "CXTPMenuBar.h"
#include "CXTPPaintManager.h"
#include "CXTPRibbonFrameHelper.h"
#include "CXTPToolBar.h"
#include "CommandBarsFrameFixture.h"
#include "FrameworkTestHelpers.h"
#include "ThemeTestHelpers.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

const UINT kIndicators[] = {0, 59137, 59138, 59139};

// The application's frame: the status bar first, then the command bars.
class StatusBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CXTPPaintManager::SetTheme(xtpThemeXPScheme);
        m_pFrame = new CTestMainFrame;
        ASSERT_TRUE(m_pFrame->LoadFrame(128, WS_OVERLAPPEDWINDOW));
        GetTestThread()->m_pMainWnd = m_pFrame;
        m_pStatus = new CXTPStatusBar;
        ASSERT_TRUE(m_pStatus->Create(m_pFrame));
        ASSERT_TRUE(m_pStatus->SetIndicators(kIndicators, 4));
        ASSERT_TRUE(m_pFrame->InitCommandBars());
        m_pStatus->SetCommandBars(m_pFrame->GetCommandBars());
        m_pToolBar = m_pFrame->GetCommandBars()->Add("Standard", xtpBarTop);
        ASSERT_TRUE(m_pToolBar->LoadToolBar(128));
        ::SetWindowPos(*m_pFrame, nullptr, 40, 40, 640, 400, SWP_NOZORDER);
        m_pFrame->ShowWindow(SW_SHOW);
        m_pFrame->RecalcLayout();
        PumpUntilIdle();
        ::RedrawWindow(*m_pFrame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    void TearDown() override
    {
        if (GetTestThread()->m_pMainWnd == m_pFrame)
            GetTestThread()->m_pMainWnd = nullptr;
        if (m_pFrame && ::IsWindow(*m_pFrame))
            m_pFrame->DestroyWindow();
        delete m_pStatus;
        CXTPPaintManager::SetTheme(0);
    }
    // Returns the bar's window text, which is the prompt pane's text. At most 63 characters fit
    // the buffer.
    std::string Prompt() const
    {
        char szText[64] = {};
        ::GetWindowTextA(m_pStatus->GetSafeHwnd(), szText, sizeof(szText));
        return szText;
    }
    CRect Item(int nIndex) const
    {
        CRect rc;
        m_pStatus->GetItemRect(nIndex, &rc);
        return rc;
    }

    CTestMainFrame* m_pFrame = nullptr;
    CXTPStatusBar* m_pStatus = nullptr;
    CXTPToolBar* m_pToolBar = nullptr;
};

// The status bar answers the toolkit's query (0x2854) with whether its
// theme draws it with visual styles; a bar that the system paints answers 0.
TEST_F(StatusBarTest, TheStatusQueryAnswersTheThemesVisualStyleSetting)
{
    // The first answer must equal the XP theme's own useStatusStyle flag. After each swap, the
    // image skin theme must answer 1 and the classic theme 0.
    CXTPPaintManager* pTheme = m_pFrame->GetCommandBars()->GetPaintManager();
    const LRESULT lStyled = ::SendMessageA(m_pStatus->GetSafeHwnd(), WM_XTP_STATUSBARQUERY, 0, 0);
    EXPECT_EQ(lStyled, pTheme->useStatusStyle);
    m_pFrame->GetCommandBars()->SetPaintManager(CXTPPaintManager::CreateTheme(xtpThemeImageSkin));
    EXPECT_EQ(::SendMessageA(m_pStatus->GetSafeHwnd(), WM_XTP_STATUSBARQUERY, 0, 0), 1);
    m_pFrame->GetCommandBars()->SetPaintManager(CXTPPaintManager::CreateTheme(xtpThemeClassic));
    EXPECT_EQ(::SendMessageA(m_pStatus->GetSafeHwnd(), WM_XTP_STATUSBARQUERY, 0, 0), 0);
}

// The bar's border edges are non-client: the client loses them (the top
// edge keeps 2 pixels), a style change takes effect at once, the window
// draws them; only the size grip is a non-client hit.
TEST_F(StatusBarTest, BorderEdgesAreNonClientAndOnlyTheGripIsANonClientHit)
{
    // The window rectangle is taken once, before any border style, so every later size is compared
    // with the borderless bar.
    const CRect rcWindow = [this] {
        CRect rc;
        ::GetWindowRect(m_pStatus->GetSafeHwnd(), &rc);
        return rc;
    }();
    auto client = [this] {
        CRect rc;
        ::GetClientRect(m_pStatus->GetSafeHwnd(), &rc);
        return rc.Size();
    };
    EXPECT_EQ(client(), rcWindow.Size());
    m_pStatus->SetBarStyle(m_pStatus->GetBarStyle() | CBRS_BORDER_LEFT | CBRS_BORDER_RIGHT | CBRS_BORDER_TOP |
                           CBRS_BORDER_BOTTOM);
    // Edges of 2 pixels on each side; the top one keeps 2 pixels (none).
    EXPECT_EQ(client(), CSize(rcWindow.Width() - 4, rcWindow.Height() - 2));
    ::SendMessageA(m_pStatus->GetSafeHwnd(), WM_NCPAINT, 1, 0);
    HDC hWindowDC = ::GetWindowDC(m_pStatus->GetSafeHwnd());
    // At mid-height, column 0 is expected in the shadow colour and column 1 in the highlight
    // colour.
    EXPECT_EQ(::GetPixel(hWindowDC, 0, rcWindow.Height() / 2), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(::GetPixel(hWindowDC, 1, rcWindow.Height() / 2), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    ::ReleaseDC(m_pStatus->GetSafeHwnd(), hWindowDC);
    m_pStatus->SetBarStyle(m_pStatus->GetBarStyle() & ~CBRS_BORDER_ANY);
    EXPECT_EQ(client(), rcWindow.Size());

    // WM_NCHITTEST takes screen coordinates, which is why the probe points are built from the
    // window rectangle.
    auto hit = [this](CPoint pt) {
        return ::SendMessageA(m_pStatus->GetSafeHwnd(), WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    };
    // Three pixels in from the bottom-right corner is the size grip. A point near the top-left is
    // plain client.
    EXPECT_EQ(hit(CPoint(rcWindow.right - 3, rcWindow.bottom - 3)), HTBOTTOMRIGHT);
    EXPECT_EQ(hit(CPoint(rcWindow.left + 5, rcWindow.top + 5)), HTCLIENT);
}

// With the ribbon's skin theme, showing or hiding the status bar makes the
// frame lay its non-client area out again.
TEST_F(StatusBarTest, UnderTheRibbonThemeShowingTheBarRecomputesTheFramesFrame)
{
    int nCalcs = 0;
    // Having no captures, the lambda converts to the plain function pointer SetWindowSubclass
    // needs. The counter reaches it through dwData instead.
    auto countCalcs = [](HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR dwData) -> LRESULT {
        if (message == WM_NCCALCSIZE)
            ++*reinterpret_cast<int*>(dwData);
        return ::DefSubclassProc(hWnd, message, wParam, lParam);
    };
    ASSERT_TRUE(::SetWindowSubclass(*m_pFrame, countCalcs, 1, reinterpret_cast<DWORD_PTR>(&nCalcs)));
    ::ShowWindow(m_pStatus->GetSafeHwnd(), SW_HIDE);
    ::ShowWindow(m_pStatus->GetSafeHwnd(), SW_SHOW);
    // Under the XP theme, hiding and showing the bar does not make the frame recompute its
    // non-client area.
    EXPECT_EQ(nCalcs, 0);
    m_pFrame->GetCommandBars()->SetPaintManager(CXTPPaintManager::CreateTheme(xtpThemeRibbon));
    ::ShowWindow(m_pStatus->GetSafeHwnd(), SW_HIDE);
    // Under the ribbon theme, each hide or show costs exactly one WM_NCCALCSIZE.
    EXPECT_EQ(nCalcs, 1);
    ::ShowWindow(m_pStatus->GetSafeHwnd(), SW_SHOW);
    EXPECT_EQ(nCalcs, 2);
    ::RemoveWindowSubclass(*m_pFrame, countCalcs, 1);
}

TEST_F(StatusBarTest, ThePromptPaneStretchesUpToTheKeyPanes)
{
    ASSERT_EQ(m_pStatus->GetPaneCount(), 4);
    EXPECT_EQ(m_pStatus->GetPaneStyle(0), static_cast<UINT>(SBPS_STRETCH | SBPS_NOBORDERS));
    EXPECT_STREQ(m_pStatus->GetPaneText(1), "CAP");
    CRect rcClient;
    ::GetClientRect(m_pStatus->GetSafeHwnd(), &rcClient);
    // The key panes are as wide as their texts; the prompt pane takes the rest.
    for (int i = 1; i < 4; ++i)
    {
        // The panes run left to right without overlap, and each key pane is under 60 pixels wide.
        EXPECT_GE(Item(i).left, Item(i - 1).right) << i;
        EXPECT_LT(Item(i).Width(), 60) << i;
    }
    // Pane 0 must be wider than the room left of pane 1, plus the space after pane 3, minus 40.
    // For example, with a 630-wide client, pane 1 at 480 and pane 3 ending at 610, it must exceed
    // 480 + 20 - 40 = 460.
    EXPECT_GT(Item(0).Width(), rcClient.Width() - Item(3).right + Item(1).left - 40);
    // The last pane ends before the size grip.
    EXPECT_LE(Item(3).right, rcClient.right - ::GetSystemMetrics(SM_CXVSCROLL) + 4);
    EXPECT_GE(Item(3).right, rcClient.right - 40);
    // The bar sits at the bottom of the frame, below the client area.
    CRect rcStatus, rcFrameClient;
    ::GetWindowRect(m_pStatus->GetSafeHwnd(), &rcStatus);
    ::GetClientRect(*m_pFrame, &rcFrameClient);
    ::MapWindowPoints(*m_pFrame, nullptr, reinterpret_cast<POINT*>(&rcFrameClient), 2);
    // Mapped to the screen, the frame's client bottom meets the bar's bottom.
    EXPECT_EQ(rcStatus.bottom, rcFrameClient.bottom);
    EXPECT_GE(rcStatus.Height(), 20);

    // Magenta paper makes any pixel the bar leaves unpainted stand out in the saved picture.
    CDibSurface surface(rcClient.Width(), rcClient.Height(), RGB(255, 0, 255));
    ::SendMessageA(m_pStatus->GetSafeHwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(surface.DC()->GetSafeHdc()),
                   PRF_CLIENT);
    EXPECT_TRUE(surface.WritePng("commandbars-status-bar.png"));
}

TEST_F(StatusBarTest, TheWindowTextIsThePromptPanesAndIsCutToTheBuffer)
{
    ::SetWindowTextA(m_pStatus->GetSafeHwnd(), "Ready");
    EXPECT_STREQ(m_pStatus->GetPaneText(0), "Ready");
    // The length 5 does not count the terminating zero.
    EXPECT_EQ(::SendMessageA(m_pStatus->GetSafeHwnd(), WM_GETTEXTLENGTH, 0, 0), 5);
    struct Case
    {
        WPARAM nSize;
        LRESULT nAnswer;
        const char* lpszText;
    };
    // Size 0 writes nothing and leaves the x's. Size 1 gets only the terminator, and size 5 cuts
    // the text to "Read". Sizes 6 and 64 get all of it. The expected answer counts the terminator:
    // 1, 5, 6, 6.
    const Case cases[] = {{0, 0, "xxxxxxxx"}, {1, 1, ""}, {5, 5, "Read"}, {6, 6, "Ready"}, {64, 6, "Ready"}};
    for (const Case& c : cases)
    {
        char szBuffer[64] = "xxxxxxxx";
        EXPECT_EQ(::SendMessageA(m_pStatus->GetSafeHwnd(), WM_GETTEXT, c.nSize, reinterpret_cast<LPARAM>(szBuffer)),
                  c.nAnswer)
            << c.nSize;
        EXPECT_STREQ(szBuffer, c.lpszText) << c.nSize;
    }
}

TEST_F(StatusBarTest, AHotButtonsDescriptionShowsAndReadyComesBack)
{
    CXTPControl* pNew = m_pToolBar->GetControls()->FindControl(kNew);
    pNew->SetDescription("Create a new design");
    // SetSelected takes the control's index, not its command ID. The prompt is read back through
    // Prompt().
    m_pToolBar->SetSelected(pNew->GetIndex());
    EXPECT_EQ(Prompt(), "Create a new design");
    m_pToolBar->SetSelected(-1);
    EXPECT_EQ(Prompt(), "Ready");
}

TEST_F(StatusBarTest, ADisabledPaneKeepsItsTextButShowsNone)
{
    // The disabled bit is ORed onto the pane's current style so its other bits stay.
    m_pStatus->SetPaneStyle(1, m_pStatus->GetPaneStyle(1) | SBPS_DISABLED);
    EXPECT_STREQ(m_pStatus->GetPaneText(1), "CAP");
    // Starting the buffer at "x" shows that SB_GETTEXTA really wrote an empty string for the
    // disabled part.
    char szPart[16] = "x";
    ::SendMessageA(m_pStatus->GetSafeHwnd(), SB_GETTEXTA, 1, reinterpret_cast<LPARAM>(szPart));
    EXPECT_STREQ(szPart, "");
    m_pStatus->SetPaneStyle(1, m_pStatus->GetPaneStyle(1) & ~SBPS_DISABLED);
    ::SendMessageA(m_pStatus->GetSafeHwnd(), SB_GETTEXTA, 1, reinterpret_cast<LPARAM>(szPart));
    EXPECT_STREQ(szPart, "CAP");
}

TEST_F(StatusBarTest, AMissingStringStopsTheIndicatorsWithTheMadePanesKept)
{
    // 4711 is expected to have no string. A count of 3 with 59139 not found shows the list stops
    // there, while 59137 keeps index 1.
    const UINT ids[] = {0, 59137, 4711, 59139};
    EXPECT_FALSE(m_pStatus->SetIndicators(ids, 4));
    EXPECT_EQ(m_pStatus->GetPaneCount(), 3);
    EXPECT_EQ(m_pStatus->CommandToIndex(59137), 1);
    EXPECT_EQ(m_pStatus->CommandToIndex(59139), -1);
    CRect rc;
    // Index 7 is past every pane, so the rectangle comes back empty and SetPaneText fails.
    m_pStatus->GetItemRect(7, &rc);
    EXPECT_TRUE(rc.IsRectEmpty());
    EXPECT_FALSE(m_pStatus->SetPaneText(7, "x"));
}

const UINT kPaneIcon = 0x7A10;
const COLORREF kIconColor = RGB(20, 160, 60);
const COLORREF kPaper = RGB(255, 255, 255);

// A 16 x 16 picture for the pane icon: one colour inside a masked border.
void AddPaneIcon()
{
    // The picture is drawn through a memory DC. The bitmap is selected out before the DC is
    // deleted, then attached to a CBitmap that takes over the handle.
    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 16, 16);
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    const RECT rcAll = {0, 0, 16, 16}, rcInside = {1, 1, 15, 15};
    // Magenta fills the one-pixel border and kIconColor the 14 x 14 inside. The tests look only
    // for kIconColor, so the inside is what they measure.
    HBRUSH hMask = ::CreateSolidBrush(RGB(255, 0, 255)), hInside = ::CreateSolidBrush(kIconColor);
    ::FillRect(hMem, &rcAll, hMask);
    ::FillRect(hMem, &rcInside, hInside);
    ::DeleteObject(hMask);
    ::DeleteObject(hInside);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    ::ReleaseDC(nullptr, hScreen);
    CBitmap bitmap;
    bitmap.Attach(hBitmap);
    const UINT ids[1] = {kPaneIcon};
    // Registers this one 16 x 16 image under the ID kPaneIcon.
    GetImageManager()->AddImagesFromBitmap(&bitmap, ids, 1, CSize(16, 16));
}

// The columns and rows where a surface differs from the paper.
struct Ink
{
    // A value of -1 means no ink was found. FindInk widens the box over every pixel that is not
    // paper.
    int nLeft = -1, nRight = -1, nTop = -1, nBottom = -1;
    bool HasColor = false;
};

// Scans row by row. Any pixel that is not paper widens the box, and HasColor records whether
// clrWanted appeared at least once. For example, ink only at (3,5) and (7,9) gives left 3, right
// 7, top 5 and bottom 9.
Ink FindInk(CDibSurface& surface, COLORREF clrPaper, COLORREF clrWanted)
{
    Ink ink;
    for (int y = 0; y < surface.m_nHeight; ++y)
        for (int x = 0; x < surface.m_nWidth; ++x)
        {
            const COLORREF clr = surface.Pixel(x, y);
            if (clr == clrPaper)
                continue;
            if (clr == clrWanted)
                ink.HasColor = true;
            // min needs the -1 start replaced by the first hit, while max already works from -1.
            ink.nLeft = ink.nLeft == -1 ? x : std::min(ink.nLeft, x);
            ink.nRight = std::max(ink.nRight, x);
            ink.nTop = ink.nTop == -1 ? y : std::min(ink.nTop, y);
            ink.nBottom = std::max(ink.nBottom, y);
        }
    return ink;
}

class StatusBarPaneDrawingTest : public StatusBarTest
{
protected:
    CXTPPaintManager* Theme() const { return m_pFrame->GetCommandBars()->GetPaintManager(); }
    // The pane drawn alone on white paper the size of the rectangle.
    void DrawPane(CDibSurface& surface, CXTPStatusBarPane* pPane)
    {
        surface.Fill(kPaper);
        // The pane fills the whole surface, so surface coordinates are pane coordinates.
        Theme()->DrawStatusBarPane(surface.DC(), CRect(0, 0, surface.m_nWidth, surface.m_nHeight), pPane);
    }
    int TextWidth(const char* lpszText)
    {
        // The 4 x 4 surface only supplies a DC for measuring text in the bar's font. The old font
        // is selected back afterwards.
        CDibSurface surface(4, 4, kPaper);
        HGDIOBJ hOld = ::SelectObject(surface.DC()->GetSafeHdc(), m_pStatus->GetBarFont()->GetSafeHandle());
        SIZE size = {};
        ::GetTextExtentPoint32A(surface.DC()->GetSafeHdc(), lpszText, static_cast<int>(std::strlen(lpszText)), &size);
        ::SelectObject(surface.DC()->GetSafeHdc(), hOld);
        return size.cx;
    }
};

TEST_F(StatusBarPaneDrawingTest, TheTextTakesThePanesColourTheThemesOrTheDisabledOne)
{
    CXTPStatusBarPane* pPane = m_pStatus->GetPane(1);
    struct Case
    {
        const char* lpszName;
        COLORREF clrPane;
        BOOL bDisabled;
        BOOL bDrawDisabledText;
        COLORREF clrWanted;  // -1: no text at all
    };
    // A pane colour of -1 leaves the theme's statusTextColor in charge. A disabled pane draws in
    // the theme's gray text colour even over a pane colour, or draws no text when
    // SetDrawDisabledText is off.
    const Case cases[] = {
        {"theme colour", static_cast<COLORREF>(-1), FALSE, TRUE, Theme()->statusTextColor},
        {"pane colour", RGB(200, 0, 0), FALSE, TRUE, RGB(200, 0, 0)},
        {"disabled", RGB(200, 0, 0), TRUE, TRUE, Theme()->GetColor(COLOR_GRAYTEXT)},
        {"disabled, text hidden", static_cast<COLORREF>(-1), TRUE, FALSE, static_cast<COLORREF>(-1)},
    };
    CDibSurface surface(80, 22, kPaper);
    for (const Case& c : cases)
    {
        // The style is assigned, not ORed, so each case starts from either a plain or a disabled
        // pane.
        pPane->m_clrText = c.clrPane;
        pPane->m_nStyle = c.bDisabled ? SBPS_DISABLED : 0;
        m_pStatus->SetDrawDisabledText(c.bDrawDisabledText);
        DrawPane(surface, pPane);
        const Ink ink = FindInk(surface, kPaper, c.clrWanted);
        if (c.clrWanted == static_cast<COLORREF>(-1))
        {
            EXPECT_EQ(ink.nLeft, -1) << c.lpszName;
            continue;
        }
        EXPECT_TRUE(ink.HasColor) << c.lpszName;
        // The text starts after the left margin and is centred vertically.
        EXPECT_GE(ink.nLeft, 2) << c.lpszName;
        EXPECT_LE(ink.nLeft, 4) << c.lpszName;
        // The blank rows above and below the ink may differ by at most 4 on the 22-pixel surface.
        EXPECT_LE(std::abs(ink.nTop - (surface.m_nHeight - 1 - ink.nBottom)), 4) << c.lpszName;
    }
}

TEST_F(StatusBarPaneDrawingTest, TheBackgroundIsInsetByOneUnlessThePaneHasNoBorders)
{
    CXTPStatusBarPane* pPane = m_pStatus->GetPane(1);
    // With the text empty, only the background is drawn.
    pPane->m_strText.Empty();
    pPane->m_clrBackground = RGB(0, 0, 200);
    CDibSurface surface(40, 20, kPaper);
    pPane->m_nStyle = 0;
    DrawPane(surface, pPane);
    // Pixels (0,0) and (39,19) are the one-pixel inset. Pixels (1,1) and (38,18) are the first
    // filled pixels inside it.
    EXPECT_EQ(surface.Pixel(0, 0), kPaper);
    EXPECT_EQ(surface.Pixel(39, 19), kPaper);
    EXPECT_EQ(surface.Pixel(1, 1), RGB(0, 0, 200));
    EXPECT_EQ(surface.Pixel(38, 18), RGB(0, 0, 200));
    pPane->m_nStyle = SBPS_NOBORDERS;
    DrawPane(surface, pPane);
    EXPECT_EQ(surface.Pixel(0, 0), RGB(0, 0, 200));
    EXPECT_EQ(surface.Pixel(39, 19), RGB(0, 0, 200));
}

TEST_F(StatusBarPaneDrawingTest, IconAndTextAreAlignedTogetherWhenTheyFit)
{
    AddPaneIcon();
    CXTPStatusBarPane* pPane = m_pStatus->GetPane(1);
    pPane->m_strText = "CAP";
    pPane->m_nIconIndex = static_cast<int>(kPaneIcon);
    // The lock-key panes are disabled by the idle update while their key is off.
    pPane->m_nStyle = 0;
    // The content is the 16-pixel icon, a 2-pixel gap and the text.
    const int cxContent = 16 + 2 + TextWidth("CAP");
    const int cx = 120;
    struct Case
    {
        int nAlignment;
        int xIcon;  // where the icon's inside (one pixel in) starts
    };
    // Alignment 0 starts at the 2-pixel margin, 1 centres the content in 120 - 4 and 2 ends it at
    // the right margin. With text 22 wide, cxContent is 40, so the inside starts at 3, at 2 + 38 +
    // 1 = 41, or at 120 - 2 - 40 + 1 = 79.
    const Case cases[] = {{0, 2 + 1}, {1, 2 + (cx - 4 - cxContent) / 2 + 1}, {2, cx - 2 - cxContent + 1}};
    CDibSurface surface(cx, 22, kPaper);
    for (const Case& c : cases)
    {
        pPane->m_nAlignment = c.nAlignment;
        DrawPane(surface, pPane);
        const Ink ink = FindInk(surface, kPaper, kIconColor);
        EXPECT_TRUE(ink.HasColor) << c.nAlignment;
        EXPECT_EQ(ink.nLeft, c.xIcon) << c.nAlignment;
        // Vertically centred in the room between the margins (1 above and below).
        EXPECT_EQ(surface.Pixel(c.xIcon, 1 + (20 - 16) / 2 + 1), kIconColor) << c.nAlignment;
        EXPECT_EQ(surface.Pixel(c.xIcon, 1 + (20 - 16) / 2), kPaper) << c.nAlignment;
        // The text follows the icon and its gap.
        EXPECT_EQ(surface.Pixel(c.xIcon + 14, 11), kPaper) << c.nAlignment;
        // The rightmost ink stays within the content width yet lies past the icon and its gap, so
        // the text follows the icon.
        EXPECT_LE(ink.nRight, c.xIcon - 1 + cxContent) << c.nAlignment;
        EXPECT_GT(ink.nRight, c.xIcon + 18) << c.nAlignment;
    }
}

TEST_F(StatusBarPaneDrawingTest, ADisabledPaneShowsTheDisabledIconAndAnIconThatDoesNotFitIsLeftOut)
{
    AddPaneIcon();
    CXTPStatusBarPane* pPane = m_pStatus->GetPane(1);
    pPane->m_strText.Empty();
    pPane->m_nIconIndex = static_cast<int>(kPaneIcon);
    CDibSurface surface(40, 22, kPaper);
    pPane->m_nStyle = SBPS_DISABLED;
    DrawPane(surface, pPane);
    // x 9 lies inside the icon, whose inside starts at x 3. The pixel there must be a gray,
    // matching neither the icon colour nor the paper.
    const COLORREF clr = surface.Pixel(3 + 6, 11);
    EXPECT_NE(clr, kIconColor);
    EXPECT_NE(clr, kPaper);
    EXPECT_EQ(GetRValue(clr), GetGValue(clr));
    EXPECT_EQ(GetGValue(clr), GetBValue(clr));

    // 12 pixels of height leave 10 inside the margins: no room for 16.
    pPane->m_nStyle = 0;
    CDibSurface low(40, 12, kPaper);
    DrawPane(low, pPane);
    EXPECT_EQ(FindInk(low, kPaper, kIconColor).nLeft, -1);
}

TEST_F(StatusBarPaneDrawingTest, APictureOfTheBarWithColouredAlignedAndIconPanes)
{
    AddPaneIcon();
    ::SetWindowTextA(m_pStatus->GetSafeHwnd(), "Ready");
    CXTPStatusBarPane* pCaps = m_pStatus->GetPane(1);
    pCaps->m_clrBackground = RGB(255, 230, 150);
    pCaps->m_clrText = RGB(160, 0, 0);
    CXTPStatusBarPane* pNum = m_pStatus->GetPane(2);
    pNum->m_nIconIndex = static_cast<int>(kPaneIcon);
    // BestFit sizes pane 2 for its new icon. The width check below expects at least the icon, the
    // gap, the text and 4 pixels.
    m_pStatus->BestFit(pNum);
    m_pStatus->SetPaneStyle(1, 0);
    m_pStatus->SetPaneStyle(2, 0);
    m_pStatus->SetPaneStyle(3, SBPS_DISABLED);
    m_pStatus->UpdateAllPanes(TRUE, TRUE);
    CRect rcClient;
    ::GetClientRect(m_pStatus->GetSafeHwnd(), &rcClient);
    CDibSurface surface(rcClient.Width(), rcClient.Height(), RGB(255, 0, 255));
    ::SendMessageA(m_pStatus->GetSafeHwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(surface.DC()->GetSafeHdc()),
                   PRF_CLIENT);
    EXPECT_TRUE(surface.WritePng("commandbars-status-bar-panes.png"));
    const CRect rcNum = Item(2);
    EXPECT_TRUE(FindInk(surface, kPaper, kIconColor).HasColor);
    EXPECT_GE(rcNum.Width(), 16 + 2 + TextWidth("NUM") + 4);
    // A point 3 pixels in from pane 1's left and 5 above mid-height is expected to show that
    // pane's background colour.
    EXPECT_EQ(surface.Pixel(Item(1).left + 3, rcClient.Height() / 2 - 5), RGB(255, 230, 150));
}

} // namespace
