#include "CXTPPopupBar.h"

#include "CXTPControl.h"
#include "CXTPControlPopup.h"
#include "CXTPControls.h"

IMPLEMENT_DYNCREATE(CXTPPopupBar, CXTPCommandBar)

CXTPPopupBar::CXTPPopupBar()
{
    m_barType = xtpBarTypePopup;
    m_barPosition = xtpBarPopup;
}

CXTPPopupBar* CXTPPopupBar::CreatePopupBar(CXTPCommandBars* pCommandBars)
{
    CXTPPopupBar* pPopupBar = new CXTPPopupBar;
    pPopupBar->SetCommandBars(pCommandBars);
    return pPopupBar;
}

CXTPCommandBar* CXTPPopupBar::GetParentCommandBar() const
{
    return m_pControlPopup ? m_pControlPopup->GetParent() : nullptr;
}

CXTPCommandBar* CXTPPopupBar::Clone(BOOL bRecursive)
{
    return CXTPCommandBar::Clone(bRecursive);
}

void CXTPPopupBar::ExpandBar()
{
    m_bCollapsed = FALSE;
    for (int i = 0; i < m_pControls->GetCount(); ++i)
        m_pControls->GetAt(i)->SetHideFlag(xtpHideExpand, FALSE);
    DelayLayout();
}
