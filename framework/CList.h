/*
 * A doubly linked list whose POSITION values are the node pointers themselves, typed through an
 * empty base struct so callers cannot reach the node fields. Every insertion goes through Link and
 * every removal through RemoveAt, which keep m_pHead, m_pTail and m_nCount in step; an empty list
 * has both ends null. GetNext and GetPrev return the current element and move the position to its
 * neighbour, giving null past either end. CPtrList is the list of untyped pointers.
 */
#pragma once

#include "FrameworkTypes.h"

// An opaque place in a list or map; null means none (before the first or
// after the last element).
struct CPositionTag
{
};
typedef CPositionTag* POSITION;

// A doubly linked list of values. A POSITION stays valid until its own
// element is removed. Not copyable.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CList
{
public:
    CList() = default;
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;
    ~CList() { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // On an empty list the head position is null, which Node asserts against.
    TYPE& GetHead() { return Node(GetHeadPosition())->data; }
    const TYPE& GetHead() const { return Node(GetHeadPosition())->data; }
    TYPE& GetTail() { return Node(GetTailPosition())->data; }
    const TYPE& GetTail() const { return Node(GetTailPosition())->data; }
    POSITION GetHeadPosition() const { return Position(m_pHead); }
    POSITION GetTailPosition() const { return Position(m_pTail); }

    POSITION AddHead(ARG_TYPE newElement) { return InsertBefore(GetHeadPosition(), newElement); }
    POSITION AddTail(ARG_TYPE newElement) { return InsertAfter(GetTailPosition(), newElement); }
    // The value is copied out before its node is deleted, so the returned TYPE outlives the node.
    TYPE RemoveHead()
    {
        TYPE value = GetHead();
        RemoveAt(GetHeadPosition());
        return value;
    }
    TYPE RemoveTail()
    {
        TYPE value = GetTail();
        RemoveAt(GetTailPosition());
        return value;
    }
    void RemoveAll()
    {
        // Each node is deleted from the head onward, and any POSITION a caller still holds dangles
        // afterwards.
        while (m_pHead)
        {
            CNode* pNext = m_pHead->pNext;
            delete m_pHead;
            m_pHead = pNext;
        }
        m_pTail = nullptr;
        m_nCount = 0;
    }

    // Return the element at rPosition and move it to the next (previous) one.
    TYPE& GetNext(POSITION& rPosition) { return Step(rPosition, true); }
    // The const overloads cast away const only to share Step, and they still return a const
    // reference.
    const TYPE& GetNext(POSITION& rPosition) const { return const_cast<CList*>(this)->Step(rPosition, true); }
    TYPE& GetPrev(POSITION& rPosition) { return Step(rPosition, false); }
    const TYPE& GetPrev(POSITION& rPosition) const { return const_cast<CList*>(this)->Step(rPosition, false); }

    TYPE& GetAt(POSITION position) { return Node(position)->data; }
    const TYPE& GetAt(POSITION position) const { return Node(position)->data; }
    void SetAt(POSITION position, ARG_TYPE newElement) { Node(position)->data = newElement; }
    void RemoveAt(POSITION position)
    {
        // Each neighbour's link skips the node, or the matching end pointer moves when there is no
        // neighbour; removing the only node sets both m_pHead and m_pTail to null.
        CNode* pNode = Node(position);
        (pNode->pPrev ? pNode->pPrev->pNext : m_pHead) = pNode->pNext;
        (pNode->pNext ? pNode->pNext->pPrev : m_pTail) = pNode->pPrev;
        delete pNode;
        --m_nCount;
    }

    // A null position inserts at the head (InsertBefore) or tail (InsertAfter).
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement)
    {
        // A null position makes the head the successor, so on an empty list both neighbours are
        // null and Link makes the node both head and tail.
        CNode* pNext = position ? Node(position) : m_pHead;
        return Link(pNext ? pNext->pPrev : nullptr, pNext, newElement);
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement)
    {
        CNode* pPrev = position ? Node(position) : m_pTail;
        return Link(pPrev, pPrev ? pPrev->pNext : nullptr, newElement);
    }

    // The first element equal to searchValue after startAfter (from the head
    // when null), or null.
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const
    {
        // Matching uses TYPE's operator==. Starting after a position skips that element, so
        // passing each result back in finds every match once.
        CNode* pNode = startAfter ? Node(startAfter)->pNext : m_pHead;
        for (; pNode; pNode = pNode->pNext)
        {
            if (pNode->data == searchValue)
                return Position(pNode);
        }
        return nullptr;
    }
    // The position of the nIndex-th element (from 0), or null.
    POSITION FindIndex(INT_PTR nIndex) const
    {
        // Out-of-range indexes return null; otherwise the walk follows nIndex links from the head,
        // so FindIndex(2) follows pNext twice.
        if (nIndex < 0 || nIndex >= m_nCount)
            return nullptr;
        CNode* pNode = m_pHead;
        while (nIndex--)
            pNode = pNode->pNext;
        return Position(pNode);
    }

private:
    struct CNode : CPositionTag
    {
        CNode(CNode* prev, CNode* next, ARG_TYPE value) : pPrev(prev), pNext(next), data(value) {}
        CNode* pPrev;
        CNode* pNext;
        TYPE data;
    };

    static CNode* Node(POSITION position)
    {
        ASSERT(position);
        return static_cast<CNode*>(position);
    }
    static POSITION Position(CNode* pNode) { return pNode; }

    // After the node is built with its neighbours, the predecessor's pNext (or m_pHead when there
    // is none) and the successor's pPrev (or m_pTail when there is none) point at it.
    POSITION Link(CNode* pPrev, CNode* pNext, ARG_TYPE newElement)
    {
        CNode* pNode = new CNode(pPrev, pNext, newElement);
        (pPrev ? pPrev->pNext : m_pHead) = pNode;
        (pNext ? pNext->pPrev : m_pTail) = pNode;
        ++m_nCount;
        return Position(pNode);
    }
    TYPE& Step(POSITION& rPosition, bool bForward)
    {
        CNode* pNode = Node(rPosition);
        // Stepping past the tail or before the head gives null, which ends a while (position)
        // loop.
        rPosition = Position(bForward ? pNode->pNext : pNode->pPrev);
        return pNode->data;
    }

    CNode* m_pHead = nullptr;
    CNode* m_pTail = nullptr;
    INT_PTR m_nCount = 0;
};

typedef CList<void*, void*> CPtrList;
