/*
 * Implements the ribbon's system button and the menu it opens. The button draws itself through the
 * ribbon theme and pops up a CXTPRibbonSystemPopupBar, which lays out its bottom-row buttons,
 * paints the menu image, repaints the button where the two overlap and passes mouse hits over the
 * button through to it. Pages opened from that menu are stretched to its height. The recent-file
 * list control rebuilds one list item per application entry right after itself each time layout is
 * prepared. Where the paint manager is not a CXTPRibbonSkinTheme, drawing falls back to system
 * colours or base-class painting.
 */
#include "CXTPRibbonSystemButton.h"

#include "CArchive.h"
#include "CRecentFileList.h"
#include "CWinThread.h"
#include "CXTPCommandBars.h"
#include "CXTPControlRecentFileList.h"
#include "CXTPControls.h"
#include "CXTPFontGuard.h"
#include "CXTPRibbonBar.h"
#include "CXTPRibbonSkinTheme.h"
#include "XTPControlLayout.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

// Registers each class and its base for MFC dynamic creation and archiving, all at schema 23
// marked versionable.
IMPLEMENT_SERIAL(CXTPRibbonControlSystemButton, CXTPControlPopup, VERSIONABLE_SCHEMA | 23)
IMPLEMENT_SERIAL(CXTPRibbonSystemPopupBar, CXTPPopupBar, VERSIONABLE_SCHEMA | 23)
IMPLEMENT_SERIAL(CXTPRibbonSystemPopupBarPage, CXTPPopupBar, VERSIONABLE_SCHEMA | 23)
IMPLEMENT_SERIAL(CXTPRibbonControlSystemPopupBarButton, CXTPControlButton, VERSIONABLE_SCHEMA | 23)
IMPLEMENT_SERIAL(CXTPRibbonControlSystemPopupBarListItem, CXTPControlButton, VERSIONABLE_SCHEMA | 23)
IMPLEMENT_SERIAL(CXTPRibbonControlSystemPopupBarListCaption, CXTPControl, VERSIONABLE_SCHEMA | 23)
IMPLEMENT_SERIAL(CXTPRibbonControlSystemRecentFileList, CXTPRibbonControlSystemPopupBarListCaption,
                 VERSIONABLE_SCHEMA | 23)

namespace
{
// Null when the paint manager is another kind; callers then take their fallback.
CXTPRibbonSkinTheme* RibbonThemeOf(const CXTPControl* pControl)
{
    return dynamic_cast<CXTPRibbonSkinTheme*>(pControl->GetPaintManager());
}

// The ribbon of a control that shows the caption row with its tabs.
BOOL IsOnRibbonCaption(const CXTPControl* pControl)
{
    CXTPRibbonBar* pRibbon = dynamic_cast<CXTPRibbonBar*>(pControl->GetParent());
    return pRibbon && pRibbon->IsCaptionVisible() && pRibbon->IsTabsVisible();
}

// Every Clone here goes through this, so the copy keeps the exact derived type before Copy fills
// it.
template <class T> CXTPControl* CloneAs(CXTPControl* pSource, BOOL bRecursive)
{
    T* pClone = new T();
    pClone->Copy(pSource, bRecursive);
    return pClone;
}
}  // namespace

// CXTPRibbonControlSystemButton

CXTPRibbonControlSystemButton::CXTPRibbonControlSystemButton()
{
    m_dwFlags = 0x18;
    m_controlType = xtpControlPopup;
}

void CXTPRibbonControlSystemButton::Draw(CDC* pDC)
{
    if (CXTPRibbonSkinTheme* pTheme = RibbonThemeOf(this))
        pTheme->DrawRibbonSystemButton(pDC, this, GetRect());
    else
        CXTPControlPopup::Draw(pDC);
}

// Closes any open popups, then sends the site window a system command. Returns TRUE in every case,
// even without a site.
BOOL CXTPRibbonControlSystemButton::OnLButtonDblClk(CPoint)
{
    if (CXTPCommandBars* pBars = GetCommandBars())
        pBars->CloseAllPopups();
    CXTPCommandBar* pBar = GetParent();
    CWnd* pSite = pBar ? pBar->GetSite() : nullptr;
    if (pSite && pSite->GetSafeHwnd())
        ::SendMessageA(pSite->GetSafeHwnd(), WM_SYSCOMMAND, 0xF063, 0);
    return TRUE;
}

// When the system menu belongs to a button on a visible ribbon caption, the exclude area loses 18
// pixels at the bottom; otherwise the popup default applies.
void CXTPRibbonControlSystemButton::AdjustExcludeRect(CRect& rc, BOOL bVertical)
{
    if (IsOnRibbonCaption(this) && dynamic_cast<CXTPRibbonSystemPopupBar*>(m_pCommandBar))
    {
        rc.bottom -= 18;
        return;
    }
    CXTPControlPopup::AdjustExcludeRect(rc, bVertical);
}

CXTPControl* CXTPRibbonControlSystemButton::Clone(BOOL bRecursive)
{
    return CloneAs<CXTPRibbonControlSystemButton>(this, bRecursive);
}

// CXTPRibbonSystemPopupBar

CXTPRibbonSystemPopupBar::CXTPRibbonSystemPopupBar()
{
    SetShowGripper(FALSE);
}

// The bottom-row buttons are hidden with xtpHideRibbonGroup so the base layout ignores them, then
// shown again and placed right to left in the bottom border, 6 pixels apart, each at its measured
// width. Example: size.cx 400 and right border 5 give nRight 396. With buttons 80 and then 60 wide
// in control order, the 60 one spans 336 to 396 and the 80 one 250 to 330.
CSize CXTPRibbonSystemPopupBar::CalcDynamicLayout(int nLength, DWORD dwMode)
{
    std::vector<CXTPControl*> buttons;
    for (int i = 0; i < GetControlCount(); ++i)
    {
        CXTPControl* pControl = GetControl(i);
        if (dynamic_cast<CXTPRibbonControlSystemPopupBarButton*>(pControl))
        {
            pControl->SetHideFlag(xtpHideRibbonGroup, TRUE);
            buttons.push_back(pControl);
        }
    }
    const CSize size = CXTPPopupBar::CalcDynamicLayout(nLength, dwMode);
    if (buttons.empty())
        return size;
    const CRect rcBorders = GetBorders();
    CClientDC dc(this);
    CXTPFontGuard font(&dc, GetPaintManager()->GetCommandBarFont(this));
    int nRight = size.cx - rcBorders.right + 1;
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
    {
        CXTPControl* pButton = *it;
        pButton->SetHideFlag(xtpHideRibbonGroup, FALSE);
        const CSize szButton = pButton->GetSize(&dc);
        // Vertically they run from 4 pixels below the top of the bottom border to 3 pixels above
        // the bar's bottom.
        pButton->SetRect(CRect(nRight - szButton.cx, size.cy - rcBorders.bottom + 4, nRight, size.cy - 3));
        nRight -= szButton.cx + 6;
    }
    return size;
}

void CXTPRibbonSystemPopupBar::FillBackground(CDC* pDC, const CRect& rcClient)
{
    CXTPRibbonSkinTheme* pTheme = dynamic_cast<CXTPRibbonSkinTheme*>(GetPaintManager());
    // The menu's image stretched with the borders as margins; a look
    // without it gets the face colour.
    if (!pTheme || !pTheme->DrawImagePart(pDC, "RIBBONSYSTEMMENU", rcClient, 0, 1, GetBorders(),
                                          CXTPRibbonSkinTheme::xtpRibbonImageOpaque))
        pDC->FillSolidRect(rcClient, pTheme ? pTheme->m_clrRibbonFace : ::GetSysColor(COLOR_BTNFACE));
    // The system button again on top of the menu where they overlap.
    CXTPControl* pParentControl = GetControlPopup();
    // Only when the parent control is the system button on a visible ribbon caption and both
    // windows exist. The button rect is mapped from its bar's client space into this menu's.
    if (pTheme && dynamic_cast<CXTPRibbonControlSystemButton*>(pParentControl) && IsOnRibbonCaption(pParentControl) &&
        pParentControl->GetParent()->GetSafeHwnd() && GetSafeHwnd())
    {
        CRect rcButton = pParentControl->GetRect();
        ::MapWindowPoints(pParentControl->GetParent()->GetSafeHwnd(), GetSafeHwnd(), reinterpret_cast<POINT*>(&rcButton),
                          2);
        CRect rcCommon;
        if (rcCommon.IntersectRect(rcButton, rcClient))
            pTheme->DrawRibbonSystemButton(pDC, pParentControl, rcButton);
    }
    // The right column starts at the first control that wraps.
    for (int i = 0; i < GetControlCount(); ++i)
    {
        CXTPControl* pControl = GetControl(i);
        if (pControl->IsVisible() && (pControl->GetFlags() & xtpFlagWrapRow))
        {
            pDC->FillSolidRect(pControl->GetRowRect(),
                               pTheme ? pTheme->m_clrRecentFileListBackground : ::GetSysColor(COLOR_WINDOW));
            break;
        }
    }
}

// Paints the background, then each visible control that meets the clip box, selecting the
// command-bar font for each control in turn.
void CXTPRibbonSystemPopupBar::DrawCommandBar(CDC* pDC, CRect rcClipBox)
{
    CRect rcClient;
    ::GetClientRect(GetSafeHwnd(), &rcClient);
    FillBackground(pDC, rcClient);
    pDC->SetBkMode(TRANSPARENT);
    for (int i = 0; i < GetControlCount(); ++i)
    {
        CXTPControl* pControl = GetControl(i);
        CRect rc;
        if (!pControl->IsVisible() || !rc.IntersectRect(pControl->GetRect(), rcClipBox))
            continue;
        CXTPFontGuard font(pDC, GetPaintManager()->GetCommandBarFont(this));
        pControl->Draw(pDC);
    }
}

BOOL CXTPRibbonSystemPopupBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_NCHITTEST)
    {
        // Over the system button the click goes to the button beneath.
        CXTPControl* pParentControl = GetControlPopup();
        if (dynamic_cast<CXTPRibbonControlSystemButton*>(pParentControl) && pParentControl->GetParent() &&
            pParentControl->GetParent()->GetSafeHwnd())
        {
            CRect rcButton = pParentControl->GetRect();
            ::MapWindowPoints(pParentControl->GetParent()->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rcButton), 2);
            // Screen coordinates in lParam are signed 16-bit values, so the casts keep points on
            // monitors left of or above the primary one negative.
            const POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            if (rcButton.PtInRect(pt))
            {
                *pResult = HTTRANSPARENT;
                return TRUE;
            }
        }
    }
    return CXTPPopupBar::OnWndMsg(message, wParam, lParam, pResult);
}

// CXTPRibbonSystemPopupBarPage

CSize CXTPRibbonSystemPopupBarPage::CalcDynamicLayout(int nLength, DWORD dwMode)
{
    // The page is at least as tall as the system menu's window minus its top and bottom borders
    // and 2 more pixels. A 500-high menu with borders of 20 and 30 gives at least 448.
    CSize size = CXTPPopupBar::CalcDynamicLayout(nLength, dwMode);
    CXTPRibbonSystemPopupBar* pMenu =
        GetControlPopup() ? dynamic_cast<CXTPRibbonSystemPopupBar*>(GetControlPopup()->GetParent()) : nullptr;
    if (pMenu && pMenu->GetSafeHwnd())
    {
        CRect rcMenu;
        ::GetWindowRect(pMenu->GetSafeHwnd(), &rcMenu);
        const CRect rcBorders = pMenu->GetBorders();
        size.cy = std::max(static_cast<int>(size.cy),
                           static_cast<int>(rcMenu.Height() - (rcBorders.bottom + rcBorders.top + 2)));
    }
    return size;
}

// Pages of the system menu put their exclude area's top just inside the menu's top border and
// widen it one pixel to the right; other pages use the default.
void CXTPRibbonSystemPopupBarPage::AdjustExcludeRect(CRect& rc, BOOL bVertical)
{
    CXTPControlPopup* pControl = GetControlPopup();
    CXTPRibbonSystemPopupBar* pMenu = pControl ? dynamic_cast<CXTPRibbonSystemPopupBar*>(pControl->GetParent()) : nullptr;
    if (!pMenu)
    {
        CXTPPopupBar::AdjustExcludeRect(rc, bVertical);
        return;
    }
    rc.top = pMenu->GetBorders().top + 1;
    rc.right += 1;
}

// CXTPRibbonControlSystemPopupBarButton

CSize CXTPRibbonControlSystemPopupBarButton::GetSize(CDC* pDC)
{
    // Measures by having the paint manager lay out the toolbar control without drawing.
    return GetPaintManager()->DrawToolBarControl(pDC, this, FALSE);
}

void CXTPRibbonControlSystemPopupBarButton::Draw(CDC* pDC)
{
    if (CXTPRibbonSkinTheme* pTheme = RibbonThemeOf(this))
    {
        // A two-part background, part 1 when hot, goes under the standard toolbar drawing only
        // with the ribbon theme.
        pTheme->DrawImagePart(pDC, "RIBBONSYSTEMMENUBUTTON", GetRect(), GetSelected() ? 1 : 0, 2, CRect(2, 2, 2, 2),
                              CXTPRibbonSkinTheme::xtpRibbonImageTransparent);
    }
    GetPaintManager()->DrawToolBarControl(pDC, this, TRUE);
}

CXTPControl* CXTPRibbonControlSystemPopupBarButton::Clone(BOOL bRecursive)
{
    return CloneAs<CXTPRibbonControlSystemPopupBarButton>(this, bRecursive);
}

// CXTPRibbonControlSystemPopupBarListItem

CXTPRibbonControlSystemPopupBarListItem::CXTPRibbonControlSystemPopupBarListItem()
{
    m_nWidth = 300;
    m_nHeight = 21;
}

void CXTPRibbonControlSystemPopupBarListItem::Draw(CDC* pDC)
{
    CXTPPaintManager* pTheme = GetPaintManager();
    // The background comes from the theme's control entry, so it follows the same state parts as
    // other buttons; the caption is set 7 pixels in and centred on one line.
    pTheme->DrawControlEntry(pDC, this);
    pDC->SetTextColor(pTheme->GetControlTextColor(this));
    pDC->SetBkMode(TRANSPARENT);
    CRect rc = GetRect();
    rc.left += 7;
    pDC->DrawText(GetCaption(), rc, DT_VCENTER | DT_SINGLELINE);
}

CXTPControl* CXTPRibbonControlSystemPopupBarListItem::Clone(BOOL bRecursive)
{
    return CloneAs<CXTPRibbonControlSystemPopupBarListItem>(this, bRecursive);
}

// CXTPRibbonControlSystemPopupBarListCaption

CXTPRibbonControlSystemPopupBarListCaption::CXTPRibbonControlSystemPopupBarListCaption()
{
    m_dwFlags = 0x9A;
    m_nWidth = 300;
    m_nHeight = 27;
}

void CXTPRibbonControlSystemPopupBarListCaption::Draw(CDC* pDC)
{
    CXTPPaintManager* pTheme = GetPaintManager();
    const CRect rc = GetRect();
    // The caption is drawn only when the control has a parent bar. The etched line pair is drawn
    // even without one, 6 and 5 pixels above the bottom.
    if (m_pParent)
    {
        CXTPFontGuard font(pDC, pTheme->GetCommandBarFont(m_pParent, TRUE), pTheme->GetControlTextColor(this));
        pDC->SetBkMode(TRANSPARENT);
        CRect rcText(rc.left + 7, rc.top + 4, rc.right, rc.bottom - 5);
        pDC->DrawText(GetCaption(), rcText, DT_SINGLELINE);
    }
    CXTPRibbonSkinTheme* pRibbonTheme = RibbonThemeOf(this);
    const COLORREF clrShadow = pRibbonTheme ? pRibbonTheme->m_clrRecentFileListEdgeShadow : ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF clrLight =
        pRibbonTheme ? pRibbonTheme->m_clrRecentFileListEdgeHighLight : ::GetSysColor(COLOR_BTNHIGHLIGHT);
    pDC->FillSolidRect(rc.left, rc.bottom - 6, rc.Width(), 1, clrShadow);
    pDC->FillSolidRect(rc.left, rc.bottom - 5, rc.Width(), 1, clrLight);
}

CXTPControl* CXTPRibbonControlSystemPopupBarListCaption::Clone(BOOL bRecursive)
{
    return CloneAs<CXTPRibbonControlSystemPopupBarListCaption>(this, bRecursive);
}

// CXTPRibbonControlSystemRecentFileList

CRecentFileList* CXTPRibbonControlSystemRecentFileList::GetRecentFileList() const
{
    CWinApp* pApp = AfxGetApp();
    // Null without an application object or recent-file list, and UpdateList then returns at once.
    return pApp ? pApp->m_pRecentFileList : nullptr;
}

void CXTPRibbonControlSystemRecentFileList::PrepareLayout(DWORD)
{
    // Rebuilding on every layout keeps the items in step with the application's list.
    UpdateList();
}

BOOL CXTPRibbonControlSystemRecentFileList::CanDropInCustomize(CXTPCommandBar* pCommandBar, CPoint, DWORD)
{
    return pCommandBar && pCommandBar->GetType() == xtpBarTypePopup;
}

CXTPControl* CXTPRibbonControlSystemRecentFileList::Clone(BOOL bRecursive)
{
    return CloneAs<CXTPRibbonControlSystemRecentFileList>(this, bRecursive);
}

// When the list is missing or empty, the method returns before removing anything. Otherwise it
// removes the previous build. Outside customize mode it then adds one item per path, in list
// order, just after this control.
void CXTPRibbonControlSystemRecentFileList::UpdateList()
{
    CRecentFileList* pList = GetRecentFileList();
    CXTPControls* pControls = GetControls();
    if (!pList || pList->GetSize() == 0 || !pControls)
        return;
    const int nFirst = GetFirstID();
    // Removal takes IDs from nFirst through nFirst plus the list size, inclusive, and stops at the
    // first following control outside that range.
    const int nLast = nFirst + pList->GetSize();
    // The items of the last build directly follow this control.
    while (CXTPControl* pNext = pControls->GetAt(GetIndex() + 1))
    {
        if (pNext->GetID() < nFirst || pNext->GetID() > nLast)
            break;
        pControls->Remove(pNext);
    }
    CXTPCommandBar* pBar = GetParent();
    if (pBar && pBar->IsCustomizeMode())
    {
        // In customize mode only the removal happens, and this control is unhidden and enabled.
        SetHideFlags(0);
        SetEnabled(TRUE);
        return;
    }
    for (int i = 0; i < pList->GetSize(); ++i)
    {
        const CString& strPath = (*pList)[i];
        // An empty entry ends the build, so later entries are not shown.
        if (strPath.IsEmpty())
            break;
        char szTitle[261] = {};
        // GetFileTitleA returns zero on success; any other result puts the full path, cut to the
        // buffer, in as the title.
        if (::GetFileTitleA(strPath, szTitle, sizeof(szTitle)) != 0)
            lstrcpynA(szTitle, strPath, sizeof(szTitle));
        CXTPControl* pItem =
            pControls->Add(new CXTPRibbonControlSystemPopupBarListItem(), nFirst + i, nullptr, GetIndex() + i + 1, TRUE);
        if (!pItem)
            break;
        // Captions are numbered from 1, and the full path becomes the tooltip.
        pItem->SetCaption(FormatNumberedCaption(szTitle, i + 1));
        pItem->SetFlags(0x48);
        pItem->SetTooltip(strPath);
        pItem->SetDescription("");
    }
}
