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
    pBlock->m_arSkip.assign(nLevels, CXTPSyntaxEditParsedBlock::CSkipLink());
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
}

CXTPSyntaxEditParsedBlock* CXTPSyntaxEditBlockIndex::FindAtOrBefore(const CXTPSyntaxEditRowCol& pos,
                                                                    CXTPSyntaxEditParsedBlock* pFirst) const
{
    CXTPSyntaxEditParsedBlock* pAt = nullptr;
    for (size_t i = m_arHeads.size(); i-- > 0;)
    {
        CXTPSyntaxEditParsedBlock* pNext = pAt ? pAt->m_arSkip[i].pNext : m_arHeads[i];
        while (pNext && pNext->m_posStart.IsLessOrEqual(pos))
        {
            pAt = pNext;
            pNext = pAt->m_arSkip[i].pNext;
        }
    }
    CXTPSyntaxEditParsedBlock* pNext = pAt ? static_cast<CXTPSyntaxEditParsedBlock*>(pAt->m_ptrNext) : pFirst;
    while (pNext && pNext->m_posStart.IsLessOrEqual(pos))
    {
        pAt = pNext;
        pNext = pAt->m_ptrNext;
    }
    return pAt ? pAt : pFirst;
}
