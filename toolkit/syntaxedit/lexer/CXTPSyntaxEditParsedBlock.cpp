#include "CXTPSyntaxEditParsedBlock.h"

#include "CXTPSyntaxEditHighlightSchema.h"

#include <vector>

void CXTPSyntaxEditParsedBlock::Close()
{
    m_ptrClass.Release();
    m_ptrParent.Release();
    m_ptrPrev.Release();
    m_ptrNext.Release();
    m_ptrLastChild.Release();
    m_arSkip.clear();
    m_bIndexed = FALSE;
    Rebase(nullptr);  // a block out of the index counts rows from the text's start
}

BOOL CXTPSyntaxEditParsedBlock::IsSameClass(const CXTPSyntaxEditParsedBlock* pOther) const
{
    if (!pOther || !m_ptrClass || !pOther->m_ptrClass)
        return FALSE;
    return m_ptrClass->GetName().CompareNoCase(pOther->m_ptrClass->GetName()) == 0;
}

BOOL CXTPSyntaxEditParsedBlock::Contains(const CXTPSyntaxEditParsedBlock* pOther) const
{
    if (!pOther || IsOpen() || pOther->IsOpen())
        return FALSE;
    return GetStart().IsLessOrEqual(pOther->GetStart()) && GetEnd().IsGreaterOrEqual(pOther->GetEnd());
}

BOOL CXTPSyntaxEditParsedBlock::IsEmpty() const
{
    return !m_ptrClass && !m_ptrParent && !m_ptrPrev && !m_ptrNext && !m_ptrLastChild;
}

CXTPSyntaxEditParsedBlock* CXTPSyntaxEditParsedBlock::PreviousChild(CXTPSyntaxEditParsedBlock* pChild) const
{
    CXTPSyntaxEditParsedBlock* pBefore = pChild ? pChild->m_ptrPrev.GetInterface() : nullptr;
    // The block before a child is the previous child or lies inside it: its
    // parents lead there in as many steps as blocks nest, not as many as
    // the previous child holds.
    for (CXTPSyntaxEditParsedBlock* p = pBefore; p; p = p->m_ptrParent)
    {
        if (p == this)
            return nullptr;
        if (p->m_ptrParent == this)
            return p;
    }
    // Parents not yet mended after a splice: the chain itself is walked.
    for (CXTPSyntaxEditParsedBlock* p = pBefore; p && p != this; p = p->m_ptrPrev)
    {
        if (p->m_ptrParent == this)
            return p;
    }
    return nullptr;
}

int CXTPSyntaxEditParsedBlock::CloseOpenChildren(CXTPSyntaxEditHighlightSchema* pSchema)
{
    // Open descendants, found with a stack of blocks instead of recursion:
    // deeply nested text would exhaust the thread's stack. Children open
    // one after the other, each after the one before has closed: the walk
    // back over a block's children ends at the first that closed (broken
    // ones, whose ends an edit took, are passed over), so closing the file
    // block at the end of the text does not visit all its children.
    // The stack holds only blocks closed here, so closing a block whose
    // children have all closed (nearly every block) allocates nothing.
    int nClosed = 0;
    std::vector<CXTPSyntaxEditParsedBlock*> pending;
    for (CXTPSyntaxEditParsedBlock* pParent = this; pParent;)
    {
        for (CXTPSyntaxEditParsedBlock* pChild = pParent->m_ptrLastChild; pChild;
             pChild = pParent->PreviousChild(pChild))
        {
            if (pChild->m_ptrParent != pParent || pChild->IsBroken())
                continue;
            if (!pChild->IsOpen())
                break;
            pChild->SetEnd(GetEnd());
            pChild->m_nEndTagWidth = m_nEndTagWidth;
            ++nClosed;
            if (pSchema)
                pSchema->OnBlockParsed(pChild);
            pending.push_back(pChild);
        }
        pParent = nullptr;
        if (!pending.empty())
        {
            pParent = pending.back();
            pending.pop_back();
        }
    }
    return nClosed;
}

void CXTPSyntaxEditParsedBlock::OnFinalRelease()
{
    if (m_bOwnsChain)
    {
        CXTPSyntaxEditBlockRef ptrBlock = m_ptrNext;
        m_ptrNext.Release();
        while (ptrBlock)
        {
            CXTPSyntaxEditBlockRef ptrNext = ptrBlock->m_ptrNext;
            ptrBlock->Close();
            ptrBlock = ptrNext;
        }
    }
    Close();
    CCmdTarget::OnFinalRelease();
}
