// The parse of a text into the schema's block chain: a whole parse with the
// top-level classes, or an incremental one that resumes at the nearest block
// before the edited range that still opens, and splices its new blocks into
// the old chain until it meets the old chain again.
#include "CXTPSyntaxEditHighlightSchema.h"

#include "CXTPSyntaxEditLexGlobalState.h"
#include "CXTPSyntaxEditTextStream.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace
{
// Bytes loaded to read the character a class may open at.
const int kTagLookahead = 512;
// Bytes searched for an active tag while skipping.
const int kSkipLookahead = 1024;
// Characters passed over in one step of the stream while skipping.
const int kSkipRun = 64;
// Blocks walked from a look-up's hint before the chain's index is asked.
const int kNearSteps = 16;
// Characters before an edit that a tag reaching into it may start at.
const int kTagReach = 64;

const int kStopBits = xtpLexRunFailed | xtpLexRunFinished | xtpLexRunBroken;

// The index of the lowest set bit of a non-zero mask.
int CountTrailingZeros(std::uint64_t mask) { return __builtin_ctzll(mask); }

// FALSE when the class's active tags decide its match and none of them
// begins at the stream's position (searched as Skip searches): the match of
// its open block would find nothing there.
BOOL MayMatchInBlock(CXTPSyntaxEditTextStream* pStream, CXTPSyntaxEditLexRule* pClass)
{
    if (pStream->IsEOF() || !pClass->AreActiveTagsDeciding())
        return TRUE;
    CXTPSyntaxEditLexValueList* pTags = pClass->GetActiveTags();
    if (!pTags || pTags->IsEmpty() || pTags->GetTagTrees().IsEmpty())
        return TRUE;
    const CXTPSyntaxEditLexTagTreePair& trees = pTags->GetTagTrees();
    const char* pText = pStream->Peek(kSkipLookahead);
    int nLoaded = std::min(pStream->GetBufferedBytes(), kSkipLookahead);
    if (nLoaded < 1)
        return TRUE;
    if (!trees.MayStartWith(static_cast<unsigned char>(pText[0])))
        return FALSE;
    return trees.MatchLength(TRUE, pText, nLoaded, TRUE, FALSE) > 0;
}
}  // namespace

CXTPSyntaxEditParsedBlock* CXTPSyntaxEditHighlightSchema::CreateBlock()
{
    return new (std::nothrow) CXTPSyntaxEditParsedBlock;
}

CXTPSyntaxEditParsedBlock* CXTPSyntaxEditHighlightSchema::GetCurrentBlock(BOOL bAddRef)
{
    CSingleLock lock(&m_chainLock, TRUE);
    return m_ptrCurrentNew.GetInterface(bAddRef);
}

void CXTPSyntaxEditHighlightSchema::SetFurthestBlock(CXTPSyntaxEditParsedBlock* pBlock, BOOL bForce)
{
    CSingleLock lock(&m_chainLock, TRUE);
    if (!bForce && pBlock && m_ptrFurthest && pBlock->GetStart() < m_ptrFurthest->GetStart())
        return;
    m_ptrFurthest.SetPtr(pBlock);
}

CXTPSyntaxEditParsedBlock* CXTPSyntaxEditHighlightSchema::GetFurthestBlock(BOOL bAddRef)
{
    CSingleLock lock(&m_chainLock, TRUE);
    CXTPSyntaxEditParsedBlock* pBlock = m_ptrFurthest;
    if (!pBlock || (m_ptrCurrentNew && pBlock->GetStart() < m_ptrCurrentNew->GetStart()))
        pBlock = m_ptrCurrentNew;
    if (pBlock && bAddRef)
        pBlock->InternalAddRef();
    return pBlock;
}

CXTPSyntaxEditParsedBlock* CXTPSyntaxEditHighlightSchema::FindBlockNear(const CXTPSyntaxEditRowCol& pos,
                                                                        CXTPSyntaxEditParsedBlock* pHint,
                                                                        CXTPSyntaxEditParsedBlock* pHead)
{
    BOOL bSchemaChain = pHead && pHead == m_ptrFirstBlock;
    CXTPSyntaxEditParsedBlock* p = pHint;
    if (!p || p->IsEmpty() || (bSchemaChain && !p->m_bIndexed))
        p = (bSchemaChain && m_ptrLookupHint && m_ptrLookupHint->m_bIndexed)
                ? static_cast<CXTPSyntaxEditParsedBlock*>(m_ptrLookupHint)
                : pHead;
    if (!p)
        return nullptr;
    // A few steps from the hint find a neighbouring row; a farther place is
    // looked up in the chain's index instead of walking to it.
    if (bSchemaChain && !WalkNear(p, pos, kNearSteps))
        p = m_index.FindAtOrBefore(pos, pHead);
    // The index assumes the chain in the order of block starts; these walks
    // settle the answer where an edit left a block out of order.
    while (p->m_ptrPrev && pos < p->GetStart())
        p = p->m_ptrPrev;
    while (p->m_ptrNext && p->m_ptrNext->GetStart().IsLessOrEqual(pos))
        p = p->m_ptrNext;
    while (p->m_ptrPrev && p->m_ptrPrev->GetStart() == p->GetStart())
        p = p->m_ptrPrev;
    // The next look-up in the schema's chain starts here: the editor asks
    // for neighbouring rows, an edit for the place it just changed.
    if (bSchemaChain)
        m_ptrLookupHint.SetPtr(p);
    return p;
}

BOOL CXTPSyntaxEditHighlightSchema::WalkNear(CXTPSyntaxEditParsedBlock*& pBlock, const CXTPSyntaxEditRowCol& pos,
                                             int nSteps)
{
    CXTPSyntaxEditParsedBlock* p = pBlock;
    for (; nSteps > 0 && p->m_ptrPrev && pos < p->GetStart(); --nSteps)
        p = p->m_ptrPrev;
    for (; nSteps > 0 && p->m_ptrNext && p->m_ptrNext->GetStart().IsLessOrEqual(pos); --nSteps)
        p = p->m_ptrNext;
    pBlock = p;
    return (!p->m_ptrPrev || !(pos < p->GetStart())) && (!p->m_ptrNext || pos < p->m_ptrNext->GetStart());
}

CXTPSyntaxEditParsedBlock* CXTPSyntaxEditHighlightSchema::FindBlockAt(const CXTPSyntaxEditRowCol& pos)
{
    CSingleLock lock(&m_chainLock, TRUE);
    CXTPSyntaxEditParsedBlock* pBlock = FindBlockNear(pos, nullptr, m_ptrFirstBlock);
    m_ptrLookupHint.SetPtr(pBlock);
    if (pBlock)
        pBlock->InternalAddRef();
    return pBlock;
}

// Chain surgery (under the chain lock) ----------------------------------------

void CXTPSyntaxEditHighlightSchema::InsertAfter(CXTPSyntaxEditParsedBlock* pBlock, CXTPSyntaxEditParsedBlock* pNew)
{
    CXTPSyntaxEditBlockRef ptrNext = pBlock->m_ptrNext;
    pNew->m_ptrPrev.SetPtr(pBlock);
    pNew->m_ptrNext = ptrNext;
    if (ptrNext)
        ptrNext->m_ptrPrev.SetPtr(pNew);
    pBlock->m_ptrNext.SetPtr(pNew);
    if (pBlock->m_bIndexed)
        m_index.Insert(pNew);
}

void CXTPSyntaxEditHighlightSchema::InsertBefore(CXTPSyntaxEditParsedBlock* pBlock, CXTPSyntaxEditParsedBlock* pNew)
{
    CXTPSyntaxEditBlockRef ptrPrev = pBlock->m_ptrPrev;
    if (ptrPrev)
    {
        InsertAfter(ptrPrev, pNew);
        return;
    }
    pNew->m_ptrNext.SetPtr(pBlock);
    pBlock->m_ptrPrev.SetPtr(pNew);
    if (m_ptrFirstBlock == pBlock)
        m_ptrFirstBlock.SetPtr(pNew);
    if (pBlock->m_bIndexed)
        m_index.Insert(pNew);
}

void CXTPSyntaxEditHighlightSchema::RemoveBlock(CXTPSyntaxEditParsedBlock* pBlock)
{
    CXTPSyntaxEditBlockRef ptrKeep(pBlock);
    m_index.Remove(pBlock);
    CXTPSyntaxEditBlockRef ptrPrev = pBlock->m_ptrPrev;
    CXTPSyntaxEditBlockRef ptrNext = pBlock->m_ptrNext;
    if (ptrPrev)
        ptrPrev->m_ptrNext = ptrNext;
    if (ptrNext)
        ptrNext->m_ptrPrev = ptrPrev;
    if (m_ptrFirstBlock == pBlock)
        m_ptrFirstBlock = ptrNext;
    if (m_ptrLookupHint == pBlock)
        m_ptrLookupHint = ptrPrev ? ptrPrev : ptrNext;
    NoteChangedEnd(pBlock);
    pBlock->Close();
}

void CXTPSyntaxEditHighlightSchema::DropOldBlocksBefore(const CXTPSyntaxEditRowCol& pos,
                                                        CXTPSyntaxEditParsedBlock* pSameClass)
{
    CXTPSyntaxEditParsedBlock* pSplice = m_ptrCurrentNew ? m_ptrCurrentNew : m_ptrNewChainFirst;
    if (!pSplice)
        return;
    for (;;)
    {
        CXTPSyntaxEditParsedBlock* pNext = pSplice->m_ptrNext;
        if (!pNext)
            return;
        BOOL bBefore = pNext->GetStart() < pos;
        BOOL bSame = pSameClass && pNext->GetStart() == pos && pNext->IsSameClass(pSameClass);
        if (!bBefore && !bSame)
            return;
        RemoveBlock(pNext);
    }
}

// The parse ------------------------------------------------------------------------

int CXTPSyntaxEditHighlightSchema::ParseRange(int nClassSet, CXTPSyntaxEditTextStream* pStream,
                                              const CXTPSyntaxEditRowCol* pStart, const CXTPSyntaxEditRowCol* pEnd,
                                              BOOL bNotify)
{
    CSingleLock parseLock(&m_parseLock, TRUE);
    if (!pStream)
        return xtpLexRunFailed;
    const BOOL bRange = pStart && pStart->nLine != INT_MAX && pEnd && pEnd->IsSet();
    {
        CSingleLock lock(&m_chainLock, TRUE);
        m_parsedRange[0] = pStart ? *pStart : CXTPSyntaxEditRowCol(INT_MAX, 0);
        // A tag that began before the edit may end in it: the parse starts
        // far enough back for the longest tag.
        if (pStart && m_parsedRange[0].nCol >= kTagReach)
            m_parsedRange[0].nCol -= kTagReach;
        else if (pStart && m_parsedRange[0].nLine > 1)
            m_parsedRange[0] = CXTPSyntaxEditRowCol(m_parsedRange[0].nLine - 1, INT_MAX);
        else if (pStart)
            m_parsedRange[0].nCol = 0;
        // A block an edit opened or broke before the start changes what the
        // text after it is inside of: the parse starts there.
        if (m_posDamaged.IsSet() && m_posDamaged < m_parsedRange[0])
            m_parsedRange[0] = m_posDamaged;
        // A parse asked for later than where a broken-off parse stopped goes
        // on from there; one asked for before it may end before it.
        m_bBeforeResume = FALSE;
        if (m_posResume.IsSet())
        {
            if (m_posResume.IsLessOrEqual(m_parsedRange[0]))
                m_parsedRange[0] = m_posResume;
            else
                m_bBeforeResume = TRUE;
        }
        m_parsedRange[1] = pEnd ? *pEnd : CXTPSyntaxEditRowCol(0, 0);
        if (!m_bBeforeResume && m_posPendingEnd.IsSet() && m_parsedRange[1].IsSet() &&
            m_parsedRange[1] < m_posPendingEnd)
            m_parsedRange[1] = m_posPendingEnd;
        m_posBrokenAt.Clear();
        m_ptrNewChainFirst.Release();
        m_ptrCurrentNew.Release();
        m_ptrOldContinuation.Release();
        m_arOpenNew.clear();
        m_nOpenBlockBalance = 0;
        m_bSendBlockNotifications = bNotify;
        m_bResumeUnclosed = FALSE;
    }

    CXTPSyntaxEditRowCol posAsked = m_parsedRange[0];
    int nResult = ParseWholeOrFromBlock(nClassSet, pStream);
    if (!(nResult & (xtpLexRunFailed | xtpLexRunBroken)) && m_bBeforeResume && m_bResumeOwedByRange)
    {
        // It met the old chain before where a broken-off parse of a range
        // stopped. That range is asked again as it was, from before the
        // resume point, so no later parse would go on from there: this one
        // does, over the text the broken-off parse left without blocks.
        {
            CSingleLock lock(&m_chainLock, TRUE);
            m_parsedRange[0] = m_posResume;
            m_parsedRange[1] = m_posPendingEnd;
            m_bBeforeResume = FALSE;
            m_posBrokenAt.Clear();
            m_ptrNewChainFirst.Release();
            m_ptrCurrentNew.Release();
            m_ptrOldContinuation.Release();
            m_arOpenNew.clear();
            m_nOpenBlockBalance = 0;
            m_bResumeUnclosed = FALSE;
        }
        pStream->Reset();
        nResult = ParseWholeOrFromBlock(nClassSet, pStream);
    }
    if (nResult & (xtpLexRunFailed | xtpLexRunBroken))
    {
        CSingleLock lock(&m_chainLock, TRUE);
        if ((nResult & xtpLexRunBroken) && m_posBrokenAt.IsSet())
        {
            // The blocks it made up to its last kept one are sound: the next
            // parse goes on from there (the edits before it were parsed).
            m_posDamaged.Clear();
            if (!m_bBeforeResume || !m_posResume.IsSet() || m_posBrokenAt < m_posResume)
            {
                m_posResume = m_posBrokenAt;
                // A parse of the rest of the text is asked again from the
                // resume point; a range is asked again from its own start.
                m_bResumeOwedByRange = bRange;
            }
        }
        else if (!m_posDamaged.IsSet() || posAsked < m_posDamaged)
        {
            // The next parse starts again where this one began.
            m_posDamaged = posAsked.nLine == INT_MAX ? CXTPSyntaxEditRowCol(1, 0) : posAsked;
        }
    }
    else if (m_bBeforeResume)
    {
        // It met the old chain before the resume point: the edits are parsed,
        // what the broken-off parse left is still to be done.
        CSingleLock lock(&m_chainLock, TRUE);
        m_posDamaged.Clear();
    }
    else
    {
        CSingleLock lock(&m_chainLock, TRUE);
        m_posResume.Clear();
        m_bResumeOwedByRange = FALSE;
        m_posDamaged.Clear();
        m_posPendingEnd.Clear();
        // A broken-off parse leaves its reach to the next one.
        m_posReparentEnd = CXTPSyntaxEditRowCol(0, 0);
        m_bReparentAll = FALSE;
        ClearReaches();
        for (CXTPSyntaxEditBlockRef& ptrMoved : m_arEndMoved)
            ptrMoved->m_bEndMoved = FALSE;
        m_arEndMoved.clear();
    }
    return nResult;
}

int CXTPSyntaxEditHighlightSchema::ParseWholeOrFromBlock(int nClassSet, CXTPSyntaxEditTextStream* pStream)
{
    CXTPSyntaxEditBlockRef ptrStart;
    ptrStart.Attach(FindBlockAt(m_parsedRange[0]));
    if (ptrStart)
    {
        int nResult = ParseFromBlock(pStream, ptrStart, FALSE);
        if (nResult != -1)
        {
            if (m_ptrNewChainFirst)
                FinishParse((nResult & (xtpLexRunFailed | xtpLexRunBroken)) != 0, pStream->IsEOF());
            return nResult;
        }
        // No block before the start opens again: the whole text is parsed
        // from its start, replacing the chain.
        DropBlocks();
        pStream->Reset();
    }

    CXTPSyntaxEditRuleRefArray* pClasses = m_pClassTree->GetClassList(nClassSet == 1);
    if (pClasses->IsEmpty())
        return xtpLexRunFinished;
    CXTPSyntaxEditLexRule* pFirstClass = pClasses->GetAt(0);
    BOOL bWasEOF = FALSE;
    for (;;)
    {
        // One step at the end of the text lets open classes close; a text
        // that has its outermost block opens no second one there.
        BOOL bEOF = pStream->IsEOF();
        if (bEOF && (bWasEOF || m_ptrFirstBlock))
            break;
        bWasEOF = bEOF;
        CXTPSyntaxEditParsedBlock* pParent = GetFirstBlock();
        int nResult = ParseClassList(pStream, pClasses, pParent, nullptr);
        if (nResult & kStopBits)
        {
            if (m_ptrNewChainFirst)
                FinishParse((nResult & (xtpLexRunFailed | xtpLexRunBroken)) != 0, pStream->IsEOF());
            return nResult;
        }
        if (pStream->IsEOF() || (nResult & xtpLexRunConsumed))
            continue;
        if (IsBreak())
            return xtpLexRunBroken;
        Skip(pStream, pFirstClass, nullptr, 1);
    }
    if (m_ptrNewChainFirst)
        FinishParse(FALSE, TRUE);
    return xtpLexRunFinished;
}

BOOL CXTPSyntaxEditHighlightSchema::ReopenBlock(CXTPSyntaxEditTextStream* pStream, CXTPSyntaxEditParsedBlock* pBlock)
{
    if (!pStream || !pBlock || !pBlock->m_ptrClass)
        return FALSE;
    if (!pStream->SeekTo(pBlock->GetStart(), [this]() { return IsBreak(); }))
        return FALSE;
    CXTPSyntaxEditBlockRef ptrTrial;
    int nResult = pBlock->m_ptrClass->Match(pStream, this, ptrTrial, nullptr);
    return (nResult & xtpLexRunStarted) && ptrTrial && !(nResult & xtpLexRunFailed);
}

int CXTPSyntaxEditHighlightSchema::ParseFromBlock(CXTPSyntaxEditTextStream* pStream,
                                                  CXTPSyntaxEditParsedBlock* pBlock, BOOL bResume)
{
    if (!pStream || !pBlock || !pBlock->m_ptrClass)
        return xtpLexRunFailed;
    if (bResume)
        return ResumeInBlock(pStream, pBlock);

    // The nearest block at or before the start that opens again.
    CXTPSyntaxEditBlockRef ptrP(pBlock);
    while (!ReopenBlock(pStream, ptrP))
    {
        CXTPSyntaxEditBlockRef ptrPrev;
        {
            CSingleLock lock(&m_chainLock, TRUE);
            ptrPrev = ptrP->m_ptrPrev;
        }
        if (!ptrPrev)
            return -1;
        ptrP = ptrPrev;
        if (IsBreak())
            return xtpLexRunBroken;
    }

    CXTPSyntaxEditBlockRef ptrX;
    {
        CSingleLock lock(&m_chainLock, TRUE);
        CXTPSyntaxEditRowCol& posEnd = m_parsedRange[1];
        if (posEnd.IsSet() && !ptrP->IsOpen() && posEnd < ptrP->GetEnd())
        {
            if (ptrP->m_ptrParent)
                posEnd = ptrP->GetEnd();
            else if (!ptrP->m_ptrNext)
                posEnd = ptrP->GetEnd();
            else if (!ptrP->m_ptrNext->IsOpen() && posEnd < ptrP->m_ptrNext->GetEnd())
                posEnd = ptrP->m_ptrNext->GetEnd();
        }
        m_parsedRange[0] = ptrP->GetStart();
    }
    if (!pStream->SeekTo(ptrP->GetStart(), [this]() { return IsBreak(); }))
        return IsBreak() ? xtpLexRunBroken : xtpLexRunFailed;
    {
        CSingleLock lock(&m_chainLock, TRUE);
        m_ptrNewChainFirst = ptrP->m_ptrPrev ? ptrP->m_ptrPrev : ptrP;
        m_bNewChainFirstOld = TRUE;
        m_ptrOldContinuation = m_ptrNewChainFirst->m_ptrNext;
        ptrX = ptrP->m_ptrParent ? ptrP->m_ptrParent : ptrP;
        if (ptrX == ptrP->m_ptrParent && !ptrX->IsOpen() && m_parsedRange[0].IsLessOrEqual(ptrX->GetEnd()) &&
            (!m_parsedRange[1].IsSet() || ptrX->GetEnd().IsLessOrEqual(m_parsedRange[1])))
            ++m_nOpenBlockBalance;
    }
    if (pStream->IsEOF())
        return xtpLexRunFinished;
    if (IsBreak())
        return xtpLexRunBroken;
    int nResult = ParseFromBlock(pStream, ptrX, TRUE);
    if (nResult & kStopBits)
        return nResult;
    return pStream->IsEOF() ? (xtpLexRunFinished | (nResult & xtpLexRunConsumed)) : nResult;
}

int CXTPSyntaxEditHighlightSchema::BreakInBlock(CXTPSyntaxEditTextStream* pStream, CXTPSyntaxEditParsedBlock* pBlock,
                                               const CXTPSyntaxEditRowCol& posOldEnd)
{
    // Broken off past the end the block had without meeting its end tag: that
    // end is gone (an edit took the tag), and the block holds the text after
    // it until a parse finds its end.
    CSingleLock lock(&m_chainLock, TRUE);
    if (!pBlock->IsOpen() && !pBlock->IsBroken() && pBlock->GetEnd() == posOldEnd &&
        posOldEnd < pStream->GetCurPos())
    {
        pBlock->SetEnd(CXTPSyntaxEditRowCol(0, 0));
        pBlock->m_nEndTagWidth = 0;
        m_bReparentAll = TRUE;
    }
    return xtpLexRunBroken;
}

int CXTPSyntaxEditHighlightSchema::ResumeInBlock(CXTPSyntaxEditTextStream* pStream, CXTPSyntaxEditParsedBlock* pBlock)
{
    CXTPSyntaxEditBlockRef ptrX(pBlock);
    for (;;)
    {
        // The block's end before this parse: when it closes elsewhere, the
        // text after it belongs to its parent again and is parsed there.
        CXTPSyntaxEditRowCol posOldEnd = ptrX->GetEnd();
        // An edit that took that end noted how far the block reached.
        const BOOL bOldReachNoted = ptrX->m_bReachNoted;
        {
            // While a block around the parse has no valid end, meeting the
            // old chain inside it ends nothing: its end is still to be found.
            CSingleLock lock(&m_chainLock, TRUE);
            m_bResumeUnclosed = FALSE;
            m_bResumeBroken = FALSE;
            for (CXTPSyntaxEditParsedBlock* p = ptrX; p; p = p->m_ptrParent)
            {
                m_bResumeUnclosed = m_bResumeUnclosed || p->IsOpen() || p->IsBroken();
                m_bResumeBroken = m_bResumeBroken || p->IsBroken();
            }
        }
        BOOL bWasEOF = FALSE;
        BOOL bProgress = FALSE;
        BOOL bClosed = FALSE;
        for (;;)
        {
            BOOL bEOF = pStream->IsEOF();
            if (bEOF && bWasEOF)
                break;
            bWasEOF = bEOF;
            if (IsBreak())
                return BreakInBlock(pStream, ptrX, posOldEnd);
            CXTPSyntaxEditBlockRef ptrRef(ptrX);
            int nResult = ptrX->m_ptrClass->Match(pStream, this, ptrRef, nullptr);
            if (nResult & (xtpLexRunFailed | xtpLexRunFinished))
                return nResult;
            if (nResult & xtpLexRunConsumed)
                bProgress = TRUE;
            if (nResult & xtpLexRunEnded)
            {
                CSingleLock lock(&m_chainLock, TRUE);
                --m_nOpenBlockBalance;
                m_nOpenBlockBalance -= ptrX->CloseOpenChildren(this);
                CXTPSyntaxEditRowCol posAfter = ptrX->GetEnd();
                NoteChangedEnd(ptrX);
                if ((posOldEnd.nLine <= 0 || posOldEnd < ptrX->GetStart()) && !bOldReachNoted)
                    m_bReparentAll = TRUE;
                else if (m_posReparentEnd < posOldEnd)
                    m_posReparentEnd = posOldEnd;
                DropOldBlocksBefore(posAfter, nullptr);
                // Old blocks up to the end belong to it no more.
                CXTPSyntaxEditParsedBlock* pSplice = m_ptrCurrentNew ? m_ptrCurrentNew : m_ptrNewChainFirst;
                while (pSplice && pSplice->m_ptrNext && pSplice->m_ptrNext->GetStart().IsLessOrEqual(posAfter))
                    RemoveBlock(pSplice->m_ptrNext);
                OnBlockParsed(ptrX);
                bClosed = TRUE;
                break;
            }
            if (!(nResult & xtpLexRunConsumed))
            {
                if (IsBreak())
                    return BreakInBlock(pStream, ptrX, posOldEnd);
                Skip(pStream, ptrX->m_ptrClass, nullptr, 1);
            }
        }
        if (!bClosed)
        {
            // The end of the text closes the block and those around it.
            CSingleLock lock(&m_chainLock, TRUE);
            CXTPSyntaxEditParsedBlock* pTop = ptrX;
            for (CXTPSyntaxEditParsedBlock* p = ptrX; p; p = p->m_ptrParent)
            {
                p->SetEnd(pStream->GetCurPos());
                p->m_nEndTagWidth = 0;
                pTop = p;
            }
            pTop->CloseOpenChildren(this);
            m_bReparentAll = TRUE;
            CXTPSyntaxEditParsedBlock* pSplice = m_ptrCurrentNew ? m_ptrCurrentNew : m_ptrNewChainFirst;
            while (pSplice && pSplice->m_ptrNext)
                RemoveBlock(pSplice->m_ptrNext);
            return xtpLexRunFinished | (bProgress ? xtpLexRunConsumed : 0);
        }
        CXTPSyntaxEditBlockRef ptrParent = ptrX->m_ptrParent;
        // Done when the block ended where it did and the edited range lies
        // inside it; otherwise the parse goes on in the block around it.
        // A block that ended elsewhere in a parse that was then broken off
        // counts as moved until a parse runs through.
        // A range with no end reaches the end of the text: the parse goes on
        // in the blocks around, up to the outermost.
        BOOL bRangeInside = m_parsedRange[1].IsSet() && m_parsedRange[1].IsLessOrEqual(ptrX->GetEnd());
        BOOL bMoved = ptrX->GetEnd() != posOldEnd || ptrX->m_bEndMoved;
        // A block around without a valid end (a parse broken off past its
        // old end, or an edit reopened it) is still to be closed: the parse
        // goes on in it until it finds that end.
        BOOL bAroundUnclosed = FALSE;
        {
            CSingleLock lock(&m_chainLock, TRUE);
            for (CXTPSyntaxEditParsedBlock* p = ptrParent; p && !bAroundUnclosed; p = p->m_ptrParent)
                bAroundUnclosed = p->IsOpen() || p->IsBroken();
        }
        if ((!bMoved && bRangeInside && !bAroundUnclosed) || !ptrParent)
            return xtpLexRunFinished | (bProgress ? xtpLexRunConsumed : 0);
        if (!ptrX->m_bEndMoved)
        {
            CSingleLock lock(&m_chainLock, TRUE);
            ptrX->m_bEndMoved = TRUE;
            m_arEndMoved.push_back(ptrX);
        }
        {
            CSingleLock lock(&m_chainLock, TRUE);
            ptrParent->m_ptrLastChild = ptrX;
        }
        ptrX = ptrParent;
    }
}

int CXTPSyntaxEditHighlightSchema::ParseChildren(CXTPSyntaxEditTextStream* pStream, CXTPSyntaxEditParsedBlock* pBlock,
                                                 CXTPSyntaxEditLexRule* pClass, CXTPSyntaxEditScreenLimit* pLimit)
{
    if (!pStream || !pClass)
        return xtpLexRunFailed;
    // Each open block is a level of recursion: past the limit the block's
    // text is not searched for children.
    if (pBlock && pBlock->m_nDepth >= kMaxNestingDepth)
        return 0;
    CXTPSyntaxEditRuleRefArray* lists[] = {pClass->GetChildList(), pClass->GetDynChildList(), pClass->GetSelfChildList()};
    int nResult = 0;
    for (CXTPSyntaxEditRuleRefArray* pList : lists)
    {
        if (pList && pList->IsEmpty())
            continue;  // nothing to run, nothing to add
        nResult |= ParseClassList(pStream, pList, pBlock, pLimit);
        if (nResult & (kStopBits | xtpLexRunRestart))
            break;
    }
    return nResult;
}

BOOL CXTPSyntaxEditHighlightSchema::LinkNewBlock(CXTPSyntaxEditTextStream* pStream, CXTPSyntaxEditParsedBlock* pBlock,
                                                 CXTPSyntaxEditParsedBlock* pParent, BOOL bMismatch,
                                                 CXTPSyntaxEditScreenLimit* pLimit)
{
    CSingleLock lock(&m_chainLock, TRUE);
    if (pLimit)
    {
        pBlock->m_ptrParent.SetPtr(pParent);
        pBlock->m_nDepth = pParent ? pParent->m_nDepth + 1 : 0;
        if (pParent)
            pParent->m_ptrLastChild.SetPtr(pBlock);
        CXTPSyntaxEditParsedBlock* pCurrent = pLimit->ptrLastBlock;
        if (bMismatch && pCurrent && pCurrent->m_ptrPrev)
        {
            InsertBefore(pCurrent, pBlock);
            pCurrent->m_ptrParent.SetPtr(pBlock);
            return TRUE;
        }
        if (pCurrent)
            InsertAfter(pCurrent, pBlock);
        pLimit->ptrLastBlock.SetPtr(pBlock);
        return TRUE;
    }

    if (m_bBeforeResume && m_posResume.IsLessOrEqual(pBlock->GetStart()))
    {
        // Reached where a broken-off parse stopped: it goes on as that one
        // would have, to the text it left without blocks.
        m_bBeforeResume = FALSE;
        if (m_posPendingEnd.IsSet() && m_parsedRange[1].IsSet() && m_parsedRange[1] < m_posPendingEnd)
            m_parsedRange[1] = m_posPendingEnd;
    }
    DropOldBlocksBefore(pBlock->GetStart(), nullptr);
    CXTPSyntaxEditParsedBlock* pSplice = m_ptrCurrentNew ? m_ptrCurrentNew : m_ptrNewChainFirst;
    CXTPSyntaxEditParsedBlock* pNextOld = pSplice ? static_cast<CXTPSyntaxEditParsedBlock*>(pSplice->m_ptrNext) : nullptr;
    // Blocks around that are open only because a broken-off parse did not
    // reach their ends yet end nothing here: the parse from the resume
    // point finds those ends.
    BOOL bUnclosedLeft = m_bResumeUnclosed && !(m_bBeforeResume && !m_bResumeBroken);
    if (m_parsedRange[1].IsSet() && pNextOld && !pNextOld->IsOpen() && !pNextOld->IsBroken() &&
        pNextOld->GetStart() == pBlock->GetStart() &&
        pNextOld->IsSameClass(pBlock) && m_parsedRange[1] < pNextOld->GetStart() && m_nOpenBlockBalance <= 0 && !bUnclosedLeft &&
        pNextOld->m_ptrParent == pParent)
    {
        // The new parse has met the old chain again: a block of the same
        // class starts at the same place inside the same block, so the old
        // chain from here on is what parsing on would give.
        FinishParse(FALSE, pStream->IsEOF());
        return FALSE;
    }

    pBlock->m_ptrParent.SetPtr(pParent);
    pBlock->m_nDepth = pParent ? pParent->m_nDepth + 1 : 0;
    if (pParent)
        pParent->m_ptrLastChild.SetPtr(pBlock);
    ++m_nOpenBlockBalance;
    if (!m_ptrNewChainFirst)
    {
        CloseChain(m_ptrFirstBlock, nullptr);
        m_index.Clear();
        m_ptrNewChainFirst.SetPtr(pBlock);
        m_bNewChainFirstOld = FALSE;
        m_ptrFirstBlock.SetPtr(pBlock);
        m_index.Insert(pBlock);
        m_ptrCurrentNew.SetPtr(pBlock);
        NoteOpenNewBlock(pBlock, FALSE);
        return TRUE;
    }
    if (!m_ptrCurrentNew)
        m_ptrCurrentNew = m_ptrNewChainFirst;
    if (bMismatch)
    {
        CXTPSyntaxEditBlockRef ptrCurrent = m_ptrCurrentNew;
        InsertBefore(ptrCurrent, pBlock);
        ptrCurrent->m_ptrParent.SetPtr(pBlock);
        NoteOpenNewBlock(pBlock, TRUE);
        return TRUE;
    }
    InsertAfter(m_ptrCurrentNew, pBlock);
    m_ptrCurrentNew.SetPtr(pBlock);
    NoteOpenNewBlock(pBlock, FALSE);
    return TRUE;
}

void CXTPSyntaxEditHighlightSchema::NoteOpenNewBlock(CXTPSyntaxEditParsedBlock* pBlock, BOOL bBeforeCurrent)
{
    if (!pBlock->IsOpen())
        return;  // a token: opened and ended in one step
    // Blocks that have found their ends are dropped once the list has
    // doubled: nearly all, soon after they were linked.
    if (m_arOpenNew.size() >= m_nOpenNewCompactAt)
    {
        m_arOpenNew.erase(std::remove_if(m_arOpenNew.begin(), m_arOpenNew.end(),
                                         [](const CXTPSyntaxEditBlockRef& ptr) { return !ptr->IsOpen(); }),
                          m_arOpenNew.end());
        m_nOpenNewCompactAt = std::max<size_t>(64, 2 * m_arOpenNew.size());
    }
    // A block linked before the current new block comes after every other
    // new block but that one.
    CXTPSyntaxEditBlockRef ptrBlock(pBlock);
    if (bBeforeCurrent && !m_arOpenNew.empty() && m_arOpenNew.back() == m_ptrCurrentNew)
        m_arOpenNew.insert(m_arOpenNew.end() - 1, std::move(ptrBlock));
    else
        m_arOpenNew.push_back(std::move(ptrBlock));
}

int CXTPSyntaxEditHighlightSchema::ParseClassList(CXTPSyntaxEditTextStream* pStream,
                                                  CXTPSyntaxEditRuleRefArray* pClasses,
                                                  CXTPSyntaxEditParsedBlock* pParent, CXTPSyntaxEditScreenLimit* pLimit)
{
    if (!pStream || !pClasses)
        return xtpLexRunFailed;
    BOOL bProgress = FALSE;
    // Only the classes that may open at the character there are offered it,
    // in the list's order; the character is read again after each class, as
    // a class that ran may have moved the stream.
    const CXTPSyntaxEditClassOpenTable* pTable = pClasses->GetOpenTable();
    const INT_PTR nClasses = pClasses->GetSize();
    for (INT_PTR i = 0; i < nClasses; ++i)
    {
        if (pTable)
        {
            int nByte = pStream->PeekByte(kTagLookahead);
            std::uint64_t candidates =
                pTable->CandidatesFrom(nByte < 0 ? CXTPSyntaxEditClassOpenTable::kAtEnd : nByte, i);
            INT_PTR nNext = candidates ? static_cast<INT_PTR>(CountTrailingZeros(candidates)) : nClasses;
            // The classes passed over would each have looked for a break.
            if (nNext > i && IsBreak())
                return xtpLexRunBroken | (bProgress ? xtpLexRunConsumed : 0);
            if (nNext >= nClasses)
                break;
            i = nNext;
        }
        CXTPSyntaxEditLexRule* pClass = pClasses->GetAt(i);
        CXTPSyntaxEditBlockRef ptrBlock;
        BOOL bLinked = FALSE;
        BOOL bClosed = FALSE;
        CXTPSyntaxEditRowCol posOpened;
        // After a step that took text inside the open block, the next
        // character is matched only when an active tag begins there; after
        // a skip one does.
        BOOL bAfterStep = FALSE;
        for (;;)
        {
            if (IsBreak())
                return xtpLexRunBroken | (bProgress ? xtpLexRunConsumed : 0);
            if (!ptrBlock && !pTable && !pClass->MayOpenAt(pStream))
                break;  // the class cannot open here
            BOOL bStepAtEOF = pStream->IsEOF();
            const CXTPSyntaxEditRowCol posBefore = pStream->GetCurPos();
            int nResult = 0;
            if (!bAfterStep || MayMatchInBlock(pStream, pClass))
                nResult = pClass->Match(pStream, this, ptrBlock, pLimit);
            if (nResult & (xtpLexRunFailed | xtpLexRunFinished))
                return nResult;
            if ((nResult & xtpLexRunStarted) && ptrBlock && !bLinked)
            {
                if (!LinkNewBlock(pStream, ptrBlock, pParent, (nResult & xtpLexRunStartClassMismatch) != 0, pLimit))
                    return xtpLexRunFinished;
                bLinked = TRUE;
                posOpened = posBefore;
            }
            if (nResult & xtpLexRunConsumed)
                bProgress = TRUE;
            if ((nResult & xtpLexRunEnded) && ptrBlock)
            {
                CSingleLock lock(&m_chainLock, TRUE);
                --m_nOpenBlockBalance;
                m_nOpenBlockBalance -= ptrBlock->CloseOpenChildren(pLimit ? nullptr : this);
                if (!pLimit)
                {
                    NoteChangedEnd(ptrBlock);
                    OnBlockParsed(ptrBlock);
                }
                bClosed = TRUE;
            }
            if (nResult & xtpLexRunBroken)
                return nResult | (bProgress ? xtpLexRunConsumed : 0);
            if (!ptrBlock)
                break;  // the class opened nothing here
            bAfterStep = !bClosed && (nResult & xtpLexRunConsumed);
            if (!bClosed && !(nResult & xtpLexRunConsumed))
            {
                if (IsBreak())
                    return xtpLexRunBroken | (bProgress ? xtpLexRunConsumed : 0);
                Skip(pStream, pClass, pLimit, 1);
                bProgress = TRUE;
            }
            if (pLimit && pStream->GetCurPos().nLine > pLimit->nLastRow)
                return xtpLexRunFinished | (bProgress ? xtpLexRunConsumed : 0);
            if (bClosed)
            {
                // A class without start and token tags opens its block where
                // it stands: closed there again, with nothing taken, it
                // would open and close there for ever. The text there is
                // passed over instead.
                if (bLinked && pStream->GetCurPos() == posOpened && !pStream->IsEOF())
                {
                    if (IsBreak())
                        return xtpLexRunBroken | (bProgress ? xtpLexRunConsumed : 0);
                    Skip(pStream, pClass, pLimit, 1);
                    bProgress = TRUE;
                }
                if (pClass->IsRestartRunLoop())
                    return xtpLexRunRestart | (bProgress ? xtpLexRunConsumed : 0);
                break;
            }
            if (bStepAtEOF && pStream->IsEOF())
                break;
        }
    }
    return bProgress ? xtpLexRunConsumed : 0;
}

void CXTPSyntaxEditHighlightSchema::Skip(CXTPSyntaxEditTextStream* pStream, CXTPSyntaxEditLexRule* pClass,
                                         CXTPSyntaxEditScreenLimit* pLimit, int nCount)
{
    if (!pStream)
        return;
    m_nSkipCounter = 0;
    // Passes over the text in which none of the class's active tags (the
    // tags that may open it or a class inside it, its skip and end tags)
    // begins: no class could match there. Whether a character is passed
    // over depends on the text alone, so a parse that resumes in the middle
    // skips as a whole parse does.
    CXTPSyntaxEditLexValueList* pTags = pClass ? pClass->GetActiveTags() : nullptr;
    if (!pTags || pTags->IsEmpty() || pTags->GetTagTrees().IsEmpty())
    {
        pStream->Advance(nCount, kSkipLookahead);
        return;
    }
    // The first character is passed over whatever begins there: in the
    // first run when it is single-byte and not the text's last, else in a
    // step of its own.
    int nFirst = 0;
    if (pLimit || nCount != 1 || pStream->IsEOF())
        pStream->Advance(nCount, kSkipLookahead);
    else
        nFirst = 1;
    // The active tags are kept lower-cased: the text is compared in lower
    // case, which finds every tag that could match in any case rule.
    const CXTPSyntaxEditLexTagTreePair& trees = pTags->GetTagTrees();
    for (int nStep = 1; !pStream->IsEOF(); ++nStep)
    {
        if (!pLimit)
        {
            // A run of single-byte characters at none of which a tag
            // begins, each searched with as much text after it as a step
            // at a time loads, is passed over in one step. The last
            // character of the text is left to a step of its own, which
            // ends the text where a step at a time ends it.
            const char* pRun = pStream->Peek(kSkipLookahead + kSkipRun);
            int nBytes = pStream->GetBufferedBytes();
            int nRun = 0;
            if (nFirst > 0)
            {
                nFirst = 0;
                if (nBytes <= 1 || static_cast<unsigned char>(pRun[0]) >= 0x80)
                {
                    pStream->Advance(1, kSkipLookahead);
                    continue;
                }
                nRun = 1;
            }
            BOOL bTag = FALSE;
            while (nRun < kSkipRun && nRun < nBytes - 1 && static_cast<unsigned char>(pRun[nRun]) < 0x80)
            {
                // Most characters begin no tag: the search is not called.
                if (!trees.MayStartWith(static_cast<unsigned char>(pRun[nRun])))
                {
                    ++nRun;
                    continue;
                }
                bTag = trees.MatchLength(TRUE, pRun + nRun, std::min(nBytes - nRun, kSkipLookahead), TRUE, FALSE) > 0;
                if (bTag)
                    break;
                ++nRun;
            }
            if (nRun > 0)
                pStream->Advance(nRun, kSkipLookahead);
            if (bTag)
                return;
            if (nRun > 0)
            {
                if (IsBreak())
                    return;
                continue;
            }
        }
        const char* pText = pStream->Peek(kSkipLookahead);
        int nLoaded = std::min(pStream->GetBufferedBytes(), kSkipLookahead);
        if (trees.MatchLength(TRUE, pText, nLoaded, TRUE, FALSE) > 0)
            return;
        pStream->Advance(1, kSkipLookahead);
        if (nStep % 10 == 0 && IsBreak())
            return;
        if (pLimit && pStream->GetCurPos().nLine > pLimit->nLastRow)
            return;
    }
}

void CXTPSyntaxEditHighlightSchema::CloseOpenEnds(CXTPSyntaxEditParsedBlock* pFirst, CXTPSyntaxEditParsedBlock* pLast)
{
    // The new blocks between pFirst and pLast without an end are among those
    // noted open when linked, which are in the order of the chain: a parent
    // closed here comes before its children.
    if (!pFirst || !pLast)
        return;
    for (CXTPSyntaxEditParsedBlock* p : m_arOpenNew)
    {
        if (p->IsOpen() && p->m_ptrParent && !p->m_ptrParent->IsOpen())
        {
            p->SetEnd(p->m_ptrParent->GetEnd());
            p->m_nEndTagWidth = p->m_ptrParent->m_nEndTagWidth;
        }
    }
}

void CXTPSyntaxEditHighlightSchema::FinishParse(BOOL bBroken, BOOL bAtEnd)
{
    CSingleLock lock(&m_chainLock, TRUE);
    if (m_ptrCurrentNew)
    {
        if (bBroken && !bAtEnd && m_ptrCurrentNew->IsOpen())
        {
            // A broken parse leaves no open new block at the tail.
            while (m_ptrCurrentNew != m_ptrNewChainFirst && m_ptrCurrentNew->IsOpen())
            {
                CXTPSyntaxEditBlockRef ptrPrev = m_ptrCurrentNew->m_ptrPrev;
                RemoveBlock(m_ptrCurrentNew);
                m_ptrCurrentNew = ptrPrev;
            }
        }
        if (bBroken && m_ptrCurrentNew != m_ptrNewChainFirst)
            m_posBrokenAt = m_ptrCurrentNew->GetStart();
        if (bBroken)
        {
            // The text up to the next old block has no blocks now: the next
            // parse does not stop before it.
            CXTPSyntaxEditParsedBlock* pOld = m_ptrCurrentNew->m_ptrNext;
            CXTPSyntaxEditRowCol posGap = pOld ? pOld->GetStart() : CXTPSyntaxEditRowCol(INT_MAX, 0);
            if (m_posPendingEnd < posGap)
                m_posPendingEnd = posGap;
        }
        // A broken-off parse leaves the blocks it did not close open: their
        // ends are still to be found, by the parse that goes on from where
        // it stopped. A parse that ran through gives its own blocks without
        // an end their parent's end, but not the old block it resumed after
        // (an edit reopened it, or a parse was broken off past its old end).
        CXTPSyntaxEditParsedBlock* pFirstNew = m_ptrNewChainFirst;
        if (m_bNewChainFirstOld)
            pFirstNew = m_ptrCurrentNew == m_ptrNewChainFirst ? nullptr : m_ptrNewChainFirst->m_ptrNext.GetInterface();
        if (!bBroken)
            CloseOpenEnds(pFirstNew, m_ptrCurrentNew);
        if (m_ptrCurrentNew != m_ptrNewChainFirst || bAtEnd)
        {
            DropOldBlocksBefore(m_ptrCurrentNew->GetStart(), m_ptrCurrentNew);
            if (bAtEnd)
            {
                while (m_ptrCurrentNew->m_ptrNext)
                    RemoveBlock(m_ptrCurrentNew->m_ptrNext);
            }
            CXTPSyntaxEditParsedBlock* pKept = m_ptrCurrentNew->m_ptrNext;
            m_parsedRange[1] = pKept ? pKept->GetStart() : m_ptrCurrentNew->GetStart();
        }
        if (!bBroken)
            ReparentBlocks();
        SetFurthestBlock(m_ptrCurrentNew, FALSE);
    }
    else if (m_ptrNewChainFirst && !bBroken)
    {
        ReparentBlocks();
    }
    else if (!bBroken && bAtEnd)
    {
        CXTPSyntaxEditParsedBlock* pFirst = m_ptrNewChainFirst ? m_ptrNewChainFirst : m_ptrFirstBlock;
        if (pFirst)
        {
            while (pFirst->m_ptrNext)
                RemoveBlock(pFirst->m_ptrNext);
            SetFurthestBlock(pFirst, TRUE);
        }
    }
    m_ptrNewChainFirst.Release();
    m_ptrCurrentNew.Release();
    m_ptrOldContinuation.Release();
    m_arOpenNew.clear();
    m_nOpenBlockBalance = 0;
}

void CXTPSyntaxEditHighlightSchema::NoteChangedEnd(CXTPSyntaxEditParsedBlock* pBlock)
{
    if (pBlock->IsOpen() || pBlock->IsBroken())
        m_bReparentAll = m_bReparentAll || !pBlock->m_bReachNoted;
    else if (m_posReparentEnd < pBlock->GetEnd())
        m_posReparentEnd = pBlock->GetEnd();
}

void CXTPSyntaxEditHighlightSchema::ReparentBlocks()
{
    CSingleLock lock(&m_chainLock, TRUE);
    CXTPSyntaxEditParsedBlock* pSplice = m_ptrCurrentNew ? m_ptrCurrentNew : m_ptrNewChainFirst;
    if (!pSplice)
        return;
    // The old blocks after the splice keep their parents unless a block
    // around them was dropped, made, or ended elsewhere by this parse: only
    // those before the furthest such end are looked at. Each takes the
    // nearest earlier block that holds it, which is the previous block or
    // one of the blocks around that.
    for (CXTPSyntaxEditParsedBlock* p = pSplice->m_ptrNext; p; p = p->m_ptrNext)
    {
        if (!m_bReparentAll && m_posReparentEnd < p->GetStart())
            break;
        // A parse that ended before where a broken-off parse stopped leaves
        // the old blocks from there on to the parse that goes on from there:
        // their parents say inside which blocks the old parse found them,
        // which is what tells whether that parse meets the old chain again.
        if (m_bBeforeResume && m_posResume.IsLessOrEqual(p->GetStart()))
            break;
        if (p->IsOpen() || p->IsBroken())
            continue;  // the next parse replaces or closes it
        CXTPSyntaxEditParsedBlock* pParent = p->m_ptrPrev;
        while (pParent && (pParent->IsBroken() || (!pParent->IsOpen() && pParent->GetEnd() < p->GetEnd())))
            pParent = pParent->m_ptrParent;
        if (p->m_ptrParent != pParent)
            p->m_ptrParent.SetPtr(pParent);
        p->m_nDepth = pParent ? pParent->m_nDepth + 1 : 0;
    }
}
