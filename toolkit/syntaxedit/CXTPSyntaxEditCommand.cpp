/*
 * Undoable edits of a buffer: each insert, delete or replace command keeps its text with a start
 * and end position and runs through shared helpers. Each helper sets the buffer's overwrite flag
 * for the edit and restores it afterwards, holds the parse engine's queue while the text changes
 * and the engine is told the range, then moves the caret and returns action flags with the range.
 * Undo calls the opposite helper: an insert is undone by deleting its range, a delete by inserting
 * its text, a replace by writing the old text over. A batch runs its members in order, undoes them
 * in reverse, and merges their ranges and flags.
 */
#include "CXTPSyntaxEditCommand.h"

#include "CXTPSyntaxEditBufferManager.h"
#include "CXTPSyntaxEditParseEngine.h"
#include "XTPSyntaxEditProfile.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CXTPSyntaxEditCommand, CObject)
IMPLEMENT_DYNAMIC(CXTPSyntaxEditBatchCommand, CXTPSyntaxEditCommand)
IMPLEMENT_DYNAMIC(CXTPSyntaxEditBufferCommand, CXTPSyntaxEditCommand)
IMPLEMENT_DYNAMIC(CXTPSyntaxEditInsertStringCommand, CXTPSyntaxEditBufferCommand)
IMPLEMENT_DYNAMIC(CXTPSyntaxEditDeleteStringCommand, CXTPSyntaxEditBufferCommand)
IMPLEMENT_DYNAMIC(CXTPSyntaxEditReplaceStringCommand, CXTPSyntaxEditBufferCommand)

namespace
{
// Saves the buffer's overwrite flag, sets it for the edit, and restores it.
class OverwriteScope
{
public:
    // The flag is saved before it is changed; copying is deleted so the restore runs exactly once.
    OverwriteScope(CXTPSyntaxEditBufferManager* pBuffer, BOOL bOverwrite)
        : m_pBuffer(pBuffer), m_bSaved(pBuffer->GetOverwriteFlag())
    {
        m_pBuffer->SetOverwriteFlag(bOverwrite);
    }
    ~OverwriteScope() { m_pBuffer->SetOverwriteFlag(m_bSaved); }
    OverwriteScope(const OverwriteScope&) = delete;
    OverwriteScope& operator=(const OverwriteScope&) = delete;

private:
    CXTPSyntaxEditBufferManager* m_pBuffer;
    BOOL m_bSaved;
};
}  // namespace

CXTPSyntaxEditCommand::CXTPSyntaxEditCommand() : m_strCommandText(XTPSyntaxEditLoadString(XTP_IDS_EDIT_UNDEFINED)) {}

CXTPSyntaxEditBatchCommand::CXTPSyntaxEditBatchCommand()
{
    m_strCommandText = XTPSyntaxEditLoadString(XTP_IDS_EDIT_MULTIPLE);
}

int CXTPSyntaxEditBatchCommand::Execute(CXTPSyntaxEditRowCol& first, CXTPSyntaxEditRowCol& last,
                                        CXTPSyntaxEditCaretTarget* pCaret)
{
    // Each member's range is folded in with min and max from these starting values; the flags are
    // ORed.
    first = CXTPSyntaxEditRowCol::RangeStartValue();
    last = CXTPSyntaxEditRowCol::RangeEndValue();
    int nFlags = 0;
    for (auto& pCommand : m_commands)
    {
        CXTPSyntaxEditRowCol memberFirst, memberLast;
        nFlags |= pCommand->Execute(memberFirst, memberLast, pCaret);
        first = std::min(first, memberFirst);
        last = std::max(last, memberLast);
    }
    return nFlags;
}

int CXTPSyntaxEditBatchCommand::Undo(CXTPSyntaxEditRowCol& first, CXTPSyntaxEditRowCol& last,
                                     CXTPSyntaxEditCaretTarget* pCaret)
{
    first = CXTPSyntaxEditRowCol::RangeStartValue();
    last = CXTPSyntaxEditRowCol::RangeEndValue();
    int nFlags = 0;
    // Reverse order undoes each member against the text its own Execute left behind.
    for (auto it = m_commands.rbegin(); it != m_commands.rend(); ++it)
    {
        CXTPSyntaxEditRowCol memberFirst, memberLast;
        nFlags |= (*it)->Undo(memberFirst, memberLast, pCaret);
        first = std::min(first, memberFirst);
        last = std::max(last, memberLast);
    }
    return nFlags;
}

void CXTPSyntaxEditBatchCommand::AddCommand(std::unique_ptr<CXTPSyntaxEditCommand> pCommand)
{
    // A null command is not kept.
    if (pCommand)
        m_commands.push_back(std::move(pCommand));
}

CXTPSyntaxEditBufferCommand::CXTPSyntaxEditBufferCommand(CXTPSyntaxEditBufferManager* pBuffer, const CString& strText,
                                                         const CXTPSyntaxEditRowCol& start,
                                                         const CXTPSyntaxEditRowCol& end)
    : m_pBuffer(pBuffer), m_strText(strText), m_start(start), m_end(end)
{
}

int CXTPSyntaxEditBufferCommand::Flags(int nAction, int nRowsChanged) const
{
    // An empty range gives the action alone; start (3,5) to end (3,9) adds row text changed; an
    // end on row 4 also adds nRowsChanged.
    if (m_start == m_end)
        return nAction;
    if (m_start.nLine == m_end.nLine)
        return nAction | xtpEditActRowTextChanged;
    return nAction | xtpEditActRowTextChanged | nRowsChanged;
}

void CXTPSyntaxEditBufferCommand::WidenRange(CXTPSyntaxEditRowCol& first, CXTPSyntaxEditRowCol& last) const
{
    // The range is ordered whichever position is larger.
    first = std::min(m_start, m_end);
    last = std::max(m_start, m_end);
}

namespace
{
// The engine counts columns from 0; the commands hold char positions from 1.
CXTPSyntaxEditRowCol LexerPos(const CXTPSyntaxEditRowCol& pos)
{
    // Position (5,1) becomes (5,0); a column below 1 clamps to 0.
    return CXTPSyntaxEditRowCol(pos.nLine, std::max(0, pos.nCol - 1));
}
}  // namespace

int CXTPSyntaxEditBufferCommand::DoInsertText(const CString& strText, CXTPSyntaxEditRowCol& first,
                                              CXTPSyntaxEditRowCol& last, CXTPSyntaxEditCaretTarget* pCaret)
{
    if (!m_pBuffer)
        return 0;
    {
        // Overwrite is off so the text is inserted; closing the block restores the flag and ends
        // the hold before the caret moves.
        OverwriteScope overwrite(m_pBuffer, FALSE);
        CXTPSyntaxEditTextEditHold hold(m_pBuffer->GetParseEngine());
        // No undo is recorded: this command is itself the undo record.
        m_pBuffer->InsertText(strText, m_start.nLine, m_start.nCol, FALSE);
        m_pBuffer->GetParseEngine()->OnTextEdited(LexerPos(m_start), LexerPos(m_end), xtpEditActInsert >> 8, m_pBuffer);
    }
    if (pCaret)
        pCaret->SetCaretPos(m_end.nLine, m_end.nCol);
    WidenRange(first, last);
    return Flags(xtpEditActInsert, xtpEditActRowsAdded);
}

int CXTPSyntaxEditBufferCommand::DoDeleteText(CXTPSyntaxEditRowCol& first, CXTPSyntaxEditRowCol& last,
                                              CXTPSyntaxEditCaretTarget* pCaret)
{
    if (!m_pBuffer)
        return 0;
    {
        OverwriteScope overwrite(m_pBuffer, FALSE);
        CXTPSyntaxEditTextEditHold hold(m_pBuffer->GetParseEngine());
        m_pBuffer->DeleteText(m_start.nLine, m_start.nCol, m_end.nLine, m_end.nCol, FALSE);
        m_pBuffer->GetParseEngine()->OnTextEdited(LexerPos(m_start), LexerPos(m_end), xtpEditActDelete >> 8, m_pBuffer);
    }
    if (pCaret)
        pCaret->SetCaretPos(m_start.nLine, m_start.nCol);
    WidenRange(first, last);
    return Flags(xtpEditActDelete, xtpEditActRowsRemoved);
}

int CXTPSyntaxEditBufferCommand::DoWriteOver(const CString& strText, CXTPSyntaxEditRowCol& first,
                                             CXTPSyntaxEditRowCol& last, CXTPSyntaxEditCaretTarget* pCaret)
{
    if (!m_pBuffer)
        return 0;
    {
        OverwriteScope overwrite(m_pBuffer, TRUE);
        CXTPSyntaxEditTextEditHold hold(m_pBuffer->GetParseEngine());
        // The text is written from the earlier of the two positions, with the overwrite flag on.
        CXTPSyntaxEditRowCol at = std::min(m_start, m_end);
        m_pBuffer->InsertText(strText, at.nLine, at.nCol, FALSE);
        m_pBuffer->GetParseEngine()->OnTextEdited(LexerPos(m_start), LexerPos(m_end), xtpEditActInsert >> 8, m_pBuffer);
    }
    if (pCaret)
        pCaret->SetCaretPos(m_start.nLine, m_start.nCol);
    WidenRange(first, last);
    // Writing over can both add and remove rows.
    return Flags(xtpEditActWriteOver, xtpEditActRowsAdded | xtpEditActRowsRemoved);
}

CXTPSyntaxEditInsertStringCommand::CXTPSyntaxEditInsertStringCommand(CXTPSyntaxEditBufferManager* pBuffer,
                                                                     const CString& strText,
                                                                     const CXTPSyntaxEditRowCol& start,
                                                                     const CXTPSyntaxEditRowCol& end)
    : CXTPSyntaxEditBufferCommand(pBuffer, strText, start, end)
{
    // Label: the resource's prefix followed by the text.
    m_strCommandText = XTPSyntaxEditLoadString(XTP_IDS_EDIT_INSERT) + m_strText;
}

int CXTPSyntaxEditInsertStringCommand::Execute(CXTPSyntaxEditRowCol& first, CXTPSyntaxEditRowCol& last,
                                               CXTPSyntaxEditCaretTarget* pCaret)
{
    return DoInsertText(m_strText, first, last, pCaret);
}

int CXTPSyntaxEditInsertStringCommand::Undo(CXTPSyntaxEditRowCol& first, CXTPSyntaxEditRowCol& last,
                                            CXTPSyntaxEditCaretTarget* pCaret)
{
    // Undoing an insert deletes the same start-to-end range.
    return DoDeleteText(first, last, pCaret);
}

CXTPSyntaxEditDeleteStringCommand::CXTPSyntaxEditDeleteStringCommand(CXTPSyntaxEditBufferManager* pBuffer,
                                                                     const CString& strText,
                                                                     const CXTPSyntaxEditRowCol& start,
                                                                     const CXTPSyntaxEditRowCol& end)
    : CXTPSyntaxEditBufferCommand(pBuffer, strText, start, end)
{
    m_strCommandText = XTPSyntaxEditLoadString(XTP_IDS_EDIT_DELETE) + m_strText;
}

int CXTPSyntaxEditDeleteStringCommand::Execute(CXTPSyntaxEditRowCol& first, CXTPSyntaxEditRowCol& last,
                                               CXTPSyntaxEditCaretTarget* pCaret)
{
    return DoDeleteText(first, last, pCaret);
}

int CXTPSyntaxEditDeleteStringCommand::Undo(CXTPSyntaxEditRowCol& first, CXTPSyntaxEditRowCol& last,
                                            CXTPSyntaxEditCaretTarget* pCaret)
{
    // Undoing a delete inserts the removed text again at its start.
    return DoInsertText(m_strText, first, last, pCaret);
}

CXTPSyntaxEditReplaceStringCommand::CXTPSyntaxEditReplaceStringCommand(CXTPSyntaxEditBufferManager* pBuffer,
                                                                       const CString& strText, const CString& strReplacedText,
                                                                       const CXTPSyntaxEditRowCol& start,
                                                                       const CXTPSyntaxEditRowCol& end)
    : CXTPSyntaxEditBufferCommand(pBuffer, strText, start, end), m_strReplacedText(strReplacedText)
{
    m_strCommandText = XTPSyntaxEditLoadString(XTP_IDS_EDIT_MULTIPLE) + m_strText;
}

int CXTPSyntaxEditReplaceStringCommand::Execute(CXTPSyntaxEditRowCol& first, CXTPSyntaxEditRowCol& last,
                                                CXTPSyntaxEditCaretTarget* pCaret)
{
    return DoWriteOver(m_strText, first, last, pCaret);
}

int CXTPSyntaxEditReplaceStringCommand::Undo(CXTPSyntaxEditRowCol& first, CXTPSyntaxEditRowCol& last,
                                             CXTPSyntaxEditCaretTarget* pCaret)
{
    // Undoing writes the replaced text back over the same range.
    return DoWriteOver(m_strReplacedText, first, last, pCaret);
}
