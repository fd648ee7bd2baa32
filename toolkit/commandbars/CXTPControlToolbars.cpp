#include "CXTPControlToolbars.h"

#include "CXTPCommandBar.h"
#include "CXTPCommandBars.h"
#include "CXTPControlRecentFileList.h"
#include "CXTPControls.h"
#include "CXTPMouseTracker.h"
#include "CXTPToolBar.h"
#include "XTPControlLayout.h"

IMPLEMENT_DYNCREATE(CXTPControlToolbars, CXTPControlButton)

namespace
{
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
        GetMouseTracker()->CloseAllTrackedPopups();
        pCommandBars->ToggleBarVisibility(GetTag());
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
        if (!pToolBar->IsListed() || !pToolBar->IsCloseable())
            continue;
        CXTPControl* pItem = pBar->GetControls()->Add(new CXTPControlToolbar, nID, kToolbarItem, nPosition++, TRUE);
        if (!pItem)
            continue;
        pItem->SetTag(i);
        pItem->SetBeginGroup(bBeginGroup);
        bBeginGroup = FALSE;
        pItem->SetCaption(FormatNumberedCaption(pToolBar->GetTitle(), 0));
        pItem->SetFlags(pItem->GetFlags() | xtpFlagManualUpdate);
        pItem->SetChecked(pToolBar->IsVisible() ? 1 : 0);
    }
    if (bCustomize && pCommandBars->IsCustomizeAvail())
    {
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
    for (int i = pControls->GetCount() - 1; i > GetIndex(); --i)
        if (pControls->GetAt(i)->GetParameter() == kToolbarItem)
            pControls->Remove(pControls->GetAt(i));
    if (pBar->IsCustomizeMode())
    {
        SetHideFlags(0);
        return;
    }
    SetHideFlag(xtpHideGeneric, TRUE);
    AddToolbarItems(pBar, GetIndex() + 1, GetID(), FALSE, GetBeginGroup());
}
