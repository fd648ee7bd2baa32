#include "CXTPSyntaxEditUndoHistory.h"

#include "XTPSyntaxEditProfile.h"

#include <iterator>

BOOL CXTPSyntaxEditUndoHistory::CanRedo() const
{
    if (m_steps.empty())
        return FALSE;
    return !CanUndo() || std::next(m_itCurrent) != m_steps.end();
}

CXTPSyntaxEditUndoHistory::StepIt CXTPSyntaxEditUndoHistory::Append(std::unique_ptr<CXTPSyntaxEditCommand> pCommand)
{
    m_steps.push_back({std::move(pCommand), ++m_nLastSerial});
    return std::prev(m_steps.end());
}

void CXTPSyntaxEditUndoHistory::Erase(StepIt it)
{
    if (it->nSerial == m_nSavePoint)
        m_nSavePoint = kGoneStep;
    m_steps.erase(it);
}

void CXTPSyntaxEditUndoHistory::DropUndone()
{
    // From the tail back to the current step (all steps when there is none).
    while (!m_steps.empty() && (!CanUndo() || std::prev(m_steps.end()) != m_itCurrent))
        Erase(std::prev(m_steps.end()));
}

void CXTPSyntaxEditUndoHistory::AddCommand(std::unique_ptr<CXTPSyntaxEditCommand> pCommand)
{
    if (!pCommand)
        return;
    DropUndone();
    if (!m_bGroupMode)
    {
        m_itCurrent = Append(std::move(pCommand));
        return;
    }
    auto* pBatch = m_steps.empty() ? nullptr : dynamic_cast<CXTPSyntaxEditBatchCommand*>(m_steps.back().pCommand.get());
    if (!pBatch)
    {
        auto pNewBatch = std::make_unique<CXTPSyntaxEditBatchCommand>();
        pBatch = pNewBatch.get();
        Append(std::move(pNewBatch));
    }
    else if (m_steps.back().nSerial == m_nSavePoint)
    {
        // The saved step changes: the text at the save point is no step any more.
        m_nSavePoint = kGoneStep;
    }
    pBatch->AddCommand(std::move(pCommand));
    m_itCurrent = std::prev(m_steps.end());
}

void CXTPSyntaxEditUndoHistory::SetGroupMode(BOOL bGroup)
{
    bGroup = bGroup ? TRUE : FALSE;
    if (m_bGroupMode == bGroup)
        return;
    m_bGroupMode = bGroup;
    if (bGroup)
    {
        DropUndone();
        m_itCurrent = Append(std::make_unique<CXTPSyntaxEditBatchCommand>());
        return;
    }
    if (m_steps.empty())
        return;
    auto* pBatch = dynamic_cast<CXTPSyntaxEditBatchCommand*>(m_steps.back().pCommand.get());
    if (pBatch && pBatch->GetCount() == 0)
    {
        // An empty group leaves no undo step; the save point of the step
        // before it stays valid, as the text did not change.
        m_steps.pop_back();
        m_itCurrent = m_steps.empty() ? m_steps.end() : std::prev(m_steps.end());
    }
}

void CXTPSyntaxEditUndoHistory::JoinLastCommand()
{
    if (!CanUndo() || m_itCurrent == m_steps.begin() || !m_itCurrent->pCommand)
        return;
    StepIt itPrev = std::prev(m_itCurrent);
    if (!itPrev->pCommand)
        return;
    auto* pBatch = dynamic_cast<CXTPSyntaxEditBatchCommand*>(itPrev->pCommand.get());
    if (!pBatch)
    {
        auto pNewBatch = std::make_unique<CXTPSyntaxEditBatchCommand>();
        pNewBatch->AddCommand(std::move(itPrev->pCommand));
        pBatch = pNewBatch.get();
        itPrev->pCommand = std::move(pNewBatch);
    }
    // The earlier step now ends where the current one did: a save point at
    // the current step moves with it; one at the earlier step names a state
    // that no step reaches any more.
    if (itPrev->nSerial == m_nSavePoint)
        m_nSavePoint = kGoneStep;
    else if (m_itCurrent->nSerial == m_nSavePoint)
        m_nSavePoint = itPrev->nSerial;
    pBatch->AddCommand(std::move(m_itCurrent->pCommand));
    m_steps.erase(m_itCurrent);
    m_itCurrent = itPrev;
}

int CXTPSyntaxEditUndoHistory::Undo(CXTPSyntaxEditRowCol& first, CXTPSyntaxEditRowCol& last,
                                    CXTPSyntaxEditCaretTarget* pCaret)
{
    if (!CanUndo())
        return 0;
    int nFlags = m_itCurrent->pCommand->Undo(first, last, pCaret);
    m_itCurrent = m_itCurrent == m_steps.begin() ? m_steps.end() : std::prev(m_itCurrent);
    return nFlags;
}

int CXTPSyntaxEditUndoHistory::Redo(CXTPSyntaxEditRowCol& first, CXTPSyntaxEditRowCol& last,
                                    CXTPSyntaxEditCaretTarget* pCaret)
{
    if (!CanRedo())
        return 0;
    m_itCurrent = CanUndo() ? std::next(m_itCurrent) : m_steps.begin();
    return m_itCurrent->pCommand->Execute(first, last, pCaret);
}

void CXTPSyntaxEditUndoHistory::SetLastCommandText(UINT nStringID)
{
    SetLastCommandText(XTPSyntaxEditLoadString(nStringID));
}

void CXTPSyntaxEditUndoHistory::SetLastCommandText(LPCTSTR lpszText)
{
    if (CanUndo())
        m_itCurrent->pCommand->SetCommandText(lpszText);
}

CString CXTPSyntaxEditUndoHistory::GetUndoText() const
{
    return CanUndo() ? m_itCurrent->pCommand->GetCommandText() : CString();
}

CString CXTPSyntaxEditUndoHistory::GetRedoText() const
{
    if (!CanRedo())
        return CString();
    auto it = CanUndo() ? std::next(m_itCurrent) : m_steps.begin();
    return it->pCommand->GetCommandText();
}

void CXTPSyntaxEditUndoHistory::Clear()
{
    // A save point that named a step now names none that exists.
    if (m_nSavePoint != kNoStep)
        m_nSavePoint = kGoneStep;
    m_steps.clear();
    m_itCurrent = m_steps.end();
}

void CXTPSyntaxEditUndoHistory::SetSavePoint() { m_nSavePoint = CurrentSerial(); }

BOOL CXTPSyntaxEditUndoHistory::IsModified() const { return CurrentSerial() != m_nSavePoint; }
