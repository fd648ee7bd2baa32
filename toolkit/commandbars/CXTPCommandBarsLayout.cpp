/*
 * Saves and restores the layout of command bars through a property exchange, to an archive, the
 * application profile or a file. A save collects every toolbar and context menu, plus the popup
 * bars their controls open, into one list, giving popup bars fresh ids, and writes each bar's
 * class and properties. A load reads bars into a new list through a class filter, with icons going
 * to a scratch image manager, and stops at the first out-of-range value. The loaded list is then
 * checked as a whole: types, positions, ids and the popup graph. Only after that check are icons
 * adopted and bars merged into live ones by id or added. A thread-local pointer carries the first
 * failure reason of the save or load in progress out to the caller's error string.
 */
#include "CXTPCommandBarsLayout.h"

#include "CArchive.h"
#include "CException.h"
#include "CFile.h"
#include "CMemFile.h"
#include "CWinThread.h"
#include "CXTPCommandBar.h"
#include "CXTPCommandBarList.h"
#include "CXTPCommandBars.h"
#include "CXTPControl.h"
#include "CXTPControlComboBox.h"
#include "CXTPControlPopup.h"
#include "CXTPControls.h"
#include "CXTPDockBar.h"
#include "CXTPImageManager.h"
#include "CXTPMenuBar.h"
#include "CXTPMenuBarMDIMenus.h"
#include "CXTPPopupBar.h"
#include "CXTPPropExchange.h"
#include "CXTPPropExchangeArchive.h"
#include "CXTPReBar.h"
#include "CXTPToolBar.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

using namespace XTPLayoutLimits;

namespace
{
// The classes a stored layout may name, whatever else is registered.
const char* const kLayoutClassNames[] = {
    "CXTPPopupBar", "CXTPPopupToolBar", "CXTPControlComboBox", "CXTPControlComboBoxPopupBar",
    "CXTPControlComboBoxList", "CXTPControlTabWorkspace", "CXTPCommandBar", "CXTPToolBar", "CXTPControl",
    "CXTPControlGallery", "CXTPControlComboBoxGalleryPopupBar", "CXTPControlEdit", "CXTPMenuBar",
    "CXTPControlWindowList", "CXTPControlToolbars", "CXTPControlOleItems", "CXTPControlRecentFileList",
    "CXTPControlSelector", "CXTPControlWorkspaceActions", "CXTPControlLabel", "CXTPControlCheckBox",
    "CXTPControlRadioButton", "CXTPControlButton", "CXTPControlPopup", "CXTPControlCustom", "CXTPDialogBar"};

// Classes added at run time by RegisterLayoutClass; being a function-local static, the vector
// exists from its first use on.
std::vector<const CRuntimeClass*>& ExtraLayoutClasses()
{
    static std::vector<const CRuntimeClass*> classes;
    return classes;
}

// A plain function handed to the archive exchange in LoadLayout, so every class a loaded layout
// names must pass IsLayoutClass before an object of it is created.
BOOL LayoutClassFilter(const CRuntimeClass* pClass)
{
    return CXTPCommandBars::IsLayoutClass(pClass);
}

// A stored value the layout may not hold; ends the load with its reason.
struct LayoutRefusal
{
    // Text for the caller; LoadCommandBars catches the refusal and records this as the load error.
    CString strReason;
};

// Bounds are inclusive and a value outside them throws instead of returning, so the rest of the
// exchange chain never runs; e.g. MRUWidth -1 with nMin 0 throws with the reason "MRUWidth" is out
// of range (-1).
void CheckRange(LPCTSTR lpszKey, long nValue, long nMin, long nMax)
{
    if (nValue < nMin || nValue > nMax)
    {
        LayoutRefusal refusal;
        refusal.strReason.Format("\"%s\" is out of range (%ld)", lpszKey, nValue);
        throw refusal;
    }
}

// Where the reason of a failed load goes (the load in progress on this
// thread sets it).
thread_local CString* t_pLoadError = nullptr;

// Keeps only the first reason: when LoadCommandBars has already recorded a precise cause, a later
// generic one from an outer catch leaves it alone. With no save or load in progress on this thread
// the pointer is null and nothing is recorded.
void SetLoadError(const CString& strReason)
{
    if (t_pLoadError && t_pLoadError->IsEmpty())
        *t_pLoadError = strReason;
}

// End of file, bad class, bad index and bad schema each get their own text; every other cause or
// exception type falls through to the generic reason.
CString DescribeException(CException* pException)
{
    if (CArchiveException* pArchive = dynamic_cast<CArchiveException*>(pException))
    {
        switch (pArchive->m_cause)
        {
        case CArchiveException::endOfFile:
            return "the layout ends too early";
        case CArchiveException::badClass:
            return "the layout names a class that may not be created";
        case CArchiveException::badIndex:
            return "the layout refers to an object it does not hold";
        case CArchiveException::badSchema:
            return "the layout is nested deeper than allowed or has an unknown version";
        default:
            break;
        }
    }
    return "the layout could not be read";
}

// The parameter block that SaveLayout or LoadLayout attached with SetParam; callers check it for
// null, since an exchange may carry none.
XTP_COMMANDBARS_PROPEXCHANGE_PARAM* ParamOf(CXTPPropExchange* pPX)
{
    return static_cast<XTP_COMMANDBARS_PROPEXCHANGE_PARAM*>(pPX->GetParam());
}

CXTPCommandBarList* ListOf(void* pCommandBarList)
{
    return static_cast<CXTPCommandBarList*>(pCommandBarList);
}

// The collections a bar holds: its controls with their snapshots, and for
// the menu bar every template menu's.
template <class Visit>
void ForEachCollection(CXTPCommandBar* pBar, Visit visit)
{
    // Visits a collection and then its chain of original-control snapshots, at most
    // kMaxSnapshotDepth + 1 levels, so a chain that leads back to itself still ends.
    auto walk = [&visit](CXTPControls* pControls) {
        for (int nDepth = 0; pControls && nDepth <= CXTPControls::kMaxSnapshotDepth; ++nDepth)
        {
            visit(pControls);
            pControls = pControls->GetOriginalControls();
        }
    };
    walk(pBar->GetControls());
    // For the menu bar each template menu's controls are walked the same way; GetMDIMenus creates
    // an empty set here if the bar had none.
    if (CXTPMenuBar* pMenuBar = dynamic_cast<CXTPMenuBar*>(pBar))
    {
        POSITION pos = pMenuBar->GetMDIMenus()->GetMap().GetStartPosition();
        while (pos)
        {
            UINT nKey = 0;
            CXTPMenuBarMDIMenu* pMenu = nullptr;
            pMenuBar->GetMDIMenus()->GetMap().GetNextAssoc(pos, nKey, pMenu);
            walk(pMenu->GetControls());
        }
    }
}
} // namespace

// Classes ---------------------------------------------------------------------

void CXTPCommandBars::RegisterLayoutClass(const CRuntimeClass* pClass)
{
    // Null, and classes already accepted by name or by registration, are ignored, so the vector
    // holds no duplicates.
    if (pClass && !IsLayoutClass(pClass))
        ExtraLayoutClasses().push_back(pClass);
}

BOOL CXTPCommandBars::IsLayoutClass(const CRuntimeClass* pClass)
{
    // Built-in classes match by name; registered ones match by pointer identity.
    if (!pClass)
        return FALSE;
    for (const char* pszName : kLayoutClassNames)
        if (std::strcmp(pszName, pClass->m_lpszClassName) == 0)
            return TRUE;
    for (const CRuntimeClass* pExtra : ExtraLayoutClasses())
        if (pExtra == pClass)
            return TRUE;
    return FALSE;
}

// Bars ------------------------------------------------------------------------

void CXTPCommandBar::DoPropExchange(CXTPPropExchange* pPX)
{
    // Read once; each later block is gated on it, so a layout from an older schema loads with the
    // defaults for the fields it lacks.
    const UINT nSchema = pPX->GetSchema();
    // The typed fields go through LONG locals, so on loading they are range-checked before any
    // member changes; a refusal leaves type, position, id, flags, style and width as they were.
    LONG nType = m_barType, nPosition = m_barPosition, nBarID = static_cast<LONG>(m_nBarID);
    LONG nFlags = static_cast<LONG>(m_dwFlags), nStyle = static_cast<LONG>(m_dwStyle), nMRUWidth = m_nMRUWidth;
    PX_Long(pPX, "Type", nType, 1);
    PX_Long(pPX, "Position", nPosition, 0);
    PX_Long(pPX, "BarID", nBarID, 0);
    PX_Long(pPX, "Flags", nFlags, 0);
    PX_Long(pPX, "Style", nStyle, 0);
    PX_String(pPX, "Title", m_strTitle, "");
    PX_Bool(pPX, "Customizable", m_bCustomizable, TRUE);
    PX_Long(pPX, "MRUWidth", nMRUWidth, 0);
    if (pPX->IsLoading())
    {
        // Only these three are bounded; BarID, Flags and Style are taken as stored.
        CheckRange("Type", nType, xtpBarTypeMenuBar, xtpBarTypeRibbon);
        CheckRange("Position", nPosition, xtpBarTop, xtpBarNone);
        CheckRange("MRUWidth", nMRUWidth, 0, kMaxExtent);
        m_barType = static_cast<XTPBarType>(nType);
        m_barPosition = static_cast<XTPBarPosition>(nPosition);
        m_nBarID = static_cast<UINT>(nBarID);
        m_dwFlags = static_cast<DWORD>(nFlags);
        m_dwStyle = static_cast<DWORD>(nStyle);
        m_nMRUWidth = nMRUWidth;
    }
    if (nSchema > 2)
    {
        PX_Size(pPX, "IconSize", m_szIcons, CSize(0, 0));
        if (pPX->IsLoading())
        {
            CheckRange("IconSize", m_szIcons.cx, 0, kMaxIconExtent);
            CheckRange("IconSize", m_szIcons.cy, 0, kMaxIconExtent);
        }
    }
    // Set before the controls are exchanged, because the controls are handed this owner further
    // down.
    if (pPX->IsLoading())
        if (XTP_COMMANDBARS_PROPEXCHANGE_PARAM* pParam = ParamOf(pPX))
            m_pCommandBars = pParam->pCommandBars;
    if (nSchema > 17)
    {
        PX_Size(pPX, "ButtonSize", m_szButtons, CSize(0, 0));
        if (pPX->IsLoading())
        {
            // Buttons may be up to four times the largest icon extent in each direction.
            CheckRange("ButtonSize", m_szButtons.cx, 0, kMaxIconExtent * 4);
            CheckRange("ButtonSize", m_szButtons.cy, 0, kMaxIconExtent * 4);
        }
        LONG nTextBelow = m_bTextBelow;
        PX_Long(pPX, "ShowTextBelowIcons", nTextBelow, 2);
        // Assigned in both directions; when storing, this writes back the same value.
        m_bTextBelow = nTextBelow;
        BOOL bAnimation = m_bAnimationEnabled;
        PX_Bool(pPX, "EnableAnimation", bAnimation, FALSE);
        if (pPX->IsLoading())
            m_bAnimationEnabled = bAnimation;
    }
    if (nSchema > 18)
    {
        LONG nButtonStyle = m_nDefaultButtonStyle;
        PX_Long(pPX, "DefaultButtonStyle", nButtonStyle, 0);
        m_nDefaultButtonStyle = nButtonStyle;
    }
    // Controls are exchanged last, in their own "Controls" section, after the collection has been
    // given the owner when loading.
    CXTPPropExchangeSection section(pPX->GetSection("Controls"));
    if (pPX->IsLoading())
        m_pControls->SetCommandBars(m_pCommandBars);
    m_pControls->DoPropExchange(section);
}

void CXTPToolBar::DoPropExchange(CXTPPropExchange* pPX)
{
    CXTPCommandBar::DoPropExchange(pPX);
    const UINT nSchema = pPX->GetSchema();
    PX_Bool(pPX, "BuiltIn", m_bBuiltIn, TRUE);
    PX_Bool(pPX, "TearOff", m_bTearOff, FALSE);
    if (nSchema > 6)
        PX_Bool(pPX, "Closeable", m_bCloseable, TRUE);
    if (nSchema > 7)
        PX_Bool(pPX, "ContextMenuPresent", m_bContextMenuPresent, TRUE);
    if (nSchema > 16)
        PX_Bool(pPX, "CustomizeDialogPresent", m_bCustomizeDialogPresent, TRUE);
    // A menu bar from a layout older than schema 17 ends up not closeable, whatever its stored
    // Closeable value was.
    if (pPX->IsLoading() && nSchema <= 16 && m_barType == xtpBarTypeMenuBar)
        m_bCloseable = FALSE;
}

void CXTPPopupBar::DoPropExchange(CXTPPropExchange* pPX)
{
    CXTPCommandBar::DoPropExchange(pPX);
    const UINT nSchema = pPX->GetSchema();
    PX_Bool(pPX, "TearOffPopup", m_bTearOffPopup, FALSE);
    PX_String(pPX, "TearOffCaption", m_strTearOffCaption, "");
    LONG nTearOffID = m_nTearOffID, nTearOffWidth = m_nTearOffWidth;
    PX_Long(pPX, "TearOffId", nTearOffID, 0);
    PX_Long(pPX, "TearOffWidth", nTearOffWidth, 0);
    if (pPX->IsLoading())
    {
        CheckRange("TearOffWidth", nTearOffWidth, 0, kMaxExtent);
        m_nTearOffID = nTearOffID;
        m_nTearOffWidth = nTearOffWidth;
    }
    if (nSchema > 3)
    {
        PX_Rect(pPX, "Borders", m_rcBorders, CRect(2, 4, 2, 4));
        if (pPX->IsLoading())
        {
            CheckRange("Borders", m_rcBorders.left, 0, kMaxIconExtent);
            CheckRange("Borders", m_rcBorders.top, 0, kMaxIconExtent);
            CheckRange("Borders", m_rcBorders.right, 0, kMaxIconExtent);
            CheckRange("Borders", m_rcBorders.bottom, 0, kMaxIconExtent);
        }
        PX_Bool(pPX, "ShowShadow", m_bShowShadow, TRUE);
    }
    if (nSchema > 8)
        PX_Bool(pPX, "DoubleGripper", m_bDoubleGripper, FALSE);
    // Layouts older than schema 20 always load with the gripper shown.
    if (pPX->IsLoading() && nSchema < 20)
        SetShowGripper(TRUE);
    if (nSchema > 18)
        PX_Bool(pPX, "ContextMenu", m_bContextMenu, FALSE);
}

// The menu bar --------------------------------------------------------------------

CXTPMenuBarMDIMenus* CXTPMenuBar::GetMDIMenus()
{
    // Created on first use, so walking a menu bar that never had template menus leaves an empty
    // set behind.
    if (!m_pMDIMenus)
        m_pMDIMenus = new CXTPMenuBarMDIMenus(this);
    return m_pMDIMenus;
}

// Empties the set, drops this bar's reference and clears the pointer, so the next GetMDIMenus
// builds a new set.
void CXTPMenuBar::ReleaseMDIMenus()
{
    if (m_pMDIMenus)
    {
        m_pMDIMenus->RemoveAll();
        m_pMDIMenus->InternalRelease();
        m_pMDIMenus = nullptr;
    }
}

// Refreshes each template menu's changed flag from its controls and reports whether any is set;
// with no set at all it answers FALSE without creating one.
BOOL CXTPMenuBar::IsMDIMenusChanged()
{
    BOOL bChanged = FALSE;
    if (!m_pMDIMenus)
        return FALSE;
    // The default menu's controls are then the bar's, never set aside.
    if (m_pMDIMenus->GetCount() > 0)
        SwitchMDIMenu(m_nDefaultMenuID, nullptr);
    POSITION pos = m_pMDIMenus->GetMap().GetStartPosition();
    while (pos)
    {
        UINT nKey = 0;
        CXTPMenuBarMDIMenu* pMenu = nullptr;
        m_pMDIMenus->GetMap().GetNextAssoc(pos, nKey, pMenu);
        // The flag is refreshed before the OR, so every menu's flag is updated even after one has
        // already reported a change; storing later picks menus by this flag.
        pMenu->SetChanged(pMenu->GetControls()->IsChanged());
        bChanged = bChanged || pMenu->IsChanged();
    }
    return bChanged;
}

BOOL CXTPMenuBar::IsChanged()
{
    // A bar that is not customizable never counts as changed, so a built-in one is skipped when
    // only customized bars are saved.
    if (!IsCustomizable())
        return FALSE;
    // Checked first, and its side effect of refreshing the per-menu flags always runs before the
    // controls check.
    if (IsMDIMenusChanged())
        return TRUE;
    return m_pControls->IsChanged();
}

// After the base copy, takes the source's default menu id and shares its template menus. Where
// this bar already has a menu with the same id, that menu takes the source menu's controls
// collection with an extra reference. Otherwise the source menu object itself is added with an
// extra reference. A source that is not a menu bar, or the bar itself, stops after the base copy.
void CXTPMenuBar::Copy(CXTPCommandBar* pCommandBar, BOOL bRecursive)
{
    CXTPToolBar::Copy(pCommandBar, bRecursive);
    CXTPMenuBar* pSource = dynamic_cast<CXTPMenuBar*>(pCommandBar);
    if (!pSource || pSource == this)
        return;
    m_nDefaultMenuID = pSource->m_nDefaultMenuID;
    if (!pSource->m_pMDIMenus)
        return;
    POSITION pos = pSource->m_pMDIMenus->GetMap().GetStartPosition();
    while (pos)
    {
        UINT nKey = 0;
        CXTPMenuBarMDIMenu* pMenu = nullptr;
        pSource->m_pMDIMenus->GetMap().GetNextAssoc(pos, nKey, pMenu);
        if (CXTPMenuBarMDIMenu* pOwn = GetMDIMenus()->Lookup(nKey))
        {
            pMenu->GetControls()->InternalAddRef();
            pOwn->SetControls(pMenu->GetControls());
        }
        else
        {
            pMenu->InternalAddRef();
            GetMDIMenus()->SetAt(nKey, pMenu);
        }
    }
}

// Storing writes the count of changed template menus and then sections MDIMenu0, MDIMenu1, … each
// holding the menu id and its controls. Loading, from schema 5 on, reads the same sections and
// fills the menu with that id.
void CXTPMenuBar::DoPropExchange(CXTPPropExchange* pPX)
{
    CXTPToolBar::DoPropExchange(pPX);
    LONG nResourceId = static_cast<LONG>(m_nDefaultMenuID);
    PX_Long(pPX, "ResourceId", nResourceId, 0);
    if (pPX->IsStoring())
    {
        std::vector<CXTPMenuBarMDIMenu*> arrChanged;
        if (m_pMDIMenus)
        {
            POSITION pos = m_pMDIMenus->GetMap().GetStartPosition();
            while (pos)
            {
                UINT nKey = 0;
                CXTPMenuBarMDIMenu* pMenu = nullptr;
                m_pMDIMenus->GetMap().GetNextAssoc(pos, nKey, pMenu);
                if (pMenu->IsChanged())
                    arrChanged.push_back(pMenu);
            }
        }
        // The count goes before the sections so loading knows how many to read; sections are
        // numbered by their place in arrChanged, not by menu id.
        pPX->WriteCount(static_cast<DWORD>(arrChanged.size()));
        for (size_t i = 0; i < arrChanged.size(); ++i)
        {
            CString strSection;
            strSection.Format("%s%i", "MDIMenu", static_cast<int>(i));
            CXTPPropExchangeSection section(pPX->GetSection(strSection));
            LONG nId = static_cast<LONG>(arrChanged[i]->GetMenuID());
            PX_Long(section, "Id", nId, 0);
            arrChanged[i]->GetControls()->DoPropExchange(section);
        }
        return;
    }
    // The default menu id is taken even from schemas up to 4, which hold no template menus.
    m_nDefaultMenuID = static_cast<UINT>(nResourceId);
    if (pPX->GetSchema() <= 4)
        return;
    // Each entry reads its own values: a damaged count runs into the end
    // of the stream, it never sizes anything.
    const DWORD nCount = pPX->ReadCount();
    for (DWORD i = 0; i < nCount; ++i)
    {
        CString strSection;
        strSection.Format("%s%i", "MDIMenu", static_cast<int>(i));
        CXTPPropExchangeSection section(pPX->GetSection(strSection));
        LONG nId = 0;
        PX_Long(section, "Id", nId, 0);
        CXTPMenuBarMDIMenu* pMenu = GetMDIMenus()->Lookup(static_cast<UINT>(nId));
        // An unknown id gets a new menu put into the set; a repeated id reads its controls into
        // the same menu again.
        if (!pMenu)
        {
            pMenu = new CXTPMenuBarMDIMenu(m_pCommandBars, static_cast<UINT>(nId));
            GetMDIMenus()->SetAt(static_cast<UINT>(nId), pMenu);
        }
        pMenu->GetControls()->DoPropExchange(section);
    }
}

// Collecting ------------------------------------------------------------------------

void CXTPCommandBar::CollectCommandBars(void* pCommandBarList, void* pParam)
{
    CXTPCommandBarList* pList = ListOf(pCommandBarList);
    XTP_COMMANDBARS_PROPEXCHANGE_PARAM* pLayout = static_cast<XTP_COMMANDBARS_PROPEXCHANGE_PARAM*>(pParam);
    // A bar already listed is skipped, so a popup bar opened from several controls, or one reached
    // again along a cycle, is written once.
    if (pList->Contains(this))
        return;
    // Bars other than toolbars with id 0 or an id in the generated range get the next number from
    // the counter, which starts at 0x1000000. The first such popup becomes 0x1000000 and the next
    // 0x1000001, so generated ids are handed out afresh on every save.
    if (!IsKindOf(RUNTIME_CLASS(CXTPToolBar)) && (m_nBarID == 0 || m_nBarID >= 0x1000000) && pLayout)
        m_nBarID = pLayout->nNextBarID++;
    // Listed before its controls are walked, so a control that opens this same bar again finds it
    // already in the list.
    pList->Add(this);
    auto collect = [pList, pLayout](CXTPControls* pControls) {
        for (int nDepth = 0; pControls && nDepth <= CXTPControls::kMaxSnapshotDepth; ++nDepth)
        {
            for (int i = 0; i < pControls->GetCount(); ++i)
                if (!pControls->GetAt(i)->GetTemporary())
                    pControls->GetAt(i)->CollectCommandBars(pList, pLayout, nullptr);
            // Snapshots are followed only when original controls are to be saved; otherwise just
            // the current controls contribute popup bars.
            if (!pLayout || !pLayout->bSaveOriginalControls)
                break;
            pControls = pControls->GetOriginalControls();
        }
    };
    collect(m_pControls);
    if (CXTPMenuBar* pMenuBar = dynamic_cast<CXTPMenuBar*>(this))
    {
        POSITION pos = pMenuBar->GetMDIMenus()->GetMap().GetStartPosition();
        while (pos)
        {
            UINT nKey = 0;
            CXTPMenuBarMDIMenu* pMenu = nullptr;
            pMenuBar->GetMDIMenus()->GetMap().GetNextAssoc(pos, nKey, pMenu);
            collect(pMenu->GetControls());
        }
    }
}

void CXTPMenuBar::CollectCommandBars(void* pCommandBarList, void* pParam)
{
    CXTPToolBar::CollectCommandBars(pCommandBarList, pParam);
}

void CXTPCommandBars::CollectCommandBars(CXTPCommandBarList* pList, XTP_COMMANDBARS_PROPEXCHANGE_PARAM* pParam)
{
    // Restarts generated popup ids for this save.
    pParam->nNextBarID = 0x1000000;
    // Every toolbar and context menu may be listed, besides the popup bars
    // their controls open.
    pList->Reserve(GetCount() + GetContextMenus()->GetCount());
    for (int i = 0; i < GetCount(); ++i)
    {
        CXTPToolBar* pBar = GetAt(i);
        // When only customized bars are saved, a built-in toolbar is skipped unless it changed;
        // bars that are not built in are always saved.
        if (pParam->bSaveOnlyCustomized && pBar->IsBuiltIn() && !pBar->IsChanged())
            continue;
        pBar->CollectCommandBars(pList, pParam);
    }
    CXTPContextMenuList* pMenus = GetContextMenus();
    for (int i = 0; i < pMenus->GetCount(); ++i)
    {
        CXTPCommandBar* pMenu = pMenus->GetAt(i);
        // Context menus are skipped in that mode when their controls are unchanged.
        if (pParam->bSaveOnlyCustomized && !pMenu->GetControls()->IsChanged())
            continue;
        pMenu->CollectCommandBars(pList, pParam);
    }
}

BOOL CXTPToolBar::IsChanged()
{
    if (!IsCustomizable())
        return FALSE;
    return m_pControls->IsChanged();
}

// Restoring -------------------------------------------------------------------------

void CXTPCommandBar::RestoreCommandBars(void* pCommandBarList)
{
    // Resolves the pending popup ids of every control in the bar's collections, snapshots and
    // template menus included.
    ForEachCollection(this, [pCommandBarList](CXTPControls* pControls) {
        for (int i = 0; i < pControls->GetCount(); ++i)
            pControls->GetAt(i)->RestoreCommandBars(pCommandBarList);
    });
}

void CXTPMenuBar::RestoreCommandBars(void* pCommandBarList)
{
    CXTPToolBar::RestoreCommandBars(pCommandBarList);
}

void CXTPControlPopup::RestoreCommandBars(void* pCommandBarList)
{
    // A loaded popup control holds the id of the bar it opens until this runs; 0 means nothing is
    // pending.
    if (m_dwCommandBarID == 0)
        return;
    CXTPCommandBar* pBar = ListOf(pCommandBarList)->FindPopupById(m_dwCommandBarID);
    // Cleared before the lookup, so each control is resolved at most once and an id naming no bar
    // is simply dropped.
    m_dwCommandBarID = 0;
    if (!pBar)
        return;
    SetCommandBar(pBar);
    // Recurses so that the controls of the opened bar, and in turn their bars, are resolved too.
    pBar->RestoreCommandBars(pCommandBarList);
}

// Takes a loaded toolbar into this live toolbar with the same id, deciding which original-control
// snapshot the result keeps.
void CXTPToolBar::MergeLoaded(CXTPToolBar* pLoaded, BOOL bSilent)
{
    CXTPControls* pOwnOriginal = m_pControls->GetOriginalControls();
    CXTPControls* pLoadedOriginal = pLoaded->GetControls()->GetOriginalControls();
    BOOL bKeepOwnOriginal = pOwnOriginal != nullptr;
    // Both bars have snapshots and they differ, meaning the live built-in definition no longer
    // matches the saved one.
    if (pLoadedOriginal && pOwnOriginal && !pOwnOriginal->Compare(pLoadedOriginal))
    {
        // The built-in toolbar changed since the layout was saved.
        const BOOL bLoadedCustomized = !pLoadedOriginal->Compare(pLoaded->GetControls());
        // The live bar stays as it is when silent, or when the loaded bar was never customized
        // (its controls still equal its snapshot).
        if (bSilent || !bLoadedCustomized)
            return;
        CString strFormat;
        // The English text is used when the string resource cannot be loaded.
        if (!strFormat.LoadString(9177))
            strFormat = "Due to a software update the toolbar '%s' has changed. Would you like to reset your "
                        "customized toolbar and load the new one?";
        CString strMessage;
        strMessage.Format(strFormat, static_cast<LPCTSTR>(m_strTitle));
        // Yes keeps the new live toolbar; only No goes on to apply the loaded customization.
        if (AfxMessageBox(strMessage, MB_YESNO | MB_ICONQUESTION) != IDNO)
            return;
    }
    else if (pLoadedOriginal)
    {
        // The loaded snapshot matches the live one or the live bar has none, so the loaded bar's
        // snapshot comes along with Copy; with no loaded snapshot the live one is kept.
        bKeepOwnOriginal = FALSE;
    }
    const XTPBarPosition oldPosition = m_barPosition;
    const XTPBarPosition newPosition = pLoaded->GetPosition();
    // The extra reference keeps the live snapshot alive across Copy, which replaces the controls,
    // so it can be attached to the new collection afterwards.
    if (bKeepOwnOriginal)
        pOwnOriginal->InternalAddRef();
    Copy(pLoaded, FALSE);
    if (bKeepOwnOriginal)
        m_pControls->SetOriginalControls(pOwnOriginal);
    // The old position is put back first so that SetPosition sees a real change and docks the bar;
    // without a window only the old position remains.
    m_barPosition = oldPosition;
    if (newPosition != oldPosition && GetSafeHwnd())
        SetPosition(newPosition);
    OnIdleUpdate(TRUE, TRUE);
    DelayLayout();
}

void CXTPCommandBars::RestoreCommandBars(CXTPCommandBarList* pList, BOOL bSilent)
{
    // Live toolbars by id, so that each loaded bar finds its own at once.
    std::unordered_map<UINT, CXTPToolBar*> mapToolBars;
    // Filled from the end so that when two live toolbars share an id the earlier one wins: bars at
    // 2 and 5 with id 100 leave bar 2 in the map.
    for (int i = GetCount() - 1; i >= 0; --i)
        if (GetAt(i)->GetBarID() != 0)
            mapToolBars[GetAt(i)->GetBarID()] = GetAt(i);

    for (int i = 0; i < pList->GetCount(); ++i)
    {
        CXTPCommandBar* pBar = pList->GetAt(i);
        if (CXTPToolBar* pToolBar = dynamic_cast<CXTPToolBar*>(pBar))
        {
            // Popups are resolved before any merge, so Copy carries real popup bars rather than
            // pending ids.
            pToolBar->RestoreCommandBars(pList);
            auto it = mapToolBars.find(pToolBar->GetBarID());
            if (it != mapToolBars.end())
            {
                it->second->MergeLoaded(pToolBar, bSilent);
                continue;
            }
            pToolBar->SetCommandBars(this);
            const XTPBarPosition position = pToolBar->GetPosition();
            // Reset to none so SetPosition docks the new toolbar at its stored place; if that
            // fails the bar is taken off its dock bar, its window destroyed, and it is never
            // added.
            pToolBar->SetBarPosition(xtpBarNone);
            if (!pToolBar->SetPosition(position))
            {
                if (CXTPDockBar* pDockBar = pToolBar->GetDockBar())
                    pDockBar->RemoveCommandBar(pToolBar);
                pToolBar->DestroyBarWindow();
                continue;
            }
            // Its own reference, since the loaded list is released at the end of LoadLayout.
            pToolBar->InternalAddRef();
            m_arrBars.Add(pToolBar);
            // Registered so a later loaded toolbar with the same id merges into this one instead
            // of being added beside it.
            if (pToolBar->GetBarID() != 0)
                mapToolBars[pToolBar->GetBarID()] = pToolBar;
            OnToolBarAdded(pToolBar);
            continue;
        }
        CXTPPopupBar* pPopup = dynamic_cast<CXTPPopupBar*>(pBar);
        // Popup bars that are not context menus are reached only through the controls that open
        // them.
        if (!pPopup || !pPopup->IsContextMenu())
            continue;
        pPopup->RestoreCommandBars(pList);
        CXTPContextMenuList* pMenus = GetContextMenus();
        // An existing context menu with this id takes the loaded controls while keeping its own
        // snapshot, so a reset still returns to its built-in content; the loaded popup gets an
        // empty collection so the two share nothing.
        if (CXTPCommandBar* pExisting = pMenus->FindById(pPopup->GetBarID()))
        {
            CXTPControls* pOwnOriginal = pExisting->GetControls()->GetOriginalControls();
            if (pOwnOriginal)
                pOwnOriginal->InternalAddRef();
            CXTPControls* pControls = pPopup->GetControls();
            pControls->InternalAddRef();
            pExisting->SetControls(pControls);
            pControls->SetOriginalControls(pOwnOriginal);
            pPopup->SetControls(new CXTPControls);
            continue;
        }
        pMenus->Add(pPopup);
        // A new context menu without a snapshot takes one now, which is what its later change
        // checks compare against.
        if (!pPopup->GetControls()->GetOriginalControls())
            pPopup->GetControls()->SnapshotOriginal();
    }
    RecalcFrameLayout(TRUE);
}

// Context menus -----------------------------------------------------------------------

CXTPContextMenuList* CXTPCommandBars::GetContextMenus() const
{
    // Created on first use, even through a const call.
    if (!m_pContextMenus)
        m_pContextMenus = new CXTPContextMenuList(const_cast<CXTPCommandBars*>(this));
    return m_pContextMenus;
}

void CXTPCommandBars::ReleaseContextMenus()
{
    if (m_pContextMenus)
    {
        m_pContextMenus->RemoveAll();
        m_pContextMenus->InternalRelease();
        m_pContextMenus = nullptr;
    }
}

// Saving and loading ------------------------------------------------------------------

BOOL CXTPCommandBars::SaveCommandBars(CXTPPropExchange* pPX, CXTPCommandBarList* pList)
{
    try
    {
        std::unique_ptr<CXTPPropExchangeEnumerator> pEnumerator(pPX->GetEnumerator("CommandBar"));
        // Positioned for the list's count; the loop also stops if the enumerator runs out first.
        POSITION pos = pEnumerator->GetPosition(static_cast<DWORD>(pList->GetCount()));
        for (int i = 0; i < pList->GetCount() && pos; ++i)
        {
            CXTPCommandBar* pBar = pList->GetAt(i);
            CXTPPropExchangeSection section(pEnumerator->GetNext(pos));
            CObject* pObject = pBar;
            // The class goes before the properties so loading can create an object of the right
            // class.
            section->ExchangeObjectInstance(&pObject, RUNTIME_CLASS(CXTPCommandBar));
            pBar->DoPropExchange(section);
        }
    }
    catch (CException* pException)
    {
        SetLoadError(DescribeException(pException));
        pException->Delete();
        return FALSE;
    }
    return TRUE;
}

BOOL CXTPCommandBars::LoadCommandBars(CXTPPropExchange* pPX, CXTPCommandBarList* pList)
{
    try
    {
        std::unique_ptr<CXTPPropExchangeEnumerator> pEnumerator(pPX->GetEnumerator("CommandBar"));
        POSITION pos = pEnumerator->GetPosition();
        while (pos)
        {
            CXTPPropExchangeSection section(pEnumerator->GetNext(pos));
            CObject* pObject = nullptr;
            // A failed exchange or no object, including a class the filter rejected, ends the load
            // with the bad-class reason.
            if (!section->ExchangeObjectInstance(&pObject, RUNTIME_CLASS(CXTPCommandBar)) || !pObject)
                AfxThrowArchiveException(CArchiveException::badClass);
            CXTPCommandBar* pBar = static_cast<CXTPCommandBar*>(pObject);
            // Drops the reference creation gave, whether the exchange succeeds or throws, so a
            // refused bar is freed and an accepted one is held by the list alone.
            struct Release
            {
                CXTPCommandBar* p;
                ~Release() { p->InternalRelease(); }
            } release{pBar};
            // The owner is set before the properties are read, as DoPropExchange passes it on to
            // the controls.
            pBar->SetCommandBars(this);
            pBar->DoPropExchange(section);
            pList->Add(pBar);
        }
    }
    catch (CException* pException)
    {
        SetLoadError(DescribeException(pException));
        pException->Delete();
        return FALSE;
    }
    catch (const LayoutRefusal& refusal)
    {
        SetLoadError(refusal.strReason);
        return FALSE;
    }
    return TRUE;
}

BOOL CXTPCommandBars::SaveLayout(CArchive& ar, BOOL bOnlyCustomized, BOOL bSaveOriginalControls, CString* pstrError)
{
    XTP_COMMANDBARS_PROPEXCHANGE_PARAM param;
    param.bSaveOnlyCustomized = bOnlyCustomized;
    param.bSaveOriginalControls = bSaveOriginalControls;
    param.pCommandBars = this;
    // Collecting happens before the exchange starts, so the popup ids written by each bar already
    // include the generated ones.
    CXTPCommandBarList* pList = new CXTPCommandBarList;
    CollectCommandBars(pList, &param);

    CString strError;
    // The outer target is saved and put back, so a save or load nested on this thread keeps its
    // own reason.
    CString* pOuter = t_pLoadError;
    t_pLoadError = &strError;
    BOOL bSaved = FALSE;
    try
    {
        CXTPPropExchangeArchive px(ar);
        px.SetParam(&param);
        px.ExchangeSchema();
        CXTPPropExchangeSection section(px.GetSection("CommandBars"));
        bSaved = SaveCommandBars(section, pList);
    }
    catch (CException* pException)
    {
        SetLoadError(DescribeException(pException));
        pException->Delete();
    }
    t_pLoadError = pOuter;
    pList->InternalRelease();
    if (!bSaved && pstrError)
        *pstrError = strError.IsEmpty() ? CString("the layout could not be written") : strError;
    return bSaved;
}

namespace
{
// Moves the custom icons of an accepted layout into the live manager, one
// set at a time through the same exchange that loaded them.
void AdoptIcons(CXTPImageManager* pScratch, CXTPImageManager* pLive)
{
    // With no live image manager the loaded icons are dropped.
    if (!pLive)
        return;
    POSITION pos = pScratch->GetIconSets().GetStartPosition();
    while (pos)
    {
        UINT nID = 0;
        CXTPImageManagerIconSet* pSet = nullptr;
        pScratch->GetIconSets().GetNextAssoc(pos, nID, pSet);
        // Each icon set is stored from the scratch manager into a memory file and loaded back into
        // the live manager under the same id.
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            CXTPPropExchangeArchive px(ar);
            pScratch->DoPropExchangeIconSet(nID, &px);
            // Closed in the inner scope so the buffered bytes reach the file before it is rewound.
            ar.Close();
        }
        file.Seek(0, CFile::begin);
        CArchive ar(&file, CArchive::load);
        CXTPPropExchangeArchive px(ar);
        pLive->DoPropExchangeIconSet(nID, &px);
    }
}
} // namespace

BOOL CXTPCommandBars::LoadLayout(CArchive& ar, BOOL bSilent, CString* pstrError)
{
    // Icons read from the layout land here, leaving the live icons untouched until the layout has
    // passed validation.
    CXTPImageManager* pScratch = new CXTPImageManager;
    XTP_COMMANDBARS_PROPEXCHANGE_PARAM param;
    param.pCommandBars = this;
    param.pLoadImageManager = pScratch;
    CXTPCommandBarList* pList = new CXTPCommandBarList;

    CString strError;
    CString* pOuter = t_pLoadError;
    t_pLoadError = &strError;
    BOOL bLoaded = FALSE;
    try
    {
        CXTPPropExchangeArchive px(ar);
        px.SetParam(&param);
        // Every class the layout names passes LayoutClassFilter before an object is created.
        px.SetClassFilter(&LayoutClassFilter);
        px.ExchangeSchema();
        CXTPPropExchangeSection section(px.GetSection("CommandBars"));
        bLoaded = LoadCommandBars(section, pList);
    }
    catch (CException* pException)
    {
        SetLoadError(DescribeException(pException));
        pException->Delete();
    }
    t_pLoadError = pOuter;

    if (bLoaded)
        bLoaded = XTPValidateLoadedLayout(pList, strError);
    if (bLoaded)
    {
        // Icons first, so restored bars find their images in the live manager.
        AdoptIcons(pScratch, GetImageManager());
        RestoreCommandBars(pList, bSilent);
    }
    else if (pstrError)
    {
        *pstrError = strError.IsEmpty() ? CString("the layout could not be read") : strError;
    }
    // Released on every path; toolbars and context menus that were restored took their own
    // references.
    pList->InternalRelease();
    pScratch->InternalRelease();
    return bLoaded;
}

namespace
{
const char kProfileEntry[] = "CommandBars";

// The bytes of a stored layout, in the buffer the memory file wrote them
// to: a large layout is not copied again before it is written out.
struct LayoutBytes
{
    // Not copyable, so the buffer is freed exactly once, when the bytes go out of scope.
    LayoutBytes() = default;
    LayoutBytes(const LayoutBytes&) = delete;
    LayoutBytes& operator=(const LayoutBytes&) = delete;
    ~LayoutBytes() { std::free(pData); }

    BYTE* pData = nullptr;
    UINT nLength = 0;
};

// Bytes of the stored layout; the reason when they cannot be made.
BOOL SaveToMemory(CXTPCommandBars* pCommandBars, BOOL bOnlyCustomized, LayoutBytes& bytes, CString* pstrError)
{
    // The archive lives in an inner scope and is closed there, flushing its buffer into the file
    // before the length is taken.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        if (!pCommandBars->SaveLayout(ar, bOnlyCustomized, TRUE, pstrError))
        {
            // Aborted on failure, so nothing half-written is flushed.
            ar.Abort();
            return FALSE;
        }
        try
        {
            ar.Close();
        }
        catch (CException* pException)
        {
            pException->Delete();
            if (pstrError)
                *pstrError = "the layout could not be written";
            return FALSE;
        }
    }
    const ULONGLONG nLength = file.GetLength();
    // The length must fit the UINT the profile and file writers take.
    if (nLength > std::numeric_limits<UINT>::max())
    {
        if (pstrError)
            *pstrError = "the layout is too large";
        return FALSE;
    }
    bytes.nLength = static_cast<UINT>(nLength);
    // Takes the buffer out of the memory file, so it is not copied again.
    bytes.pData = file.Detach();
    return TRUE;
}

BOOL LoadFromMemory(CXTPCommandBars* pCommandBars, std::vector<BYTE>& data, BOOL bSilent, CString* pstrError)
{
    // Wraps the vector's own buffer; Detach at the end keeps the file from claiming memory the
    // vector still owns.
    CMemFile file(data.data(), static_cast<UINT>(data.size()));
    CArchive ar(&file, CArchive::load);
    const BOOL bLoaded = pCommandBars->LoadLayout(ar, bSilent, pstrError);
    ar.Abort();
    file.Detach();
    return bLoaded;
}

// The largest layout file read back.
const ULONGLONG kMaxLayoutFile = 64 * 1024 * 1024;
} // namespace

// Writes the layout as one binary entry of the application profile, within the profile's size
// limit.
BOOL CXTPCommandBars::SaveBarState(LPCTSTR lpszProfileName, BOOL bOnlyCustomized, CString* pstrError)
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
    {
        if (pstrError)
            *pstrError = "there is no application profile";
        return FALSE;
    }
    LayoutBytes bytes;
    if (!SaveToMemory(this, bOnlyCustomized, bytes, pstrError))
        return FALSE;
    if (bytes.nLength > CWinApp::kMaxProfileBinary)
    {
        if (pstrError)
            *pstrError = "the layout is too large for the profile";
        return FALSE;
    }
    if (!pApp->WriteProfileBinary(lpszProfileName, kProfileEntry, bytes.pData, bytes.nLength))
    {
        if (pstrError)
            *pstrError = "the profile could not be written";
        return FALSE;
    }
    return TRUE;
}

// Reads the binary profile entry back and loads it; a missing application or entry gives the
// no-layout reason.
BOOL CXTPCommandBars::LoadBarState(LPCTSTR lpszProfileName, BOOL bSilent, CString* pstrError)
{
    CWinApp* pApp = AfxGetApp();
    std::vector<BYTE> data;
    if (!pApp || !pApp->GetProfileBinary(lpszProfileName, kProfileEntry, data))
    {
        if (pstrError)
            *pstrError = "the profile holds no layout";
        return FALSE;
    }
    return LoadFromMemory(this, data, bSilent, pstrError);
}

BOOL CXTPCommandBars::SaveBarStateToFile(LPCTSTR lpszPath, BOOL bOnlyCustomized, CString* pstrError)
{
    LayoutBytes bytes;
    if (!SaveToMemory(this, bOnlyCustomized, bytes, pstrError))
        return FALSE;
    // Written beside the target, then renamed over it in one step.
    CString strTemp = lpszPath;
    strTemp += ".tmp";
    HANDLE hFile = ::CreateFileA(strTemp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    BOOL bWritten = hFile != INVALID_HANDLE_VALUE;
    if (bWritten)
    {
        DWORD nWritten = 0;
        // A zero-length layout writes nothing and still counts as written; otherwise every byte
        // must go out in one call.
        bWritten = bytes.nLength == 0 ||
                   (::WriteFile(hFile, bytes.pData, bytes.nLength, &nWritten, nullptr) && nWritten == bytes.nLength);
        // Flush and close run even after a failed write, so the handle is always closed; each
        // result is combined with the earlier ones.
        bWritten = ::FlushFileBuffers(hFile) && bWritten;
        bWritten = ::CloseHandle(hFile) && bWritten;
    }
    if (bWritten)
        bWritten = ::MoveFileExA(strTemp, lpszPath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!bWritten)
    {
        ::DeleteFileA(strTemp);
        if (pstrError)
            pstrError->Format("the file \"%s\" could not be written", lpszPath);
    }
    return bWritten;
}

BOOL CXTPCommandBars::LoadBarStateFromFile(LPCTSTR lpszPath, BOOL bSilent, CString* pstrError)
{
    HANDLE hFile = ::CreateFileA(lpszPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                 nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
    {
        if (pstrError)
            pstrError->Format("the file \"%s\" could not be opened", lpszPath);
        return FALSE;
    }
    LARGE_INTEGER size = {};
    // The size must be readable, non-negative and at most 64 MiB; a larger file is refused before
    // any memory is allocated.
    BOOL bRead = ::GetFileSizeEx(hFile, &size) && size.QuadPart >= 0 &&
                 static_cast<ULONGLONG>(size.QuadPart) <= kMaxLayoutFile;
    std::vector<BYTE> data;
    if (bRead)
    {
        data.resize(static_cast<size_t>(size.QuadPart));
        DWORD nRead = 0;
        // One read must return the whole file; an empty file is loaded with no read at all.
        bRead = data.empty() ||
                (::ReadFile(hFile, data.data(), static_cast<DWORD>(data.size()), &nRead, nullptr) && nRead == data.size());
    }
    ::CloseHandle(hFile);
    if (!bRead)
    {
        if (pstrError)
            pstrError->Format("the file \"%s\" could not be read", lpszPath);
        return FALSE;
    }
    return LoadFromMemory(this, data, bSilent, pstrError);
}

// Checking a loaded layout --------------------------------------------------------------

namespace
{
// The type codes a class may carry: what a new object of the class has,
// and for popup controls any of the popup kinds.
class TypeTable
{
public:
    // A stored type fits when it equals the type a new object of the same class has, or when both
    // lie among the popup kinds. For example, a popup control stored as a split button popup fits,
    // while a plain button type on that class does not.
    BOOL ControlTypeFits(CXTPControl* pControl)
    {
        const int nType = pControl->GetTypeCode();
        const int nFresh = FreshType(pControl->GetRuntimeClass(), m_controls, [](CObject* pObject) {
            return static_cast<CXTPControl*>(pObject)->GetTypeCode();
        });
        if (nType == nFresh)
            return TRUE;
        const BOOL bPopupKind = nType >= xtpControlPopup && nType <= xtpControlSplitButtonPopup;
        const BOOL bFreshPopupKind = nFresh >= xtpControlPopup && nFresh <= xtpControlSplitButtonPopup;
        return bPopupKind && bFreshPopupKind;
    }
    // A bar's stored type must be the type a new bar of its class has, with popup bars also
    // allowed the normal toolbar type.
    BOOL BarTypeFits(CXTPCommandBar* pBar)
    {
        const int nType = pBar->GetType();
        const int nFresh = FreshType(pBar->GetRuntimeClass(), m_bars, [](CObject* pObject) {
            return static_cast<int>(static_cast<CXTPCommandBar*>(pObject)->GetType());
        });
        if (nType == nFresh)
            return TRUE;
        // Popup bars may also be laid out as toolbars.
        return pBar->IsKindOf(RUNTIME_CLASS(CXTPPopupBar)) && (nType == xtpBarTypeNormal || nType == xtpBarTypePopup);
    }

private:
    // Creates one object per class to read its type and caches the answer; a class that cannot
    // create an object caches -1.
    template <class Read>
    static int FreshType(CRuntimeClass* pClass, std::unordered_map<const CRuntimeClass*, int>& cache, Read read)
    {
        auto it = cache.find(pClass);
        if (it != cache.end())
            return it->second;
        int nType = -1;
        if (CObject* pObject = pClass->CreateObject())
        {
            nType = read(pObject);
            // The probe object is released as soon as its type has been read.
            static_cast<CCmdTarget*>(pObject)->InternalRelease();
        }
        cache.emplace(pClass, nType);
        return nType;
    }
    std::unordered_map<const CRuntimeClass*, int> m_controls;
    std::unordered_map<const CRuntimeClass*, int> m_bars;
};

// One control: its type must fit its class, its size must lie within 0..kMaxExtent, a combo box's
// row count must lie within 0..kMaxDropDownItems, and a popup's pending id must name a loaded
// popup bar.
BOOL CheckControl(CXTPControl* pControl, CXTPCommandBarList* pList, TypeTable& types, CString& strReason)
{
    if (!types.ControlTypeFits(pControl))
    {
        strReason.Format("a control of class %s has the type %d", pControl->GetRuntimeClass()->m_lpszClassName,
                         pControl->GetTypeCode());
        return FALSE;
    }
    if (pControl->GetWidth() < 0 || pControl->GetWidth() > kMaxExtent || pControl->GetHeight() < 0 ||
        pControl->GetHeight() > kMaxExtent)
    {
        strReason.Format("the control %d has a size out of range", pControl->GetID());
        return FALSE;
    }
    if (CXTPControlComboBox* pCombo = dynamic_cast<CXTPControlComboBox*>(pControl))
    {
        if (pCombo->GetDropDownItemCount() < 0 || pCombo->GetDropDownItemCount() > kMaxDropDownItems)
        {
            strReason.Format("the combo box %d shows %d rows", pControl->GetID(), pCombo->GetDropDownItemCount());
            return FALSE;
        }
    }
    if (CXTPControlPopup* pPopup = dynamic_cast<CXTPControlPopup*>(pControl))
    {
        const UINT nBarID = pPopup->GetPendingBarId();
        if (nBarID != 0 && !pList->FindPopupById(nBarID))
        {
            strReason.Format("\"CommandBarId\" %u names no loaded popup bar", nBarID);
            return FALSE;
        }
    }
    return TRUE;
}

// The popup bars a bar's controls open (by their pending ids).
void ChildBars(CXTPCommandBar* pBar, CXTPCommandBarList* pList, std::vector<CXTPCommandBar*>& children)
{
    // Cleared first; pending ids that name no loaded bar are left out, as CheckControl has already
    // refused them.
    children.clear();
    ForEachCollection(pBar, [&](CXTPControls* pControls) {
        for (int i = 0; i < pControls->GetCount(); ++i)
            if (CXTPControlPopup* pPopup = dynamic_cast<CXTPControlPopup*>(pControls->GetAt(i)))
                if (pPopup->GetPendingBarId() != 0)
                    if (CXTPCommandBar* pChild = pList->FindPopupById(pPopup->GetPendingBarId()))
                        children.push_back(pChild);
    });
}

// Depth-first over the popup graph: a bar met again on its own path is a
// cycle; the height below each bar is kept, so every bar is walked once
// and the walk never goes deeper than the limit.
struct GraphWalk
{
    struct Mark
    {
        // 0 means not yet visited.
        int nState = 0;   // 1 on the path, 2 done
        int nHeight = 0;  // popup levels below, the bar included
    };

    explicit GraphWalk(CXTPCommandBarList* pBars) : pList(pBars)
    {
        marks.reserve(static_cast<size_t>(pBars->GetCount()));
    }

    CXTPCommandBarList* pList;
    std::unordered_map<const CXTPCommandBar*, Mark> marks;
    CString strReason;

    // nDepth counts the popup levels above pBar on the current path, so a root is visited at 0.
    BOOL Visit(CXTPCommandBar* pBar, int nDepth)
    {
        // Stops a chain before it grows past the limit, even when no bar repeats.
        if (nDepth > kMaxPopupDepth)
        {
            strReason.Format("popup bars are nested deeper than %d", kMaxPopupDepth);
            return FALSE;
        }
        // Elements of the map keep their place when it grows.
        Mark& mark = marks[pBar];
        if (mark.nState == 1)
        {
            strReason.Format("the popup bar %u opens itself", pBar->GetBarID());
            return FALSE;
        }
        if (mark.nState == 2)
        {
            // A finished bar is not walked again: its height tells how deep the chain runs below
            // it. Reached at depth 3 with height 2, its deepest popup sits at 3 + 2 - 1 = 4, which
            // must not exceed the limit.
            if (nDepth + mark.nHeight - 1 > kMaxPopupDepth)
            {
                strReason.Format("popup bars are nested deeper than %d", kMaxPopupDepth);
                return FALSE;
            }
            return TRUE;
        }
        // Marked on the path before the children are visited, so a child leading back here is
        // found as a cycle.
        mark.nState = 1;
        std::vector<CXTPCommandBar*> children;
        ChildBars(pBar, pList, children);
        int nHeight = 1;
        for (CXTPCommandBar* pChild : children)
        {
            if (!Visit(pChild, nDepth + 1))
                return FALSE;
            // Looked up again after the visit, which has filled in the child's height.
            nHeight = std::max(nHeight, marks[pChild].nHeight + 1);
        }
        mark.nState = 2;
        mark.nHeight = nHeight;
        return TRUE;
    }
};
} // namespace

// Checks a loaded list before anything live changes: each bar's type fits its class, a toolbar's
// position is at most floating, each bar is a toolbar or a popup bar, ids are unique, and every
// control passes CheckControl. The popup graph must then be free of cycles and within the depth
// limit. The first failure writes its reason and returns FALSE.
BOOL XTPValidateLoadedLayout(CXTPCommandBarList* pList, CString& strReason)
{
    TypeTable types;
    std::unordered_map<UINT, int> toolBarIds, popupIds;
    popupIds.reserve(static_cast<size_t>(pList->GetCount()));
    for (int i = 0; i < pList->GetCount(); ++i)
    {
        CXTPCommandBar* pBar = pList->GetAt(i);
        if (!types.BarTypeFits(pBar))
        {
            strReason.Format("a bar of class %s has the type %d", pBar->GetRuntimeClass()->m_lpszClassName,
                             static_cast<int>(pBar->GetType()));
            return FALSE;
        }
        const BOOL bToolBar = pBar->IsKindOf(RUNTIME_CLASS(CXTPToolBar));
        if (bToolBar && pBar->GetPosition() > xtpBarFloating)
        {
            strReason.Format("the toolbar %u has the position %d", pBar->GetBarID(), static_cast<int>(pBar->GetPosition()));
            return FALSE;
        }
        if (!bToolBar && !pBar->IsKindOf(RUNTIME_CLASS(CXTPPopupBar)))
        {
            strReason.Format("a bar of class %s is neither a toolbar nor a popup bar",
                             pBar->GetRuntimeClass()->m_lpszClassName);
            return FALSE;
        }
        // Toolbars and popup bars are counted apart, so one of each may share an id; a second
        // toolbar with id 100 brings that count to 2 and is refused.
        if (++(bToolBar ? toolBarIds : popupIds)[pBar->GetBarID()] > 1)
        {
            strReason.Format("two bars have the id %u", pBar->GetBarID());
            return FALSE;
        }
        BOOL bControlsFit = TRUE;
        ForEachCollection(pBar, [&](CXTPControls* pControls) {
            // Stops at the first control that fails, leaving its reason in strReason.
            for (int j = 0; j < pControls->GetCount() && bControlsFit; ++j)
                bControlsFit = CheckControl(pControls->GetAt(j), pList, types, strReason);
        });
        if (!bControlsFit)
            return FALSE;
    }
    // Every bar is tried as a root at depth 0; bars already finished return at once through their
    // stored height.
    GraphWalk walk(pList);
    for (int i = 0; i < pList->GetCount(); ++i)
    {
        if (!walk.Visit(pList->GetAt(i), 0))
        {
            strReason = walk.strReason;
            return FALSE;
        }
    }
    return TRUE;
}
