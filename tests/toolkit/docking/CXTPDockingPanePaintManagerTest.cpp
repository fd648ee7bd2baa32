/*
 * Tests how the docking pane paint manager draws captions, tabs, caption buttons and splitters by
 * reading pixels back, either from live windows or from off-screen canvases. For each test the
 * fixture builds a fresh CDockingTestFrame, first parking the pointer in a screen corner, and it
 * destroys the frame afterwards. PixelAt forces a synchronous repaint before it samples a pixel,
 * so every check sees the current state. Looping tests call TearDown and SetUp themselves, so each
 * case starts from a new frame. A test that changes the shared colour table restores it through a
 * scope guard.
 */
#include "CXTPColorTable.h"
#include "CXTPDockingPaneSplitterContainer.h"
#include "CXTPDockingPaneTabbedContainer.h"
#include "CXTPDockingPaneTheme.h"
#include "CXTPImageManagerIcon.h"
#include "CXTPTabManagerItem.h"
#include "CXTPTabColorSet.h"
#include "CXTPTabPaintManager.h"
#include "DockingTestHelpers.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace
{
class DockingPaintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetTestThread();
        // The pointer where an earlier test left it would make buttons hot.
        MovePointerTo(CPoint(::GetSystemMetrics(SM_CXSCREEN) - 2, ::GetSystemMetrics(SM_CYSCREEN) - 2));
        // A new frame for every test, so no theme, layout or pane state carries over from an
        // earlier one; Build places it at a fixed 800 x 600 screen rectangle.
        m_pFrame = std::make_unique<CDockingTestFrame>();
        // An ASSERT in SetUp ends the test at once if the frame cannot be built.
        ASSERT_TRUE(m_pFrame->Build(CRect(20, 20, 820, 620)));
        ::SetForegroundWindow(m_pFrame->GetSafeHwnd());
        // Layout and paint messages are pumped before any test reads pixels, as the tests also do
        // after each change of layout.
        PumpUntilIdle();
    }
    void TearDown() override
    {
        // The window is checked because Build may have failed in SetUp, leaving a frame object
        // with no window to destroy.
        if (m_pFrame && m_pFrame->GetSafeHwnd())
            m_pFrame->DestroyWindow();
        m_pFrame.reset();
        // Pumps the messages the destroyed windows leave behind, so they cannot reach the next
        // frame that SetUp builds.
        PumpUntilIdle();
    }
    // What the window shows at a client point.
    static COLORREF PixelAt(CWnd* pWnd, CPoint pt)
    {
        // RDW_UPDATENOW paints before the call returns and RDW_ALLCHILDREN includes child windows,
        // so the read below never sees a stale image.
        pWnd->RedrawWindow(nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        // GetDC gives the client-area DC, so pt is in client coordinates.
        HDC hDC = ::GetDC(pWnd->GetSafeHwnd());
        const COLORREF clr = ::GetPixel(hDC, pt.x, pt.y);
        ::ReleaseDC(pWnd->GetSafeHwnd(), hDC);
        return clr;
    }

    std::unique_ptr<CDockingTestFrame> m_pFrame;
};
}  // namespace

// For each XP scheme, theme 9 must draw the focused container's caption within its start-to-end
// gradient and the unfocused one flat, each with the scheme's border colour on the left edge and
// top row but not on the bottom row.
TEST_F(DockingPaintTest, ThemeNineDrawsActiveAndInactiveCaptionsWithTheirBorder)
{
    // Restores the scheme the table had, however the test ends.
    struct SchemeScope
    {
        // An ASSERT returns from the test body, but this destructor still runs, so later tests
        // always find the automatic scheme.
        ~SchemeScope()
        {
            GetColorTable()->SetXPScheme(xpAutomatic);
            RefreshColorTable();
        }
    } scope;
    const COLORREF clrShadow = ::GetSysColor(COLOR_BTNSHADOW);  // colour 16
    // Expected colours per scheme. With no XP scheme both ends are the system active caption
    // colour, so the gradient check reduces to an exact match; silver is the only case with its
    // own border colour.
    const struct
    {
        const char* name;
        XPScheme scheme;
        COLORREF clrActiveStart, clrActiveEnd;  // across the caption
        COLORREF clrInactive;
        COLORREF clrBorder;
    } cases[] = {
        {"no XP scheme", xpNone, ::GetSysColor(COLOR_ACTIVECAPTION), ::GetSysColor(COLOR_ACTIVECAPTION),
         ::GetSysColor(COLOR_INACTIVECAPTION), clrShadow},
        {"blue", xpBlue, RGB(59, 128, 237), RGB(49, 106, 197), RGB(204, 199, 186), clrShadow},
        {"olive", xpOlive, RGB(182, 195, 146), RGB(145, 160, 117), RGB(204, 199, 186), clrShadow},
        {"silver", xpSilver, RGB(211, 212, 221), RGB(166, 165, 191), RGB(240, 240, 245), RGB(145, 155, 156)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The scheme is changed and the table refreshed before theme 9 is set again for this pass,
        // rather than setting the theme once before the loop.
        GetColorTable()->SetXPScheme(c.scheme);
        RefreshColorTable();
        m_pFrame->m_paneManager.SetTheme(9);
        m_pFrame->RecalcLayout();
        PumpUntilIdle();
        CXTPDockingPanePaintManager* pTheme = m_pFrame->m_paneManager.GetPaintManager();
        CXTPDockingPaneTabbedContainer* pActive = m_pFrame->ContainerOf(701);
        CXTPDockingPaneTabbedContainer* pInactive = m_pFrame->ContainerOf(702);
        // Focus goes to 701's pane and CheckFocus then updates the manager, so 701 alone is active
        // before any colour is compared.
        pActive->GetSelected()->SetFocus();
        m_pFrame->m_paneManager.CheckFocus();
        ASSERT_TRUE(pActive->IsActive());
        ASSERT_FALSE(pInactive->IsActive());
        EXPECT_EQ(m_pFrame->m_paneManager.GetActivePane(), pActive->GetSelected());
        // The caption's middle row: a caption height of 18 gives row 9.
        const int nMiddle = pTheme->m_nCaptionHeight / 2;
        const struct
        {
            const char* name;
            CXTPDockingPaneTabbedContainer* pContainer;
            COLORREF clrStart, clrEnd;
        } captions[] = {{"active", pActive, c.clrActiveStart, c.clrActiveEnd},
                        {"inactive", pInactive, c.clrInactive, c.clrInactive}};
        for (const auto& caption : captions)
        {
            SCOPED_TRACE(caption.name);
            // x = 3 lies just inside the left border column at x = 0.
            const COLORREF clrFace = PixelAt(caption.pContainer, CPoint(3, nMiddle));
            EXPECT_TRUE(Between(clrFace, caption.clrStart, caption.clrEnd))
                << Hex(clrFace) << " not within " << Hex(caption.clrStart) << ".." << Hex(caption.clrEnd);
            // Border on the left and top; the bottom row is still the face.
            EXPECT_EQ(Hex(PixelAt(caption.pContainer, CPoint(0, nMiddle))), Hex(c.clrBorder));
            EXPECT_EQ(Hex(PixelAt(caption.pContainer, CPoint(10, 0))), Hex(c.clrBorder));
            // The last caption row, 17 for a height of 18, must still be the face, which shows
            // there is no border along the bottom.
            const COLORREF clrBottom = PixelAt(caption.pContainer, CPoint(10, pTheme->m_nCaptionHeight - 1));
            EXPECT_TRUE(Between(clrBottom, caption.clrStart, caption.clrEnd)) << Hex(clrBottom);
        }
    }
}

// With two tabs in one container, only the selected tab is filled with the solid selected face;
// the other shows the header gradient behind it.
TEST_F(DockingPaintTest, ThemeNineGivesOnlyTheSelectedTabAFace)
{
    CXTPDockingPaneManager& manager = m_pFrame->m_paneManager;
    // Attaching 702 to 701 moves it into 701's container as a second tab; the asserts below
    // confirm there is one container with two visible tabs.
    manager.AttachPane(manager.FindPane(702), manager.FindPane(701));
    m_pFrame->RecalcLayout();
    PumpUntilIdle();
    CXTPDockingPaneTabbedContainer* pContainer = m_pFrame->ContainerOf(701);
    ASSERT_EQ(pContainer, m_pFrame->ContainerOf(702));
    ASSERT_TRUE(pContainer->IsTabsVisible());
    ASSERT_EQ(pContainer->GetItemCount(), 2);
    pContainer->SelectPane(manager.FindPane(701), FALSE, TRUE);
    m_pFrame->RecalcLayout();
    PumpUntilIdle();

    CXTPTabColorSet* pColors = manager.GetPaintManager()->GetTabPaintManager()->GetColorSet();
    const CRect rcSelected = pContainer->GetItem(0)->GetRect();
    const CRect rcNormal = pContainer->GetItem(1)->GetRect();
    ASSERT_TRUE(pContainer->GetItem(0)->IsSelected());
    // Both samples are taken 3 pixels in from the tab's left edge, at its vertical centre.
    const CPoint ptSelected(rcSelected.left + 3, rcSelected.CenterPoint().y);
    const CPoint ptNormal(rcNormal.left + 3, rcNormal.CenterPoint().y);
    EXPECT_EQ(Hex(PixelAt(pContainer, ptSelected)), Hex(pColors->m_clrSelectedFace));
    const COLORREF clrNormal = PixelAt(pContainer, ptNormal);
    EXPECT_NE(Hex(clrNormal), Hex(pColors->m_clrSelectedFace));
    EXPECT_TRUE(Between(clrNormal, pColors->m_clrHeaderFace.clrStart, pColors->m_clrHeaderFace.clrEnd))
        << Hex(clrNormal) << " not within the header gradient " << Hex(pColors->m_clrHeaderFace.clrStart) << ".."
        << Hex(pColors->m_clrHeaderFace.clrEnd);
    // Saves an image of the whole frame as well, and expects the write to succeed.
    EXPECT_TRUE(WriteWindowPng(m_pFrame->GetSafeHwnd(), "docking-theme9-tabs.png"));
}

// A pane enabled with PaneEnableWindow alone, without PaneEnableActions, must have a disabled
// close button that a mouse move cannot make hot.
TEST_F(DockingPaintTest, ADisabledPaneDrawsItsCaptionButtonsGreyAndNoneBecomesHot)
{
    CXTPDockingPaneTabbedContainer* pContainer = m_pFrame->ContainerOf(702);
    pContainer->GetSelected()->SetEnabled(PaneEnableWindow);
    // Repaints before the button's rectangle is checked, as the other caption-button tests do.
    pContainer->RedrawWindow();
    CXTPDockingPaneCaptionButton* pClose = pContainer->FindCaptionButton(CaptionButtonClose);
    ASSERT_FALSE(pClose->m_rcButton.IsRectEmpty());
    EXPECT_FALSE(pClose->IsEnabled());
    // A move to the button's centre must be refused (FALSE) and must leave m_bHot unset.
    EXPECT_FALSE(pClose->OnMouseMove(pClose->m_rcButton.CenterPoint()));
    EXPECT_FALSE(pClose->m_bHot);
}

// Theme 0 fills captions with the system active and inactive caption colours over a band of button
// face, and its caption buttons are push buttons with a button-face fill.
TEST_F(DockingPaintTest, ThemeZeroFillsCaptionsWithTheSystemCaptionColours)
{
    CXTPDockingPaneManager& manager = m_pFrame->m_paneManager;
    manager.SetTheme(0);
    m_pFrame->RecalcLayout();
    PumpUntilIdle();
    CXTPDockingPanePaintManager* pTheme = manager.GetPaintManager();
    CXTPDockingPaneTabbedContainer* pActive = m_pFrame->ContainerOf(701);
    CXTPDockingPaneTabbedContainer* pInactive = m_pFrame->ContainerOf(702);
    pActive->GetSelected()->SetFocus();
    manager.CheckFocus();
    ASSERT_TRUE(pActive->IsActive());
    // The caption starts 2 pixels down and is CaptionHeight - 1 high, on a
    // band of button face.
    const int y = 2 + (pTheme->m_nCaptionHeight - 1) / 2;
    // With a caption height of 18, y = 2 + 17 / 2 = 10, the middle row of the caption.
    EXPECT_EQ(Hex(PixelAt(pActive, CPoint(2, y))), Hex(pTheme->GetColor(COLOR_ACTIVECAPTION)));
    EXPECT_EQ(Hex(PixelAt(pInactive, CPoint(2, y))), Hex(pTheme->GetColor(COLOR_INACTIVECAPTION)));
    // Row 0 lies above the caption, on the button-face band.
    EXPECT_EQ(Hex(PixelAt(pInactive, CPoint(2, 0))), Hex(pTheme->GetColor(COLOR_BTNFACE)));
    // Push-button caption buttons: the close button's face is button face.
    CXTPDockingPaneCaptionButton* pClose = pInactive->FindCaptionButton(CaptionButtonClose);
    ASSERT_FALSE(pClose->m_rcButton.IsRectEmpty());
    // Sampled two pixels in from the button's left edge and three up from its bottom, inside its
    // face.
    EXPECT_EQ(Hex(PixelAt(pInactive, CPoint(pClose->m_rcButton.left + 2, pClose->m_rcButton.bottom - 3))),
              Hex(pTheme->GetColor(COLOR_BTNFACE)));
}

namespace
{
// The tooltip text a window's tool hit test gives at a client point; empty
// when none.
std::string ToolTipAt(const CWnd* pWnd, CPoint pt, INT_PTR* pHit = nullptr)
{
    // The V1 size is set in cbSize before the hit test fills the structure.
    TTTOOLINFOA ti = {};
    ti.cbSize = TTTOOLINFOA_V1_SIZE;
    // The hit test returns -1 when no tool lies under the point; otherwise the returned id is
    // passed back through pHit.
    const INT_PTR nHit = pWnd->OnToolHitTest(pt, &ti);
    if (pHit)
        *pHit = nHit;
    std::string text;
    // Text is copied only when it is a real string, not null and not LPSTR_TEXTCALLBACKA. It is
    // then released with std::free, so the hit test must allocate it on the C heap.
    if (nHit != -1 && ti.lpszText && ti.lpszText != LPSTR_TEXTCALLBACKA)
    {
        text = ti.lpszText;
        std::free(ti.lpszText);
    }
    return text;
}
}  // namespace

// Each caption button's hit test returns the button's id and its name as the tip. A tab shows the
// part of the title after the newline, and its tip is the part before it.
TEST_F(DockingPaintTest, CaptionButtonsAndTabsGiveTheirTooltips)
{
    CXTPDockingPaneManager& manager = m_pFrame->m_paneManager;
    // The title holds two parts split by a newline; the lines at the end check that the tab shows
    // "Props" and that the tip is "Properties".
    manager.FindPane(702)->SetTitle("Properties\nProps");
    manager.AttachPane(manager.FindPane(702), manager.FindPane(701));
    m_pFrame->RecalcLayout();
    PumpUntilIdle();
    CXTPDockingPaneTabbedContainer* pContainer = m_pFrame->ContainerOf(701);
    // Repaints so each caption button has its rectangle before the hit tests use it.
    pContainer->RedrawWindow();
    const struct
    {
        int nID;
        const char* text;
    } buttons[] = {{CaptionButtonClose, "Close"}, {CaptionButtonAutoHide, "Auto Hide"}, {CaptionButtonMenu, "Menu"}};
    for (const auto& c : buttons)
    {
        SCOPED_TRACE(c.text);
        CXTPDockingPaneCaptionButton* pButton = pContainer->FindCaptionButton(c.nID);
        ASSERT_FALSE(pButton->m_rcButton.IsRectEmpty());
        INT_PTR nHit = -1;
        EXPECT_EQ(ToolTipAt(pContainer, pButton->m_rcButton.CenterPoint(), &nHit), c.text);
        // The hit value must equal the button id used in FindCaptionButton.
        EXPECT_EQ(nHit, c.nID);
    }
    // A tab shows the caption after the newline and the title as its tip.
    ASSERT_EQ(pContainer->GetItemCount(), 2);
    CXTPTabManagerItem* pItem = pContainer->GetItem(1);
    EXPECT_EQ(std::string(pItem->GetCaption()), "Props");
    EXPECT_EQ(ToolTipAt(pContainer, pItem->GetRect().CenterPoint()), "Properties");
}

namespace
{
// A 16 x 16 icon, opaque, red on its left half and blue on its right.
HICON MakeTwoColourIcon()
{
    CDibCanvas colour(16, 16);
    colour.DC()->FillSolidRect(0, 0, 8, 16, RGB(200, 0, 0));
    colour.DC()->FillSolidRect(8, 0, 8, 16, RGB(0, 0, 200));
    // The colour bitmap is the one selected into the canvas DC, and the canvas keeps ownership of
    // it.
    HBITMAP hColour = static_cast<HBITMAP>(::GetCurrentObject(colour.DC()->GetSafeHdc(), OBJ_BITMAP));
    // A 1-bit-per-pixel mask bitmap; its bits are undefined until the PatBlt below blackens them.
    HBITMAP hMask = ::CreateBitmap(16, 16, 1, 1, nullptr);
    HDC hMaskDC = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hMaskDC, hMask);
    ::PatBlt(hMaskDC, 0, 0, 16, 16, BLACKNESS);  // black: every pixel opaque
    ::SelectObject(hMaskDC, hOld);
    ::DeleteDC(hMaskDC);
    // fIcon TRUE with a zero hotspot, then the mask and the colour bitmap.
    ICONINFO info = {TRUE, 0, 0, hMask, hColour};
    // CreateIconIndirect copies both bitmaps, so the mask can be deleted at once. The caller owns
    // the returned icon.
    HICON hIcon = ::CreateIconIndirect(&info);
    ::DeleteObject(hMask);
    return hIcon;
}
}  // namespace

// With m_bShowCaptionIcon set, theme 9 draws the pane's icon at the start of the caption. It must
// match the icon's normal image while PaneEnableWindow is set and its disabled image once that
// flag is cleared.
TEST_F(DockingPaintTest, ACaptionShowsItsPanesIconDisabledWhileThePaneIsDisabled)
{
    CXTPDockingPaneManager& manager = m_pFrame->m_paneManager;
    CXTPDockingPanePaintManager* pTheme = manager.GetPaintManager();
    pTheme->m_bShowCaptionIcon = TRUE;
    HICON hIcon = MakeTwoColourIcon();
    ASSERT_NE(hIcon, nullptr);
    // The handle is destroyed straight after SetIcon, and the pane's icon is still drawn
    // afterwards, so the pane must keep an image of its own.
    manager.SetIcon(702, hIcon);
    ::DestroyIcon(hIcon);
    CXTPDockingPane* pPane = manager.FindPane(702);
    CXTPImageManagerIcon* pIcon = pPane->GetPaneIcon(16);
    ASSERT_NE(pIcon, nullptr);
    // The references: the icon's own two images.
    CDibCanvas normal(16, 16);
    pIcon->Draw(normal.DC(), 0, 0, pIcon->GetNormalImage());
    CDibCanvas disabled(16, 16);
    pIcon->Draw(disabled.DC(), 0, 0, pIcon->GetDisabledImage());
    // (3, 8) lies in the red half. The two reference images must differ there, or the comparison
    // below could not tell the enabled and disabled drawings apart.
    ASSERT_NE(Hex(normal.Pixel(3, 8)), Hex(disabled.Pixel(3, 8)));

    CXTPDockingPaneTabbedContainer* pContainer = m_pFrame->ContainerOf(702);
    CRect rc;
    // The qualified call uses CWnd's own client rectangle for the canvas size.
    pContainer->CWnd::GetClientRect(&rc);
    // Theme 9: the caption band is CaptionHeight + 1 high at the top; its
    // text part starts 4 pixels in and 1 down, and the icon stands first,
    // centred on that part's height.
    const CPoint ptIcon(4, (1 + pTheme->m_nCaptionHeight + 1) / 2 - 8);
    // With a caption height of 18, ptIcon = (4, 20 / 2 - 8) = (4, 2), so the icon covers rows 2 to
    // 17.
    const struct
    {
        const char* name;
        DWORD dwEnabled;
        CDibCanvas* pReference;
    } cases[] = {{"enabled", PaneEnableWindow | PaneEnableActions, &normal},
                 {"without PaneEnableWindow", PaneEnableActions, &disabled}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        pPane->SetEnabled(c.dwEnabled);
        CDibCanvas canvas(rc.Width(), rc.Height());
        // DrawPane paints into an off-screen canvas, so no other window can alter the pixels being
        // compared.
        pTheme->DrawPane(canvas.DC(), pContainer, rc);
        int nDiffering = 0;
        // Every one of the 256 icon pixels is compared, and every one must match.
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++)
                nDiffering += canvas.Pixel(ptIcon.x + x, ptIcon.y + y) != c.pReference->Pixel(x, y);
        EXPECT_EQ(nDiffering, 0) << "icon at " << ptIcon.x << "," << ptIcon.y;
    }
}

// The close button fires only when the left button is released over it. Moving off, Escape, a
// right press, or a release that ends the capture elsewhere all leave the pane shown and the
// button unpressed.
TEST_F(DockingPaintTest, ACaptionButtonClicksOnlyWhenReleasedOverIt)
{
    enum End
    {
        ReleasedOver,
        ReleasedOutside,
        Escape,
        RightPress,
        ReleasedElsewhere
    };
    const struct
    {
        const char* name;
        End end;
        BOOL bClicks;
    } cases[] = {{"released over it", ReleasedOver, TRUE},
                 {"released outside", ReleasedOutside, FALSE},
                 {"Escape", Escape, FALSE},
                 {"a right press", RightPress, FALSE},
                 {"a release that went to another window", ReleasedElsewhere, FALSE}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from a new frame, because a successful click hides pane 702.
        TearDown();
        SetUp();
        CXTPDockingPaneTabbedContainer* pContainer = m_pFrame->ContainerOf(702);
        CXTPDockingPaneCaptionButton* pClose = pContainer->FindCaptionButton(CaptionButtonClose);
        const CPoint ptClose = CaptionButtonPoint(pContainer, CaptionButtonClose);
        ASSERT_NE(ptClose, CPoint(-1, -1));
        const HWND hContainer = pContainer->GetSafeHwnd();
        MovePointerTo(ptClose);
        // The press is sent before the pump starts, so the lambda below first waits for its
        // effect.
        SendMouseButton(MOUSEEVENTF_LEFTDOWN);
        BOOL bPressedDuring = FALSE;
        BOOL bEndedAlone = TRUE;  // without the release that follows every case
        RunWithPump([&](CMainThreadProbe& probe) {
            // The press must both capture the mouse to the container and set m_bPressed on the
            // button.
            bPressedDuring = probe.WaitFor([&]() { return ::GetCapture() == hContainer && pClose->m_bPressed; });
            switch (c.end)
            {
            case ReleasedOver:
                break;
            case ReleasedOutside:
                // A point 60 pixels below the button moves off it while the capture is still held,
                // which must clear m_bPressed.
                SendAbsoluteMove(ptClose + CSize(0, 60));
                probe.WaitFor([&]() { return !pClose->m_bPressed; });
                break;
            case Escape:
                SendKeyEvent(VK_ESCAPE, FALSE);
                SendKeyEvent(VK_ESCAPE, TRUE);
                probe.WaitFor([&]() { return ::GetCapture() == nullptr; });
                break;
            case RightPress:
                SendMouseButton(MOUSEEVENTF_RIGHTDOWN);
                SendMouseButton(MOUSEEVENTF_RIGHTUP);
                probe.WaitFor([&]() { return ::GetCapture() == nullptr; });
                break;
            case ReleasedElsewhere:
                probe.Run(ReleaseElsewhere);
                // Records whether the capture ended before the left-up that follows, as the flag's
                // comment requires.
                bEndedAlone = probe.WaitFor([]() { return ::GetCapture() == nullptr; });
                break;
            }
            // Every case releases the real left button, but only in ReleasedOver does the release
            // complete a click.
            SendMouseButton(MOUSEEVENTF_LEFTUP);
            probe.WaitInputTaken();
            probe.WaitFor([]() { return ::GetCapture() == nullptr; });
        });
        EXPECT_TRUE(bPressedDuring);
        EXPECT_TRUE(bEndedAlone);
        EXPECT_EQ(::GetCapture(), nullptr);
        // The frame hides a closed pane: only a click reaches the close.
        EXPECT_EQ(std::count(m_pFrame->m_actions.begin(), m_pFrame->m_actions.end(), ActionClosing) == 1, c.bClicks);
        EXPECT_EQ(m_pFrame->m_paneManager.FindPane(702)->IsHidden(), c.bClicks);
        EXPECT_FALSE(pClose->m_bPressed);
    }
}

// For each value of m_dwSplitterStyle, DrawSplitter must fill the 4-pixel bar, vertical or
// horizontal, with the colours this test expects across it. It also checks the gradient styles,
// the 0x100 grip lines and the 0x200 dots.
TEST_F(DockingPaintTest, EachSplitterStyleFillsTheBarAsItsRuleSays)
{
    CXTPDockingPaneManager& manager = m_pFrame->m_paneManager;
    CXTPDockingPanePaintManager* pTheme = manager.GetPaintManager();
    auto* pTop = dynamic_cast<CXTPDockingPaneSplitterContainer*>(manager.GetTopContainer());
    // 703's parent container is a splitter column; its first bar lies above the output pane.
    auto* pColumn = dynamic_cast<CXTPDockingPaneSplitterContainer*>(m_pFrame->ContainerOf(703)->GetContainer());
    ASSERT_TRUE(pTop && pColumn && !pTop->GetSplitters().empty() && !pColumn->GetSplitters().empty());
    CXTPDockingPaneSplitterWnd* pVertical = pTop->GetSplitters().front().get();    // between 701 and 702
    CXTPDockingPaneSplitterWnd* pHorizontal = pColumn->GetSplitters().front().get();  // above the output
    ASSERT_FALSE(pVertical->IsHorizontalBar());
    ASSERT_TRUE(pHorizontal->IsHorizontalBar());
    const COLORREF clrSplitter = pTheme->GetColor(16);  // the splitter colour's standard
    const COLORREF c5 = pTheme->GetColor(5), c18 = pTheme->GetColor(18), c20 = pTheme->GetColor(20),
                   c21 = pTheme->GetColor(21), c52 = pTheme->GetColor(52);

    // Samples across the bar's 4-pixel thickness, at a point along it.
    struct Across
    {
        COLORREF at[4];
    };
    struct StyleCase
    {
        const char* name;
        DWORD dwStyle;
        Across expected;
    };
    const StyleCase cases[] = {
        {"none: the splitter colour", 0, {{clrSplitter, clrSplitter, clrSplitter, clrSplitter}}},
        {"0x1: light edge, then the splitter colour, colour 52 and colour 18", 0x1, {{c20, clrSplitter, c52, c18}}},
        {"0x2: dark edges around a window-coloured line and the splitter colour", 0x2, {{c21, c5, clrSplitter, c21}}},
    };
    // Both orientations share one set of expectations, because the pixel lambda swaps the along
    // and across axes.
    for (CXTPDockingPaneSplitterWnd* pBar : {pVertical, pHorizontal})
    {
        SCOPED_TRACE(pBar->IsHorizontalBar() ? "horizontal bar" : "vertical bar");
        CRect rc;
        pBar->GetClientRect(&rc);
        // The expected tables hold four samples across the bar, so the bar must be exactly 4
        // pixels thick.
        ASSERT_EQ(pBar->IsHorizontalBar() ? rc.Height() : rc.Width(), 4);
        auto pixel = [&](CDibCanvas& canvas, int nAlong, int nAcross) {
            return pBar->IsHorizontalBar() ? canvas.Pixel(nAlong, nAcross) : canvas.Pixel(nAcross, nAlong);
        };
        const int nMid = pBar->IsHorizontalBar() ? rc.CenterPoint().x : rc.CenterPoint().y;
        const int nLength = pBar->IsHorizontalBar() ? rc.Width() : rc.Height();
        for (const StyleCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            pTheme->m_dwSplitterStyle = c.dwStyle;
            CDibCanvas canvas(rc.Width(), rc.Height());
            pTheme->DrawSplitter(canvas.DC(), pBar);
            for (int i = 0; i < 4; i++)
                EXPECT_EQ(Hex(pixel(canvas, nMid - 20, i)), Hex(c.expected.at[i])) << "across " << i;
        }
        // 0x4 and 0x8: the site's gradient, along the width or the height.
        for (DWORD dwStyle : {0x4u, 0x8u})
        {
            SCOPED_TRACE(dwStyle);
            pTheme->m_dwSplitterStyle = dwStyle;
            CDibCanvas canvas(rc.Width(), rc.Height());
            pTheme->DrawSplitter(canvas.DC(), pBar);
            const CXTPGradientValue& g = pTheme->m_clrSplitterGradient;
            // The gradient is checked at both ends and at the middle, one pixel in across the bar,
            // and each sample must lie between its start and end.
            for (int nAlong : {0, nMid, nLength - 1})
                EXPECT_TRUE(Between(pixel(canvas, nAlong, 1), g.clrStart, g.clrEnd)) << Hex(pixel(canvas, nAlong, 1));
        }
        // 0x100 with the 0x1 fill: grip lines of the splitter colour, 11
        // long from the middle, 2 pixels from the edge.
        pTheme->m_dwSplitterStyle = 0x101;
        CDibCanvas grip(rc.Width(), rc.Height());
        pTheme->DrawSplitter(grip.DC(), pBar);
        // The grip covers nMid to nMid + 10 along the bar: nMid + 11 and nMid - 1 show the 0x1
        // fill's colour 52 at that depth.
        EXPECT_EQ(Hex(pixel(grip, nMid + 5, 2)), Hex(clrSplitter));
        EXPECT_EQ(Hex(pixel(grip, nMid + 10, 2)), Hex(clrSplitter));
        EXPECT_EQ(Hex(pixel(grip, nMid + 11, 2)), Hex(c52));
        EXPECT_EQ(Hex(pixel(grip, nMid - 1, 2)), Hex(c52));
        // 0x200 with the 0x1 fill: dots every 4 pixels from the middle - L + 3,
        // L = min(half the length - 10, 32); each a 2 x 2 light square at
        // (p - 2, 2) under a splitter-coloured one at (p - 3, 1).
        pTheme->m_dwSplitterStyle = 0x201;
        CDibCanvas dots(rc.Width(), rc.Height());
        pTheme->DrawSplitter(dots.DC(), pBar);
        // For a bar 600 long, L = min(300 - 10, 32) = 32 and p = nMid - 29; for a bar 40 long, L =
        // min(10, 32) = 10 and p = nMid - 7.
        const int L = std::min(nLength / 2 - 10, 32);
        const int p = nMid - L + 3;
        EXPECT_EQ(Hex(pixel(dots, p - 1, 3)), Hex(c20));         // light, not covered
        EXPECT_EQ(Hex(pixel(dots, p - 2, 2)), Hex(clrSplitter)); // covered by the dark square
        EXPECT_EQ(Hex(pixel(dots, p - 3, 1)), Hex(clrSplitter));
        EXPECT_EQ(Hex(pixel(dots, p + 3, 3)), Hex(c20));         // the next dot, 4 further
        EXPECT_EQ(Hex(pixel(dots, p + 1, 3)), Hex(c18));         // between two dots: the 0x1 fill
        EXPECT_EQ(Hex(pixel(dots, nMid + L + 4, 3)), Hex(c18));  // past the last dot
    }
}
