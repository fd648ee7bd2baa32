#include "CXTPCommandBars.h"

#include "CXTPCommandBarsOptions.h"
#include "CXTPControl.h"
#include "CXTPControlAction.h"
#include "CXTPImageManager.h"
#include "CXTPPaintManager.h"

IMPLEMENT_DYNCREATE(CXTPCommandBars, CCmdTarget)

CXTPCommandBars::CXTPCommandBars()
{
    m_pOptions = new CXTPCommandBarsOptions;
    m_pOptions->m_pCommandBars = this;
    m_pActions = new CXTPControlActions(this);
}

CXTPCommandBars::~CXTPCommandBars()
{
    SetDragControl(nullptr);
    if (m_pAttached)
        m_pAttached->InternalRelease();
    m_pOptions->InternalRelease();
    m_pActions->RemoveAll();
    m_pActions->InternalRelease();
    if (m_pPaintManager)
        m_pPaintManager->InternalRelease();
}

CXTPPaintManager* CXTPCommandBars::GetPaintManager() const
{
    return m_pPaintManager ? m_pPaintManager : CXTPPaintManager::GetCurrentTheme();
}

void CXTPCommandBars::SetPaintManager(CXTPPaintManager* pPaintManager)
{
    if (m_pPaintManager)
        m_pPaintManager->InternalRelease();
    m_pPaintManager = pPaintManager;
    if (m_pPaintManager)
        m_pPaintManager->RefreshMetrics();
}

CXTPControlAction* CXTPCommandBars::FindAction(int nID) const
{
    return m_pActions->FindAction(nID);
}

CXTPControlAction* CXTPCommandBars::CreateAction(int nID)
{
    return m_pActions->Add(nID);
}

CXTPImageManager* CXTPCommandBars::GetImageManager() const
{
    return m_pImageManager ? m_pImageManager : ::GetImageManager();
}

BOOL CXTPCommandBars::IsCommandHidden(UINT nID) const
{
    BOOL bValue = FALSE;
    return m_pOptions->m_mapHiddenCommands.Lookup(nID, bValue) &&
           !m_pOptions->m_mapUsedCommands.Lookup(nID, bValue);
}

void CXTPCommandBars::MarkCommandUsed(CXTPControl* pControl)
{
    const UINT nID = static_cast<UINT>(pControl->GetID());
    if (!IsCommandHidden(nID))
        return;
    m_pOptions->m_mapUsedCommands[nID] = TRUE;
    m_pOptions->bDirtyState = TRUE;
}

// Replaces the control that customize mode has selected; the customize
// window hears of it with 0x2857 when it exists.
void CXTPCommandBars::SetDragControl(CXTPControl* pControl)
{
    if (pControl == m_pDragSelected)
        return;
    if (pControl)
        pControl->InternalAddRef();
    if (m_pDragSelected)
    {
        CXTPControl* pOld = m_pDragSelected;
        m_pDragSelected = nullptr;
        pOld->RedrawParent(FALSE);
        pOld->InternalRelease();
    }
    m_pDragSelected = pControl;
    if (pControl)
        pControl->RedrawParent(FALSE);
}

int CXTPCommandBars::GetCount() const
{
    return static_cast<int>(m_arrBars.GetSize());
}

CXTPToolBar* CXTPCommandBars::GetAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_arrBars[nIndex] : nullptr;
}
