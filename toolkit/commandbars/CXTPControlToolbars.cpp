/*
 * Implements the toolbars-list and window-list placeholders, plus label, check-box and
 * radio-button controls. On each layout a placeholder's PrepareLayout removes the items it
 * generated last time. It then either shows itself alone (customize mode, or no MDI client) or
 * hides itself and inserts temporary items right after itself. Toolbar items belong to a private
 * button class that toggles the toolbar whose index is its tag. Window-list items carry the child
 * window's id. s_nFirstChildID, shared by all window lists, follows the id range of the active MDI
 * child.
 */
#include "CXTPControlToolbars.h"

#include "CArchive.h"
#include "CXTPCommandBar.h"
#include "CXTPCommandBars.h"
#include "CXTPControlRecentFileList.h"
#include "CXTPControls.h"
#include "CXTPMouseTracker.h"
#include "CXTPToolBar.h"
#include "XTPControlLayout.h"
#include "CMDIFrameWnd.h"

IMPLEMENT_SERIAL(CXTPControlToolbars, CXTPControlButton, VERSIONABLE_SCHEMA | 23)
IMPLEMENT_SERIAL(CXTPControlWindowList, CXTPControlButton, VERSIONABLE_SCHEMA | 23)
IMPLEMENT_SERIAL(CXTPControlLabel, CXTPControl, VERSIONABLE_SCHEMA | 23)
IMPLEMENT_SERIAL(CXTPControlCheckBox, CXTPControlButton, VERSIONABLE_SCHEMA | 23)
IMPLEMENT_SERIAL(CXTPControlRadioButton, CXTPControlButton, VERSIONABLE_SCHEMA | 23)

UINT CXTPControlWindowList::s_nFirstChildID = 0xFF00;

namespace
{
// Parameter tag of generated toolbar items; removal finds them by it, since they share the
// placeholder's id.
const char kToolbarItem[] = "CXTPControlToolbar";

// An item of the toolbars list: shows or hides the toolbar of its tag.
class CXTPControlToolbar : public CXTPControlButton
{
public:
    void OnExecute() override
    {
        CXTPCommandBar* pBar = GetParent();
        CXTPCommandBars* pCommandBars = pBar ? pBar->GetCommandBars() : nullptr;
        if (!pCommandBars)
            return;
        // Tracked popups are closed before the toggle, so the open menu does not stay on screen
        // while toolbars change.
        GetMouseTracker()->CloseAllTrackedPopups();
        // The tag is the toolbar's index in the command bars at the time the item was generated.
        pCommandBars->ToggleBarVisibility(GetTag());
    }
    CXTPControl* Clone(BOOL bRecursive = FALSE) override
    {
        CXTPControl* pClone = new CXTPControlToolbar;
        pClone->Copy(this, bRecursive);
        return pClone;
    }
};
} // namespace

CXTPControl* CXTPControlToolbars::Clone(BOOL bRecursive)
{
    CXTPControl* pClone = new CXTPControlToolbars;
    pClone->Copy(this, bRecursive);
    return pClone;
}

BOOL CXTPControlToolbars::CanDropInCustomize(CXTPCommandBar* pCommandBar, CPoint, DWORD)
{
    return pCommandBar && pCommandBar->GetType() == xtpBarTypePopup;
}

void CXTPControlToolbars::AddToolbarItems(CXTPCommandBar* pBar, int nPosition, int nID, BOOL bCustomize,
                                          BOOL bBeginGroup)
{
    CXTPCommandBars* pCommandBars = pBar ? pBar->GetCommandBars() : nullptr;
    if (!pCommandBars)
        return;
    for (int i = 0; i < pCommandBars->GetCount(); ++i)
    {
        CXTPToolBar* pToolBar = pCommandBars->GetAt(i);
        // Toolbars that are not listed or cannot be closed get no item.
        if (!pToolBar->IsListed() || !pToolBar->IsCloseable())
            continue;
        // Every item takes the caller's id and the next position, so items keep the command bars'
        // order.
        CXTPControl* pItem = pBar->GetControls()->Add(new CXTPControlToolbar, nID, kToolbarItem, nPosition++, TRUE);
        if (!pItem)
            continue;
        pItem->SetTag(i);
        // Only the first added item gets the caller's begin-group; later ones clear it.
        pItem->SetBeginGroup(bBeginGroup);
        bBeginGroup = FALSE;
        // Number 0: the title only has its '&' doubled, with no numeric prefix.
        pItem->SetCaption(FormatNumberedCaption(pToolBar->GetTitle(), 0));
        pItem->SetFlags(pItem->GetFlags() | xtpFlagManualUpdate);
        // Checked when the toolbar is visible at layout time.
        pItem->SetChecked(pToolBar->IsVisible() ? 1 : 0);
    }
    if (bCustomize && pCommandBars->IsCustomizeAvail())
    {
        // The Customize entry (id 35001) always starts its own group after the toolbar items.
        CXTPControl* pCustomize = pBar->GetControls()->Add(xtpControlButton, 35001, nullptr, nPosition);
        if (pCustomize)
        {
            pCustomize->SetCaption("&Customize...");
            pCustomize->SetBeginGroup(TRUE);
        }
    }
}

void CXTPControlToolbars::PrepareLayout(DWORD)
{
    CXTPControls* pControls = GetControls();
    CXTPCommandBar* pBar = GetParent();
    if (!pControls || !pBar)
        return;
    // Generated items are found by their parameter, back to front, so removals do not shift
    // unvisited indexes.
    for (int i = pControls->GetCount() - 1; i > GetIndex(); --i)
        if (pControls->GetAt(i)->GetParameter() == kToolbarItem)
            pControls->Remove(pControls->GetAt(i));
    if (pBar->IsCustomizeMode())
    {
        SetHideFlags(0);
        return;
    }
    SetHideFlag(xtpHideGeneric, TRUE);
    // The placeholder never asks for the Customize entry. Its items take its id and its
    // begin-group flag.
    AddToolbarItems(pBar, GetIndex() + 1, GetID(), FALSE, GetBeginGroup());
}

CXTPControl* CXTPControlWindowList::Clone(BOOL bRecursive)
{
    CXTPControl* pClone = new CXTPControlWindowList;
    pClone->Copy(this, bRecursive);
    return pClone;
}

BOOL CXTPControlWindowList::CanDropInCustomize(CXTPCommandBar* pCommandBar, CPoint, DWORD)
{
    return pCommandBar && pCommandBar->GetType() == xtpBarTypePopup;
}

void CXTPControlWindowList::PrepareLayout(DWORD)
{
    CXTPControls* pControls = GetControls();
    CXTPCommandBar* pBar = GetParent();
    if (!pControls || !pBar)
        return;
    // Only the items of the last expansion: an ordinary item after the list
    // may have an id above the first child id once that id is 1.
    for (int i = pControls->GetCount() - 1; i > GetIndex(); --i)
    {
        CXTPControl* pControl = pControls->GetAt(i);
        // Both tests are needed. Temporary alone would also catch another list's items, and the id
        // alone would catch ordinary items.
        if (pControl->GetTemporary() && static_cast<UINT>(pControl->GetID()) >= s_nFirstChildID)
            pControls->Remove(pControl);
    }
    // The list needs the site to be an MDI frame with a client window; otherwise the placeholder
    // shows itself alone.
    CMDIFrameWnd* pFrame = dynamic_cast<CMDIFrameWnd*>(pBar->GetSite());
    if (pBar->IsCustomizeMode() || !pFrame || !pFrame->m_hWndMDIClient)
    {
        SetHideFlags(0);
        return;
    }
    SetHideFlag(xtpHideGeneric, TRUE);
    HWND hClient = pFrame->m_hWndMDIClient;
    HWND hActive = reinterpret_cast<HWND>(::SendMessageA(hClient, WM_MDIGETACTIVE, 0, 0));
    if (hActive)
    {
        const int nActiveID = ::GetDlgCtrlID(hActive);
        // For example, an active child with id 0x8003 moves the start to 0x8000, and one with id 7
        // moves it to 1. Ids outside both ranges leave the start where it was.
        if (nActiveID >= 0x8000 && nActiveID <= 0x802E)
            s_nFirstChildID = 0x8000;
        else if (nActiveID >= 1 && nActiveID <= 46)
            s_nFirstChildID = 1;
    }
    CString strHelp;
    // The tooltip and description are set only when this string resource loads.
    const BOOL bHelp = strHelp.LoadString(61215);
    int nAt = GetIndex() + 1;
    int nNumber = 0;
    // Walks consecutive ids from the start and stops at the first id with no child. Hidden
    // children are skipped without using a number. At most 9 items are made: with 0xFF00 visible,
    // 0xFF01 hidden and 0xFF02 visible, the captions are "&1 ..." and "&2 ...".
    for (UINT nID = s_nFirstChildID; nNumber < 9; ++nID)
    {
        HWND hChild = ::GetDlgItem(hClient, static_cast<int>(nID));
        if (!hChild)
            break;
        if (!::IsWindowVisible(hChild))
            continue;
        char szText[257] = {};
        ::GetWindowTextA(hChild, szText, sizeof(szText));
        // The item's id is the child's id, so the command maps back to that window.
        CXTPControl* pItem = pControls->Add(new CXTPControlButton, static_cast<int>(nID), nullptr, nAt++, TRUE);
        if (!pItem)
            break;
        ++nNumber;
        pItem->SetCaption(FormatNumberedCaption(szText, nNumber));
        pItem->SetFlags(pItem->GetFlags() | xtpFlagManualUpdate);
        // Only the active child's item is checked.
        pItem->SetChecked(hChild == hActive ? 1 : 0);
        pItem->SetHelpId(0xEF1F);
        if (bHelp)
        {
            pItem->SetTooltip(strHelp);
            pItem->SetDescription(strHelp);
        }
        if (nNumber == 1)
        {
            // The first window item always starts a group, unlike the recent-file list, and takes
            // the placeholder's wrap-row flag.
            pItem->SetBeginGroup(TRUE);
            if (GetFlags() & xtpFlagWrapRow)
                pItem->SetFlags(pItem->GetFlags() | xtpFlagWrapRow);
        }
    }
}

CXTPControlLabel::CXTPControlLabel()
{
    m_controlType = xtpControlLabel;
    // Skip-focus makes keyboard navigation that skips no-focus controls pass over the label.
    m_dwFlags |= xtpFlagSkipFocus | xtpFlagManualUpdate | xtpFlagNoCustomize;
}

BOOL CXTPControlLabel::SetSelected(int)
{
    // Refusing every selection keeps the label from ever being highlighted.
    return FALSE;
}

// A click does nothing but, in customize mode, picks a customizable label up.
void CXTPControlLabel::OnClick(BOOL, CPoint pt)
{
    // Outside customize mode, or for a label that cannot be customized, a click does nothing.
    if (!m_pParent || !IsCustomizeMode() || !IsCustomizable())
        return;
    // The parent's open popup and selection are cleared before the drag starts.
    m_pParent->SetPopuped(-1);
    m_pParent->SetSelected(-1);
    StartCustomizeDrag(pt);
}

CXTPControl* CXTPControlLabel::Clone(BOOL bRecursive)
{
    CXTPControl* pClone = new CXTPControlLabel;
    pClone->Copy(this, bRecursive);
    return pClone;
}

CXTPControl* CXTPControlCheckBox::Clone(BOOL bRecursive)
{
    CXTPControl* pClone = new CXTPControlCheckBox;
    pClone->Copy(this, bRecursive);
    return pClone;
}

CXTPControl* CXTPControlRadioButton::Clone(BOOL bRecursive)
{
    CXTPControl* pClone = new CXTPControlRadioButton;
    pClone->Copy(this, bRecursive);
    return pClone;
}
