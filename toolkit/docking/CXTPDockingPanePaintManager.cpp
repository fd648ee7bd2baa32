/*
 * Paints the docking panes: caption bands, caption buttons and their glyphs, tab strips through
 * two reference-counted tab paint managers, splitter bars and site gradients. It also runs the
 * modal mouse loop that decides whether a caption button was clicked. RefreshMetrics fills the
 * colour array that GetColor reads, builds the caption fonts and tab strip height, and opens the
 * theme handles used by the visual-style button looks. DrawPane clears the pane, paints the tab
 * strip in the area left below the caption band, then draws the caption. DrawCaptionButtons places
 * each visible button and narrows the caption rectangle so the title stops before them. A button's
 * hot and pressed flags, set by OnMouseMove and Click, choose the look DrawCaptionButton paints.
 */
#include "CXTPDockingPanePaintManager.h"

#include "CWnd.h"
#include "CXTPDockingPane.h"
#include "CXTPDockingPaneManager.h"
#include "CXTPDockingPaneMiniWnd.h"
#include "CXTPDockingPaneSplitterContainer.h"
#include "CXTPDockingPaneTabbedContainer.h"
#include "CXTPDrawKit.h"
#include "CXTPFontGuard.h"
#include "CXTPImageManagerIcon.h"
#include "CXTPResourceLoader.h"
#include "CXTPToolTipController.h"
#include "CXTPTabPaintManager.h"
#include "XTPDockingHelpers.h"
#include "XTPTrackInput.h"

#include <algorithm>

namespace
{
// The text height of " " in a font, measured on the desktop.
int MeasureSpaceHeight(CFont* pFont)
{
    // The screen DC is used so no window is needed; the previous font is selected back before the
    // DC is released.
    HDC hDC = ::GetDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, pFont->GetSafeHandle());
    SIZE size = {};
    ::GetTextExtentPoint32A(hDC, " ", 1, &size);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(nullptr, hDC);
    return size.cy;
}
}  // namespace

// Caption buttons.

BOOL CXTPDockingPaneCaptionButton::IsEnabled() const
{
    // A button whose owner has no selected pane counts as enabled; otherwise the selected pane's
    // PaneEnableActions flag decides.
    CXTPDockingPane* pPane = CXTPDockingPanePaintManager::GetSelectedPane(m_pOwner);
    return !pPane || (pPane->GetEnableFlags() & PaneEnableActions);
}

void CXTPDockingPaneCaptionButton::InvalidateOwner() const
{
    if (m_pOwner)
        m_pOwner->InvalidateElement();
}

BOOL CXTPDockingPaneCaptionButton::OnMouseMove(CPoint pt)
{
    // Returns TRUE only when the button has just turned hot. Leaving the rectangle clears the hot
    // state and repaints; a disabled button never turns hot.
    const BOOL bInside = m_rcButton.PtInRect(pt);
    if (bInside && m_bHot)
        return FALSE;
    if (!bInside)
    {
        if (m_bHot)
        {
            m_bHot = FALSE;
            InvalidateOwner();
        }
        return FALSE;
    }
    if (!IsEnabled())
        return FALSE;
    // Asks Windows for a WM_MOUSELEAVE to the owner's window, since a cursor that leaves the
    // window entirely sends no more moves here.
    if (HWND hWnd = m_pOwner ? m_pOwner->GetWindowHandle() : nullptr)
    {
        TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, hWnd, 0};
        ::TrackMouseEvent(&tme);
    }
    m_bHot = TRUE;
    InvalidateOwner();
    return TRUE;
}

BOOL CXTPDockingPaneCaptionButton::Click(CWnd* pWnd, CPoint pt, BOOL bClientCoords)
{
    // Runs its own message loop under mouse capture and refuses when any window already holds the
    // capture. pt must be in the same coordinates as m_rcButton; the result is TRUE only when the
    // left button is released while the point is inside the button.
    if (::GetCapture() != nullptr || !pWnd)
        return FALSE;
    const HWND hWnd = pWnd->GetSafeHwnd();
    const bool bHeld = XTPIsPrimaryButtonDown();
    ::SetCapture(hWnd);
    BOOL bResult = FALSE;
    // The loop ends when capture is lost, on WM_CANCELMODE, a right click, Escape or WM_QUIT.
    // Other keys are swallowed, non-client moves are ignored, and every other message is
    // dispatched normally.
    while (::GetCapture() == hWnd)
    {
        const BOOL bPressed = m_rcButton.PtInRect(pt);
        if (bPressed != m_bPressed)
        {
            m_bPressed = bPressed;
            InvalidateOwner();
        }
        // A release that went to another window clicks nothing.
        if (!XTPWaitForTrackMessage(bHeld))
            break;
        MSG msg;
        if (!::GetMessageA(&msg, nullptr, 0, 0))
        {
            // The program's own loop must see the quit too.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_CANCELMODE || msg.message == WM_RBUTTONDOWN)
            break;
        if (msg.message == WM_KEYDOWN)
        {
            if (msg.wParam == VK_ESCAPE)
                break;
            continue;
        }
        if (msg.message == WM_MOUSEMOVE)
        {
            pt = XTPDockingPointFromLParam(msg.lParam);
            // Without client coordinates the point is made relative to the window's top-left:
            // client to screen, minus the window rectangle's origin.
            if (!bClientCoords)
            {
                ::ClientToScreen(msg.hwnd, &pt);
                RECT rcWindow;
                ::GetWindowRect(hWnd, &rcWindow);
                pt.x -= rcWindow.left;
                pt.y -= rcWindow.top;
            }
            continue;
        }
        if (msg.message == WM_NCMOUSEMOVE)
            continue;
        if (msg.message == WM_LBUTTONUP)
        {
            bResult = m_bPressed;
            break;
        }
        ::DispatchMessageA(&msg);
    }
    // Capture is released only if this loop still owns it; clearing m_bPressed and replaying the
    // last point through OnMouseMove leaves the hot state matching where the cursor ended.
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    m_bPressed = FALSE;
    OnMouseMove(pt);
    InvalidateOwner();
    return bResult;
}

// Paint manager.

CXTPDockingPanePaintManager::CXTPDockingPanePaintManager()
{
    m_pTabPaintManager = new CXTPTabPaintManager();
    m_pTabPaintManager->SetLayout(xtpTabLayoutCompressed);
    m_pTabPaintManager->SetPosition(2);
    m_pTabPaintManager->m_nClientFrame = 1;
    m_pTabPaintManager->m_bBoldSelected = FALSE;
    m_pTabPaintManager->m_nToolTipMode = xtpTabToolTipAlways;

    m_pAutoHidePaintManager = new CXTPTabPaintManager();
    m_pAutoHidePaintManager->SetLayout(xtpTabLayoutSelectedCaption);
    m_pAutoHidePaintManager->m_nClientFrame = 2;
    m_pAutoHidePaintManager->m_bBoldSelected = FALSE;
    m_pAutoHidePaintManager->m_bInvertGradient = TRUE;
    m_pAutoHidePaintManager->m_bFillBackground = FALSE;
}

CXTPDockingPanePaintManager::~CXTPDockingPanePaintManager()
{
    // Both tab paint managers are reference-counted, so they are released, not deleted.
    m_pTabPaintManager->InternalRelease();
    m_pAutoHidePaintManager->InternalRelease();
}

COLORREF CXTPDockingPanePaintManager::GetColor(int nIndex) const
{
    // Indices inside the colour table return the stored entry; any other value is handed back as a
    // COLORREF itself, so callers may pass either a table index or a literal colour.
    if (nIndex > CXTPColorTable::kColorCount - 1 || nIndex < 0)
        return static_cast<COLORREF>(nIndex);
    return m_arrColor[nIndex];
}

void CXTPDockingPanePaintManager::DrawLine(CDC* pDC, int x0, int y0, int x1, int y1, COLORREF clr)
{
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, clr);
    // The guard is declared after the pen, so it is destroyed first and puts the old pen back
    // before the pen object is deleted.
    CXTPPenGuard guard(pDC, &pen);
    pDC->MoveTo(x0, y0);
    pDC->LineTo(x1, y1);
}

void CXTPDockingPanePaintManager::RefreshMetrics()
{
    // The colour array is filled first because every later GetColor call, including the splitter
    // and background defaults just below, reads it.
    RefreshColorTable();
    for (int i = 0; i < CXTPColorTable::kColorCount; i++)
        m_arrColor[i] = GetColorTable()->GetColor(static_cast<UINT>(i));
    m_clrSplitter.SetStandardValue(GetColor(16));
    m_clrBackground.SetStandardValue(GetColor(15));
    m_clrSplitterGradient.SetStandardColors(
        ::GetSysColor(COLOR_BTNFACE),
        CXTPColorTable::MixColors(::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_WINDOW), 205), 0.5f);
    if (m_bUseSystemFont)
    {
        NONCLIENTMETRICSA ncm = {};
        ncm.cbSize = 340;
        ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0);
        // The small caption font comes back bold from the system; it is forced to normal weight
        // unless bold captions are wanted.
        if (!m_bBoldCaption)
            ncm.lfSmCaptionFont.lfWeight = FW_NORMAL;
        SetCaptionFont(&ncm.lfSmCaptionFont, TRUE);
    }
    m_pTabPaintManager->RefreshMetrics();
    m_pAutoHidePaintManager->RefreshMetrics();
    const int nTextHeight = MeasureSpaceHeight(m_pTabPaintManager->GetFont(FALSE, FALSE));
    // The tab strip is the tab font's text height plus 10, but at least 24: a 16-pixel font gives
    // 26, a 12-pixel font gives 24 instead of 22.
    m_nTabStripHeight = std::max(nTextHeight + 10, 24);
    // Theme handles are reopened on every refresh; styles 3 to 6 in DrawCaptionButton draw through
    // them.
    m_themeExplorer.OpenThemeData(nullptr, L"EXPLORERBAR");
    m_themeButton.OpenThemeData(nullptr, L"BUTTON");
    m_themeToolbar.OpenThemeData(nullptr, L"TOOLBAR");
    m_themeWindow.OpenThemeData(nullptr, L"WINDOW");
    m_bLunaColors = FALSE;
}

void CXTPDockingPanePaintManager::SetCaptionFont(const LOGFONTA* pLogFont, BOOL bUseSystemFont)
{
    m_bUseSystemFont = bUseSystemFont;
    LOGFONTA lf = *pLogFont;
    // Tahoma replaces the face only for a system-derived font, with the Tahoma option on,
    // character set 2 or lower, and the font installed.
    if (m_bUseTahoma && bUseSystemFont && lf.lfCharSet <= 2 && CXTPDrawKit::IsFontInstalled("Tahoma"))
        CopyStringToBuffer(lf.lfFaceName, LF_FACESIZE, "Tahoma");
    m_fntCaption.DeleteObject();
    m_fntCaption.CreateFontIndirect(&lf);

    // The vertical font's escapement of 2700 tenths of a degree turns text 270 degrees; heights
    // from -1 to -10 are raised to -11, and its face always comes from ChooseDefaultFontFace.
    lf.lfOrientation = 900;
    lf.lfEscapement = 2700;
    if (lf.lfHeight >= -10 && lf.lfHeight <= -1)
        lf.lfHeight = -11;
    CopyStringToBuffer(lf.lfFaceName, LF_FACESIZE, ChooseDefaultFontFace(m_bUseTahoma));
    m_fntCaptionVertical.DeleteObject();
    m_fntCaptionVertical.CreateFontIndirect(&lf);

    // Caption height is the caption font's text height, never less than 13, plus the padding: a
    // 10-pixel font still counts as 13.
    m_nCaptionHeight = std::max(13, MeasureSpaceHeight(&m_fntCaption)) + m_nCaptionPadding;
}

void CXTPDockingPanePaintManager::DrawPane(CDC* pDC, CXTPDockingPaneTabbedContainer* pPane, CRect rc)
{
    // Background first, then the tab strip in the area below the caption band, and the caption
    // last over the band that AdjustCaptionRect reserved.
    pDC->FillSolidRect(rc, GetColor(15));
    pDC->SetBkMode(TRANSPARENT);
    if (pPane->IsTabsVisible())
    {
        CRect rcTabs = rc;
        AdjustCaptionRect(pPane, rcTabs);
        m_pTabPaintManager->PaintTabStrip(pPane, pDC, rcTabs);
    }
    if (pPane->IsCaptionVisible())
        DrawCaption(pDC, pPane, rc);
}

void CXTPDockingPanePaintManager::AdjustCaptionRect(const CXTPDockingPaneTabbedContainer* pPane, CRect& rc)
{
    if (!pPane->IsCaptionVisible())
        return;
    // The band is the caption height plus the top and bottom margins, taken from the left for a
    // vertical caption and from the top otherwise: height 19 with margins 2 and 1 removes 22
    // pixels.
    const int nBand = m_nCaptionHeight + m_rcCaptionMargin.top + m_rcCaptionMargin.bottom;
    if (pPane->IsCaptionVertical())
        rc.left += nBand;
    else
        rc.top += nBand;
}

void CXTPDockingPanePaintManager::AdjustClientRect(CXTPDockingPaneTabbedContainer* pPane, CRect& rc, BOOL bApply)
{
    // The strip is laid out relative to rc's original top-left, which is the pane's own client
    // origin; layout happens only with bApply and an existing window, then AdjustClientArea
    // shrinks rc by the strip.
    const CPoint ptOrigin = rc.TopLeft();
    AdjustCaptionRect(pPane, rc);
    if (!pPane->IsTabsVisible())
        return;
    if (bApply && pPane->GetSafeHwnd())
    {
        CRect rcStrip = rc;
        rcStrip.OffsetRect(-ptOrigin.x, -ptOrigin.y);
        CClientDC dc(pPane);
        m_pTabPaintManager->LayoutTabStrip(pPane, &dc, rcStrip);
    }
    m_pTabPaintManager->AdjustClientArea(pPane, &rc);
}

CRect CXTPDockingPanePaintManager::GetCaptionGripperRect(const CXTPDockingPaneTabbedContainer*)
{
    // The base look has no gripper and, below, draws no floating frame; both return or do nothing.
    return CRect();
}

void CXTPDockingPanePaintManager::DrawFloatingFrame(CDC*, CXTPDockingPaneMiniWnd*, CRect)
{
}

void CXTPDockingPanePaintManager::DrawCaptionButtons(
    CDC* pDC, std::vector<std::unique_ptr<CXTPDockingPaneCaptionButton>>& buttons, CRect* pRcCaption, COLORREF clr,
    int nSize, int nGap, BOOL bVertical)
{
    // The first square sits at the caption's right end, or bottom end when vertical, centred
    // across the caption; each visible button moves the next square by nSize plus nGap.
    CRect rcSquare;
    if (bVertical)
    {
        const int nLeft = pRcCaption->CenterPoint().x - nSize / 2;
        rcSquare = CRect(nLeft, pRcCaption->bottom - nSize, nLeft + nSize, pRcCaption->bottom);
    }
    else
    {
        const int nTop = pRcCaption->CenterPoint().y - nSize / 2;
        rcSquare = CRect(pRcCaption->right - nSize, nTop, pRcCaption->right, nTop + nSize);
    }
    // When the first button owner's selected pane lacks PaneEnableActions, every glyph in the row
    // is drawn in colour 17.
    if (!buttons.empty())
    {
        CXTPDockingPane* pPane = GetSelectedPane(buttons.front()->GetOwner());
        if (pPane && !(pPane->GetEnableFlags() & PaneEnableActions))
            clr = GetColor(17);
    }
    for (auto& pButton : buttons)
    {
        CXTPDockingPaneElement* pOwner = pButton->GetOwner();
        if (pOwner && pOwner->IsCaptionButtonVisible(pButton.get()))
        {
            // The owner is told only when a rectangle actually changes, including when a hidden
            // button's rectangle is emptied so hit tests miss it.
            if (pButton->m_rcButton != rcSquare)
            {
                pButton->m_rcButton = rcSquare;
                pOwner->OnCaptionButtonRectChanged(pButton.get());
            }
            DrawCaptionButton(pDC, pButton.get(), clr);
            if (bVertical)
                rcSquare.OffsetRect(0, -(nSize + nGap));
            else
                rcSquare.OffsetRect(-(nSize + nGap), 0);
        }
        else if (!pButton->m_rcButton.IsRectEmpty())
        {
            pButton->m_rcButton.SetRectEmpty();
            if (pOwner)
                pOwner->OnCaptionButtonRectChanged(pButton.get());
        }
    }
    // The caption's far edge becomes the edge of the next unused square: right 100, size 14, gap 2
    // and two visible buttons leave the right edge at 68; with none it stays 100.
    if (bVertical)
        pRcCaption->bottom = rcSquare.bottom;
    else
        pRcCaption->right = rcSquare.right;
}

namespace
{
// The owner's active flag: tabbed containers and floating frames have one,
// other owners count as active.
BOOL IsOwnerActive(const CXTPDockingPaneElement* pOwner)
{
    if (auto* pTabbed = dynamic_cast<const CXTPDockingPaneTabbedContainer*>(pOwner))
        return pTabbed->IsActive();
    if (auto* pFrame = dynamic_cast<const CXTPDockingPaneMiniWnd*>(pOwner))
        return pFrame->IsActive();
    return TRUE;
}

// Visual-style part and state numbers used by the caption buttons.
const int kExplorerBarHeaderClose = 2;
const int kExplorerBarHeaderPin = 3;
const int kButtonPushButton = 1;
const int kToolbarButton = 1;
const int kWindowSmallCloseButton = 19;
const int kThemeTextColor = 3803;
}  // namespace

void CXTPDockingPanePaintManager::DrawCaptionButtonClassic(CDC* pDC, CXTPDockingPaneCaptionButton* pButton,
                                                           CPoint& ptCenter)
{
    // Pressed draws a sunken border and shifts the glyph one pixel right and down; hot draws a
    // raised border; otherwise nothing is drawn behind the glyph.
    const CRect rc = pButton->m_rcButton;
    if (pButton->m_bPressed)
    {
        pDC->Draw3dRect(rc, GetColor(18), GetColor(20));
        ptCenter.Offset(1, 1);
    }
    else if (pButton->m_bHot)
    {
        pDC->Draw3dRect(rc, GetColor(20), GetColor(18));
    }
}

void CXTPDockingPanePaintManager::DrawCaptionButton(CDC* pDC, CXTPDockingPaneCaptionButton* pButton, COLORREF clr)
{
    CRect rc = pButton->m_rcButton;
    CPoint ptCenter = rc.CenterPoint();
    const BOOL bPressed = pButton->m_bPressed;
    const BOOL bHot = pButton->m_bHot;
    const HDC hDC = pDC->GetSafeHdc();
    // Each style paints only the background and may change clr; the glyph is drawn at the end,
    // except where a theme draws the whole button and the function returns early.
    int nStyle = m_nCaptionButtonStyle;
    // The visual-style looks fall back to style 1 without visual styles.
    if (nStyle >= 3 && nStyle <= 6 && !m_themeButton.IsVisualStylesActive())
        nStyle = 1;
    switch (nStyle)
    {
    case 0:
        // Style 0 draws a classic push button frame and nudges the glyph like a pressed classic
        // button.
        pDC->DrawFrameControl(rc, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (bPressed ? DFCS_PUSHED : 0));
        if (bPressed)
            ptCenter.Offset(1, 1);
        break;
    case 2:
        // Style 2 fills and outlines only when hot or pressed, and then switches the glyph to a
        // matching contrast colour.
        if (bHot || bPressed)
        {
            if (m_bLunaColors)
                GetDrawKit()->GradientFill(pDC, &rc, bPressed ? RGB(254, 142, 75) : RGB(255, 242, 200),
                                           bPressed ? RGB(255, 207, 139) : RGB(255, 212, 151), FALSE);
            else
                pDC->FillSolidRect(rc, GetColor(bPressed ? 33 : 31));
            pDC->Draw3dRect(rc, GetColor(32), GetColor(32));
            clr = m_bLunaColors ? RGB(0, 0, 0) : GetColor(bPressed ? 47 : 45);
        }
        break;
    case 3:
    {
        const int nID = pButton->GetID();
        // Style 3 draws close and auto-hide buttons with the explorer-bar theme: pressed is state
        // 3, hot is 2, otherwise 1; a close button on an active owner also shows state 2 when
        // caption highlighting is on. Pin states move up by 3 when stateHidden is clear. Other
        // buttons, or a failed theme call, fall through to style 4.
        if (nID == CaptionButtonClose || nID == CaptionButtonAutoHide)
        {
            int nPart = kExplorerBarHeaderClose;
            int nState = bPressed ? 3 : (bHot || (m_bHighlightActiveCaption && IsOwnerActive(pButton->GetOwner()))) ? 2 : 1;
            if (nID == CaptionButtonAutoHide)
            {
                nPart = kExplorerBarHeaderPin;
                nState = bPressed ? 3 : bHot ? 2 : 1;
                if (!(pButton->m_dwState & CXTPDockingPaneCaptionButton::stateHidden))
                    nState += 3;
            }
            if (SUCCEEDED(m_themeExplorer.DrawThemeBackground(hDC, nPart, nState, &rc, nullptr)))
                return;
        }
        [[fallthrough]];
    }
    case 4:
        if (bPressed || bHot)
        {
            // The themed push button's text colour replaces clr so the glyph matches the themed
            // background.
            const int nState = bPressed ? 3 : 2;
            m_themeButton.DrawThemeBackground(hDC, kButtonPushButton, nState, &rc, nullptr);
            m_themeButton.GetThemeColor(kButtonPushButton, nState, kThemeTextColor, &clr);
        }
        break;
    case 5:
        if (bPressed || bHot)
            m_themeToolbar.DrawThemeBackground(hDC, kToolbarButton, bPressed ? 3 : 2, &rc, nullptr);
        break;
    case 6:
        // Style 6 draws only the close button entirely from the window theme, using state 5 for an
        // inactive owner, and skips the glyph; other buttons use the classic look.
        if (pButton->GetID() == CaptionButtonClose)
        {
            const int nState = bPressed ? 3 : bHot ? 2 : IsOwnerActive(pButton->GetOwner()) ? 1 : 5;
            m_themeWindow.DrawThemeBackground(hDC, kWindowSmallCloseButton, nState, &rc, nullptr);
            return;
        }
        DrawCaptionButtonClassic(pDC, pButton, ptCenter);
        break;
    default:  // 1
        DrawCaptionButtonClassic(pDC, pButton, ptCenter);
        break;
    }
    DrawCaptionButtonEntry(pDC, pButton, ptCenter, clr);
}

void CXTPDockingPanePaintManager::DrawCaptionButtonEntry(CDC* pDC, CXTPDockingPaneCaptionButton* pButton, CPoint pt,
                                                         COLORREF clr)
{
    // Glyphs are drawn as fixed pixel offsets from the centre, so they stay the same size whatever
    // the button's size.
    const int x = pt.x;
    const int y = pt.y;
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, clr);
    CXTPPenGuard guard(pDC, &pen);
    auto line = [pDC](int x0, int y0, int x1, int y1) {
        pDC->MoveTo(x0, y0);
        pDC->LineTo(x1, y1);
    };
    switch (pButton->GetID())
    {
    // The close cross is two lines thick: each diagonal is drawn twice, one pixel apart.
    case CaptionButtonClose:
        line(x - 4, y - 4, x + 3, y + 3);
        line(x - 4, y + 2, x + 3, y - 5);
        line(x - 3, y - 4, x + 4, y + 3);
        line(x - 3, y + 2, x + 4, y - 5);
        break;
    case CaptionButtonAutoHide:
        // A clear stateHidden draws the pin upright; a set one draws it lying on its side.
        if (!(pButton->m_dwState & CXTPDockingPaneCaptionButton::stateHidden))
        {
            line(x - 3, y, x + 4, y);
            line(x, y, x, y + 4);
            const POINT pts[] = {{x - 2, y}, {x - 2, y - 5}, {x + 2, y - 5}, {x + 2, y}};
            pDC->Polyline(pts, 4);
            line(x + 1, y, x + 1, y - 5);
        }
        else
        {
            line(x - 4, y - 1, x - 1, y - 1);
            line(x - 1, y - 4, x - 1, y + 3);
            const POINT pts[] = {{x - 1, y + 1}, {x + 3, y + 1}, {x + 3, y - 3}, {x - 1, y - 3}};
            pDC->Polyline(pts, 4);
            line(x - 1, y, x + 3, y);
        }
        break;
    case CaptionButtonMaximize:
        pDC->Draw3dRect(x - 5, y - 5, 9, 9, clr, clr);
        pDC->FillSolidRect(x - 5, y - 5, 9, 2, clr);
        break;
    case CaptionButtonRestore:
        pDC->Draw3dRect(x - 4, y - 2, 6, 6, clr, clr);
        pDC->FillSolidRect(x - 4, y - 2, 6, 2, clr);
        pDC->FillSolidRect(x - 2, y - 5, 6, 2, clr);
        pDC->SetPixel(x - 2, y - 3, clr);
        pDC->FillSolidRect(x + 3, y - 3, 1, 4, clr);
        pDC->SetPixel(x + 2, y, clr);
        break;
    case CaptionButtonMenu: {
        // The brush guard fills the menu triangle in the glyph colour, so it is solid rather than
        // outlined.
        CXTPBrushGuard brushGuard(pDC->GetSafeHdc(), clr);
        const POINT pts[] = {{x - 4, y - 1}, {x - 1, y + 2}, {x, y + 2}, {x + 3, y - 1}};
        pDC->Polygon(pts, 4);
        break;
    }
    default:
        break;
    }
}

void CXTPDockingPanePaintManager::DrawCaptionIcon(CDC* pDC, CXTPDockingPaneElement* pElement, CRect* pRc,
                                                  BOOL bVertical)
{
    // The icon is drawn only when caption icons are on and the selected pane has an icon at the
    // tab manager's icon size; a pane without PaneEnableWindow gets the disabled image.
    if (!m_bShowCaptionIcon)
        return;
    CXTPDockingPane* pPane = GetSelectedPane(pElement);
    const CSize szIcon = m_pTabPaintManager->m_szIcon;
    CXTPImageManagerIcon* pIcon = pPane ? pPane->GetPaneIcon(szIcon.cx) : nullptr;
    if (!pIcon)
        return;
    CXTPStateImage& image =
        (pPane->GetEnableFlags() & PaneEnableWindow) ? pIcon->GetNormalImage() : pIcon->GetDisabledImage();
    // An icon that fits is drawn at the start of the rectangle, which then advances by the icon
    // size plus 3 so the title starts after it; one that does not fit is skipped.
    if (!bVertical && pRc->Width() >= szIcon.cx)
    {
        pIcon->Draw(pDC, pRc->left, pRc->CenterPoint().y - szIcon.cy / 2, image);
        pRc->left += szIcon.cx + 3;
    }
    else if (bVertical && pRc->Height() >= szIcon.cy)
    {
        pIcon->Draw(pDC, pRc->CenterPoint().x - szIcon.cy / 2, pRc->top, image);
        pRc->top += szIcon.cy + 3;
    }
}

int CXTPDockingPanePaintManager::DrawCaptionText(CDC* pDC, const CString& strTitle, CRect rc, BOOL bVertical,
                                                 BOOL bMeasure)
{
    // An empty title draws nothing and reports width 0.
    if (strTitle.IsEmpty())
        return 0;
    if (bVertical)
    {
        CXTPFontGuard font(pDC, &m_fntCaptionVertical);
        const CSize szText = pDC->GetTextExtent(strTitle);
        // The rotated line is drawn only when the rectangle has height; its left edge is placed so
        // the line is centred across the band, for example a band 20 wide with text height 14
        // gives left 20 minus 3, so 17. The text width is returned either way.
        if (rc.top < rc.bottom)
        {
            rc.left = rc.right - (rc.right - rc.left - szText.cy) / 2;
            rc.right = rc.left + (rc.bottom - rc.top);
            pDC->DrawText(strTitle, rc, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_NOCLIP);
        }
        return szText.cx;
    }
    CXTPFontGuard font(pDC, &m_fntCaption);
    pDC->DrawText(strTitle, rc, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_VCENTER);
    // Horizontal text returns its unclipped width only when measuring is asked for, otherwise 0.
    if (!bMeasure)
        return 0;
    CRect rcText;
    pDC->DrawText(strTitle, rcText, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
    return rcText.Width();
}

CXTPDockingPane* CXTPDockingPanePaintManager::GetSelectedPane(CXTPDockingPaneElement* pElement)
{
    // The static casts rely on GetType: tabbed containers give their selected pane, floating
    // frames their single pane, anything else null.
    if (pElement && pElement->GetType() == ElementTabbed)
        return static_cast<CXTPDockingPaneTabbedContainer*>(pElement)->GetSelected();
    if (pElement && pElement->GetType() == ElementFloating)
        return static_cast<CXTPDockingPaneMiniWnd*>(pElement)->GetSinglePane();
    return nullptr;
}

void CXTPDockingPanePaintManager::FillSiteGradient(CDC* pDC, CRect rc, CWnd* pWnd, CWnd* pSite,
                                                   const CXTPGradientValue* pGradient, BOOL bHorizontal)
{
    const COLORREF clrA = pGradient->clrStart;
    const COLORREF clrB = pGradient->clrEnd;
    // Low-colour displays get a flat fill in the start colour instead of a gradient.
    if (CXTPColorTable::IsLowColor(pDC->GetSafeHdc()))
    {
        pDC->FillSolidRect(rc, clrA);
        return;
    }
    if (!pSite || !pSite->GetSafeHwnd() || !pWnd || !pWnd->GetSafeHwnd())
        return;
    CRect rcSite;
    pSite->GetWindowRect(&rcSite);
    // The site rectangle is taken into pWnd's client coordinates, so rc's offset inside the site
    // chooses its two end colours and neighbouring pieces join into one gradient.
    pWnd->ScreenToClient(&rcSite);
    if (bHorizontal)
    {
        // The horizontal extent is at least half of SM_CXFULLSCREEN; with an extent of 960, a
        // piece starting 96 pixels into the site takes its first colour at fraction 0.1.
        int nExtent = rcSite.Width();
        if (nExtent <= ::GetSystemMetrics(SM_CXFULLSCREEN) / 2)
            nExtent = ::GetSystemMetrics(SM_CXFULLSCREEN) / 2;
        const COLORREF c1 = CXTPDrawKit::InterpolateColor(
            clrB, clrA, static_cast<float>(rc.left - rcSite.left) / static_cast<float>(nExtent));
        const COLORREF c2 = CXTPDrawKit::InterpolateColor(
            clrB, clrA, static_cast<float>(rc.right - rcSite.left) / static_cast<float>(nExtent));
        GetDrawKit()->GradientFill(pDC, &rc, c1, c2, TRUE);
        return;
    }
    // The vertical extent is at least 1, so an empty site never divides by zero.
    const int nExtent = std::max(rcSite.Height(), 1);
    const COLORREF c1 =
        CXTPDrawKit::InterpolateColor(clrB, clrA, static_cast<float>(rc.top - rcSite.top) / static_cast<float>(nExtent));
    const COLORREF c2 = CXTPDrawKit::InterpolateColor(
        clrB, clrA, static_cast<float>(rc.bottom - rcSite.top) / static_cast<float>(nExtent));
    GetDrawKit()->GradientFill(pDC, &rc, c1, c2, FALSE);
}

void CXTPDockingPanePaintManager::DeflateRectOriented(CRect* pRect, int l, int t, int r, int b, BOOL bVertical)
{
    // For a vertical orientation the margins are rotated: (1, 2, 3, 4) adds 2 to left and 1 to
    // top, and takes 4 from right and 3 from bottom.
    if (bVertical)
    {
        pRect->left += t;
        pRect->top += l;
        pRect->right -= b;
        pRect->bottom -= r;
        return;
    }
    pRect->left += l;
    pRect->top += t;
    pRect->right -= r;
    pRect->bottom -= b;
}

void CXTPDockingPanePaintManager::DrawSplitter(CDC* pDC, CXTPDockingPaneSplitterWnd* pSplitter)
{
    CRect rc;
    pSplitter->GetClientRect(&rc);
    const BOOL bHorzBar = pSplitter->IsHorizontalBar();
    const COLORREF clrSplitter = m_clrSplitter;
    // The base fill comes from the first of bits 0x1, 0x2, 0x4 and 0x8 that is set; 0x100 and
    // 0x200 add grips on top of whichever fill was drawn.
    if (m_dwSplitterStyle & 0x1)
    {
        pDC->FillSolidRect(rc, clrSplitter);
        if (bHorzBar)
        {
            pDC->FillSolidRect(rc.left, rc.top, rc.Width(), 1, GetColor(20));
            pDC->FillSolidRect(rc.left, rc.bottom - 2, rc.Width(), 1, GetColor(52));
            pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, GetColor(18));
        }
        else
        {
            pDC->FillSolidRect(rc.left, rc.top, 1, rc.Height(), GetColor(20));
            pDC->FillSolidRect(rc.right - 2, rc.top, 1, rc.Height(), GetColor(52));
            pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), GetColor(18));
        }
    }
    else if (m_dwSplitterStyle & 0x2)
    {
        // The darker band inside the bar is one pixel less than half the splitter size.
        const int a = m_nSplitterSize / 2;
        pDC->FillSolidRect(rc, clrSplitter);
        if (bHorzBar)
        {
            pDC->FillSolidRect(rc.left, rc.top, rc.Width(), 1, GetColor(21));
            pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, GetColor(21));
            pDC->FillSolidRect(rc.left, rc.top + 1, rc.Width(), a - 1, GetColor(5));
        }
        else
        {
            pDC->FillSolidRect(rc.left, rc.top, 1, rc.Height(), GetColor(21));
            pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), GetColor(21));
            pDC->FillSolidRect(rc.left + 1, rc.top, a - 1, rc.Height(), GetColor(5));
        }
    }
    else if (m_dwSplitterStyle & 0x4)
    {
        FillSiteGradient(pDC, rc, pSplitter, pSplitter->GetParent(), &m_clrSplitterGradient, TRUE);
    }
    else if (m_dwSplitterStyle & 0x8)
    {
        FillSiteGradient(pDC, rc, pSplitter, pSplitter->GetParent(), &m_clrSplitterGradient, FALSE);
    }
    else
    {
        pDC->FillSolidRect(rc, clrSplitter);
    }
    if (m_dwSplitterStyle & 0x100)
    {
        if (bHorzBar)
        {
            // The two grip lines start at the bar's centre, at fixed offsets 2 and 4 from the top
            // or left edge.
            pDC->FillSolidRect(rc.CenterPoint().x, 2, 11, 1, clrSplitter);
            pDC->FillSolidRect(rc.CenterPoint().x, 4, 11, 1, clrSplitter);
        }
        else
        {
            pDC->FillSolidRect(2, rc.CenterPoint().y, 1, 11, clrSplitter);
            pDC->FillSolidRect(4, rc.CenterPoint().y, 1, 11, clrSplitter);
        }
    }
    if (m_dwSplitterStyle & 0x200)
    {
        const int nHalf = (bHorzBar ? rc.Width() : rc.Height()) / 2;
        const int nMid = bHorzBar ? rc.CenterPoint().x : rc.CenterPoint().y;
        const int c = bHorzBar ? rc.CenterPoint().y : rc.CenterPoint().x;
        // Dots are spaced 4 pixels apart around the centre, over at most 32 pixels each side: a
        // bar 200 long gives L 32 and dots from 71 to 131, 16 in all.
        const int L = std::min(nHalf - 10, 32);
        for (int p = nMid - L + 3; p - 3 < nMid + L; p += 4)
        {
            if (bHorzBar)
            {
                pDC->FillSolidRect(p - 2, c, 2, 2, GetColor(20));
                pDC->FillSolidRect(p - 3, c - 1, 2, 2, clrSplitter);
            }
            else
            {
                pDC->FillSolidRect(c, p - 2, 2, 2, GetColor(20));
                pDC->FillSolidRect(c - 1, p - 3, 2, 2, clrSplitter);
            }
        }
    }
}

INT_PTR CXTPDockingPaneCaptionButton::ToolHit(HWND hWnd, const CRect& rcTool, TTTOOLINFOA* pTI) const
{
    CString strTip;
    // The tip text is the string resource whose ID is the button's ID; with no such string the
    // button reports no tool by returning -1.
    GetResourceLoader()->LoadString(strTip, static_cast<UINT>(GetID()));
    if (strTip.IsEmpty())
        return -1;
    FillToolInfo(pTI, hWnd, rcTool, static_cast<UINT_PTR>(GetID()), strTip);
    return GetID();
}
