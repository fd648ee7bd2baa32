// The block chain between parses: moving and marking blocks after an edit,
// and the parse of the visible rows into a private chain of block copies.
#include "CXTPSyntaxEditHighlightSchema.h"

#include "CXTPSyntaxEditTextStream.h"

#include <algorithm>
#include <climits>

namespace
{
// An edit waits this long for the chain; drawing and the screen parse 30 ms.
const DWORD kEditLockTimeout = 5000;
const DWORD kScreenLockTimeout = 30;

enum
{
    kEditInserted = 1,
    kEditDeleted = 2
};

// An edit, as the adjustment of each block sees it.
struct CEditShift
{
    BOOL bDelete = FALSE;
    int64_t keyS = 0;
    int64_t keyE = 0;
    CXTPSyntaxEditRowCol posS;
    CXTPSyntaxEditRowCol posE;
    int nRows = 0;     // row delta, negative for a deletion
    int nCols = 0;     // column delta on the edit row
    int nEditRow = 0;  // E's row for an insertion, S's for a deletion
};

void Reopen(CXTPSyntaxEditParsedBlock* pBlock) { pBlock->SetEnd(CXTPSyntaxEditRowCol(0, 0)); }

// A block whose start text was deleted starts where the deletion did, so
// that the chain stays in the order of block starts while the blocks after
// the deletion move back.
void Break(CXTPSyntaxEditParsedBlock* pBlock, const CEditShift& edit)
{
    if (edit.bDelete && edit.posS.IsLessOrEqual(pBlock->GetStart()))
        pBlock->SetStart(edit.posS);
    pBlock->MarkBroken();
}

// Moves the end for an edit: a reach noted for the block stays noted.
void KeepReachNoted(CXTPSyntaxEditParsedBlock* pBlock, const CXTPSyntaxEditRowCol& posEnd)
{
    BOOL bNoted = pBlock->m_bReachNoted;
    pBlock->SetEnd(posEnd);
    pBlock->m_bReachNoted = bNoted;
}

// Adds the rows and, on the edit row, the columns to the end.
void MoveEnd(CXTPSyntaxEditParsedBlock* pBlock, const CEditShift& edit)
{
    if (pBlock->IsOpen())
        return;
    CXTPSyntaxEditRowCol posEnd = pBlock->GetEnd();
    posEnd.nLine += edit.nRows;
    if (posEnd.nLine < pBlock->GetStart().nLine)
    {
        pBlock->MarkBroken();
        return;
    }
    if (posEnd.nLine == edit.nEditRow)
        posEnd.nCol = std::max(posEnd.nCol + edit.nCols, 0);
    KeepReachNoted(pBlock, posEnd);
}

// Moves the whole block; FALSE when nothing from here on can move.
BOOL MoveWhole(CXTPSyntaxEditParsedBlock* pBlock, const CEditShift& edit)
{
    BOOL bOpen = pBlock->IsOpen();
    CXTPSyntaxEditRowCol posStart = pBlock->GetStart();
    CXTPSyntaxEditRowCol posEnd = pBlock->GetEnd();
    if (edit.nRows == 0 && posStart.nLine != edit.nEditRow && (bOpen || posEnd.nLine != edit.nEditRow))
        return FALSE;
    posStart.nLine += edit.nRows;
    if (posStart.nLine == edit.nEditRow)
        posStart.nCol = std::max(posStart.nCol + edit.nCols, 0);
    pBlock->SetStart(posStart);
    if (!bOpen)
    {
        posEnd.nLine += edit.nRows;
        if (posEnd.nLine == edit.nEditRow)
            posEnd.nCol = std::max(posEnd.nCol + edit.nCols, 0);
        KeepReachNoted(pBlock, posEnd);
    }
    return TRUE;
}

// How far a whole block reached before the edit, as a bound after it:
// its end row moved down by inserted rows (not up by deleted ones), to the
// row's end; nothing for a block with no sound end.
CXTPSyntaxEditRowCol ReachAfter(const CXTPSyntaxEditParsedBlock* pBlock, const CEditShift& edit)
{
    if (pBlock->IsOpen() || pBlock->IsBroken())
        return CXTPSyntaxEditRowCol();
    return CXTPSyntaxEditRowCol(pBlock->GetEnd().nLine + std::max(edit.nRows, 0), INT_MAX);
}

// What happens to one block: 'b' broken, 'r' reopened, 'e' end moved,
// 'w' moved whole, '-' left alone.
char Classify(const CXTPSyntaxEditParsedBlock* pBlock, const CEditShift& edit, BOOL bFirstPass)
{
    int64_t keyStart = XTPLexKey(pBlock->GetStart());
    int64_t keyTagEnd = keyStart + pBlock->m_nStartTagWidth;
    // An open block reaches to the end of the text.
    int64_t keyEnd = pBlock->IsOpen() ? INT64_MAX / 2 : XTPLexKey(pBlock->GetEnd());
    int64_t ewPlus = std::max<int64_t>(pBlock->m_nEndTagWidth, 0);
    int64_t ewMinus = std::min<int64_t>(pBlock->m_nEndTagWidth, 0);
    if (edit.bDelete)
    {
        if (bFirstPass ? (edit.posS.IsLessOrEqual(pBlock->GetStart()) && pBlock->GetStart() < edit.posE)
                       : (pBlock->GetStart() < edit.posE && edit.keyS < keyTagEnd))
            return 'b';
        if (bFirstPass ? !(keyTagEnd > edit.keyS || edit.keyE > keyEnd - ewPlus)
                       : (keyTagEnd <= edit.keyS && edit.keyE <= keyEnd - ewPlus))
            return 'e';
        if (edit.keyE > keyEnd - ewPlus && edit.keyS <= keyEnd - ewMinus)
            return 'r';
        return (!bFirstPass && edit.posE.IsLessOrEqual(pBlock->GetStart())) ? 'w' : '-';
    }
    if (pBlock->GetStart() < edit.posS && edit.keyS < keyTagEnd)
        return 'b';
    if (keyTagEnd <= edit.keyS && edit.keyS <= keyEnd - ewPlus)
        return 'e';
    if (keyEnd - ewPlus < edit.keyS && edit.keyS <= keyEnd - ewMinus)
        return 'r';
    return (!bFirstPass && edit.posS.IsLessOrEqual(pBlock->GetStart())) ? 'w' : '-';
}
}  // namespace

int CXTPSyntaxEditHighlightSchema::OnTextChanged(const CXTPSyntaxEditRowCol& posStart,
                                                 const CXTPSyntaxEditRowCol& posEnd, int nAction)
{
    CSingleLock lock(&m_chainLock);
    if (!lock.Lock(kEditLockTimeout))
        return 1;
    CXTPSyntaxEditParsedBlock* pB = FindBlockNear(posStart, nullptr, m_ptrFirstBlock);
    if (!pB)
        return 0;
    m_ptrLookupHint.SetPtr(pB);

    CEditShift edit;
    edit.bDelete = nAction == kEditDeleted;
    edit.posS = posStart;
    edit.posE = posEnd;
    edit.keyS = XTPLexKey(posStart);
    edit.keyE = XTPLexKey(posEnd);
    edit.nRows = posEnd.nLine - posStart.nLine;
    edit.nCols = posEnd.nCol - posStart.nCol;
    if (edit.bDelete)
    {
        edit.nRows = -edit.nRows;
        edit.nCols = -edit.nCols;
    }
    edit.nEditRow = edit.bDelete ? posStart.nLine : posEnd.nLine;
    // The last row of the text before the edit that the edit touched.
    const int nLastEditRow = edit.bDelete ? posEnd.nLine : posStart.nLine;

    // A later edit before the damage is parsed again keeps the earlier start.
    if (m_posDamaged.IsSet() && posStart < m_posDamaged)
        m_posDamaged = posStart;
    // Text removed before the resume point moves it up: it goes back to the
    // edit, which is sound (the rows before the edit did not move).
    if (edit.bDelete && m_posResume.IsSet() && posStart < m_posResume)
        m_posResume = posStart;
    // The reach noted for blocks the edits took apart stays a bound: text
    // inserted before it moves it down.
    if (!edit.bDelete && m_posReparentEnd.IsSet() && posStart.IsLessOrEqual(m_posReparentEnd))
        m_posReparentEnd = CXTPSyntaxEditRowCol(m_posReparentEnd.nLine + edit.nRows, INT_MAX);
    // A block left open or broken had its old children up to its old end:
    // the re-parse checks their parents that far, not to the end of the text.
    int nResult = 0;
    for (CXTPSyntaxEditParsedBlock* p = pB; p; p = p->m_ptrParent)
    {
        BOOL bIsB = p == pB;
        CXTPSyntaxEditRowCol posReach = ReachAfter(p, edit);
        switch (Classify(p, edit, TRUE))
        {
        case 'b':
            NoteDamage(p);
            Break(p, edit);
            nResult |= bIsB ? 0x102 : 0x002;
            break;
        case 'r':
            NoteDamage(p);
            Reopen(p);
            nResult |= bIsB ? 0x102 : 0x002;
            break;
        case 'e':
            MoveEnd(p, edit);
            if (bIsB)
                nResult |= 0x100;
            break;
        default:
            break;
        }
        if (posReach.IsSet())
            NoteReach(p, posReach);
    }
    for (CXTPSyntaxEditParsedBlock* p = (nResult & 0x100) ? static_cast<CXTPSyntaxEditParsedBlock*>(pB->m_ptrNext) : pB;
         p; p = p->m_ptrNext)
    {
        // A block that starts on a row after the edit's last one moves by the
        // rows alone, and so does every block after it: the index moves them
        // together.
        if (edit.nRows != 0 && p->GetStart().nLine > nLastEditRow)
        {
            m_index.MoveRowsFrom(p, edit.nRows);
            break;
        }
        char cAction = Classify(p, edit, FALSE);
        CXTPSyntaxEditRowCol posReach = cAction == 'w' || cAction == '-' ? CXTPSyntaxEditRowCol() : ReachAfter(p, edit);
        if (cAction == 'b')
        {
            NoteDamage(p);
            Break(p, edit);
            nResult |= 0x002;
        }
        else if (cAction == 'r')
        {
            NoteDamage(p);
            Reopen(p);
            nResult |= 0x002;
        }
        else if (cAction == 'e')
        {
            MoveEnd(p, edit);
        }
        else if (cAction == 'w' && !MoveWhole(p, edit))
        {
            break;
        }
        if (posReach.IsSet())
            NoteReach(p, posReach);
    }
    return nResult;
}

void CXTPSyntaxEditHighlightSchema::NoteReach(CXTPSyntaxEditParsedBlock* pBlock, const CXTPSyntaxEditRowCol& posReach)
{
    if (!(pBlock->IsOpen() || pBlock->IsBroken()))
        return;
    if (m_posReparentEnd < posReach)
        m_posReparentEnd = posReach;
    if (!pBlock->m_bReachNoted)
        m_arReachNoted.emplace_back(pBlock);
    pBlock->m_bReachNoted = TRUE;
}

void CXTPSyntaxEditHighlightSchema::ClearReaches()
{
    for (CXTPSyntaxEditBlockRef& ptrNoted : m_arReachNoted)
        ptrNoted->m_bReachNoted = FALSE;
    m_arReachNoted.clear();
}

void CXTPSyntaxEditHighlightSchema::NoteDamage(CXTPSyntaxEditParsedBlock* pBlock)
{
    if (!m_posDamaged.IsSet() || pBlock->GetStart() < m_posDamaged)
        m_posDamaged = pBlock->GetStart();
}

CXTPSyntaxEditParsedBlock* CXTPSyntaxEditHighlightSchema::CopyBlockForFullSet(CXTPSyntaxEditParsedBlock* pBlock)
{
    if (!pBlock || !pBlock->m_ptrClass)
        return nullptr;
    int nID = pBlock->m_ptrClass->GetAttributeInt("ClassID", FALSE, -1);
    CXTPSyntaxEditRuleRef ptrClass;
    ptrClass.Attach(FindClassByID(m_pClassTree->GetClassList(FALSE), nID));
    if (!ptrClass)
        return nullptr;
    CXTPSyntaxEditParsedBlock* pCopy = CreateBlock();
    if (!pCopy)
        return nullptr;
    pCopy->m_ptrClass = ptrClass;
    pCopy->SetStart(pBlock->GetStart());
    pCopy->SetEnd(pBlock->GetEnd());
    pCopy->m_nDepth = pBlock->m_nDepth;
    return pCopy;
}

CXTPSyntaxEditBlockRef CXTPSyntaxEditHighlightSchema::OpenTopBlock(CXTPSyntaxEditTextStream* pStream)
{
    CXTPSyntaxEditRuleRefArray* pClasses = m_pClassTree->GetClassList(FALSE);
    for (INT_PTR i = 0; i < pClasses->GetSize(); ++i)
    {
        CXTPSyntaxEditBlockRef ptrBlock;
        int nResult = pClasses->GetAt(i)->Match(pStream, this, ptrBlock, nullptr);
        if ((nResult & xtpLexRunStarted) && ptrBlock)
            return ptrBlock;
    }
    return CXTPSyntaxEditBlockRef();
}

BOOL CXTPSyntaxEditHighlightSchema::FindScreenStart(CXTPSyntaxEditTextStream* pStream, int nFirstRow, int,
                                                    CXTPSyntaxEditBlockRef& ptrOuter, CXTPSyntaxEditBlockRef& ptrInner)
{
    CSingleLock lock(&m_chainLock, TRUE);
    ptrOuter.Release();
    ptrInner.Release();
    CXTPSyntaxEditRowCol posFirst(nFirstRow, 0);
    if (m_ptrCurrentNew)
    {
        CXTPSyntaxEditParsedBlock* pFurthest = GetFurthestBlock();
        CXTPSyntaxEditRowCol posReached = !pFurthest ? CXTPSyntaxEditRowCol(0, 0)
                                          : pFurthest->IsOpen() ? pFurthest->GetStart()
                                                                : pFurthest->GetEnd();
        if (posReached < posFirst)
            return FALSE;
    }
    if (!m_ptrFirstBlock)
    {
        if (nFirstRow != 1 || !pStream)
            return FALSE;
        pStream->Reset();
        ptrInner = OpenTopBlock(pStream);
        ptrOuter = ptrInner;
        return ptrInner ? TRUE : FALSE;
    }

    // The innermost block around the start of the first row: the last block
    // starting before it, or the nearest block around that one.
    CXTPSyntaxEditParsedBlock* pFound =
        FindBlockNear(CXTPSyntaxEditRowCol(nFirstRow - 1, INT_MAX), nullptr, m_ptrFirstBlock);
    while (pFound && !(pFound->GetStart() < posFirst && (pFound->IsOpen() || posFirst.IsLessOrEqual(pFound->GetEnd()))))
        pFound = pFound->m_ptrParent;
    if (!pFound)
        pFound = m_ptrFirstBlock;

    CXTPSyntaxEditBlockRef ptrCopy;
    ptrCopy.Attach(CopyBlockForFullSet(pFound));
    if (!ptrCopy)
        return FALSE;
    ptrInner = ptrCopy;
    for (CXTPSyntaxEditParsedBlock* p = pFound->m_ptrParent; p; p = p->m_ptrParent)
    {
        CXTPSyntaxEditBlockRef ptrAncestor;
        ptrAncestor.Attach(CopyBlockForFullSet(p));
        if (!ptrAncestor)
        {
            CloseChain(ptrCopy, nullptr);
            ptrInner.Release();
            return FALSE;
        }
        ptrCopy->m_ptrParent = ptrAncestor;
        ptrCopy->m_ptrPrev = ptrAncestor;
        ptrAncestor->m_ptrNext = ptrCopy;
        ptrCopy = ptrAncestor;
    }
    ptrOuter = ptrCopy;
    return TRUE;
}

int CXTPSyntaxEditHighlightSchema::ParseInBlock(CXTPSyntaxEditTextStream* pStream, CXTPSyntaxEditParsedBlock* pBlock,
                                                CXTPSyntaxEditScreenLimit* pLimit)
{
    if (!pStream || !pBlock || !pBlock->m_ptrClass || !pLimit)
        return xtpLexRunFailed;
    CXTPSyntaxEditLexRule* pClass = pBlock->m_ptrClass;
    BOOL bProgress = FALSE;
    BOOL bWasEOF = FALSE;
    for (;;)
    {
        BOOL bEOF = pStream->IsEOF();
        if (bEOF && bWasEOF)
            break;
        bWasEOF = bEOF;
        CXTPSyntaxEditBlockRef ptrRef(pBlock);
        int nResult = pClass->Match(pStream, this, ptrRef, pLimit);
        if (nResult & (xtpLexRunFailed | xtpLexRunBroken))
            return nResult;
        BOOL bClosed = (nResult & xtpLexRunEnded) != 0;
        if (bClosed)
        {
            CSingleLock lock(&m_chainLock, TRUE);
            pBlock->CloseOpenChildren(nullptr);
        }
        else if (!(nResult & xtpLexRunConsumed))
        {
            Skip(pStream, pClass, pLimit, 1);
        }
        if (nResult & xtpLexRunConsumed)
            bProgress = TRUE;
        if (bClosed)
            return (pStream->IsEOF() ? xtpLexRunFinished : 0) | (bProgress ? xtpLexRunConsumed : 0);
        if (pStream->GetCurPos().nLine > pLimit->nLastRow)
            break;
    }
    CSingleLock lock(&m_chainLock, TRUE);
    pBlock->SetEnd(pStream->GetCurPos());
    pBlock->CloseOpenChildren(nullptr);
    return xtpLexRunFinished;
}

BOOL CXTPSyntaxEditHighlightSchema::ParseScreen(CXTPSyntaxEditTextStream* pStream, int nFirstRow, int nLastRow,
                                                CXTPSyntaxEditBlockRef& ptrHead)
{
    ptrHead.Release();
    if (!pStream || nFirstRow < 1)
        return FALSE;
    CSingleLock lock(&m_chainLock);
    if (!lock.Lock(kScreenLockTimeout))
        return FALSE;
    CXTPSyntaxEditBlockRef ptrOuter, ptrInner;
    if (!FindScreenStart(pStream, nFirstRow, nLastRow, ptrOuter, ptrInner))
        return FALSE;

    // The caller's head is a block of its own that nothing in the chain
    // points back at, so that its last release can close the chain.
    CXTPSyntaxEditBlockRef ptrOwner;
    ptrOwner.Attach(CreateBlock());
    if (!ptrOwner)
    {
        CloseChain(ptrOuter, nullptr);
        return FALSE;
    }
    ptrOwner->m_bOwnsChain = TRUE;
    ptrOwner->m_ptrClass = ptrOuter->m_ptrClass;
    ptrOwner->SetStart(ptrOuter->GetStart());
    ptrOwner->SetEnd(ptrOuter->GetEnd());
    ptrOwner->m_ptrNext = ptrOuter;

    if (!pStream->SeekTo(CXTPSyntaxEditRowCol(nFirstRow, 0)))
        return FALSE;
    CXTPSyntaxEditScreenLimit limit;
    limit.nFirstRow = nFirstRow;
    limit.nLastRow = nLastRow;
    limit.ptrLastBlock = ptrInner;
    if (m_pClassTree->GetClassList(FALSE)->IsEmpty() || pStream->IsEOF())
    {
        ptrHead = ptrOwner;
        return TRUE;
    }
    CXTPSyntaxEditBlockRef ptrCurrent = ptrInner;
    for (;;)
    {
        int nResult = ParseInBlock(pStream, ptrCurrent, &limit);
        if (nResult & xtpLexRunFailed)
            return FALSE;
        if (nResult & xtpLexRunBroken)
            break;
        if (!pStream->IsEOF() && !(nResult & xtpLexRunConsumed))
            Skip(pStream, ptrCurrent->m_ptrClass, &limit, 1);
        if (pStream->GetCurPos().nLine > nLastRow)
            break;
        if (ptrCurrent->m_ptrParent)
        {
            CXTPSyntaxEditBlockRef ptrParent = ptrCurrent->m_ptrParent;
            ptrCurrent = ptrParent;
        }
        if (pStream->IsEOF())
            break;
    }
    ptrHead = ptrOwner;
    return TRUE;
}
