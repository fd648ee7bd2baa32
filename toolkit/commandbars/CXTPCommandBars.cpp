#include "CXTPCommandBars.h"

#include "CArchive.h"
#include "CXTPCommandBarsOptions.h"
#include "CXTPPropExchange.h"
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

namespace
{
void ThemeImageSettingsToOptions(const CXTPPaintManager* pTheme, CXTPCommandBarsOptions* pOptions)
{
    pOptions->bIconsWithShadow = pTheme->IconsWithShadow;
    pOptions->bUseDisabledIcons = pTheme->UseDisabledIcons;
    pOptions->bUseFadedIcons = pTheme->UseFadedIcons;
}

void OptionsToThemeImageSettings(const CXTPCommandBarsOptions* pOptions, CXTPPaintManager* pTheme)
{
    pTheme->IconsWithShadow = pOptions->bIconsWithShadow;
    pTheme->UseDisabledIcons = pOptions->bUseDisabledIcons;
    pTheme->UseFadedIcons = pOptions->bUseFadedIcons;
}
} // namespace

void CXTPCommandBars::ExchangeOptions(CXTPPropExchange* pPX, BOOL bUserOptionsOnly)
{
    CXTPPaintManager* pTheme = GetPaintManager();
    ThemeImageSettingsToOptions(pTheme, m_pOptions);
    m_pOptions->DoPropExchange(pPX, bUserOptionsOnly);
    if (pPX->IsLoading())
        OptionsToThemeImageSettings(m_pOptions, pTheme);
}

void CXTPCommandBars::SerializeOptions(CArchive& ar)
{
    CXTPPaintManager* pTheme = GetPaintManager();
    ThemeImageSettingsToOptions(pTheme, m_pOptions);
    m_pOptions->Serialize(ar);
    if (ar.IsLoading())
        OptionsToThemeImageSettings(m_pOptions, pTheme);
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
