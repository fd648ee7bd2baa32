/*
 * Implements a grid picker and the OLE-verbs placeholder. CXTPControlSelector draws m_szGrid cells
 * of m_szItem pixels and keeps a top-left block of columns by rows as the selection. Mouse moves
 * set the selection; losing the selection during a drag past an edge grows the grid; button-up
 * stores the result and executes. PrepareLayout resets the grid to the items count on each layout
 * unless a growth is in progress. CXTPControlOleItems removes its last generated popup on each
 * layout. Outside customize mode it hides itself and inserts a popup of verbs when GetVerbMenu
 * yields a menu with exactly one submenu.
 */
#include "CXTPControlSelector.h"

#include "CDC.h"
#include "CMenu.h"
#include "CXTPCommandBar.h"
#include "CXTPControlPopup.h"
#include "CXTPControls.h"
#include "CXTPPaintManager.h"
#include "CXTPPopupBar.h"
#include "CXTPPropExchange.h"
#include "XTPControlLayout.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CXTPControlSelector, CXTPControl)
IMPLEMENT_DYNCREATE(CXTPControlOleItems, CXTPControlButton)

CXTPControlSelector::CXTPControlSelector() = default;

CSize CXTPControlSelector::GetSize(CDC*)
{
    // For example, the default 5 by 4 grid of 28-pixel cells measures 140 by 112.
    return CSize(m_szGrid.cx * m_szItem.cx, m_szGrid.cy * m_szItem.cy);
}

void CXTPControlSelector::Draw(CDC* pDC)
{
    CXTPPaintManager* pPaintManager = GetPaintManager();
    for (int nRow = 0; nRow < m_szGrid.cy; ++nRow)
    {
        for (int nColumn = 0; nColumn < m_szGrid.cx; ++nColumn)
        {
            // Cells are placed from the control's top-left corner; the one-pixel deflate leaves a
            // two-pixel gap between neighbours.
            CRect rcItem(m_rcControl.left + nColumn * m_szItem.cx, m_rcControl.top + nRow * m_szItem.cy, 0, 0);
            rcItem.right = rcItem.left + m_szItem.cx;
            rcItem.bottom = rcItem.top + m_szItem.cy;
            rcItem.DeflateRect(1, 1);
            // A cell is in the selection only when both its column and its row fall inside the
            // block: a 2 by 3 selection lights 6 cells.
            const BOOL bSelected = nColumn < m_szSelection.cx && nRow < m_szSelection.cy;
            pDC->FillSolidRect(rcItem, pPaintManager->GetColor(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
            const COLORREF clrText = pPaintManager->GetColor(bSelected ? COLOR_HIGHLIGHTTEXT : 46);
            const COLORREF clrFrame = pPaintManager->GetColor(43);
            pDC->Draw3dRect(rcItem, clrFrame, clrFrame);
            // DrawItem runs last, so a subclass draws its cell content over the fill and frame.
            DrawItem(pDC, rcItem, clrText);
        }
    }
}

void CXTPControlSelector::DrawItem(CDC*, CRect, COLORREF)
{
}

CSize CXTPControlSelector::CellsBefore(CPoint point) const
{
    // Counts cells whose left or top edge lies strictly before the point. With left 0 and width
    // 28, x = 30 gives 2 columns and x = 28 gives 1. A point before the control gives 0, and the
    // count never exceeds the grid.
    CSize cells(0, 0);
    for (int i = 0; i < m_szGrid.cx; ++i)
        if (m_rcControl.left + i * m_szItem.cx < point.x)
            cells.cx = i + 1;
    for (int i = 0; i < m_szGrid.cy; ++i)
        if (m_rcControl.top + i * m_szItem.cy < point.y)
            cells.cy = i + 1;
    return cells;
}

void CXTPControlSelector::SetSelection(int nColumns, int nRows, BOOL bForce)
{
    // Unless forced, an unchanged selection is ignored, so moves inside one cell neither redraw
    // nor notify.
    if (!bForce && m_szSelection == CSize(nColumns, nRows))
        return;
    m_szSelection = CSize(nColumns, nRows);
    // The value is stored before the redraw and the notification, so the site reads the new
    // selection through GetSelection.
    RedrawParent(TRUE);
    NotifySite(kNotifySelectionChanged);
}

void CXTPControlSelector::OnMouseMove(CPoint point)
{
    const CSize cells = CellsBefore(point);
    SetSelection(cells.cx, cells.cy);
}

// Losing the selection with the button held past the right or bottom edge
// grows the grid to the cursor; otherwise the selection goes.
BOOL CXTPControlSelector::SetSelected(int bSelected)
{
    // When the base refuses the change, nothing else happens and FALSE is passed on.
    if (!CXTPControl::SetSelected(bSelected))
        return FALSE;
    if (bSelected)
        return TRUE;
    CXTPCommandBar* pBar = GetParent();
    CPoint point;
    ::GetCursorPos(&point);
    if (pBar && pBar->GetSafeHwnd())
        ::ScreenToClient(pBar->GetSafeHwnd(), &point);
    // Tests the primary button: with swapped buttons that is VK_RBUTTON. A negative GetKeyState
    // means the button is down.
    const BOOL bButton = ::GetKeyState(::GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON) < 0;
    if (pBar && bButton && (point.x >= m_rcControl.right || point.y >= m_rcControl.bottom))
    {
        // Cells up to and including the cursor. With left 0, width 28 and x = 150: 150 / 28 + 1 =
        // 6 columns. A zero cell size keeps the current count instead of dividing.
        const int nColumns = m_szItem.cx > 0 ? (point.x - m_rcControl.left) / m_szItem.cx + 1 : m_szGrid.cx;
        const int nRows = m_szItem.cy > 0 ? (point.y - m_rcControl.top) / m_szItem.cy + 1 : m_szGrid.cy;
        // The grid never shrinks during a drag and never passes the maximum. With grid 5, max 12
        // and 6 columns wanted it becomes 6; with 20 wanted it becomes 12.
        const CSize szGrid(std::min<int>(m_szItemsMax.cx, std::max<int>(m_szGrid.cx, nColumns)),
                           std::min<int>(m_szItemsMax.cy, std::max<int>(m_szGrid.cy, nRows)));
        if (szGrid != m_szGrid)
        {
            m_szGrid = szGrid;
            // m_bGrowing brackets the relayout so PrepareLayout, if reached from it, keeps the
            // enlarged grid instead of resetting it to the items count.
            m_bGrowing = TRUE;
            pBar->OnRecalcLayout();
            m_bGrowing = FALSE;
        }
        // The selection is recomputed after the grid change, so it reaches the cursor's cell.
        const CSize cells = CellsBefore(point);
        SetSelection(cells.cx, cells.cy);
        return TRUE;
    }
    // Losing the selection in any other way clears it.
    SetSelection(0, 0);
    return TRUE;
}

void CXTPControlSelector::PrepareLayout(DWORD)
{
    if (m_bGrowing)
        return;
    // Every layout not caused by growth starts over from the initial count. The forced call
    // redraws and notifies even when the selection was already 0 by 0.
    m_szSelection = CSize(0, 0);
    m_szGrid = m_szItemsCount;
    SetSelection(0, 0, TRUE);
}

void CXTPControlSelector::OnLButtonUp(CPoint)
{
    // Without at least one column and one row, releasing the button executes nothing.
    if (m_szSelection.cx <= 0 || m_szSelection.cy <= 0)
        return;
    // The result is stored before OnExecute, so handlers reading GetResult see this selection.
    m_szResult = m_szSelection;
    OnExecute();
}

void CXTPControlSelector::Copy(CXTPControl* pControl, BOOL bRecursive)
{
    CXTPControl::Copy(pControl, bRecursive);
    if (CXTPControlSelector* pSelector = dynamic_cast<CXTPControlSelector*>(pControl))
    {
        // The copy's grid starts at the source's items count, not at its current grown grid;
        // selection and result are not copied.
        m_szItemsCount = m_szGrid = pSelector->m_szItemsCount;
        m_szItemsMax = pSelector->m_szItemsMax;
        m_szItem = pSelector->m_szItem;
    }
}

CXTPControl* CXTPControlSelector::Clone(BOOL bRecursive)
{
    CXTPControl* pClone = new CXTPControlSelector;
    pClone->Copy(this, bRecursive);
    return pClone;
}

void CXTPControlSelector::DoPropExchange(CXTPPropExchange* pPX)
{
    CXTPControl::DoPropExchange(pPX);
    PX_Size(pPX, "ItemsCount", m_szItemsCount, CSize(0, 0));
    PX_Size(pPX, "ItemsMax", m_szItemsMax, CSize(0, 0));
    PX_Size(pPX, "ItemSize", m_szItem, CSize(0, 0));
    if (pPX->IsLoading())
        m_szGrid = m_szItemsCount;
}

// This parameter string marks the popup this placeholder generated, so the next layout can find
// and remove it.
const char* const CXTPControlOleItems::kPopupParameter = "OLEMENUPOPUP";

BOOL CXTPControlOleItems::GetVerbMenu(CMenu*)
{
    // Always FALSE here, so without an override no verb popup is ever built.
    return FALSE;
}

void CXTPControlOleItems::PrepareLayout(DWORD)
{
    CXTPControls* pControls = GetControls();
    CXTPCommandBar* pBar = GetParent();
    if (!pControls || !pBar)
        return;
    // Only the control directly after the placeholder is checked, the spot where the last layout
    // put the popup.
    if (CXTPControl* pNext = pControls->GetAt(GetIndex() + 1))
        if (pNext->GetParameter() == kPopupParameter)
            pControls->Remove(pNext);
    if (IsCustomizeMode())
    {
        // Customize mode shows the placeholder alone, with no popup after it.
        SetHideFlags(0);
        return;
    }
    // Replaces all hide flags with the generic one, so the placeholder stays out of the running
    // menu.
    SetHideFlags(xtpHideGeneric);
    CMenu menu;
    // If no menu can be created, the placeholder stays hidden with nothing after it.
    if (!menu.CreatePopupMenu())
        return;
    // One submenu of verbs becomes a popup right after the placeholder.
    if (GetVerbMenu(&menu) && ::GetMenuItemCount(menu.GetSafeHmenu()) == 1)
    {
        // The verbs are the submenu at position 0, and the popup's caption is that item's text,
        // cut to 255 characters.
        HMENU hSubMenu = ::GetSubMenu(menu.GetSafeHmenu(), 0);
        if (hSubMenu)
        {
            char szText[256] = {};
            ::GetMenuStringA(menu.GetSafeHmenu(), 0, szText, sizeof(szText), MF_BYPOSITION);
            // Added as a temporary control right after the placeholder with id 0. Add already
            // gives it a bar of its own; SetCommandBar below replaces that one with the verbs bar.
            CXTPControl* pPopup = pControls->Add(xtpControlPopup, 0, kPopupParameter, GetIndex() + 1, TRUE);
            if (CXTPControlPopup* pControlPopup = dynamic_cast<CXTPControlPopup*>(pPopup))
            {
                CXTPPopupBar* pVerbs = CXTPPopupBar::CreatePopupBar(pBar->GetCommandBars());
                CMenu subMenu;
                // Attach and Detach wrap the submenu only while loading, so this CMenu does not
                // destroy it; it is destroyed with the parent menu below.
                subMenu.Attach(hSubMenu);
                pVerbs->LoadMenu(&subMenu);
                subMenu.Detach();
                pControlPopup->SetCommandBar(pVerbs);
                // The creation reference is dropped only after the popup has taken its own through
                // SetCommandBar.
                pVerbs->InternalRelease();
                pControlPopup->SetCaption(szText);
            }
        }
    }
    menu.DestroyMenu();
}

BOOL CXTPControlOleItems::CanDropInCustomize(CXTPCommandBar* pCommandBar, CPoint, DWORD)
{
    // In customize mode only a popup bar takes the placeholder.
    return pCommandBar && pCommandBar->GetType() == xtpBarTypePopup;
}

CXTPControl* CXTPControlOleItems::Clone(BOOL bRecursive)
{
    CXTPControl* pClone = new CXTPControlOleItems;
    pClone->Copy(this, bRecursive);
    return pClone;
}
