#pragma once

#include "CXTPSyntaxEditCommand.h"

#include <list>
#include <memory>

// The undo history of one buffer: the commands (oldest first), the current
// position (the last executed command, or none), the save point and the
// grouping mode. Every step carries a serial number that is never given
// twice, and the save point names a step by that number: a step that goes
// (Clear, a new command over undone ones, a join) can never be mistaken for
// a later step, so changed text is never reported as saved.
class CXTPSyntaxEditUndoHistory
{
public:
    CXTPSyntaxEditUndoHistory() = default;
    CXTPSyntaxEditUndoHistory(const CXTPSyntaxEditUndoHistory&) = delete;
    CXTPSyntaxEditUndoHistory& operator=(const CXTPSyntaxEditUndoHistory&) = delete;

    // Drops the undone commands and adds the command (into the open group
    // while grouping); the history owns it from then on.
    void AddCommand(std::unique_ptr<CXTPSyntaxEditCommand> pCommand);
    // On: opens a new group; off: closes it, dropping it when it stayed empty.
    void SetGroupMode(BOOL bGroup);
    BOOL GetGroupMode() const { return m_bGroupMode; }
    // Moves the current command into the step before it.
    void JoinLastCommand();

    // Both return the result flags (0 when there was nothing to do).
    int Undo(CXTPSyntaxEditRowCol& first, CXTPSyntaxEditRowCol& last, CXTPSyntaxEditCaretTarget* pCaret = nullptr);
    int Redo(CXTPSyntaxEditRowCol& first, CXTPSyntaxEditRowCol& last, CXTPSyntaxEditCaretTarget* pCaret = nullptr);
    BOOL CanUndo() const { return m_itCurrent != m_steps.end(); }
    BOOL CanRedo() const;

    // Names the current step with a string resource (no current step: nothing).
    void SetLastCommandText(UINT nStringID);
    void SetLastCommandText(LPCTSTR lpszText);
    // The texts of the step Undo and Redo would run; empty when there is none.
    CString GetUndoText() const;
    CString GetRedoText() const;

    void Clear();
    void SetSavePoint();
    // TRUE while the current step is not the one at the last save.
    BOOL IsModified() const;
    int GetStepCount() const { return static_cast<int>(m_steps.size()); }

private:
    struct Step
    {
        std::unique_ptr<CXTPSyntaxEditCommand> pCommand;
        UINT_PTR nSerial;
    };
    typedef std::list<Step>::iterator StepIt;

    // Serial of no step at all (the save point of a never-edited text), and
    // of a step that no longer exists.
    static constexpr UINT_PTR kNoStep = 0;
    static constexpr UINT_PTR kGoneStep = ~static_cast<UINT_PTR>(0);

    void DropUndone();
    StepIt Append(std::unique_ptr<CXTPSyntaxEditCommand> pCommand);
    void Erase(StepIt it);
    UINT_PTR CurrentSerial() const { return CanUndo() ? m_itCurrent->nSerial : kNoStep; }

    std::list<Step> m_steps;
    StepIt m_itCurrent = m_steps.end();
    UINT_PTR m_nSavePoint = kNoStep;
    UINT_PTR m_nLastSerial = kNoStep;
    BOOL m_bGroupMode = FALSE;
};
