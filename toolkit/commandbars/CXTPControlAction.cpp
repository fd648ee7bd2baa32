/*
 * Keeps the state and texts shared by the controls of one command id. Each CXTPControlAction holds
 * those values and a plain list of the controls attached to it. CXTPControlActions keeps the
 * actions of one command-bars container in an array sorted by id, so FindAction can binary-search
 * it, and Add inserts each new action where that order holds. A caption change reaches the
 * attached controls in two passes, changing and then changed, around the assignment. RemoveAll
 * detaches every control before it releases the action, so no control is left pointing at a
 * released action.
 */
#include "CXTPControlAction.h"

#include "CXTPCommandBar.h"
#include "CXTPCommandBars.h"
#include "CXTPControl.h"
#include "CXTPResourceLoader.h"

IMPLEMENT_DYNAMIC(CXTPControlAction, CCmdTarget)
IMPLEMENT_DYNAMIC(CXTPControlActions, CCmdTarget)

namespace
{
// Command ids that can have an action.
const int kFirstActionId = 1;
// FindAction and Add both reject ids outside this range, so no action exists for 0, for a negative
// id or for any id above the upper bound.
const int kLastActionId = 0xFFFFFFE;
}

// The container pointer is not counted. It lets the action reach the command bars for the
// customise-mode check in GetEnabled.
CXTPControlAction::CXTPControlAction(CXTPControlActions* pActions, int nId) : m_nId(nId), m_pActions(pActions)
{
}

CXTPControlAction::~CXTPControlAction()
{
    // The gallery items are the one reference the action holds. Attached controls are not
    // referenced, so nothing is released for them here.
    if (m_pGalleryItems)
        m_pGalleryItems->InternalRelease();
}

CXTPCommandBars* CXTPControlAction::GetCommandBars() const
{
    // An action without a container has no command bars, and GetEnabled then returns the stored
    // flag.
    return m_pActions ? m_pActions->GetCommandBars() : nullptr;
}

BOOL CXTPControlAction::GetEnabled() const
{
    CXTPCommandBars* pCommandBars = GetCommandBars();
    // In customise mode every action reads as enabled, whatever m_bEnabled holds.
    if (pCommandBars && pCommandBars->IsCustomizeMode())
        return TRUE;
    return m_bEnabled;
}

CXTPControl* CXTPControlAction::GetControl(int nIndex) const
{
    // An index out of range gives null and does not touch the array. RemoveAll reads index 0 only
    // while the count is positive.
    return nIndex >= 0 && nIndex < GetCount() ? m_arrControls[nIndex] : nullptr;
}

void CXTPControlAction::SetPrompt(LPCTSTR lpszPrompt)
{
    // A null or empty prompt leaves both texts as they were.
    if (!lpszPrompt || !*lpszPrompt)
        return;
    const CString strPrompt(lpszPrompt);
    // The prompt has the form description, newline, tooltip. For "Open a file\nOpen\nx" the
    // description is "Open a file" and the tooltip is "Open"; text after a second newline is
    // dropped. Without a newline the whole text becomes both.
    const int nNewLine = strPrompt.Find('\n');
    if (nNewLine < 0)
    {
        m_strTooltipText = strPrompt;
        m_strDescriptionText = strPrompt;
        return;
    }
    m_strDescriptionText = strPrompt.Left(nNewLine);
    const CString strRest = strPrompt.Mid(nNewLine + 1);
    const int nNext = strRest.Find('\n');
    m_strTooltipText = nNext < 0 ? strRest : strRest.Left(nNext);
}

void CXTPControlAction::SetCaption(LPCTSTR lpszCaption)
{
    // Null is read as empty, and text from the first TAB on is cut before the comparison:
    // "Save\tCtrl+S" becomes "Save".
    CString strCaption(lpszCaption ? lpszCaption : "");
    const int nTab = strCaption.Find('\t');
    if (nTab >= 0)
        strCaption = strCaption.Left(nTab);
    // An unchanged caption sends no notifications and asks for no relayout.
    if (strCaption == m_strCaption)
        return;
    // Each control hears OnActionChanging while the old caption is still in place, and
    // OnActionChanged after the assignment.
    for (int i = 0; i < GetCount(); ++i)
        m_arrControls[i]->OnActionChanging(xtpActionCaption);
    m_strCaption = strCaption;
    for (int i = 0; i < GetCount(); ++i)
        m_arrControls[i]->OnActionChanged(xtpActionCaption);
    for (int i = 0; i < GetCount(); ++i)
        m_arrControls[i]->DelayLayoutParent();
}

void CXTPControlAction::AddControl(CXTPControl* pControl)
{
    // There is no duplicate check. Each attach adds one entry, and RemoveControl takes out only
    // the first match.
    m_arrControls.Add(pControl);
}

void CXTPControlAction::RemoveControl(CXTPControl* pControl)
{
    // A linear search. A control that is not in the list is ignored.
    for (int i = 0; i < GetCount(); ++i)
    {
        if (m_arrControls[i] == pControl)
        {
            m_arrControls.RemoveAt(i);
            return;
        }
    }
}

CXTPControlActions::CXTPControlActions(CXTPCommandBars* pCommandBars) : m_pCommandBars(pCommandBars)
{
}

CXTPControlActions::~CXTPControlActions()
{
    RemoveAll();
}

CXTPControlAction* CXTPControlActions::GetAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_arrActions[nIndex] : nullptr;
}

CXTPControlAction* CXTPControlActions::FindAction(int nId) const
{
    if (nId < kFirstActionId || nId > kLastActionId)
        return nullptr;
    // Binary search over the array that Add keeps ascending. With ids 3, 7, 12: nId 7 is found at
    // nMid 1; for 8, nLow moves to 2, nHigh drops to 1, and null comes back.
    int nLow = 0;
    int nHigh = GetCount() - 1;
    while (nLow <= nHigh)
    {
        // nLow plus half the span gives the midpoint without forming nLow + nHigh, which could
        // overflow.
        const int nMid = nLow + (nHigh - nLow) / 2;
        const int nMidId = m_arrActions[nMid]->GetID();
        if (nMidId == nId)
            return m_arrActions[nMid];
        if (nMidId < nId)
            nLow = nMid + 1;
        else
            nHigh = nMid - 1;
    }
    return nullptr;
}

CXTPControlAction* CXTPControlActions::Add(int nId)
{
    // An id no search could find again would make a new action per call.
    if (nId < kFirstActionId || nId > kLastActionId)
        return nullptr;
    // An existing action is returned as it is, and its texts are not loaded again.
    if (CXTPControlAction* pAction = FindAction(nId))
        return pAction;
    CXTPControlAction* pAction = new CXTPControlAction(this, nId);
    CString strPrompt;
    // The texts come from the string resource of the same id when one loads. Otherwise the tooltip
    // and description stay empty.
    if (GetResourceLoader()->LoadString(strPrompt, static_cast<UINT>(nId)))
        pAction->SetPrompt(strPrompt);

    int nIndex = 0;
    // The new action goes after every action whose id is less than or equal to nId, which keeps
    // the array ascending. With ids 3, 7, 12 a new 9 lands at index 2.
    while (nIndex < GetCount() && m_arrActions[nIndex]->GetID() <= nId)
        ++nIndex;
    m_arrActions.InsertAt(nIndex, pAction);
    return pAction;
}

void CXTPControlActions::RemoveAll()
{
    for (int i = 0; i < GetCount(); ++i)
    {
        CXTPControlAction* pAction = m_arrActions[i];
        // Each SetAction(nullptr) has to take the control off this action's list, or this loop
        // never ends.
        while (pAction->GetCount() > 0)
            pAction->GetControl(0)->SetAction(nullptr);
        // This releases the one reference the container holds on the action.
        pAction->InternalRelease();
    }
    m_arrActions.RemoveAll();
}
