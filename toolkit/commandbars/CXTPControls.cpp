/*
 * Holds the ordered controls of one command bar; each control in the array holds one reference,
 * released on removal. Controls enter through InsertAt, the two Add overloads, and AddMenuItem or
 * FillFromMenu, which convert menu items with the site able to intervene by messages. Each
 * insertion or removal renumbers, so a control's index, owner and parent match its slot, and the
 * parent bar delays a layout. Temporary controls, made by generated lists, are left out of
 * Compare, Duplicate and storing. An optional snapshot, m_pOriginalControls, serves IsChanged and
 * is stored with the layout. CalcDynamicSize and CalcPopupSize measure the controls, let
 * CXTPControlLayout place them, and write rectangles back.
 */
#include "CXTPControls.h"
#include "CXTPControlSelector.h"

#include "CDC.h"
#include "CException.h"
#include "CMenu.h"
#include "CXTPCommandBar.h"
#include "CXTPCommandBars.h"
#include "CXTPControl.h"
#include "CXTPControlAction.h"
#include "CXTPControlComboBox.h"
#include "CXTPControlCustom.h"
#include "CXTPControlEdit.h"
#include "CXTPControlGallery.h"
#include "CXTPControlButton.h"
#include "CXTPControlPopup.h"
#include "CXTPControlRecentFileList.h"
#include "CXTPControlToolbars.h"
#include "CXTPControlWorkspaceActions.h"
#include "CXTPImageManager.h"
#include "CXTPPaintManager.h"
#include "CXTPPopupBar.h"
#include "CXTPPropExchange.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

IMPLEMENT_DYNCREATE(CXTPControls, CCmdTarget)

namespace
{
const int kLastActionId = 268435454;
// A menu item with this id and no submenu is skipped by AddMenuItem.
const UINT kSkippedMenuItemId = 0xFF00;
const int kMaxMenuText = 1024;
// A parent bar with this flag is laid out as a group panel in CalcDynamicSize.
const DWORD kGroupPanelBar = 0x200000;
// Ids of the placeholders of generated lists.
const int kWindowListId = 35000;
const int kRecentFileListId = 35003;
const int kToolbarsListId = 0xE800;
const int kFirstRecentFileId = 0xE110;
const int kOleVerbsId = 0xE210;
const char kOleVerbsText[] = "<<OLE VERBS GO HERE>>";

// Ids that never get an action when a control is added by id.
BOOL IsReservedId(int nId)
{
    // 35000 to 35003 cover the window list, Customize, workspace actions and recent-file ids. Only
    // Add(control) excludes these ids; AddMenuItem does not.
    return (nId >= 9100 && nId <= 9299) || (nId >= 35000 && nId <= 35003);
}

BOOL IsPopupType(int nType)
{
    return nType == xtpControlPopup || nType == xtpControlButtonPopup || nType == xtpControlSplitButtonPopup;
}
} // namespace

CXTPControls::CXTPControls() = default;

CXTPControls::~CXTPControls()
{
    // RemoveAll leaves controls kept by KeepOnRemoveAll, then the snapshot's reference is
    // released.
    RemoveAll();
    if (m_pOriginalControls)
        m_pOriginalControls->InternalRelease();
}

void CXTPControls::SetParent(CXTPCommandBar* pParent)
{
    m_pParent = pParent;
    // Renumbering passes the new parent to every control.
    if (GetCount() > 0)
        Renumber();
}

CXTPCommandBars* CXTPControls::GetCommandBars() const
{
    // A detached collection, such as a duplicate or a loaded snapshot, has no parent and uses the
    // command bars recorded in it.
    return m_pParent ? m_pParent->GetCommandBars() : m_pCommandBars;
}

CWnd* CXTPControls::GetSite() const
{
    // The command bars' site wins; the parent's owner site is the fallback.
    if (CXTPCommandBars* pCommandBars = GetCommandBars())
    {
        if (pCommandBars->GetSite())
            return pCommandBars->GetSite();
    }
    return m_pParent ? m_pParent->GetOwnerSite() : nullptr;
}

// Adding --------------------------------------------------------------------

CXTPControl* CXTPControls::InsertAt(CXTPControl* pControl, int nBefore)
{
    if (!pControl)
        return nullptr;
    // Negative or too large positions append: with 3 controls, 7 becomes 3.
    if (nBefore < 0 || nBefore >= GetCount())
        nBefore = GetCount();
    m_arrControls.InsertAt(nBefore, pControl);
    pControl->m_nIndex = nBefore;
    // OnChanged renumbers from the new slot, so every later control moves up one index.
    OnChanged(pControl);
    return pControl;
}

CXTPControl* CXTPControls::AddClone(CXTPControl* pControl, int nBefore, BOOL bRecursive)
{
    // The collection takes the clone; the original stays with its caller.
    return pControl ? InsertAt(pControl->Clone(bRecursive), nBefore) : nullptr;
}

void CXTPControls::AttachActionOrId(CXTPControl* pControl, int nId, BOOL bExcludeReservedIds, LPCTSTR lpszCaption)
{
    // A control that already has an action keeps it, and its id is not changed.
    if (pControl->GetAction())
        return;
    CXTPCommandBars* pCommandBars = GetCommandBars();
    CXTPControlAction* pAction = pCommandBars ? pCommandBars->FindAction(nId) : nullptr;
    // A new action is created only when none exists for the id, actions are enabled, the id is at
    // least 1 and at most kLastActionId, and the id is not excluded as reserved. For example,
    // adding id 35000 through Add(control) sets a plain id.
    if (!pAction && pCommandBars && pCommandBars->IsActionsEnabled() && nId >= 1 && nId <= kLastActionId &&
        !(bExcludeReservedIds && IsReservedId(nId)))
    {
        pAction = pCommandBars->CreateAction(nId);
    }
    if (pAction)
    {
        pControl->SetAction(pAction);
        // The caption goes to the action only if the action has none, so an action shared by
        // several controls keeps its text.
        if (lpszCaption && pAction->GetCaption().IsEmpty())
            pAction->SetCaption(lpszCaption);
        return;
    }
    // Without an action, the id and caption are set on the control itself.
    pControl->SetID(nId);
    if (lpszCaption)
        pControl->SetCaption(lpszCaption);
}

CXTPControl* CXTPControls::Add(CXTPControl* pControl, int nId, LPCTSTR lpszParameter, int nBefore, BOOL bTemporary)
{
    if (!pControl)
        return nullptr;
    // Parameter and temporary flag are set before insertion, so layout and comparison see them
    // from the start.
    pControl->SetParameter(lpszParameter);
    pControl->SetTemporary(bTemporary);
    AttachActionOrId(pControl, nId, TRUE, nullptr);
    return InsertAt(pControl, nBefore);
}

// A button chosen by id: the placeholders of generated lists, else a plain
// button. By type code (no menu text) 35003 is the recent-file list; from a
// menu item the framework's first recent-file command is, and the OLE verbs'
// item with its marker text.
CXTPControl* CXTPControls::CreateButton(int nId, LPCTSTR lpszMenuText)
{
    // These placeholder ids get their own classes whether or not menu text is given.
    switch (nId)
    {
    case kWindowListId:
        return new CXTPControlWindowList;
    case CXTPControlWorkspaceActions::kSpecialId:
        return new CXTPControlWorkspaceActions;
    case kToolbarsListId:
        return new CXTPControlToolbars;
    default:
        break;
    }
    // A 0xE210 item becomes the OLE placeholder only when its text is exactly the marker; any
    // other text gives a plain button.
    if (!lpszMenuText)
        return nId == kRecentFileListId ? new CXTPControlRecentFileList : new CXTPControlButton;
    if (nId == kOleVerbsId && lstrcmpA(lpszMenuText, kOleVerbsText) == 0)
        return new CXTPControlOleItems;
    if (nId == kFirstRecentFileId)
        return new CXTPControlRecentFileList;
    return new CXTPControlButton;
}

// The kinds of the type codes; a button by id (CreateButton) for type 1.
CXTPControl* CXTPControls::CreateControl(XTPControlType type, int nId) const
{
    switch (type)
    {
    case xtpControlButton:
        return CreateButton(nId, nullptr);
    case xtpControlPopup:
    case xtpControlButtonPopup:
    case xtpControlSplitButtonPopup:
        return new CXTPControlPopup;
    case xtpControlEdit:
        return new CXTPControlEdit;
    case xtpControlComboBox:
        return new CXTPControlComboBox;
    case xtpControlCustom:
        return new CXTPControlCustom;
    case xtpControlGallery:
        return new CXTPControlGallery;
    case xtpControlLabel:
        return new CXTPControlLabel;
    case xtpControlCheckBox:
        return new CXTPControlCheckBox;
    case xtpControlRadioButton:
        return new CXTPControlRadioButton;
    default:
        return nullptr;
    }
}

// The popup bar of a new popup control: the site's (message 0x2861) when it
// gives a popup bar, else a new one of the command bars; filled from the
// submenu when there is one.
CXTPCommandBar* CXTPControls::CreatePopupBarFor(int nId, const CMenu* pMenu, LPCTSTR lpszCaption)
{
    CXTPCommandBar* pBar = nullptr;
    CWnd* pSite = GetSite();
    // The site is asked only when it has a window and the id is positive. Its bar is used only
    // when the message returns nonzero and the bar is a CXTPPopupBar.
    if (pSite && pSite->GetSafeHwnd() && nId > 0)
    {
        XTP_COMMANDBARS_CREATEBAR record = {};
        record.bPopup = TRUE;
        record.lpcstrCaption = lpszCaption;
        record.nID = static_cast<UINT>(nId);
        if (pSite->SendMessage(XTPWM_CREATECOMMANDBAR, 0, reinterpret_cast<LPARAM>(&record)) != 0 &&
            record.pCommandBar && record.pCommandBar->IsKindOf(RUNTIME_CLASS(CXTPPopupBar)))
        {
            pBar = record.pCommandBar;
        }
    }
    if (!pBar)
        pBar = CXTPPopupBar::CreatePopupBar(GetCommandBars());
    // Callers that load the menu themselves pass null and load with different options.
    if (pMenu)
        pBar->LoadMenu(const_cast<CMenu*>(pMenu), TRUE);
    return pBar;
}

CXTPControl* CXTPControls::Add(XTPControlType type, int nId, LPCTSTR lpszParameter, int nBefore, BOOL bTemporary)
{
    CXTPControl* pControl = CreateControl(type, nId);
    if (!pControl)
        return nullptr;
    // Every kind except custom gets the requested type code.
    if (type != xtpControlCustom)
        pControl->SetType(type);

    if (IsPopupType(type))
    {
        CString strCaption;
        CMenu menu;
        CMenu* pSubMenu = nullptr;
        // A popup loads the menu resource of its own id: the first submenu fills the bar and the
        // first item's text is the caption. With id 0 the bar stays empty and the caption empty.
        if (nId > 0 && menu.LoadMenu(static_cast<UINT>(nId)))
        {
            pSubMenu = menu.GetSubMenu(0);
            menu.GetMenuString(0, strCaption, MF_BYPOSITION);
        }
        CXTPCommandBar* pBar = CreatePopupBarFor(nId, pSubMenu, strCaption);
        // The popup takes its own reference before the creation reference is dropped; in the
        // reverse order a new bar could be freed first.
        static_cast<CXTPControlPopup*>(pControl)->SetCommandBar(pBar);
        pBar->InternalRelease();
        pControl->SetCaption(strCaption);
    }
    // The shared Add sets parameter and temporary flag, attaches action or id, and inserts.
    return Add(pControl, nId, lpszParameter, nBefore, bTemporary);
}

CXTPControl* CXTPControls::AddMenuItem(CMenu* pMenu, int nIndex)
{
    // Null menus and positions outside the menu give null.
    if (!pMenu || nIndex < 0 || nIndex >= pMenu->GetMenuItemCount())
        return nullptr;
    CMenu* pSubMenu = pMenu->GetSubMenu(nIndex);
    const UINT nItemId = pMenu->GetMenuItemID(nIndex);
    if (!pSubMenu && nItemId == kSkippedMenuItemId)
        return nullptr;
    // GMDI_USEDISABLED lets a disabled default item still count; the result is compared with this
    // position.
    const BOOL bDefault = pMenu->GetDefaultItem(GMDI_USEDISABLED, TRUE) == static_cast<UINT>(nIndex);

    char szText[kMaxMenuText + 1] = {};
    // Menu text is read up to 1024 characters.
    pMenu->GetMenuString(static_cast<UINT>(nIndex), szText, kMaxMenuText, MF_BYPOSITION);
    CString strText(szText);
    // A submenu item has no command id of its own, so it starts at 0.
    int nId = pSubMenu ? 0 : static_cast<int>(nItemId);

    // "Caption\t57616": a submenu item that names its id after a tab.
    const int nTab = strText.Find('\t');
    // "Colors\t57616" gives id 57616 and caption "Colors". Text after the tab that atoi reads as 0
    // leaves the caption and the tab as they are. A tab at position 0 is ignored.
    if (pSubMenu && nTab > 0)
    {
        const int nNumber = std::atoi(strText.Mid(nTab + 1));
        if (nNumber != 0)
        {
            nId = nNumber;
            strText = strText.Left(nTab);
        }
    }

    // The record goes to the site before and after creation. Before creation the site may change
    // the id, caption, type or style, or supply the control itself.
    XTP_COMMANDBARS_CREATECONTROL record = {};
    record.nID = nId;
    record.nIndex = nIndex;
    record.pMenu = pMenu;
    record.pCommandBar = m_pParent;
    record.strCaption = strText;
    record.controlType = pSubMenu ? xtpControlPopup : xtpControlButton;
    record.buttonStyle = 0;

    CWnd* pSite = GetSite();
    const BOOL bSite = pSite && pSite->GetSafeHwnd();
    CXTPControl* pControl = nullptr;
    if (bSite && pSite->SendMessage(XTPWM_BEFORECREATECONTROL, 0, reinterpret_cast<LPARAM>(&record)) != 0)
        pControl = record.pControl;
    // A type outside button to radio button, as the site may set it, drops the item.
    if (record.controlType < xtpControlButton || record.controlType > xtpControlRadioButton)
        return nullptr;

    if (!pControl)
    {
        const XTPControlType type = static_cast<XTPControlType>(record.controlType);
        // Buttons go through CreateButton with the caption, so placeholder ids and the OLE marker
        // text are recognised.
        pControl = type == xtpControlButton ? CreateButton(record.nID, record.strCaption) : CreateControl(type, record.nID);
        if (!pControl)
            return nullptr;
        if (IsPopupType(type))
        {
            CMenu menuResource;
            // The popup is filled from the item's own submenu. When the site turned a plain item
            // into a popup, it is filled from the menu resource of its id.
            const CMenu* pSource = pSubMenu;
            if (!pSource && record.nID != 0 && menuResource.LoadMenu(static_cast<UINT>(record.nID)))
                pSource = menuResource.GetSubMenu(0);
            // The bar is created empty and titled with the caption, then loaded from the chosen
            // source.
            CXTPCommandBar* pBar = CreatePopupBarFor(record.nID, nullptr, record.strCaption);
            pBar->SetTitle(record.strCaption);
            if (pSource)
                pBar->LoadMenu(const_cast<CMenu*>(pSource), FALSE);
            static_cast<CXTPControlPopup*>(pControl)->SetCommandBar(pBar);
            pBar->InternalRelease();
        }
        pControl->SetType(type);
        // The style changes only when the site set a nonzero style that differs from the
        // control's.
        if (pControl->GetStyle() != record.buttonStyle && record.buttonStyle != 0)
            pControl->SetStyle(record.buttonStyle);
    }

    // Reserved ids are not excluded here, so menu items with those ids may still get actions.
    AttachActionOrId(pControl, record.nID, FALSE, record.strCaption);
    if (bDefault)
        pControl->SetItemDefault(TRUE);

    // Menu items are always appended, in menu order.
    InsertAt(pControl, -1);
    if (bSite)
    {
        record.pControl = pControl;
        // The site sees the final control after it is in the collection.
        pSite->SendMessage(XTPWM_AFTERCREATECONTROL, 0, reinterpret_cast<LPARAM>(&record));
    }
    return pControl;
}

// Every item of the menu: separators make the next control begin a group,
// breaks start a column, checked and disabled items keep their state.
BOOL CXTPControls::FillFromMenu(CMenu* pMenu)
{
    if (!pMenu || !pMenu->GetSafeHmenu())
        return FALSE;
    // Set by a separator and consumed by the next control, so several separators in a row make one
    // group break.
    BOOL bBeginGroup = FALSE;
    const int nCount = pMenu->GetMenuItemCount();
    for (int i = 0; i < nCount; ++i)
    {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_STATE;
        // Items whose info cannot be read are skipped.
        if (!pMenu->GetMenuItemInfo(static_cast<UINT>(i), &info, TRUE))
            continue;
        if (info.fType & MFT_SEPARATOR)
        {
            bBeginGroup = TRUE;
            continue;
        }
        CXTPControl* pControl = AddMenuItem(pMenu, i);
        if (!pControl)
            continue;
        // The group starts only when the new control is not the collection's first: a separator at
        // the top of a menu filling an empty collection leaves no break.
        if (bBeginGroup && GetCount() > 1)
            pControl->SetBeginGroup(TRUE);
        bBeginGroup = FALSE;
        // Either menu break becomes a wrap row, so the layout starts a new column or row there.
        if (info.fType & (MFT_MENUBREAK | MFT_MENUBARBREAK))
            pControl->SetFlags(pControl->GetFlags() | xtpFlagWrapRow);
        // Checked and disabled state are copied only onto controls without an action.
        if (!pControl->GetAction())
        {
            if (info.fState & MFS_CHECKED)
                pControl->SetChecked(TRUE);
            if (info.fState & MFS_DISABLED)
                pControl->SetEnabled(FALSE);
        }
    }
    return TRUE;
}

CXTPControl* CXTPControls::SetControlType(CXTPControl* pControl, XTPControlType type)
{
    // Only a control of this collection can be converted; otherwise the result is null.
    if (!pControl || pControl->GetControls() != this)
        return nullptr;
    // Between popup kinds only the type changes, and the popup keeps its bar.
    if (IsPopupType(pControl->GetType()) && IsPopupType(type))
    {
        pControl->SetType(type);
        return pControl;
    }
    // Other changes build a new control right after the old one. It copies only the CXTPControl
    // part of the old control, then takes the old control's place when the old one is removed. The
    // returned pointer replaces the old one, which may already be freed.
    CXTPControl* pNew = Add(type, 0, "", pControl->GetIndex() + 1, FALSE);
    if (!pNew)
        return nullptr;
    pNew->CXTPControl::Copy(pControl, FALSE);
    pNew->SetType(type);
    Remove(pControl);
    return pNew;
}

CXTPControl* CXTPControls::SetControlType(int nIndex, XTPControlType type)
{
    return SetControlType(GetAt(nIndex), type);
}

// Removing ------------------------------------------------------------------

void CXTPControls::Remove(CXTPControl* pControl)
{
    if (!pControl || pControl->GetControls() != this)
        return;
    if (pControl->GetSelected() && m_pParent)
        m_pParent->SetSelected(-1);
    const int nIndex = pControl->GetIndex();
    // The control must sit in the slot its index names. Controls kept by KeepOnRemoveAll are not
    // removed singly either.
    if (nIndex < 0 || nIndex >= GetCount() || m_arrControls[nIndex] != pControl || KeepOnRemoveAll(pControl))
        return;
    m_arrControls.RemoveAt(nIndex);
    // The parent is cleared and the index renumbered before the release, since the release may
    // drop the last reference.
    OnControlRemoved(pControl);
    pControl->SetParent(nullptr);
    pControl->InternalRelease();
}

void CXTPControls::RemoveAll()
{
    // One renumbering at the end, not one per control.
    m_bRemovingAll = TRUE;
    // Back to front, so RemoveAt never shifts a control not yet visited.
    for (int i = GetCount() - 1; i >= 0; --i)
    {
        CXTPControl* pControl = m_arrControls[i];
        if (KeepOnRemoveAll(pControl))
            continue;
        m_arrControls.RemoveAt(i);
        OnControlRemoved(pControl);
        pControl->InternalRelease();
    }
    m_bRemovingAll = FALSE;
    if (GetCount() > 0)
        Renumber();
}

void CXTPControls::OnControlRemoved(CXTPControl* pControl)
{
    pControl->m_pControls = nullptr;
    pControl->SetParent(nullptr);
    pControl->OnRemoved();
    // During RemoveAll the per-control renumbering is skipped.
    if (!m_bRemovingAll)
        Renumber();
}

// Notification --------------------------------------------------------------

// Controls before the changed one keep their place; the rest are numbered
// again, so that appending does not renumber the whole collection.
void CXTPControls::OnChanged(CXTPControl* pControl)
{
    // Appending a sixth control renumbers only index 5; inserting at 0 renumbers all.
    RenumberFrom(pControl ? pControl->m_nIndex : 0);
}

void CXTPControls::Renumber()
{
    RenumberFrom(0);
}

void CXTPControls::RenumberFrom(int nFirst)
{
    // A negative start is clamped to 0.
    for (int i = std::max(nFirst, 0); i < GetCount(); ++i)
    {
        CXTPControl* pControl = m_arrControls[i];
        pControl->m_nIndex = i;
        pControl->m_pControls = this;
        // Every control from the start gets its index, owner and parent again, and the parent
        // bar's layout is delayed, not done here.
        pControl->SetParent(m_pParent);
    }
    if (m_pParent)
        m_pParent->DelayLayout();
}

// Queries -------------------------------------------------------------------

CXTPControl* CXTPControls::GetAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_arrControls[nIndex] : nullptr;
}

CXTPControl* CXTPControls::FindControl(int nId) const
{
    // Id -1 means the first control.
    if (nId == -1)
        return GetAt(0);
    // With duplicate ids the first in order wins.
    for (int i = 0; i < GetCount(); ++i)
        if (m_arrControls[i]->GetID() == nId)
            return m_arrControls[i];
    return nullptr;
}

CXTPControl* CXTPControls::HitTest(CPoint point) const
{
    for (int i = 0; i < GetCount(); ++i)
    {
        CXTPControl* pControl = m_arrControls[i];
        // The first visible control whose rectangle holds the point wins where controls overlap.
        if (pControl->IsVisible() && pControl->GetRect().PtInRect(point))
            return pControl;
    }
    return nullptr;
}

int CXTPControls::GetVisibleCount(BOOL bStrict) const
{
    int nCount = 0;
    for (int i = 0; i < GetCount(); ++i)
        if (m_arrControls[i]->IsVisible(bStrict ? 0u : static_cast<DWORD>(xtpHideWrap)))
            ++nCount;
    return nCount;
}

int CXTPControls::GetNext(int nIndex, int nDirection, BOOL bSkipNoFocus, BOOL bSkipTemporary, BOOL bStrict) const
{
    const int nCount = GetCount();
    if (nCount == 0)
        return -1;
    // Backward from -1 starts at the last control; forward from -1 starts at 0. Direction 0
    // returns nIndex itself.
    int nNext = (nIndex == -1 && nDirection == -1) ? nCount - 1 : nIndex + nDirection;
    if (nNext == nIndex)
        return nNext;

    const DWORD dwSkipHide = xtpHideScroll | (bStrict ? 0u : static_cast<DWORD>(xtpHideExpand));
    BOOL bWrapped = FALSE;
    for (;;)
    {
        // Leaving either end wraps once to the other end. A search started from -1 never wraps and
        // gives -1. With 4 controls, forward from 3 tries 0 next.
        if (nNext >= nCount || nNext < 0)
        {
            if (bWrapped || nIndex == -1)
                return -1;
            bWrapped = TRUE;
            nNext = nNext < 0 ? nCount - 1 : 0;
        }
        // Coming back to the start returns the start index, even if that control would be skipped.
        if (nNext == nIndex)
            return nIndex;
        const CXTPControl* pControl = m_arrControls[nNext];
        // Skipped: controls not visible under the hide mask, no-focus controls when asked, and
        // temporary controls when asked.
        const BOOL bSkip = !pControl->IsVisible(dwSkipHide) ||
                           (bSkipNoFocus && (pControl->GetFlags() & xtpFlagSkipFocus)) ||
                           (bSkipTemporary && pControl->GetTemporary());
        if (!bSkip)
            return nNext;
        nNext += nDirection;
    }
}

// Snapshots and comparison ------------------------------------------------------

BOOL CXTPControls::Compare(const CXTPControls* pOther) const
{
    if (!pOther)
        return FALSE;
    // Only persistent controls are compared, pairwise and in order, so generated items never make
    // two layouts differ.
    std::vector<CXTPControl*> mine;
    std::vector<CXTPControl*> theirs;
    for (int i = 0; i < GetCount(); ++i)
        if (!m_arrControls[i]->GetTemporary())
            mine.push_back(m_arrControls[i]);
    for (int i = 0; i < pOther->GetCount(); ++i)
        if (!pOther->m_arrControls[i]->GetTemporary())
            theirs.push_back(pOther->m_arrControls[i]);
    if (mine.size() != theirs.size())
        return FALSE;
    for (size_t i = 0; i < mine.size(); ++i)
        if (!mine[i]->Compare(theirs[i]))
            return FALSE;
    return TRUE;
}

BOOL CXTPControls::IsChanged() const
{
    // Without a snapshot the collection always counts as changed.
    return !m_pOriginalControls || !m_pOriginalControls->Compare(this);
}

CXTPControls* CXTPControls::Duplicate(BOOL bRecursive) const
{
    // The copy has the same run-time class and records the command bars, since it has no parent.
    CXTPControls* pControls = static_cast<CXTPControls*>(GetRuntimeClass()->CreateObject());
    pControls->m_pCommandBars = GetCommandBars();
    for (int i = 0; i < GetCount(); ++i)
    {
        CXTPControl* pControl = m_arrControls[i];
        // Temporary controls are not duplicated.
        if (pControl->GetTemporary())
            continue;
        if (CXTPControl* pClone = pControl->Clone(bRecursive))
        {
            pControls->m_arrControls.Add(pClone);
            // Each clone is owned by the copy before Renumber sets its index.
            pClone->m_pControls = pControls;
        }
    }
    pControls->Renumber();
    if (m_pOriginalControls)
        pControls->m_pOriginalControls = m_pOriginalControls->Duplicate(bRecursive);
    return pControls;
}

void CXTPControls::SnapshotOriginal()
{
    if (m_pOriginalControls)
        m_pOriginalControls->InternalRelease();
    // Cleared before Duplicate, which copies any existing snapshot, so the new snapshot does not
    // carry a copy of the old one.
    m_pOriginalControls = nullptr;
    m_pOriginalControls = Duplicate(TRUE);
}

void CXTPControls::SetOriginalControls(CXTPControls* pControls)
{
    if (m_pOriginalControls)
        m_pOriginalControls->InternalRelease();
    // Takes over the caller's reference without adding one, after releasing the old snapshot.
    m_pOriginalControls = pControls;
}

// Persistence ---------------------------------------------------------------

namespace
{
BOOL SaveOriginalControls(CXTPPropExchange* pPX)
{
    const XTP_COMMANDBARS_PROPEXCHANGE_PARAM* pParam =
        static_cast<const XTP_COMMANDBARS_PROPEXCHANGE_PARAM*>(pPX->GetParam());
    // The snapshot is stored only when the caller's parameter asks for it.
    return pParam && pParam->bSaveOriginalControls;
}
} // namespace

void CXTPControls::DoPropExchange(CXTPPropExchange* pPX)
{
    std::unique_ptr<CXTPPropExchangeEnumerator> pEnumerator(pPX->GetEnumerator("Control"));
    if (pPX->IsStoring())
    {
        DWORD nCount = 0;
        for (int i = 0; i < GetCount(); ++i)
            if (!m_arrControls[i]->GetTemporary())
                ++nCount;
        // The enumerator gets the number of persistent controls before any section is written.
        POSITION posSection = pEnumerator->GetPosition(nCount);
        for (int i = 0; i < GetCount() && posSection; ++i)
        {
            CXTPControl* pControl = m_arrControls[i];
            if (pControl->GetTemporary())
                continue;
            CXTPPropExchangeSection section(pEnumerator->GetNext(posSection));
            CObject* pObject = pControl;
            // Each control's class goes first, so loading can create the right kind before reading
            // its values.
            section->ExchangeObjectInstance(&pObject, RUNTIME_CLASS(CXTPControl));
            pControl->DoPropExchange(section);
        }
        BOOL bOriginal = m_pOriginalControls && SaveOriginalControls(pPX);
        PX_Bool(pPX, "OriginalControls", bOriginal, FALSE);
        if (bOriginal)
        {
            CXTPPropExchangeSection section(pPX->GetSection("OriginalControls"));
            m_pOriginalControls->DoPropExchange(section);
        }
        BOOL bCustomized = FALSE;
        // No customized set is ever stored; the flag is always written as FALSE.
        PX_Bool(pPX, "CustomizedControls", bCustomized, FALSE);
        return;
    }

    // Loading replaces the controls: those already here are removed and
    // released first, so none is dropped without its reference.
    RemoveAll();
    try
    {
        POSITION posSection = pEnumerator->GetPosition();
        while (posSection)
        {
            CXTPPropExchangeSection section(pEnumerator->GetNext(posSection));
            CObject* pObject = nullptr;
            if (!section->ExchangeObjectInstance(&pObject, RUNTIME_CLASS(CXTPControl)) || !pObject)
                AfxThrowArchiveException(CArchiveException::badClass);
            CXTPControl* pControl = static_cast<CXTPControl*>(pObject);
            // In the collection before its values load, so that a damaged
            // stream leaves nothing behind but controls the collection owns.
            m_arrControls.Add(pControl);
            // Index and owner are set now; parents come with the final Renumber.
            pControl->m_nIndex = GetCount() - 1;
            pControl->m_pControls = this;
            pControl->DoPropExchange(section);
        }
    }
    catch (...)
    {
        // On failure the controls loaded so far get consistent indexes and stay owned, then the
        // exception goes on.
        Renumber();
        throw;
    }
    Renumber();

    // Streams with schema 2 or lower carry no snapshot flags.
    if (pPX->GetSchema() > 2)
    {
        BOOL bOriginal = FALSE;
        PX_Bool(pPX, "OriginalControls", bOriginal, FALSE);
        if (bOriginal)
        {
            CXTPControls* pOriginal = static_cast<CXTPControls*>(GetRuntimeClass()->CreateObject());
            pOriginal->m_pCommandBars = GetCommandBars();
            // The snapshot is installed before its contents load, so if the load throws it is
            // still owned and later released.
            SetOriginalControls(pOriginal);
            LoadNestedControls(pPX, "OriginalControls", pOriginal);
        }
        BOOL bCustomized = FALSE;
        PX_Bool(pPX, "CustomizedControls", bCustomized, FALSE);
        if (bCustomized)
        {
            CXTPControls* pCustomized = static_cast<CXTPControls*>(GetRuntimeClass()->CreateObject());
            struct Release
            {
                CXTPControls* p;
                // A customized set is read only to pass over its section, then released, even when
                // loading it throws.
                ~Release() { p->InternalRelease(); }
            } release{pCustomized};
            LoadNestedControls(pPX, "CustomizedControls", pCustomized);
        }
    }
}

void CXTPControls::LoadNestedControls(CXTPPropExchange* pPX, LPCTSTR lpszSection, CXTPControls* pControls)
{
    // Each nested collection is a nested section: a stored layout may not
    // nest them deeper than a real one does (a snapshot of a snapshot).
    XTP_COMMANDBARS_PROPEXCHANGE_PARAM* pParam = static_cast<XTP_COMMANDBARS_PROPEXCHANGE_PARAM*>(pPX->GetParam());
    // Too deep a nesting aborts with badSchema before anything is read.
    if (pParam && pParam->nSnapshotDepth >= kMaxSnapshotDepth)
        AfxThrowArchiveException(CArchiveException::badSchema);
    struct Depth
    {
        XTP_COMMANDBARS_PROPEXCHANGE_PARAM* p;
        // The counter goes back down on every exit, including exceptions, and only after it was
        // raised.
        ~Depth()
        {
            if (p)
                --p->nSnapshotDepth;
        }
    } depth{pParam};
    if (pParam)
        ++pParam->nSnapshotDepth;
    CXTPPropExchangeSection section(pPX->GetSection(lpszSection));
    pControls->DoPropExchange(section);
}

// Layouts -------------------------------------------------------------------

namespace
{
// The theme's separator extent for the bar.
CSize SeparatorExtent(CDC* pDC, CXTPCommandBar* pBar, CXTPPaintManager* pPaintManager)
{
    if (!pBar)
        return CSize(6, 6);
    return pPaintManager->DrawCommandBarSeparator(pDC, pBar, nullptr, FALSE);
}
} // namespace

CSize CXTPControls::CalcDynamicSize(CDC* pDC, int nLength, DWORD dwMode, const CRect& rcBorder, int nMinThickness)
{
    CXTPPaintManager* pPaintManager = m_pParent ? m_pParent->GetPaintManager() : CXTPPaintManager::GetCurrentTheme();
    const CSize szSeparator = SeparatorExtent(pDC, m_pParent, pPaintManager);
    // PrepareLayout runs back to front. Placeholders insert items after themselves, so the
    // controls not yet visited keep their indexes.
    for (int i = GetCount() - 1; i >= 0; --i)
        m_arrControls[i]->PrepareLayout(dwMode);

    const BOOL bGroupPanel = m_pParent && (m_pParent->GetFlags() & kGroupPanelBar);
    // The snapshot is taken after PrepareLayout, so it includes the freshly generated items.
    std::vector<CXTPControlLayoutItem> items(static_cast<size_t>(GetCount()));
    for (int i = 0; i < GetCount(); ++i)
    {
        CXTPControl* pControl = m_arrControls[i];
        CXTPControlLayoutItem& item = items[static_cast<size_t>(i)];
        item.pControl = pControl;
        item.rcControl = pControl->GetRect();
        // Wrap-hiding is disregarded, since the layout decides wrapping itself; invisible controls
        // get size zero.
        item.bVisible = pControl->IsVisible(xtpHideWrap);
        item.bBeginGroup = pControl->GetBeginGroup();
        item.dwFlags = pControl->GetFlags();
        item.dwStyle = static_cast<DWORD>(pControl->GetStyle());
        item.szControl = item.bVisible ? pControl->GetSize(pDC) : CSize();
    }

    CXTPControlLayout layout(items, szSeparator);
    // Without a parent the width limit is 32767.
    const int nMRUWidth = m_pParent ? m_pParent->GetMRUWidth() : 32767;
    CSize size;
    if (bGroupPanel)
    {
        // The panel's column height: two control heights, a large icon and
        // 7 pixels.
        const CSize szLargeIcon = pPaintManager->GetDefaultIconSize(TRUE);
        CXTPControlLayout::GroupPanel panel;
        // For example, a control height of 22 and a 32-pixel large icon give 2 * 22 + 32 + 7 = 83.
        panel.nColumnHeight = 2 * pPaintManager->GetControlHeight() + szLargeIcon.cy + 7;
        for (const CXTPControlLayoutItem& item : items)
        {
            CXTPControl* pControl = item.pControl;
            CXTPImageManager* pImageManager = pControl->GetImageManager();
            const int nIconId = pControl->GetIconId();
            // An item counts as having a large image only with a positive icon id, an image
            // manager and an image at the large width.
            panel.arrLargeImage.push_back(nIconId > 0 && pImageManager &&
                                          pImageManager->GetImage(static_cast<UINT>(nIconId), szLargeIcon.cx));
        }
        panel.pfnRemeasure = [&](int nItem, int nStyle) {
            CXTPControl* pControl = items[static_cast<size_t>(nItem)].pControl;
            // The layout may measure a control in another style. Style and size are set through
            // the control, so the original styles are restored below.
            pControl->m_nStyle = nStyle;
            return pControl->GetSize(pDC);
        };
        size = layout.CalcDynamicSize(nLength, dwMode, rcBorder, nMinThickness, nMRUWidth, &panel);
        for (const CXTPControlLayoutItem& item : items)
            if (item.bVisible)
                item.pControl->m_nStyle = static_cast<int>(item.dwStyle);
    }
    else
    {
        size = layout.CalcDynamicSize(nLength, dwMode, rcBorder, nMinThickness, nMRUWidth, nullptr);
    }

    // Without LM_COMMIT the call only measures and changes no control.
    if (dwMode & LM_COMMIT)
    {
        for (const CXTPControlLayoutItem& item : items)
        {
            CXTPControl* pControl = item.pControl;
            pControl->SetHideFlag(xtpHideWrap, item.bHidden);
            pControl->SetRowRect(item.rcRow);
            // Controls hidden by wrapping keep their old rectangle; only their hide flag, row and
            // wrap change.
            if (!item.bHidden)
                pControl->SetRect(item.rcControl);
            pControl->SetWrap(item.bWrap);
        }
    }
    return size;
}

CSize CXTPControls::CalcPopupSize(CDC* pDC, int nMaxHeight, const CRect& rcBorder)
{
    CRect rcWork;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    CXTPPaintManager* pPaintManager = m_pParent ? m_pParent->GetPaintManager() : CXTPPaintManager::GetCurrentTheme();
    const CSize szSeparator = SeparatorExtent(pDC, m_pParent, pPaintManager);

    std::vector<CXTPControlLayoutItem> items(static_cast<size_t>(GetCount()));
    for (int i = 0; i < GetCount(); ++i)
    {
        CXTPControl* pControl = m_arrControls[i];
        // Scroll hiding is cleared so every control is measured again.
        pControl->SetHideFlag(xtpHideScroll, FALSE);
        CXTPControlLayoutItem& item = items[static_cast<size_t>(i)];
        item.pControl = pControl;
        item.rcControl = pControl->GetRect();
        item.bVisible = pControl->IsVisible();
        item.bBeginGroup = pControl->GetBeginGroup();
        item.dwFlags = pControl->GetFlags();
        if (item.bVisible)
        {
            pControl->SetWrap(FALSE);
            item.szControl = pControl->GetSize(pDC);
        }
    }

    CXTPControlLayout layout(items, szSeparator);
    BOOL bMultiColumn = FALSE;
    const CSize size = layout.CalcPopupSize(nMaxHeight, rcBorder, rcWork.right, bMultiColumn);
    // Only popup bars are told whether the result has several columns.
    if (m_pParent && m_pParent->IsKindOf(RUNTIME_CLASS(CXTPPopupBar)))
        static_cast<CXTPPopupBar*>(m_pParent)->SetMultiColumn(bMultiColumn);
    for (const CXTPControlLayoutItem& item : items)
    {
        // Invisible controls keep their old rectangles.
        if (!item.bVisible)
            continue;
        item.pControl->SetRect(item.rcControl);
        item.pControl->SetRowRect(item.rcRow);
        item.pControl->SetWrap(item.bWrap);
    }
    return size;
}

void CXTPControls::SetColumnWidth(int nFirst, int nEnd, int nWidth)
{
    // Sets the width of visible controls in [nFirst, nEnd), clamped to the collection. With left
    // 10 and width 120, right becomes 130.
    for (int i = std::max(nFirst, 0); i < nEnd && i < GetCount(); ++i)
    {
        CXTPControl* pControl = m_arrControls[i];
        if (!pControl->IsVisible())
            continue;
        CRect rc = pControl->GetRect();
        rc.right = rc.left + nWidth;
        pControl->SetRect(rc);
    }
}
