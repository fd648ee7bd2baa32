#pragma once

#include "CCmdTarget.h"
#include "CXTPBlockPool.h"
#include "CXTPSyntaxEditBlockIndex.h"
#include "CXTPSyntaxEditLexRule.h"
#include "CXTPSyntaxEditObjectRef.h"
#include "CXTPSyntaxEditRowCol.h"
#include "CXTPSyntaxEditScreenSchema.h"

#include <cstdint>
#include <new>
#include <vector>

class CXTPSyntaxEditHighlightSchema;
class CXTPSyntaxEditParsedBlock;

typedef CXTPSyntaxEditRefT<CXTPSyntaxEditParsedBlock> CXTPSyntaxEditBlockRef;

// The lexer's position key: row in the high 32 bits, column in the low, so
// that keys of any row and column compare as positions do and differences
// of keys on one row are column counts. (CXTPSyntaxEditRowCol::GetKey packs
// 12 bits of column and aliases long rows; the lexer does not use it.)
inline int64_t XTPLexKey(const CXTPSyntaxEditRowCol& pos)
{
    return (static_cast<int64_t>(pos.nLine) << 32) + static_cast<uint32_t>(pos.nCol);
}

// One block of text found by the lexer, kept in the text schema's chain in
// the order of block starts. The end is the block's last character,
// inclusive; an end with row 0 marks a block still open, an end before the
// start a block broken by an edit. The tag widths are key differences (see
// XTPLexKey), so they stay exact for rows of any length.
//
// Blocks are reference counted; the chain links them both ways, so a chain
// is torn down by Close on each block (CXTPSyntaxEditHighlightSchema does
// it, and a screen chain's head does it on its last release).
class CXTPSyntaxEditParsedBlock : public CXTPSyntaxEditScreenBlock
{
public:
    CXTPSyntaxEditParsedBlock() = default;
    ~CXTPSyntaxEditParsedBlock() override = default;

    // A whole parse makes and drops hundreds of thousands of blocks: their
    // memory comes from the block pool, and a block's memory goes back
    // there only when its last reference is released.
    static void* operator new(std::size_t nSize) { return CXTPBlockPool::Allocate(nSize); }
    static void* operator new(std::size_t nSize, const std::nothrow_t&) noexcept
    {
        try
        {
            return CXTPBlockPool::Allocate(nSize);
        }
        catch (const std::bad_alloc&)
        {
            return nullptr;
        }
    }
    static void operator delete(void* pBlock, std::size_t nSize) noexcept { CXTPBlockPool::Free(pBlock, nSize); }

    // The rows as the edit control sees them; an open block reaches the end.
    int GetStartRow() const override { return m_posStartIn.nLine + RowBase(); }
    int GetEndRow() const override { return GetEndRowOrMax(); }

    // Drops every reference: class, parent, neighbours and last child.
    virtual void Close();
    // The other block's class has the same name (any letter case).
    virtual BOOL IsSameClass(const CXTPSyntaxEditParsedBlock* pOther) const;
    // Both closed, and this block's range holds the other's.
    virtual BOOL Contains(const CXTPSyntaxEditParsedBlock* pOther) const;
    // No class, parent, neighbours or last child: closed down.
    virtual BOOL IsEmpty() const;
    // Gives every open descendant this block's end and end-tag width,
    // announcing each through the schema when one is given; returns how many.
    virtual int CloseOpenChildren(CXTPSyntaxEditHighlightSchema* pSchema);
    // The nearest earlier block whose parent is this block, walking back
    // from pChild; null on reaching this block.
    virtual CXTPSyntaxEditParsedBlock* PreviousChild(CXTPSyntaxEditParsedBlock* pChild) const;

    // The start and the end as positions in the text. An end with row 0 or
    // less is a missing end: it stays where it is when rows move.
    const CXTPSyntaxEditRowCol GetStart() const
    {
        return CXTPSyntaxEditRowCol(m_posStartIn.nLine + RowBase(), m_posStartIn.nCol);
    }
    const CXTPSyntaxEditRowCol GetEnd() const
    {
        return IsOpen() ? m_posEndIn : CXTPSyntaxEditRowCol(m_posEndIn.nLine + RowBase(), m_posEndIn.nCol);
    }
    void SetStart(const CXTPSyntaxEditRowCol& pos)
    {
        m_posStartIn = CXTPSyntaxEditRowCol(pos.nLine - RowBase(), pos.nCol);
    }
    void SetEnd(const CXTPSyntaxEditRowCol& pos)
    {
        m_bReachNoted = FALSE;
        m_bEndMissing = pos.nLine <= 0;
        m_posEndIn = m_bEndMissing ? pos : CXTPSyntaxEditRowCol(pos.nLine - RowBase(), pos.nCol);
    }
    // Adds rows to the start and to an end that is there.
    void MoveRows(int nRows)
    {
        m_posStartIn.nLine += nRows;
        if (!m_bEndMissing)
            m_posEndIn.nLine += nRows;
    }

    BOOL IsOpen() const { return m_bEndMissing; }
    BOOL IsBroken() const { return !IsOpen() && m_posEndIn < m_posStartIn; }
    // The end as a row for range tests: a missing end counts as the last row.
    int GetEndRowOrMax() const { return IsOpen() ? 2147483647 : m_posEndIn.nLine + RowBase(); }
    void MarkBroken()
    {
        m_bReachNoted = FALSE;
        m_bEndMissing = FALSE;
        m_posEndIn = CXTPSyntaxEditRowCol(m_posStartIn.nLine, m_posStartIn.nCol - 1);
    }

    CXTPSyntaxEditRuleRef m_ptrClass;
    CXTPSyntaxEditBlockRef m_ptrParent;
    CXTPSyntaxEditBlockRef m_ptrPrev;
    CXTPSyntaxEditBlockRef m_ptrNext;
    int64_t m_nStartTagWidth = 0;
    int64_t m_nEndTagWidth = 0;
    CXTPSyntaxEditBlockRef m_ptrLastChild;
    // Number of enclosing blocks, set when the block is linked; the parse
    // opens no children inside a block at the nesting limit.
    int m_nDepth = 0;
    // The parse ended the block elsewhere and has not yet run through.
    BOOL m_bEndMoved = FALSE;
    // An edit broke or reopened the block, and the schema noted how far it
    // reached before: taking it out leaves the parents of the blocks after
    // that reach alone. A new end clears it.
    BOOL m_bReachNoted = FALSE;
    // A screen chain's head closes the chain on its last release.
    BOOL m_bOwnsChain = FALSE;

    // The block's links on the levels of the schema's chain index above the
    // chain itself (CXTPSyntaxEditBlockIndex); not references.
    struct CSkipLink
    {
        CXTPSyntaxEditParsedBlock* pNext = nullptr;
        CXTPSyntaxEditParsedBlock* pPrev = nullptr;
    };
    // The links of those levels, none for most blocks. Their memory comes
    // from the block pool: a whole parse gives a quarter of its blocks
    // levels.
    class CSkipLinks
    {
    public:
        CSkipLinks() = default;
        CSkipLinks(const CSkipLinks&) = delete;
        CSkipLinks& operator=(const CSkipLinks&) = delete;
        ~CSkipLinks() { clear(); }

        size_t size() const { return m_nLevels; }
        CSkipLink& operator[](size_t i) { return m_pLinks[i]; }
        const CSkipLink& operator[](size_t i) const { return m_pLinks[i]; }
        // nLevels empty links in place of the old ones.
        void assign(size_t nLevels)
        {
            clear();
            if (nLevels == 0)
                return;
            m_pLinks = static_cast<CSkipLink*>(CXTPBlockPool::Allocate(nLevels * sizeof(CSkipLink)));
            for (size_t i = 0; i < nLevels; ++i)
                new (&m_pLinks[i]) CSkipLink();
            m_nLevels = nLevels;
        }
        void clear()
        {
            if (m_pLinks)
                CXTPBlockPool::Free(m_pLinks, m_nLevels * sizeof(CSkipLink));
            m_pLinks = nullptr;
            m_nLevels = 0;
        }

    private:
        CSkipLink* m_pLinks = nullptr;
        size_t m_nLevels = 0;
    };
    CSkipLinks m_arSkip;
    BOOL m_bIndexed = FALSE;  // in the schema's chain index
    // The run of neighbouring blocks whose rows the index moves together;
    // null outside the index.
    CXTPSyntaxEditBlockRun* m_pRun = nullptr;

protected:
    void OnFinalRelease() override;

private:
    friend class CXTPSyntaxEditBlockIndex;

    int RowBase() const { return m_pRun ? m_pRun->nRowBase : 0; }
    // Moves the block into another run (null: none), keeping its rows.
    void Rebase(CXTPSyntaxEditBlockRun* pRun)
    {
        MoveRows(RowBase() - (pRun ? pRun->nRowBase : 0));
        m_pRun = pRun;
    }

    // The rows here are counted from the run's base row (see
    // CXTPSyntaxEditBlockIndex), so that moving the blocks after an edit
    // moves the runs' bases, not each block.
    CXTPSyntaxEditRowCol m_posStartIn;
    CXTPSyntaxEditRowCol m_posEndIn;
    BOOL m_bEndMissing = TRUE;
};
