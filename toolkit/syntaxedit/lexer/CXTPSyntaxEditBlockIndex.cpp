#include "CXTPSyntaxEditBlockIndex.h"

#include "CXTPSyntaxEditParsedBlock.h"

int CXTPSyntaxEditBlockIndex::RandomLevels()
{
    m_nRandom ^= m_nRandom << 13;
    m_nRandom ^= m_nRandom >> 17;
    m_nRandom ^= m_nRandom << 5;
    // Two random bits per level: one block in four goes one level higher.
    int nLevels = 0;
    for (uint32_t n = m_nRandom; nLevels < kMaxLevels && (n & 3) == 0; n >>= 2)
        ++nLevels;
    return nLevels;
}

void CXTPSyntaxEditBlockIndex::Insert(CXTPSyntaxEditParsedBlock* pBlock)
{
    pBlock->m_bIndexed = TRUE;
    int nLevels = RandomLevels();
    pBlock->m_arSkip.assign(static_cast<size_t>(nLevels));
    if (static_cast<int>(m_arHeads.size()) < nLevels)
        m_arHeads.resize(nLevels, nullptr);
    // The predecessor on each level is the nearest earlier block that has the
    // level: found by walking back on the level below, a few steps each.
    CXTPSyntaxEditParsedBlock* pPrev = pBlock->m_ptrPrev;
    for (int i = 0; i < nLevels; ++i)
    {
        while (pPrev && static_cast<int>(pPrev->m_arSkip.size()) <= i)
            pPrev = i == 0 ? static_cast<CXTPSyntaxEditParsedBlock*>(pPrev->m_ptrPrev) : pPrev->m_arSkip[i - 1].pPrev;
        CXTPSyntaxEditParsedBlock* pNext = pPrev ? pPrev->m_arSkip[i].pNext : m_arHeads[i];
        pBlock->m_arSkip[i].pNext = pNext;
        pBlock->m_arSkip[i].pPrev = pPrev;
        if (pPrev)
            pPrev->m_arSkip[i].pNext = pBlock;
        else
            m_arHeads[i] = pBlock;
        if (pNext)
            pNext->m_arSkip[i].pPrev = pBlock;
    }
    JoinRun(pBlock);
}

void CXTPSyntaxEditBlockIndex::Remove(CXTPSyntaxEditParsedBlock* pBlock)
{
    if (!pBlock->m_bIndexed)
        return;
    for (size_t i = 0; i < pBlock->m_arSkip.size(); ++i)
    {
        CXTPSyntaxEditParsedBlock::CSkipLink& link = pBlock->m_arSkip[i];
        if (link.pPrev)
            link.pPrev->m_arSkip[i].pNext = link.pNext;
        else if (i < m_arHeads.size())
            m_arHeads[i] = link.pNext;
        if (link.pNext)
            link.pNext->m_arSkip[i].pPrev = link.pPrev;
    }
    pBlock->m_arSkip.clear();
    pBlock->m_bIndexed = FALSE;

    CXTPSyntaxEditBlockRun* pRun = pBlock->m_pRun;
    if (!pRun)
        return;
    if (pRun->pFirst == pBlock)
    {
        CXTPSyntaxEditParsedBlock* pNext = pBlock->m_ptrNext;
        pRun->pFirst = pNext && pNext->m_pRun == pRun ? pNext : nullptr;
    }
    --pRun->nBlocks;
    pBlock->Rebase(nullptr);
    if (pRun->nBlocks == 0)
    {
        UnlinkRun(pRun);
        m_arFreeRuns.push_back(pRun);
    }
    else if (pRun->nBlocks < kMinRun && (pRun->pNext || pRun->pPrev))
    {
        MergeRun(pRun, pRun->pNext ? pRun->pNext : pRun->pPrev);
    }
}

void CXTPSyntaxEditBlockIndex::Clear()
{
    m_arHeads.clear();
    while (m_pFirstRun)
    {
        m_arFreeRuns.push_back(m_pFirstRun);
        m_pFirstRun = m_pFirstRun->pNext;
    }
}

void CXTPSyntaxEditBlockIndex::JoinRun(CXTPSyntaxEditParsedBlock* pBlock)
{
    // The block joins the run before it, or, first in the chain, the one
    // after it. Only a block alone in the index starts a run of its own.
    CXTPSyntaxEditParsedBlock* pPrev = pBlock->m_ptrPrev;
    CXTPSyntaxEditParsedBlock* pNext = pBlock->m_ptrNext;
    CXTPSyntaxEditBlockRun* pRun = pPrev ? pPrev->m_pRun : nullptr;
    if (!pRun && pNext && pNext->m_pRun)
    {
        pRun = pNext->m_pRun;
        pRun->pFirst = pBlock;
    }
    if (!pRun)
    {
        pRun = NewRun();
        pRun->pFirst = pBlock;
        pRun->pNext = m_pFirstRun;
        if (m_pFirstRun)
            m_pFirstRun->pPrev = pRun;
        m_pFirstRun = pRun;
    }
    else if (pRun->nBlocks >= kMaxRun && pPrev && pRun == pPrev->m_pRun &&
             (!pNext || (pNext->m_pRun && pNext->m_pRun != pRun)))
    {
        // A full run that the block would end (runs are neighbouring
        // blocks): the block starts the next run, with the same base,
        // instead of the run being split. A parse appends its blocks so,
        // without walking any run.
        CXTPSyntaxEditBlockRun* pNew = NewRun();
        pNew->nRowBase = pRun->nRowBase;
        pNew->pFirst = pBlock;
        pNew->pPrev = pRun;
        pNew->pNext = pRun->pNext;
        if (pRun->pNext)
            pRun->pNext->pPrev = pNew;
        pRun->pNext = pNew;
        pRun = pNew;
    }
    pBlock->Rebase(pRun);
    if (++pRun->nBlocks > kMaxRun)
        SplitRun(pRun);
}

void CXTPSyntaxEditBlockIndex::SplitRun(CXTPSyntaxEditBlockRun* pRun)
{
    // The second half goes to a new run with the same base: its blocks keep
    // their rows. A block leaving the index may still sit among them, in no
    // run; it is passed over.
    int nKeep = pRun->nBlocks / 2;
    CXTPSyntaxEditParsedBlock* p = pRun->pFirst;
    for (int i = 0; i < nKeep; p = p->m_ptrNext)
    {
        if (p->m_pRun == pRun)
            ++i;
    }
    while (p->m_pRun != pRun)
        p = p->m_ptrNext;
    CXTPSyntaxEditBlockRun* pNew = NewRun();
    pNew->nRowBase = pRun->nRowBase;
    pNew->nBlocks = pRun->nBlocks - nKeep;
    pNew->pFirst = p;
    pNew->pPrev = pRun;
    pNew->pNext = pRun->pNext;
    if (pRun->pNext)
        pRun->pNext->pPrev = pNew;
    pRun->pNext = pNew;
    pRun->nBlocks = nKeep;
    for (int n = pNew->nBlocks; n > 0; p = p->m_ptrNext)
    {
        if (p->m_pRun == pRun)
        {
            p->m_pRun = pNew;
            --n;
        }
    }
}

void CXTPSyntaxEditBlockIndex::MergeRun(CXTPSyntaxEditBlockRun* pFrom, CXTPSyntaxEditBlockRun* pInto)
{
    CXTPSyntaxEditParsedBlock* p = pFrom->pFirst;
    for (int n = pFrom->nBlocks; n > 0; p = p->m_ptrNext)
    {
        if (p->m_pRun != pFrom)
            continue;
        p->Rebase(pInto);
        --n;
    }
    if (pFrom->pNext == pInto)
        pInto->pFirst = pFrom->pFirst;
    pInto->nBlocks += pFrom->nBlocks;
    UnlinkRun(pFrom);
    m_arFreeRuns.push_back(pFrom);
    if (pInto->nBlocks > kMaxRun)
        SplitRun(pInto);
}

CXTPSyntaxEditBlockRun* CXTPSyntaxEditBlockIndex::NewRun()
{
    if (m_arFreeRuns.empty())
    {
        m_arRunStore.push_back(std::make_unique<CXTPSyntaxEditBlockRun>());
        return m_arRunStore.back().get();
    }
    CXTPSyntaxEditBlockRun* pRun = m_arFreeRuns.back();
    m_arFreeRuns.pop_back();
    *pRun = CXTPSyntaxEditBlockRun();
    return pRun;
}

void CXTPSyntaxEditBlockIndex::UnlinkRun(CXTPSyntaxEditBlockRun* pRun)
{
    if (pRun->pPrev)
        pRun->pPrev->pNext = pRun->pNext;
    else
        m_pFirstRun = pRun->pNext;
    if (pRun->pNext)
        pRun->pNext->pPrev = pRun->pPrev;
}

void CXTPSyntaxEditBlockIndex::MoveRowsFrom(CXTPSyntaxEditParsedBlock* pFrom, int nRows)
{
    CXTPSyntaxEditBlockRun* pRun = pFrom ? pFrom->m_pRun : nullptr;
    if (!pRun)
    {
        // A chain outside the index moves block by block.
        for (CXTPSyntaxEditParsedBlock* p = pFrom; p; p = p->m_ptrNext)
            p->MoveRows(nRows);
        return;
    }
    if (pFrom == pRun->pFirst)
    {
        pRun->nRowBase += nRows;
    }
    else
    {
        for (CXTPSyntaxEditParsedBlock* p = pFrom; p && p->m_pRun == pRun; p = p->m_ptrNext)
            p->MoveRows(nRows);
    }
    for (pRun = pRun->pNext; pRun; pRun = pRun->pNext)
        pRun->nRowBase += nRows;
}

CXTPSyntaxEditParsedBlock* CXTPSyntaxEditBlockIndex::FindAtOrBefore(const CXTPSyntaxEditRowCol& pos,
                                                                    CXTPSyntaxEditParsedBlock* pFirst) const
{
    CXTPSyntaxEditParsedBlock* pAt = nullptr;
    for (size_t i = m_arHeads.size(); i-- > 0;)
    {
        CXTPSyntaxEditParsedBlock* pNext = pAt ? pAt->m_arSkip[i].pNext : m_arHeads[i];
        while (pNext && pNext->GetStart().IsLessOrEqual(pos))
        {
            pAt = pNext;
            pNext = pAt->m_arSkip[i].pNext;
        }
    }
    CXTPSyntaxEditParsedBlock* pNext = pAt ? static_cast<CXTPSyntaxEditParsedBlock*>(pAt->m_ptrNext) : pFirst;
    while (pNext && pNext->GetStart().IsLessOrEqual(pos))
    {
        pAt = pNext;
        pNext = pAt->m_ptrNext;
    }
    return pAt ? pAt : pFirst;
}
