// The quick-access menus of the ribbon and their commands.

#include "CMenu.h"
#include "CXTPCommandBars.h"
#include "CXTPControlToolbars.h"
#include "CXTPFontGuard.h"
#include "CXTPResourceLoader.h"
#include "CXTPRibbonBar.h"
#include "CXTPRibbonCommandGroup.h"
#include "CXTPRibbonSkinTheme.h"

namespace
{
// The site message that lets the host change a context menu before it shows.
constexpr UINT kMsgCustomizeContextMenu = 0x285C;

// Returns TRUE at the first visible control; an empty bar gives FALSE.
BOOL HasVisibleControls(CXTPCommandBar* pBar)
{
    for (int i = 0; i < pBar->GetControlCount(); ++i)
    {
        if (pBar->GetControl(i)->IsVisible())
            return TRUE;
    }
    return FALSE;
}
}  // namespace

// The target is held by reference for as long as the menu lives; OnQuickAccessCommand reads it
// back through GetTarget.
CXTPRibbonContextPopup::CXTPRibbonContextPopup(CXTPControl* pTarget) : m_pTarget(pTarget)
{
    if (m_pTarget)
        m_pTarget->InternalAddRef();
}

CXTPRibbonContextPopup::~CXTPRibbonContextPopup()
{
    if (m_pTarget)
        m_pTarget->InternalRelease();
}

// pDefault must not be null: it is referenced and its caption is copied without a check.
CXTPRibbonQuickAccessCheckItem::CXTPRibbonQuickAccessCheckItem(CXTPRibbonBar* pRibbonBar, CXTPControl* pDefault)
    : m_pRibbonBar(pRibbonBar), m_pDefault(pDefault)
{
    m_pDefault->InternalAddRef();
    SetCaption(pDefault->GetCaption());
}

CXTPRibbonQuickAccessCheckItem::~CXTPRibbonQuickAccessCheckItem()
{
    // Dropping the match first releases its reference before the default's is released.
    SetMatch(nullptr);
    m_pDefault->InternalRelease();
}

void CXTPRibbonQuickAccessCheckItem::SetMatch(CXTPControl* pMatch)
{
    // The new reference is taken before the old one is dropped, so passing the current match again
    // does not release it first.
    if (pMatch)
        pMatch->InternalAddRef();
    if (m_pMatch)
        m_pMatch->InternalRelease();
    m_pMatch = pMatch;
    // The check mark shows whether a quick-access control currently matches the default.
    SetChecked(pMatch != nullptr);
}

void CXTPRibbonQuickAccessCheckItem::OnExecute()
{
    CXTPControlButton::OnExecute();
    // Clicking toggles: a matched command leaves the quick-access bar, an unmatched one gets a
    // fresh clone there.
    CXTPControls* pQuick = m_pRibbonBar->GetQuickAccessControls();
    if (m_pMatch)
    {
        // Kept in a local because SetMatch(nullptr) clears the member.
        CXTPControl* pMatch = m_pMatch;
        SetMatch(nullptr);
        pQuick->Remove(pMatch);
    }
    else
    {
        // A deep clone with its customize hide flag cleared; it becomes the match, so the next
        // click removes it.
        CXTPControl* pClone = m_pDefault->Clone(TRUE);
        pClone->SetHideFlag(xtpHideCustomize, FALSE);
        pQuick->Append(pClone);
        SetMatch(pClone);
    }
    // The ribbon is laid out later rather than at once.
    m_pRibbonBar->DelayLayout();
}

CXTPRibbonQuickAccessMorePopup::CXTPRibbonQuickAccessMorePopup(CXTPRibbonBar* pRibbonBar) : m_pRibbonBar(pRibbonBar)
{
    // The popup draws with the ribbon's theme, holding its own reference.
    if (CXTPPaintManager* pTheme = pRibbonBar ? pRibbonBar->GetPaintManager() : nullptr)
    {
        pTheme->InternalAddRef();
        SetPaintManager(pTheme);
    }
}

CSize CXTPRibbonQuickAccessMorePopup::GetIconSize() const
{
    return m_pRibbonBar ? m_pRibbonBar->GetIconSize() : CXTPPopupToolBar::GetIconSize();
}

CSize CXTPRibbonQuickAccessMorePopup::GetButtonSize() const
{
    return m_pRibbonBar ? m_pRibbonBar->GetButtonSize() : CXTPPopupToolBar::GetButtonSize();
}

void CXTPRibbonQuickAccessMorePopup::DrawCommandBar(CDC* pDC, CRect rcClipBox)
{
    CXTPRibbonSkinTheme* pTheme = dynamic_cast<CXTPRibbonSkinTheme*>(GetPaintManager());
    if (!pTheme)
    {
        // Without a ribbon skin theme, the base toolbar drawing is used.
        CXTPPopupToolBar::DrawCommandBar(pDC, rcClipBox);
        return;
    }
    pTheme->FillMorePopupBar(pDC, this);
    for (int i = 0; i < GetControlCount(); ++i)
    {
        CXTPControl* pControl = GetControl(i);
        CRect rc;
        if (pControl->IsVisible() && rc.IntersectRect(pControl->GetRect(), rcClipBox))
        {
            // The bar font is selected for each drawn control and restored when the guard leaves
            // scope.
            CXTPFontGuard font(pDC, pTheme->GetCommandBarFont(this));
            pControl->Draw(pDC);
        }
    }
}

BOOL CXTPRibbonBarControlQuickAccessPopup::SetPopup(BOOL bPopup)
{
    if (bPopup)
    {
        // A new popup is built each time it opens, and only when the control's root parent is a
        // ribbon.
        CXTPRibbonBar* pRibbon = dynamic_cast<CXTPRibbonBar*>(m_pParent ? m_pParent->GetRootParent() : nullptr);
        CXTPPopupBar* pPopup = nullptr;
        // The overflow ("more") button gets the list of hidden quick-access controls; any other
        // button gets the context menu.
        if (pRibbon)
            pPopup = GetID() == XTP_ID_RIBBONCONTROLQUICKACCESSMORE ? pRibbon->CreateMoreQuickAccessPopup()
                                                                    : pRibbon->CreateContextMenu(this);
        SetCommandBar(pPopup);  // releases the previous popup
        // When nothing could be built, the popup state is cleared and the base SetPopup is not
        // called.
        if (!pPopup)
        {
            m_bPopup = FALSE;
            return FALSE;
        }
        // The creator's reference is dropped once the popup is attached to the control.
        pPopup->InternalRelease();
    }
    return CXTPControlPopup::SetPopup(bPopup);
}

CXTPPopupBar* CXTPRibbonBar::CreateMoreQuickAccessPopup()
{
    CXTPRibbonQuickAccessMorePopup* pPopup = new CXTPRibbonQuickAccessMorePopup(this);
    pPopup->SetCommandBars(GetCommandBars());
    // Only quick-access controls carrying the wrap hide flag are cloned, with that flag cleared so
    // they show in the popup.
    for (int i = 0; i < m_pQuickAccessControls->GetCount(); ++i)
    {
        CXTPControl* pControl = m_pQuickAccessControls->GetAt(i);
        if (!(pControl->GetHideFlags() & xtpHideWrap))
            continue;
        CXTPControl* pClone = pControl->Clone(FALSE);
        pClone->SetHideFlag(xtpHideWrap, FALSE);
        pPopup->GetControls()->Append(pClone);
    }
    // The customize control always comes last, so the popup is never empty.
    CXTPControl* pCustomize = m_pControlCustomize->Clone(FALSE);
    pCustomize->SetHideFlag(xtpHideWrap, FALSE);
    pPopup->GetControls()->Append(pCustomize);
    pPopup->SetMRUWidth(300);
    return pPopup;
}

CXTPPopupBar* CXTPRibbonBar::CreateContextMenu(CXTPControl* pControl)
{
    CXTPCommandBars* pBars = GetCommandBars();
    CWnd* pSite = GetSite();
    HWND hSite = pSite ? pSite->GetSafeHwnd() : nullptr;
    // With the quick-access bar hidden, the menu is just the toolbars list, still offered to the
    // site.
    if (!m_bQuickAccessVisible)
    {
        if (!pBars)
            return nullptr;
        CXTPPopupBar* pPopup = pBars->CreateToolBarsPopup();
        // The site receives the ribbon and the popup and may change the menu before it is shown.
        if (hSite)
            ::SendMessageA(hSite, kMsgCustomizeContextMenu, reinterpret_cast<WPARAM>(this),
                           reinterpret_cast<LPARAM>(pPopup));
        return pPopup;
    }
    if (!pControl)
        return nullptr;
    // The quick-access customize button loads the customize menu; every other control loads the
    // context menu.
    const BOOL bCustomizeMenu = pControl->GetID() == XTP_ID_RIBBONCONTROLQUICKACCESS;
    CMenu menu;
    if (!GetResourceLoader()->LoadMenu(&menu, bCustomizeMenu ? XTP_IDR_RIBBONCUSTOMIZEMENU : XTP_IDR_RIBBONCONTEXTMENU))
        return nullptr;
    CMenu* pSubMenu = menu.GetSubMenu(0);
    if (!pSubMenu)
        return nullptr;
    CXTPRibbonContextPopup* pPopup = new CXTPRibbonContextPopup(pControl);
    pPopup->SetCommandBars(pBars);
    pPopup->SetOwner(this);
    pPopup->LoadMenu(pSubMenu);
    // The toolbars list goes first in the customize menu and third in the context menu, starting
    // its own group.
    CXTPControl* pToolbars = pPopup->GetControls()->InsertAt(new CXTPControlToolbars(), bCustomizeMenu ? 0 : 2);
    pToolbars->SetBeginGroup(TRUE);

    const BOOL bInQuickAccess = IsQuickAccessControl(pControl);
    const BOOL bNoMove = (pControl->GetFlags() & 0x10) != 0;
    const BOOL bCustom = m_bAllowQuickAccessCustomization;
    CXTPControls* pOriginal = m_pQuickAccessControls->GetOriginalControls();
    // Default commands are listed only when customization is allowed and the quick-access bar has
    // original controls.
    const BOOL bDefaults = bCustom && pOriginal && pOriginal->GetCount() > 0;
    CXTPControls* pItems = pPopup->GetControls();
    for (int i = 0; i < pItems->GetCount(); ++i)
    {
        CXTPControl* pItem = pItems->GetAt(i);
        pItem->SetFlags(pItem->GetFlags() | 8);
        switch (pItem->GetID())
        {
        case XTP_ID_RIBBONCUSTOMIZE_REMOVE:
            // "Remove" appears only for a control already on the quick-access bar, without the
            // 0x10 flag, and with customization allowed.
            pItem->SetVisible(bInQuickAccess && !bNoMove && bCustom);
            break;
        case XTP_ID_RIBBONCUSTOMIZE_ADD:
            // "Add" appears for controls not yet on the bar; it stays disabled unless the ribbon
            // allows that control on the quick-access bar.
            pItem->SetVisible(!bInQuickAccess && !bNoMove && bCustom);
            pItem->SetEnabled(IsAllowQuickAccessControl(pControl));
            break;
        case XTP_ID_RIBBONCUSTOMIZE:
            // Without customization, the item keeps its place but takes the caption loaded from
            // XTP_IDS_RIBBONCUSTOMIZE.
            if (!bCustom)
            {
                CString strCaption;
                GetResourceLoader()->LoadString(strCaption, XTP_IDS_RIBBONCUSTOMIZE);
                pItem->SetCaption(strCaption);
            }
            break;
        case XTP_ID_RIBBONCUSTOMIZE_QUICKACCESSBELOW:
            // Exactly one of the below/above items shows for quick-access controls and controls
            // with the 0x10 flag, depending on where the bar sits now.
            pItem->SetVisible((bInQuickAccess || bNoMove) && !m_bQuickAccessBelow);
            break;
        case XTP_ID_RIBBONCUSTOMIZE_QUICKACCESSABOVE:
            pItem->SetVisible((bInQuickAccess || bNoMove) && m_bQuickAccessBelow);
            break;
        case XTP_ID_RIBBONCUSTOMIZE_MINIMIZE:
            pItem->SetVisible(m_bAllowMinimize);
            pItem->SetChecked(m_bMinimized);
            break;
        case XTP_ID_RIBBONCUSTOMIZE_COMMANDS:
            pItem->SetVisible(FALSE);
            // The placeholder itself stays hidden whether or not defaults are listed.
            if (bDefaults)
            {
                // One check item per default command, from the placeholder on.
                for (int j = 0; j < pOriginal->GetCount(); ++j)
                {
                    CXTPControl* pDefault = pOriginal->GetAt(j);
                    // Each check item references its default command; its check mark follows
                    // whether that command is on the bar now.
                    CXTPRibbonQuickAccessCheckItem* pCheck = new CXTPRibbonQuickAccessCheckItem(this, pDefault);
                    pCheck->SetFlags(pCheck->GetFlags() | 8);
                    pCheck->SetMatch(FindQuickAccessControl(pDefault));
                    // Inserted at i + j, so the check items take the placeholder's slot and push
                    // it past them.
                    pItems->Add(pCheck, 0, nullptr, i + j, TRUE);
                }
                // Skips the inserted items; the loop's ++i then passes the placeholder. For
                // example, a placeholder at 5 with 3 defaults gives items at 5 to 7, the
                // placeholder at 8, and the loop resumes at 9.
                i += pOriginal->GetCount();
            }
            break;
        case XTP_ID_RIBBONCUSTOMIZE_LABEL:
        {
            // A bold heading in place of the item.
            CXTPControl* pLabel = pItems->Add(xtpControlLabel, XTP_ID_RIBBONCUSTOMIZE_LABEL, nullptr, i);
            // The label is inserted at i, which moves the original item to i + 1 before it is
            // removed. The loop's next index then lands on the item that followed it.
            pLabel->SetCaption(pItem->GetCaption());
            pLabel->SetFlags(pLabel->GetFlags() | 8);
            pLabel->SetItemDefault(TRUE);
            // The heading shows only when the default commands are listed under it.
            pLabel->SetVisible(bDefaults);
            pItems->Remove(pItem);
            break;
        }
        default:
            break;
        }
    }
    // As in the toolbars-only branch, the site may adjust the finished menu.
    if (hSite)
        ::SendMessageA(hSite, kMsgCustomizeContextMenu, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(pPopup));
    return pPopup;
}

void CXTPRibbonBar::ShowContextMenu(CPoint point, CXTPControl* pControl)
{
    CXTPPopupBar* pPopup = CreateContextMenu(pControl);
    if (!pPopup)
        return;
    // List controls (the toolbars list) fill in only as their popup lays
    // out: prepare them now, so that a menu left with nothing to show (no
    // listed toolbar) stays closed. From the end, as a list inserts its
    // items after itself.
    for (int i = pPopup->GetControlCount() - 1; i >= 0; --i)
        pPopup->GetControl(i)->PrepareLayout(0);
    // The menu stays closed when preparing it left no visible control.
    if (HasVisibleControls(pPopup))
    {
        // The ribbon owns the menu when the quick-access bar is visible; otherwise the owner site
        // does.
        CWnd* pOwner = m_bQuickAccessVisible ? static_cast<CWnd*>(this) : GetOwnerSite();
        CXTPCommandBars::TrackPopupBar(pPopup, TPM_RIGHTBUTTON, point.x, point.y, pOwner);
    }
    // The creation reference is released whether or not the menu was shown.
    pPopup->InternalRelease();
}

BOOL CXTPRibbonBar::OnRibbonRButtonDown(CPoint point)
{
    CXTPCommandBars* pBars = GetCommandBars();
    // Without command bars, or in customize mode, the click is left to the caller.
    if (!pBars || pBars->IsCustomizeMode())
        return FALSE;
    // Tracking and selection are cleared before anything is hit-tested.
    SetTrackingMode(FALSE);
    SetSelected(-1);
    // A click on the caption is consumed without a menu.
    if (HitTestCaption(point))
        return TRUE;
    CXTPControl* pControl = m_pControls->HitTest(point);
    // A control that handles the right click itself ends the handling here.
    if (pControl && pControl->OnRButtonDown(point))
        return TRUE;
    if (!pControl)
    {
        // The caption strip of a group stands for the group's popup button.
        CXTPRibbonCommandGroup* pGroup = HitTestGroup(point);
        const int nCaption = GetRibbonTheme() ? GetRibbonTheme()->m_nGroupCaptionHeight : 17;
        // The caption strip is the bottom nCaption pixels of the group: with the bottom at 100 and
        // a caption of 17, any y from 83 down counts.
        if (pGroup && point.y >= pGroup->GetRect().bottom - nCaption)
            pControl = pGroup->GetControlGroupPopup();
    }
    // Empty space and the tab control are consumed without a menu.
    if (!pControl || pControl == m_pControlTab)
        return TRUE;
    // The menu is tracked in screen coordinates, so the client point is converted first.
    CPoint ptScreen = point;
    ::ClientToScreen(GetSafeHwnd(), &ptScreen);
    ShowContextMenu(ptScreen, pControl);
    return TRUE;
}

BOOL CXTPRibbonBar::OnQuickAccessCommand(UINT nId, NMXTPCONTROL* pRecord)
{
    switch (nId)
    {
    case XTP_ID_RIBBONCUSTOMIZE_REMOVE:
    case XTP_ID_RIBBONCUSTOMIZE_ADD:
    {
        // The target comes from the menu that was opened for it, and only
        // while it is still one of the ribbon's or a group's controls.
        CXTPControl* pItem = pRecord ? pRecord->pControl : nullptr;
        // The command must come from a context popup built for a target; any other parent yields
        // no target.
        CXTPRibbonContextPopup* pPopup =
            pItem ? dynamic_cast<CXTPRibbonContextPopup*>(pItem->GetParent()) : nullptr;
        CXTPControl* pTarget = pPopup ? pPopup->GetTarget() : nullptr;
        // The target must still belong to the ribbon's own controls or to a ribbon group.
        if (!pTarget || (pTarget->GetControls() != m_pControls && !CXTPRibbonCommandGroup::FromControl(pTarget)))
            return FALSE;
        if (nId == XTP_ID_RIBBONCUSTOMIZE_REMOVE)
        {
            m_pQuickAccessControls->Remove(pTarget);
        }
        else
        {
            // The clone is added as a plain visible entry; galleries show as an icon button and
            // everything else with the automatic style.
            CXTPControl* pClone = pTarget->Clone(TRUE);
            pClone->SetBeginGroup(FALSE);
            pClone->SetVisible(TRUE);
            pClone->SetStyle(pClone->GetType() == xtpControlGallery ? xtpButtonIcon : xtpButtonAutomatic);
            m_pQuickAccessControls->Append(pClone);
        }
        // The frame is laid out again so the changed quick-access bar takes effect.
        if (CXTPCommandBars* pBars = GetCommandBars())
            pBars->RecalcFrameLayout();
        return TRUE;
    }
    case XTP_ID_RIBBONCUSTOMIZE:
    {
        CWnd* pOwner = GetOwnerSite();
        // The owner gets XTPWM_CONTROLNOTIFY first; WM_COMMAND follows only when that returns 0.
        if (pOwner && pOwner->GetSafeHwnd() &&
            ::SendMessageA(pOwner->GetSafeHwnd(), XTPWM_CONTROLNOTIFY, nId, reinterpret_cast<LPARAM>(pRecord)) == 0)
            ::SendMessageA(pOwner->GetSafeHwnd(), WM_COMMAND, nId, 0);
        return TRUE;
    }
    case XTP_ID_RIBBONCUSTOMIZE_MINIMIZE:
        // Toggles the minimised state.
        SetMinimized(!m_bMinimized);
        return TRUE;
    default:
        // Returning FALSE lets the caller pass other command ids on.
        return FALSE;
    }
}
