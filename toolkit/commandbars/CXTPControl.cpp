/*
 * Implements a command bar item that resolves what it shows and how it behaves from three layers
 * in turn: its own override fields, an attached action shared with other controls, and the parent
 * bar or command bars. The enabled and checked fields are tri-state, and SetAction sets them to -1
 * so the getters defer to the action. Setters that change a value ask the parent bar for a delayed
 * layout or a redraw of the control's rectangle. Execution closes menus, marks usage, then
 * notifies the owner site and falls back to WM_COMMAND. The file also holds schema-gated
 * persistence, a modal press loop with optional auto-repeat, and an IAccessible view of the
 * control.
 */
#include "CXTPControl.h"

#include "CArchive.h"

#include "CXTPCommandBar.h"
#include "CXTPCommandBars.h"
#include "CXTPCommandBarsOptions.h"
#include "CXTPControlAction.h"
#include "CXTPControlPopup.h"
#include "CXTPControls.h"
#include "CXTPDrawKit.h"
#include "CXTPImageManager.h"
#include "CXTPMouseTracker.h"
#include "CXTPPaintManager.h"
#include "CXTPPopupBar.h"
#include "CXTPPropExchange.h"
#include "CXTPReferenceGuard.h"
#include "CXTPResourceLoader.h"
#include "CXTPSoundPlayer.h"

#include <algorithm>
#include <string>

// The schema number sent with the class is what DoPropExchange reads back through GetSchema, and
// its checks go up to "greater than 22", so raising it must come with a matching new block there.
IMPLEMENT_SERIAL(CXTPControl, CCmdTarget, VERSIONABLE_SCHEMA | 23)

// IAccessible derives from IDispatch: the object answers for both, as its bar
// does (a bar hands out its controls, and a control its parent, as IDispatch).
BEGIN_INTERFACE_MAP(CXTPControl, CCmdTarget)
INTERFACE_PART(CXTPControl, IID_IAccessible, m_xAccessible)
INTERFACE_PART(CXTPControl, IID_IDispatch, m_xAccessible)
END_INTERFACE_MAP()

namespace
{
// The timer that repeats a held button's command (ms interval: the
// control's ExecuteOnPressInterval).
const UINT_PTR kTimerExecuteOnPress = 4269;

// The reasons a control shows its caption without looking further.
BOOL CaptionByStyle(int nStyle, BOOL& bVisible)
{
    // Returns TRUE when the style alone decides, with the answer in bVisible; any other style
    // (such as automatic) returns FALSE and leaves bVisible untouched, so the caller falls back to
    // the control type.
    switch (nStyle)
    {
    case xtpButtonCaption:
    case xtpButtonIconAndCaption:
    case xtpButtonIconAndCaptionBelow:
        bVisible = TRUE;
        return TRUE;
    // Icon-only hides the caption even when the control has one.
    case xtpButtonIcon:
        bVisible = FALSE;
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

CXTPControl::CXTPControl()
{
    // MFC maps size their hash table only before the first entry is added, so this must run in the
    // constructor, before Copy or loading can fill the maps.
    m_mapDocTemplatesAssigned.InitHashTable(17);
    m_mapDocTemplatesExcluded.InitHashTable(17);
}

CXTPControl::~CXTPControl()
{
    // Detaching removes this control from the action's control list, so the action keeps no
    // pointer to a destroyed control.
    SetAction(nullptr);
}

// Texts ---------------------------------------------------------------------

CString CXTPControl::GetCaption() const
{
    // Precedence is custom caption, then own caption, then the action's caption, then empty; with
    // own caption "Open" and custom "Load", "Load" is shown.
    if (!m_strCustomCaption.IsEmpty())
        return m_strCustomCaption;
    if (!m_strCaption.IsEmpty())
        return m_strCaption;
    return m_pAction ? m_pAction->GetCaption() : CString();
}

CString CXTPControl::GetDescription() const
{
    if (!m_strDescriptionText.IsEmpty())
        return m_strDescriptionText;
    return m_pAction ? m_pAction->GetDescription() : CString();
}

CString CXTPControl::GetTooltip(LPPOINT, LPRECT, INT_PTR*) const
{
    if (!m_strTooltipText.IsEmpty())
        return m_strTooltipText;
    return m_pAction ? m_pAction->GetTooltip() : CString();
}

CString CXTPControl::GetShortcutText() const
{
    // An explicit shortcut text wins, then the action's, then the text split off after a tab by
    // SetCaption.
    if (!m_strShortcutText.IsEmpty())
        return m_strShortcutText;
    if (m_pAction && !m_pAction->GetShortcutText().IsEmpty())
        return m_pAction->GetShortcutText();
    return m_strShortcutTextAuto;
}

void CXTPControl::SetID(int nId)
{
    // An unchanged id returns early, so the resource prompt is not reloaded over texts set since.
    if (nId == m_nId)
        return;
    CString strPrompt;
    // Only positive ids look up a resource string. SetPrompt runs before the id is stored and
    // fills the caption only if it is still empty.
    if (nId > 0 && GetResourceLoader()->LoadString(strPrompt, static_cast<UINT>(nId)) && !strPrompt.IsEmpty())
        SetPrompt(strPrompt);
    m_nId = nId;
}

// "Description\nTooltip\nCaption": the first part describes, the second is
// the tooltip, the third (or else the tooltip) an empty caption.
void CXTPControl::SetPrompt(LPCTSTR lpszPrompt)
{
    // A null or empty prompt leaves all texts as they were.
    if (!lpszPrompt || !*lpszPrompt)
        return;
    const CString strPrompt(lpszPrompt);
    // "Opens a file\nOpen\nOpen File" gives description "Opens a file", tooltip "Open", and
    // caption "Open File" when the caption is empty; with "A\nB" the caption falls back to "B"
    // below; with no newline, "Save" becomes tooltip, description and, if empty, caption.
    const int nFirst = strPrompt.Find('\n');
    if (nFirst < 0)
    {
        m_strTooltipText = strPrompt;
        m_strDescriptionText = strPrompt;
    }
    else
    {
        m_strDescriptionText = strPrompt.Left(nFirst);
        const CString strRest = strPrompt.Mid(nFirst + 1);
        const int nSecond = strRest.Find('\n');
        m_strTooltipText = nSecond < 0 ? strRest : strRest.Left(nSecond);
        if (m_strCaption.IsEmpty() && nSecond >= 0)
        {
            const CString strThird = strRest.Mid(nSecond + 1);
            const int nThird = strThird.Find('\n');
            m_strCaption = nThird < 0 ? strThird : strThird.Left(nThird);
        }
    }
    if (m_strCaption.IsEmpty())
        m_strCaption = m_strTooltipText;
}

void CXTPControl::SetCaption(LPCTSTR lpszCaption)
{
    // A tab separates the shortcut: "&Open\tCtrl+O" stores caption "&Open" and auto shortcut
    // "Ctrl+O". A caption without a tab leaves the auto shortcut as it was.
    CString strCaption(lpszCaption ? lpszCaption : "");
    BOOL bChanged = FALSE;
    const int nTab = strCaption.Find('\t');
    if (nTab >= 0)
    {
        const CString strShortcut = strCaption.Mid(nTab + 1);
        if (strShortcut != m_strShortcutTextAuto)
        {
            m_strShortcutTextAuto = strShortcut;
            bChanged = TRUE;
        }
        strCaption = strCaption.Left(nTab);
    }
    if (strCaption != m_strCaption)
    {
        m_strCaption = strCaption;
        bChanged = TRUE;
    }
    // Relayout only when the caption or auto shortcut really changed.
    if (bChanged)
        DelayLayoutParent();
}

void CXTPControl::SetCaption(UINT nIDCaption)
{
    CString strCaption;
    // A failed resource load leaves the caption unchanged.
    if (GetResourceLoader()->LoadString(strCaption, nIDCaption))
        SetCaption(strCaption);
}

CString CXTPControl::GetAccessibleNameText() const
{
    CString strName = GetCaption();
    // Ampersands are removed and the shortcut is appended after a tab, so "&Open" with "Ctrl+O"
    // gives "Open\tCtrl+O". Only when both are empty is the tooltip used.
    CXTPDrawKit::RemoveAmpersands(strName);
    const CString strShortcut = GetShortcutText();
    if (!strShortcut.IsEmpty())
        strName += "\t" + strShortcut;
    if (strName.IsEmpty())
        strName = GetTooltip();
    return strName;
}

// In popup bars always; elsewhere by the effective style, and with no style
// by the type: buttons show it only when they have no image.
BOOL CXTPControl::IsCaptionVisible() const
{
    // Controls in popup bars report a visible caption even when the caption is empty.
    if (m_pParent && m_pParent->GetType() == xtpBarTypePopup)
        return TRUE;
    if (GetCaption().IsEmpty())
        return FALSE;
    BOOL bVisible = FALSE;
    if (CaptionByStyle(GetStyle(), bVisible))
        return bVisible;
    switch (m_controlType)
    {
    case xtpControlButton:
    case xtpControlButtonPopup:
    case xtpControlSplitButtonPopup:
        // A button shows its caption only when no image resolves for its icon id.
        return GetImage(0) == nullptr;
    case xtpControlPopup:
    case xtpControlLabel:
    case xtpControlCheckBox:
    case xtpControlRadioButton:
        return TRUE;
    default:
        return FALSE;
    }
}

// State ---------------------------------------------------------------------

void CXTPControl::SetBeginGroup(BOOL bBeginGroup)
{
    if (m_bBeginGroup == bBeginGroup)
        return;
    m_bBeginGroup = bBeginGroup;
    DelayLayoutParent();
}

void CXTPControl::SetEnabled(int bEnabled)
{
    // m_bEnabled is tri-state: -1 defers to the action, and any other value is stored as given.
    // Redraw is skipped when nothing changed.
    if (m_bEnabled == bEnabled)
        return;
    m_bEnabled = bEnabled;
    RedrawParent(TRUE);
}

BOOL CXTPControl::GetEnabled() const
{
    if (m_bEnabled == -1)
        return m_pAction ? m_pAction->GetEnabled() : TRUE;
    // Any nonzero value counts as enabled; without an action, -1 means enabled.
    return m_bEnabled != 0;
}

BOOL CXTPControl::GetChecked() const
{
    if (m_bChecked == -1)
        return m_pAction ? m_pAction->GetChecked() : FALSE;
    return m_bChecked != 0;
}

void CXTPControl::SetChecked(int bChecked)
{
    if (m_bChecked == bChecked)
        return;
    m_bChecked = bChecked;
    RedrawParent(FALSE);
}

BOOL CXTPControl::IsVisible(DWORD dwSkipFlags) const
{
    // A hidden action hides the control whatever its flags. dwSkipFlags masks out hide reasons:
    // with generic and expand bits set, skipping expand still leaves the control hidden.
    if (m_pAction && !m_pAction->IsVisible())
        return FALSE;
    return (m_dwHideFlags & ~dwSkipFlags) == 0;
}

void CXTPControl::SetVisible(BOOL bVisible)
{
    if (SetHideFlag(xtpHideGeneric, !bVisible))
        DelayLayoutParent();
}

BOOL CXTPControl::SetHideFlag(DWORD dwFlag, BOOL bSet)
{
    // Returns TRUE only when the mask actually changes, so callers relayout only then.
    const DWORD dwFlags = bSet ? (m_dwHideFlags | dwFlag) : (m_dwHideFlags & ~dwFlag);
    if (dwFlags == m_dwHideFlags)
        return FALSE;
    SetHideFlags(dwFlags);
    return TRUE;
}

void CXTPControl::SetItemDefault(BOOL bDefault)
{
    if (m_bDefaultItem == bDefault)
        return;
    m_bDefaultItem = bDefault;
    DelayLayoutParent();
}

void CXTPControl::SetExpandCandidate(BOOL bExpandCandidate)
{
    m_bExpandCandidate = bExpandCandidate;
    // Clearing candidacy also clears the expand hide bit. Setting candidacy does not set that bit.
    if (!bExpandCandidate)
        SetHideFlag(xtpHideExpand, FALSE);
}

int CXTPControl::GetStyle() const
{
    // -1 means no custom style, while 0 means unset for the own and default styles. Detached
    // controls with neither fall back to automatic.
    if (m_nCustomStyle != -1)
        return m_nCustomStyle;
    if (m_nStyle != 0)
        return m_nStyle;
    if (m_nDefaultStyle != 0)
        return m_nDefaultStyle;
    return m_pParent ? m_pParent->GetDefaultButtonStyle() : xtpButtonAutomatic;
}

void CXTPControl::SetStyle(int nStyle)
{
    if (m_nStyle == nStyle)
        return;
    m_nStyle = nStyle;
    DelayLayoutParent();
}

int CXTPControl::GetIconId() const
{
    // Any nonzero custom icon id wins, then a positive own id, then the action's positive icon id
    // or else the action's id, and last the control id. GetImage treats a result of 0 or less as
    // no image.
    if (m_nCustomIconId != 0)
        return m_nCustomIconId;
    if (m_nIconId > 0)
        return m_nIconId;
    if (m_pAction)
        return m_pAction->GetIconId() > 0 ? m_pAction->GetIconId() : m_pAction->GetID();
    return m_nId;
}

void CXTPControl::SetWidth(int nWidth)
{
    if (m_nWidth == nWidth)
        return;
    m_nWidth = nWidth;
    DelayLayoutParent();
}

void CXTPControl::SetHeight(int nHeight)
{
    if (m_nHeight == nHeight)
        return;
    m_nHeight = nHeight;
    DelayLayoutParent();
}

// Where the control lives ----------------------------------------------------

CXTPCommandBars* CXTPControl::GetCommandBars() const
{
    if (m_pParent)
        return m_pParent->GetCommandBars();
    return m_pControls ? m_pControls->GetCommandBars() : nullptr;
}

CXTPImageManager* CXTPControl::GetImageManager() const
{
    if (m_pParent)
        return m_pParent->GetImageManager();
    if (CXTPCommandBars* pCommandBars = m_pControls ? m_pControls->GetCommandBars() : nullptr)
        return pCommandBars->GetImageManager();
    return ::GetImageManager();
}

CXTPPaintManager* CXTPControl::GetPaintManager() const
{
    if (m_pParent)
        return m_pParent->GetPaintManager();
    if (CXTPCommandBars* pCommandBars = m_pControls ? m_pControls->GetCommandBars() : nullptr)
        return pCommandBars->GetPaintManager();
    return CXTPPaintManager::GetCurrentTheme();
}

CSize CXTPControl::GetButtonSize() const
{
    // Detached controls use fixed fallback sizes, since there is no bar to ask.
    return m_pParent ? m_pParent->GetButtonSize() : CSize(23, 22);
}

CSize CXTPControl::GetIconSize() const
{
    return m_pParent ? m_pParent->GetIconSize() : CSize(16, 16);
}

CXTPImageManagerIcon* CXTPControl::GetImage(int nWidth) const
{
    const int nIconId = GetIconId();
    if (nIconId <= 0)
        return nullptr;
    CXTPImageManager* pImageManager = GetImageManager();
    return pImageManager ? pImageManager->GetImage(static_cast<UINT>(nIconId), nWidth) : nullptr;
}

// The theme measures and draws controls.
CSize CXTPControl::GetSize(CDC* pDC)
{
    // Measuring and drawing go through the same theme call; the flag selects whether it paints.
    return GetPaintManager()->DrawControl(pDC, this, FALSE);
}

void CXTPControl::Draw(CDC* pDC)
{
    GetPaintManager()->DrawControl(pDC, this, TRUE);
}

void CXTPControl::DelayLayoutParent()
{
    if (m_pParent)
        m_pParent->DelayLayout();
}

void CXTPControl::RedrawParent(BOOL bAnimate)
{
    // Only the control's own rectangle is invalidated, and only while the control is visible.
    if (m_pParent && IsVisible())
        m_pParent->Redraw(m_rcControl, bAnimate);
}

BOOL CXTPControl::IsCustomizeMode() const
{
    return m_pParent ? m_pParent->IsCustomizeMode() : FALSE;
}

BOOL CXTPControl::IsCustomizable() const
{
    // A customizable bar counts unless the control carries the no-customize flag. Otherwise the
    // command bars option for locked bars can still allow it, even for flagged controls.
    if (m_pParent && m_pParent->IsCustomizable() && !(m_dwFlags & xtpFlagNoCustomize))
        return TRUE;
    CXTPCommandBars* pCommandBars = GetCommandBars();
    return pCommandBars ? pCommandBars->m_bCustomizeControlsOfLockedBars : FALSE;
}

BOOL CXTPControl::IsCursorOver() const
{
    // m_rcControl is in the bar's client coordinates, so the screen cursor is converted into them
    // first.
    if (!m_pParent || !m_pParent->GetSafeHwnd())
        return FALSE;
    POINT pt;
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_pParent->GetSafeHwnd(), &pt);
    return m_rcControl.PtInRect(pt);
}

// Comparison and copies -----------------------------------------------------

BOOL CXTPControl::Compare(CXTPControl* pOther)
{
    // Objects of different runtime classes never compare equal. Only the listed fields count: the
    // icon is compared through GetIconId so action-derived ids match, and of the hide flags only
    // the customize bit is compared.
    if (!pOther || pOther->GetRuntimeClass() != GetRuntimeClass())
        return FALSE;
    return m_controlType == pOther->m_controlType && m_nId == pOther->m_nId && m_dwFlags == pOther->m_dwFlags &&
           m_bBeginGroup == pOther->m_bBeginGroup && GetIconId() == pOther->GetIconId() &&
           m_strCaption == pOther->m_strCaption && m_strTooltipText == pOther->m_strTooltipText &&
           m_strDescriptionText == pOther->m_strDescriptionText &&
           m_strCustomCaption == pOther->m_strCustomCaption && m_nCustomStyle == pOther->m_nCustomStyle &&
           m_strParameter == pOther->m_strParameter &&
           (m_dwHideFlags & xtpHideCustomize) == (pOther->m_dwHideFlags & xtpHideCustomize) &&
           m_nWidth == pOther->m_nWidth;
}

void CXTPControl::Copy(CXTPControl* pControl, BOOL)
{
    // Each target map is cleared first, so it ends with exactly the source's entries.
    auto copyMap = [](const CXTPDocTemplateMap& from, CXTPDocTemplateMap& to) {
        to.RemoveAll();
        POSITION pos = from.GetStartPosition();
        while (pos)
        {
            UINT nKey = 0;
            BOOL bValue = FALSE;
            from.GetNextAssoc(pos, nKey, bValue);
            to[nKey] = bValue;
        }
    };

    m_nId = pControl->m_nId;
    // SetAction runs before the copies below because attaching empties the texts and sets the
    // tri-states to -1. The following lines then overwrite them with the source's values.
    SetAction(pControl->m_pAction);
    m_nTag = pControl->m_nTag;
    m_dwFlags = pControl->m_dwFlags;
    m_controlType = pControl->m_controlType;
    m_strCaption = pControl->m_strCaption;
    m_strShortcutText = pControl->m_strShortcutText;
    m_strShortcutTextAuto = pControl->m_strShortcutTextAuto;
    m_strTooltipText = pControl->m_strTooltipText;
    m_strDescriptionText = pControl->m_strDescriptionText;
    m_strParameter = pControl->m_strParameter;
    m_nCustomIconId = pControl->m_nCustomIconId;
    m_nIconId = pControl->m_nIconId;
    m_nHelpId = pControl->m_nHelpId;
    m_bTemporary = pControl->m_bTemporary;
    m_strCustomCaption = pControl->m_strCustomCaption;
    m_strCategory = pControl->m_strCategory;
    m_dwHideFlags = pControl->m_dwHideFlags;
    m_bDefaultItem = pControl->m_bDefaultItem;
    m_bEnabled = pControl->m_bEnabled;
    m_bChecked = pControl->m_bChecked;
    m_nCustomStyle = pControl->m_nCustomStyle;
    m_nStyle = pControl->m_nStyle;
    // A copied width is never below the customize minimum width.
    m_nWidth = std::max(pControl->m_nWidth, GetCustomizeMinWidth());
    m_nHeight = pControl->m_nHeight;
    m_bBeginGroup = pControl->m_bBeginGroup;
    m_bCloseSubMenuOnClick = pControl->m_bCloseSubMenuOnClick;
    m_nExecuteOnPressInterval = pControl->m_nExecuteOnPressInterval;
    copyMap(pControl->m_mapDocTemplatesAssigned, m_mapDocTemplatesAssigned);
    copyMap(pControl->m_mapDocTemplatesExcluded, m_mapDocTemplatesExcluded);
}

CXTPControl* CXTPControl::Clone(BOOL bRecursive)
{
    // Creating from the runtime class makes the clone the same subclass, so the Copy override of
    // that subclass runs. A class that cannot be created dynamically yields nullptr.
    CXTPControl* pControl = static_cast<CXTPControl*>(GetRuntimeClass()->CreateObject());
    if (!pControl)
        return nullptr;
    pControl->Copy(this, bRecursive);
    return pControl;
}

// SetAction: the action's state and texts show through while attached.
void CXTPControl::SetAction(CXTPControlAction* pAction)
{
    // Detaching from a different action leaves explicit enabled (1) and unchecked (0) values, so
    // the getters stop deferring.
    if (m_pAction && m_pAction != pAction)
    {
        m_pAction->RemoveControl(this);
        m_pAction = nullptr;
        m_bEnabled = 1;
        m_bChecked = 0;
    }
    if (!pAction)
        return;
    m_pAction = pAction;
    // When the control is already in the action's list, it returns without resetting texts or
    // state, so attaching the same action twice changes nothing.
    for (int i = 0; i < pAction->GetCount(); ++i)
        if (pAction->GetControl(i) == this)
            return;
    pAction->AddControl(this);
    // -1 makes GetEnabled and GetChecked defer to the action, and the emptied texts let the text
    // getters fall through to the action's texts.
    m_bEnabled = -1;
    m_bChecked = -1;
    m_nId = pAction->GetID();
    m_strCaption.Empty();
    m_strTooltipText.Empty();
    m_strDescriptionText.Empty();
    m_strCategory.Empty();
    m_strShortcutText.Empty();
}

// Persistence ---------------------------------------------------------------

void CXTPControl::DoPropExchange(CXTPPropExchange* pPX)
{
    const UINT nSchema = pPX->GetSchema();
    // The PX_Long calls work on LONG, so values are exchanged through locals and written back only
    // when loading.
    LONG nType = m_controlType, nId = m_nId, nIconId = m_nIconId, nTag = m_nTag;
    LONG nFlags = static_cast<LONG>(m_dwFlags), nHideFlags = static_cast<LONG>(m_dwHideFlags);
    LONG nCustomIconId = m_nCustomIconId;
    PX_Long(pPX, "Type", nType, 1);
    PX_Long(pPX, "Id", nId, -1);
    PX_Long(pPX, "IconId", nIconId, 0);
    PX_Bool(pPX, "BeginGroup", m_bBeginGroup, FALSE);
    PX_Long(pPX, "Tag", nTag, 0);
    PX_Long(pPX, "Flags", nFlags, 0);
    PX_Long(pPX, "HideFlags", nHideFlags, 0);
    PX_String(pPX, "Caption", m_strCaption, "");
    PX_String(pPX, "ShortcutText", m_strShortcutText, "");
    PX_String(pPX, "TooltipText", m_strTooltipText, "");
    PX_String(pPX, "DescriptionText", m_strDescriptionText, "");
    PX_String(pPX, "Parameter", m_strParameter, "");
    PX_Long(pPX, "CustomIconId", nCustomIconId, 0);
    PX_String(pPX, "CustomCaption", m_strCustomCaption, "");
    if (pPX->IsLoading())
    {
        m_controlType = nType;
        m_nId = nId;
        m_nIconId = nIconId;
        m_nTag = nTag;
        m_dwFlags = static_cast<DWORD>(nFlags);
        m_dwHideFlags = static_cast<DWORD>(nHideFlags);
        m_nCustomIconId = nCustomIconId;
        // The owning command bars come with the layout's context record.
        const XTP_COMMANDBARS_PROPEXCHANGE_PARAM* pParam =
            static_cast<const XTP_COMMANDBARS_PROPEXCHANGE_PARAM*>(pPX->GetParam());
        // On load, the control attaches to the action in the owning command bars whose id matches
        // the loaded id.
        if (CXTPCommandBars* pCommandBars = pParam ? pParam->pCommandBars : nullptr)
        {
            if (CXTPControlAction* pAction = pCommandBars->FindAction(m_nId))
                SetAction(pAction);
        }
    }
    // Newer properties are exchanged only when the schema is high enough; older data keeps the
    // current values of the fields it lacks.
    if (nSchema > 1)
        PX_String(pPX, "Category", m_strCategory, "");
    // The icon section exists only for a positive custom icon id; on load, that id has already
    // been read above.
    if (m_nCustomIconId > 0)
    {
        CXTPPropExchangeSection section(pPX->GetSection("CustomIcon"));
        // A layout being loaded keeps its icons apart until it is accepted.
        const XTP_COMMANDBARS_PROPEXCHANGE_PARAM* pLoadParam =
            static_cast<const XTP_COMMANDBARS_PROPEXCHANGE_PARAM*>(pPX->GetParam());
        CXTPImageManager* pImageManager =
            pPX->IsLoading() && pLoadParam && pLoadParam->pLoadImageManager ? pLoadParam->pLoadImageManager : GetImageManager();
        if (pImageManager)
            pImageManager->DoPropExchangeIconSet(static_cast<UINT>(m_nCustomIconId), section);
    }
    if (nSchema > 3)
    {
        // When saving with defaults omitted, an empty map writes nothing. Loading always reads,
        // which lets an absent entry come back empty.
        if (pPX->IsLoading() || !pPX->CanOmitDefaults() || !m_mapDocTemplatesExcluded.IsEmpty())
            PX_CommandIdMap(pPX, "DocTemplatesExcluded", m_mapDocTemplatesExcluded);
        if (pPX->IsLoading() || !pPX->CanOmitDefaults() || !m_mapDocTemplatesAssigned.IsEmpty())
            PX_CommandIdMap(pPX, "DocTemplatesAssigned", m_mapDocTemplatesAssigned);
        PX_Bool(pPX, "DefaultItem", m_bDefaultItem, FALSE);
    }
    if (nSchema > 6)
        PX_Bool(pPX, "CloseSubMenuOnClick", m_bCloseSubMenuOnClick, TRUE);
    if (nSchema > 7)
    {
        LONG nCustomStyle = m_nCustomStyle;
        PX_Long(pPX, "CustomStyle", nCustomStyle, -1);
        if (pPX->IsLoading())
            m_nCustomStyle = (nSchema < 18 && nCustomStyle == 0) ? -1 : nCustomStyle;
    }
    // Adapts int members to the LONG-based PX_Long.
    auto exchangeInt = [pPX](LPCTSTR pszName, int& nValue, LONG nDefault) {
        LONG n = nValue;
        PX_Long(pPX, pszName, n, nDefault);
        nValue = n;
    };
    if (nSchema > 16)
        exchangeInt("HelpId", m_nHelpId, 0);
    if (nSchema > 17)
        exchangeInt("Style", m_nStyle, 0);
    if (nSchema > 18)
    {
        exchangeInt("Width", m_nWidth, 0);
        exchangeInt("Height", m_nHeight, 0);
        exchangeInt("ExecuteOnPressInterval", m_nExecuteOnPressInterval, 0);
    }
    if (nSchema > 22)
        PX_String(pPX, "ShortcutTextAuto", m_strShortcutTextAuto, "");
}

// Execution -----------------------------------------------------------------

namespace
{
// Closes the menus: the root bar leaves tracking when it tracks, otherwise
// every tracked popup of the thread closes.
void CloseMenus(CXTPCommandBar* pRootBar)
{
    // A root bar in tracking mode ends its own tracking; otherwise the mouse tracker closes every
    // tracked popup.
    if (pRootBar && pRootBar->IsTrackingMode())
        pRootBar->EndTracking();
    else
        GetMouseTracker()->CloseAllTrackedPopups();
}
} // namespace

void CXTPControl::OnExecute()
{
    // Detached controls do nothing, not even the sound.
    if (!m_pParent)
        return;
    GetSoundPlayer()->PlaySystemSound(CXTPSoundPlayer::soundMenuCommand);
    // On non-popup bars the control keeps pressed state 2 while its command runs, and popup items
    // clear it.
    m_bPressed = m_pParent->GetPosition() == xtpBarPopup ? 0 : 2;

    CXTPCommandBar* pRootBar = m_pParent->GetRootParent();
    CWnd* pSite = m_pParent->GetOwnerSite();
    CXTPCommandBars* pCommandBars = m_pParent->GetCommandBars();

    // When the root bar offers a return-command slot, the menus close and the id is written there
    // instead of being sent. No usage is marked.
    if (int* pReturnCmd = pRootBar ? pRootBar->GetReturnCmdSlot() : nullptr)
    {
        CloseMenus(pRootBar);
        *pReturnCmd = m_nId;
        return;
    }

    if (pCommandBars)
    {
        // Usage is recorded for the control and, inside a popup bar, for the control that opened
        // that popup, when each has a nonzero id.
        if (m_nId != 0)
            pCommandBars->MarkCommandUsed(this);
        if (m_pParent->IsKindOf(RUNTIME_CLASS(CXTPPopupBar)))
        {
            CXTPControl* pParentControl = static_cast<CXTPPopupBar*>(m_pParent)->GetControlPopup();
            if (pParentControl && pParentControl->GetID() != 0)
                pCommandBars->MarkCommandUsed(pParentControl);
        }
    }

    // The guard is taken before menus close and the command is sent, since both run other handlers
    // while this method still uses the control.
    CXTPReferenceGuard reference(this);
    if (m_bCloseSubMenuOnClick)
        CloseMenus(pRootBar);
    // Id 0 still closes the menus but sends nothing.
    if (m_nId == 0)
        return;
    SendCommandToSite(pSite);

    // m_pParent is checked again because the command may have detached the control. The bar's
    // update pass then refreshes enabled and checked before the redraw.
    if ((!m_bCloseSubMenuOnClick || m_bPressed) && m_pParent)
    {
        m_bPressed = 0;
        m_pParent->OnIdleUpdate(TRUE, TRUE);
        RedrawParent(TRUE);
    }
}

void CXTPControl::SendCommandToSite(CWnd* pSite)
{
    NMXTPCONTROL record = {};
    // WM_COMMAND goes out only when no notification handler returned nonzero.
    if (NotifySite(pSite, XTP_CN_EXECUTE, &record) == 0 && pSite && pSite->GetSafeHwnd())
        pSite->SendMessage(WM_COMMAND, static_cast<WPARAM>(m_nId), 0);
}

LRESULT CXTPControl::NotifySite(UINT nCode)
{
    if (!m_pParent)
        return 0;
    NMXTPCONTROL record = {};
    return NotifySite(m_pParent->GetOwnerSite(), nCode, &record);
}

LRESULT CXTPControl::NotifySite(CWnd* pSite, UINT nCode, NMXTPCONTROL* pRecord)
{
    // With no site given, the parent's owner site is used. Without a live window, nothing is sent
    // and 0 is returned.
    if (!pSite && m_pParent)
        pSite = m_pParent->GetOwnerSite();
    if (!pSite || !pSite->GetSafeHwnd())
        return 0;

    pRecord->hdr.hwndFrom = nullptr;
    pRecord->hdr.idFrom = static_cast<UINT_PTR>(m_nId);
    pRecord->hdr.code = nCode;
    pRecord->pControl = this;
    const LRESULT lResult =
        pSite->SendMessage(XTPWM_CONTROLNOTIFY, static_cast<WPARAM>(m_nId), reinterpret_cast<LPARAM>(pRecord));
    // A nonzero reply to the control notification ends handling. Otherwise the site's command
    // routing gets the code as a WM_NOTIFY for the control's id, in the form MFC's notify dispatch
    // expects.
    if (lResult != 0 || !m_pParent)
        return lResult;

    // The site's command routing, as a notification of the control's id.
    LRESULT lHandlerResult = 0;
    AFX_NOTIFY notify = {&lHandlerResult, pRecord};
    if (pSite->OnCmdMsg(static_cast<UINT>(m_nId), MAKELONG(nCode, WM_NOTIFY), &notify, nullptr))
        return lHandlerResult;
    return 0;
}

// The press loop: under the bar window's capture until the button is
// released, the capture goes or the control leaves its bar. WM_QUIT is
// posted again and ends the loop.
void CXTPControl::TrackPressed(CRect rcTrack)
{
    if (!m_pParent || !m_pParent->GetSafeHwnd())
        return;
    // An empty tracking rectangle means the control's own rectangle.
    if (rcTrack.IsRectEmpty())
        rcTrack = m_rcControl;
    CXTPCommandBar* pBar = m_pParent;
    const HWND hWndBar = pBar->GetSafeHwnd();

    pBar->SetSelected(m_nIndex, FALSE);
    m_bPressed = 1;
    RedrawParent(TRUE);
    CXTPReferenceGuard reference(this);

    // With a positive interval, the command is sent once at once and again on each timer tick
    // while the control stays selected. Releasing then does not execute it a second time.
    const BOOL bRepeat = m_nExecuteOnPressInterval > 0;
    ::SetCapture(hWndBar);
    if (bRepeat)
    {
        ::SetTimer(hWndBar, kTimerExecuteOnPress, static_cast<UINT>(m_nExecuteOnPressInterval), nullptr);
        SendCommandToSite(pBar->GetOwnerSite());
    }

    BOOL bInside = FALSE;
    BOOL bMoved = FALSE;
    // Starting TRUE lets a press released without any movement count as inside, provided the
    // control is still selected.
    BOOL bLastInside = TRUE;
    while (::GetCapture() == hWndBar)
    {
        MSG msg;
        const BOOL bGot = ::GetMessageA(&msg, nullptr, 0, 0);
        // The quit message is posted again so the outer message loop also ends.
        if (!bGot || msg.message == WM_QUIT)
        {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_LBUTTONUP)
        {
            bInside = m_bSelected != 0 && (!bMoved || bLastInside);
            break;
        }
        // If the control has left its bar, the loop stops.
        if (!m_pParent)
            break;
        if (msg.message == WM_TIMER && msg.wParam == kTimerExecuteOnPress && msg.hwnd == hWndBar)
        {
            if (m_bSelected)
                SendCommandToSite(pBar->GetOwnerSite());
            continue;
        }
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == hWndBar)
        {
            // Coordinates are read as signed 16-bit values, because under capture the pointer can
            // be left of or above the window.
            const CPoint pt(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
            bMoved = TRUE;
            bLastInside = rcTrack.PtInRect(pt);
            // The base SetSelected is called by qualified name, and the bar is redrawn only when
            // the selection really changed.
            if (CXTPControl::SetSelected(bLastInside) && IsVisible())
                pBar->Redraw(m_rcControl, TRUE);
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }

    if (bRepeat)
        ::KillTimer(hWndBar, kTimerExecuteOnPress);
    // State 2 is kept only for a click that will execute on a non-popup bar. Repeat mode and a
    // release outside clear it.
    m_bPressed = (bInside && !bRepeat && pBar->GetPosition() != xtpBarPopup) ? 2 : 0;
    if (::GetCapture() == hWndBar)
        ::ReleaseCapture();

    // The bar's selection is cleared and the control recorded as last described.
    if (m_bSelected && m_pParent)
    {
        m_pParent->SetSelected(-1);
        m_bSelected = 0;
        m_pParent->SetLastDescribedIndex(m_nIndex);
    }
    if (bInside && !bRepeat)
    {
        OnExecute();
        // OnExecute may already have cleared the pressed state and redrawn; only otherwise is it
        // cleared here and redrawn below.
        if (m_bPressed == 0)
            return;
        m_bPressed = 0;
    }
    RedrawParent(TRUE);
}

// Selection and mouse ---------------------------------------------------------

BOOL CXTPControl::SetSelected(int bSelected)
{
    // An unchanged value returns FALSE, so callers skip redraws.
    if (bSelected == m_bSelected)
        return FALSE;
    // Selection values 2 and 3 close a popup that belongs to another control of the bar.
    if ((bSelected == 2 || bSelected == 3) && m_pParent && m_pParent->GetPopupedIndex() != -1 &&
        m_pParent->GetPopupedIndex() != m_nIndex)
    {
        m_pParent->SetPopuped(-1);
    }
    m_bSelected = bSelected;
    if (m_pParent)
        m_pParent->OnControlSelected(bSelected, this);
    // A disabled control skips the redraw only for value 1. Redraws animate only when the control
    // is deselected.
    if (GetEnabled() || bSelected == 0 || bSelected == 2 || bSelected == 3)
        RedrawParent(bSelected == 0);
    return TRUE;
}

BOOL CXTPControl::OnLButtonDblClk(CPoint point)
{
    // A double click is handled as a click, and it is always reported as handled.
    OnClick(FALSE, point);
    return TRUE;
}

void CXTPControl::OnMouseHover()
{
    if (!m_pParent)
        return;
    // Any open popup of the bar closes. If one was open and the bar, not itself a popup, is in
    // tracking mode 2, it leaves tracking mode.
    const BOOL bClosed = m_pParent->GetPopupedIndex() != -1;
    m_pParent->SetPopuped(-1);
    if (bClosed && m_pParent->GetTrackingMode() == 2 && m_pParent->GetPosition() != xtpBarPopup)
        m_pParent->SetTrackingMode(FALSE);
}

BOOL CXTPControl::OnMouseWheel(UINT, short, CPoint, LRESULT&)
{
    // The base control does not handle the wheel.
    return FALSE;
}

void CXTPControl::CollectCommandBars(void* pCommandBarList, void* pParam1, void* pParam2)
{
    (void)pParam2;
    // Only controls that own a command bar contribute, by forwarding to that bar; pParam2 is
    // ignored.
    if (CXTPCommandBar* pBar = GetCommandBar())
        pBar->CollectCommandBars(pCommandBarList, pParam1);
}

// Customisation: the drag and the resize are with the customise drop
// source; a control takes part in a drag by closing its bar's popup.
void CXTPControl::OnCustomizeDragOver(CXTPControl*, CPoint, DWORD&)
{
    // The bar's open popup and selection are cleared while something is dragged over the control.
    if (!m_pParent)
        return;
    m_pParent->SetPopuped(-1);
    m_pParent->SetSelected(-1);
}

BOOL CXTPControl::CanDropInCustomize(CXTPCommandBar*, CPoint, DWORD)
{
    // The base control accepts any drop.
    return TRUE;
}

// The accessible object ------------------------------------------------------

namespace
{
BOOL IsSelf(const VARIANT& varChild)
{
    // Only the object itself is a valid target for the per-child queries below.
    return GetAccessibleChildId(&varChild) == CHILDID_SELF;
}

HRESULT ReturnText(const CString& str, BSTR* pbstr)
{
    if (!pbstr)
        return E_INVALIDARG;
    // With length -1, the first call counts the terminator ("Open" gives 5). If conversion fails,
    // a one-character buffer yields an empty BSTR.
    const int nLength = ::MultiByteToWideChar(CP_ACP, 0, str, -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(nLength > 0 ? nLength : 1), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, str, -1, &wide[0], nLength);
    *pbstr = ::SysAllocString(wide.c_str());
    return *pbstr ? S_OK : E_OUTOFMEMORY;
}
} // namespace

HRESULT CXTPControl::GetAccessibleParent(IDispatch** ppdispParent)
{
    if (!ppdispParent)
        return E_INVALIDARG;
    *ppdispParent = nullptr;
    // A detached control reports failure with a null parent.
    if (!m_pParent)
        return E_FAIL;
    return m_pParent->ExternalQueryInterface(IID_IDispatch, reinterpret_cast<void**>(ppdispParent));
}

HRESULT CXTPControl::GetAccessibleChildCount(long* pcountChildren)
{
    if (!pcountChildren)
        return E_INVALIDARG;
    *pcountChildren = GetCommandBar() ? 1 : 0;
    return S_OK;
}

HRESULT CXTPControl::GetAccessibleChild(VARIANT varChild, IDispatch** ppdispChild)
{
    if (!ppdispChild)
        return E_INVALIDARG;
    *ppdispChild = nullptr;
    CXTPCommandBar* pBar = GetCommandBar();
    // Child id 1 is the only accepted id, and only when the control owns a bar.
    if (!pBar || GetAccessibleChildId(&varChild) != 1)
        return E_INVALIDARG;
    return pBar->ExternalQueryInterface(IID_IDispatch, reinterpret_cast<void**>(ppdispChild));
}

HRESULT CXTPControl::GetAccessibleName(VARIANT varChild, BSTR* pszName)
{
    if (!IsSelf(varChild))
        return E_INVALIDARG;
    return ReturnText(GetAccessibleNameText(), pszName);
}

HRESULT CXTPControl::GetAccessibleDescription(VARIANT varChild, BSTR* pszDescription)
{
    if (!IsSelf(varChild))
        return E_INVALIDARG;
    return ReturnText(GetDescription(), pszDescription);
}

HRESULT CXTPControl::GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole)
{
    if (!IsSelf(varChild) || !pvarRole)
        return E_INVALIDARG;
    pvarRole->vt = VT_I4;
    // Controls on normal or ribbon bars are push buttons, or button menus when they own a bar. In
    // popup bars, or when detached, they are menu items.
    const BOOL bButtonBar =
        m_pParent && (m_pParent->GetType() == xtpBarTypeNormal || m_pParent->GetType() == xtpBarTypeRibbon);
    if (!bButtonBar)
        pvarRole->lVal = ROLE_SYSTEM_MENUITEM;
    else
        pvarRole->lVal = GetCommandBar() ? ROLE_SYSTEM_BUTTONMENU : ROLE_SYSTEM_PUSHBUTTON;
    return S_OK;
}

HRESULT CXTPControl::GetAccessibleState(VARIANT varChild, VARIANT* pvarState)
{
    if (!IsSelf(varChild) || !pvarState)
        return E_INVALIDARG;
    // Every control is focusable, and a selected one is also selected, focused and hot-tracked.
    long lState = STATE_SYSTEM_FOCUSABLE;
    if (m_bSelected)
        lState |= STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED | STATE_SYSTEM_HOTTRACKED;
    // The control counts as invisible when its bar has no window, the window is hidden, or the
    // control itself is hidden.
    const BOOL bBarVisible = m_pParent && m_pParent->GetSafeHwnd() && ::IsWindowVisible(m_pParent->GetSafeHwnd());
    if (!bBarVisible || !IsVisible())
        lState |= STATE_SYSTEM_INVISIBLE;
    if (!GetEnabled())
        lState |= STATE_SYSTEM_UNAVAILABLE;
    if (GetChecked())
        lState |= STATE_SYSTEM_CHECKED;
    if (GetPressed())
        lState |= STATE_SYSTEM_PRESSED;
    if (GetCommandBar())
        lState |= STATE_SYSTEM_HASPOPUP;
    pvarState->vt = VT_I4;
    pvarState->lVal = lState;
    return S_OK;
}

HRESULT CXTPControl::GetAccessibleDefaultAction(VARIANT varChild, BSTR* pszDefaultAction)
{
    if (!IsSelf(varChild))
        return E_INVALIDARG;
    // The default action name is the fixed text "Click".
    return ReturnText("Click", pszDefaultAction);
}

HRESULT CXTPControl::AccessibleSelect(long, VARIANT varChild)
{
    if (!IsSelf(varChild))
        return E_INVALIDARG;
    // The selection flags are ignored: the bar enters tracking mode and selects the control by its
    // index.
    if (m_pParent)
    {
        m_pParent->SetTrackingMode(TRUE, FALSE, TRUE);
        m_pParent->SetSelected(m_nIndex, TRUE);
    }
    return S_OK;
}

HRESULT CXTPControl::AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
                                        VARIANT varChild)
{
    if (!IsSelf(varChild) || !pxLeft || !pyTop || !pcxWidth || !pcyHeight)
        return E_INVALIDARG;
    *pxLeft = *pyTop = *pcxWidth = *pcyHeight = 0;
    // When the control is not shown, an empty rectangle is returned with success.
    if (!m_pParent || !m_pParent->GetSafeHwnd() || !IsVisible())
        return S_OK;
    // A CRect stores left/top and right/bottom as two consecutive POINTs, so each corner is
    // converted to screen coordinates in place.
    CRect rc = m_rcControl;
    ::ClientToScreen(m_pParent->GetSafeHwnd(), reinterpret_cast<POINT*>(&rc.left));
    ::ClientToScreen(m_pParent->GetSafeHwnd(), reinterpret_cast<POINT*>(&rc.right));
    *pxLeft = rc.left;
    *pyTop = rc.top;
    *pcxWidth = rc.Width();
    *pcyHeight = rc.Height();
    return S_OK;
}

HRESULT CXTPControl::AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild)
{
    if (!pvarChild)
        return E_INVALIDARG;
    pvarChild->vt = VT_EMPTY;
    // Points outside the bar window return S_FALSE with VT_EMPTY. Inside the window but outside
    // the control, CHILDID_SELF is still set, with S_FALSE.
    if (!m_pParent || !m_pParent->GetSafeHwnd())
        return S_FALSE;
    CRect rcWindow;
    ::GetWindowRect(m_pParent->GetSafeHwnd(), &rcWindow);
    POINT pt = {xLeft, yTop};
    if (!rcWindow.PtInRect(pt))
        return S_FALSE;
    ::ScreenToClient(m_pParent->GetSafeHwnd(), &pt);
    pvarChild->vt = VT_I4;
    pvarChild->lVal = CHILDID_SELF;
    return m_rcControl.PtInRect(pt) ? S_OK : S_FALSE;
}

HRESULT CXTPControl::AccessibleDoDefaultAction(VARIANT varChild)
{
    if (!IsSelf(varChild))
        return E_INVALIDARG;
    // The default action runs the control's click path with a fixed origin point.
    OnClick(TRUE, CPoint(0, 0));
    return S_OK;
}
