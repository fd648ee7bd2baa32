#pragma once

#include "CObject.h"
#include "CString.h"
#include "CXTPSyntaxEditRowCol.h"

#include <memory>
#include <vector>

class CXTPSyntaxEditBufferManager;

// Result flags of Execute and Undo: what was done, and what changed.
enum XTPSyntaxEditEditAction : int
{
    xtpEditActInsert = 0x100,
    xtpEditActDelete = 0x200,
    xtpEditActWriteOver = 0x300,
    xtpEditActRowsAdded = 0x001,
    xtpEditActRowsRemoved = 0x002,
    xtpEditActRowTextChanged = 0x004
};

// Where a command puts the caret when an edit control runs it: the edit
// control implements it.
class CXTPSyntaxEditCaretTarget
{
public:
    virtual ~CXTPSyntaxEditCaretTarget() = default;
    // Row and 1-based char position.
    virtual void SetCaretPos(int nRow, int nCharPos) = 0;
};

// An undoable command. Execute and Undo widen [first, last] to the range
// they touched and return the result flags.
class CXTPSyntaxEditCommand : public CObject
{
    DECLARE_DYNAMIC(CXTPSyntaxEditCommand)

public:
    CXTPSyntaxEditCommand();

    virtual int Execute(CXTPSyntaxEditRowCol& first, CXTPSyntaxEditRowCol& last,
                        CXTPSyntaxEditCaretTarget* pCaret) = 0;
    virtual int Undo(CXTPSyntaxEditRowCol& first, CXTPSyntaxEditRowCol& last,
                     CXTPSyntaxEditCaretTarget* pCaret) = 0;
    virtual CString GetCommandText() const { return m_strCommandText; }
    virtual void SetCommandText(LPCTSTR lpszText) { m_strCommandText = lpszText; }

protected:
    CString m_strCommandText;
};

// Several commands as one undo step: executed oldest first, undone newest
// first.
class CXTPSyntaxEditBatchCommand : public CXTPSyntaxEditCommand
{
    DECLARE_DYNAMIC(CXTPSyntaxEditBatchCommand)

public:
    CXTPSyntaxEditBatchCommand();

    int Execute(CXTPSyntaxEditRowCol& first, CXTPSyntaxEditRowCol& last, CXTPSyntaxEditCaretTarget* pCaret) override;
    int Undo(CXTPSyntaxEditRowCol& first, CXTPSyntaxEditRowCol& last, CXTPSyntaxEditCaretTarget* pCaret) override;

    // Adds the newest member.
    void AddCommand(std::unique_ptr<CXTPSyntaxEditCommand> pCommand);
    int GetCount() const { return static_cast<int>(m_commands.size()); }

private:
    std::vector<std::unique_ptr<CXTPSyntaxEditCommand>> m_commands;  // oldest first
};

// A change of a buffer's text between two char positions.
class CXTPSyntaxEditBufferCommand : public CXTPSyntaxEditCommand
{
    DECLARE_DYNAMIC(CXTPSyntaxEditBufferCommand)

public:
    CXTPSyntaxEditBufferCommand(CXTPSyntaxEditBufferManager* pBuffer, const CString& strText,
                                const CXTPSyntaxEditRowCol& start, const CXTPSyntaxEditRowCol& end);

    const CString& GetText() const { return m_strText; }
    const CXTPSyntaxEditRowCol& GetStart() const { return m_start; }
    const CXTPSyntaxEditRowCol& GetEnd() const { return m_end; }

protected:
    // The three edits, without undo records, each telling the parse engine;
    // they return the result flags and widen [first, last].
    int DoInsertText(const CString& strText, CXTPSyntaxEditRowCol& first, CXTPSyntaxEditRowCol& last,
                     CXTPSyntaxEditCaretTarget* pCaret);
    int DoDeleteText(CXTPSyntaxEditRowCol& first, CXTPSyntaxEditRowCol& last, CXTPSyntaxEditCaretTarget* pCaret);
    int DoWriteOver(const CString& strText, CXTPSyntaxEditRowCol& first, CXTPSyntaxEditRowCol& last,
                    CXTPSyntaxEditCaretTarget* pCaret);

    CXTPSyntaxEditBufferManager* m_pBuffer;  // not owned
    CString m_strText;
    CXTPSyntaxEditRowCol m_start;
    CXTPSyntaxEditRowCol m_end;

private:
    int Flags(int nAction, int nRowsChanged) const;
    void WidenRange(CXTPSyntaxEditRowCol& first, CXTPSyntaxEditRowCol& last) const;
};

class CXTPSyntaxEditInsertStringCommand : public CXTPSyntaxEditBufferCommand
{
    DECLARE_DYNAMIC(CXTPSyntaxEditInsertStringCommand)

public:
    CXTPSyntaxEditInsertStringCommand(CXTPSyntaxEditBufferManager* pBuffer, const CString& strText,
                                      const CXTPSyntaxEditRowCol& start, const CXTPSyntaxEditRowCol& end);

    int Execute(CXTPSyntaxEditRowCol& first, CXTPSyntaxEditRowCol& last, CXTPSyntaxEditCaretTarget* pCaret) override;
    int Undo(CXTPSyntaxEditRowCol& first, CXTPSyntaxEditRowCol& last, CXTPSyntaxEditCaretTarget* pCaret) override;
};

class CXTPSyntaxEditDeleteStringCommand : public CXTPSyntaxEditBufferCommand
{
    DECLARE_DYNAMIC(CXTPSyntaxEditDeleteStringCommand)

public:
    CXTPSyntaxEditDeleteStringCommand(CXTPSyntaxEditBufferManager* pBuffer, const CString& strText,
                                      const CXTPSyntaxEditRowCol& start, const CXTPSyntaxEditRowCol& end);

    int Execute(CXTPSyntaxEditRowCol& first, CXTPSyntaxEditRowCol& last, CXTPSyntaxEditCaretTarget* pCaret) override;
    int Undo(CXTPSyntaxEditRowCol& first, CXTPSyntaxEditRowCol& last, CXTPSyntaxEditCaretTarget* pCaret) override;
};

class CXTPSyntaxEditReplaceStringCommand : public CXTPSyntaxEditBufferCommand
{
    DECLARE_DYNAMIC(CXTPSyntaxEditReplaceStringCommand)

public:
    CXTPSyntaxEditReplaceStringCommand(CXTPSyntaxEditBufferManager* pBuffer, const CString& strText,
                                       const CString& strReplacedText, const CXTPSyntaxEditRowCol& start,
                                       const CXTPSyntaxEditRowCol& end);

    int Execute(CXTPSyntaxEditRowCol& first, CXTPSyntaxEditRowCol& last, CXTPSyntaxEditCaretTarget* pCaret) override;
    int Undo(CXTPSyntaxEditRowCol& first, CXTPSyntaxEditRowCol& last, CXTPSyntaxEditCaretTarget* pCaret) override;

    const CString& GetReplacedText() const { return m_strReplacedText; }

private:
    CString m_strReplacedText;
};
