/*
 * Checks the doubly linked list through its POSITION cursors. Items added at either end, or next
 * to a returned position, must come out in order both forward and backward. Searches by value and
 * by index, removal from any point, and reuse after the list is emptied must keep the links and
 * the count consistent.
 */
#include "CList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Walks from head to tail. GetNext returns the item at pos and moves pos on, so the loop ends once
// it steps past the tail and pos becomes null.
std::vector<int> Forward(const CList<int, int>& list)
{
    std::vector<int> values;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        values.push_back(list.GetNext(pos));
    return values;
}

} // namespace

TEST(CList, LinksInOrder)
{
    CList<int, int> list;
    list.AddTail(2);
    list.AddHead(1);
    POSITION posFour = list.AddTail(4);
    list.InsertBefore(posFour, 3);
    // The position returned for 4 stays valid after InsertBefore links 3 in ahead of it, so the
    // same position also places 5 after it.
    list.InsertAfter(posFour, 5);
    EXPECT_EQ(Forward(list), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(list.GetCount(), 5);

    std::vector<int> backward;
    for (POSITION pos = list.GetTailPosition(); pos;)
        backward.push_back(list.GetPrev(pos));
    EXPECT_EQ(backward, (std::vector<int>{5, 4, 3, 2, 1}));
}

TEST(CList, FindAndRemove)
{
    CList<int, int> list;
    for (int value : {7, 8, 7, 9})
        list.AddTail(value);
    POSITION first = list.Find(7);
    // Passing a start position searches after it. The 7 at index 2 is found this way, and a search
    // after that one finds nothing.
    POSITION second = list.Find(7, first);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(list.Find(7, second), nullptr);
    // FindIndex counts from zero at the head, so index 3 is 9. Index 4 is one past the tail and
    // gives null.
    EXPECT_EQ(list.GetAt(list.FindIndex(3)), 9);
    EXPECT_EQ(list.FindIndex(4), nullptr);

    list.RemoveAt(first);
    EXPECT_EQ(list.RemoveHead(), 8);
    EXPECT_EQ(list.RemoveTail(), 9);
    EXPECT_EQ(Forward(list), (std::vector<int>{7}));
    list.RemoveAt(list.GetHeadPosition());
    EXPECT_TRUE(list.IsEmpty());
    // Removing the only node must reset both head and tail, which the AddTail below depends on.
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(list.GetTailPosition(), nullptr);
    list.AddTail(1);
    EXPECT_EQ(Forward(list), (std::vector<int>{1}));
}
