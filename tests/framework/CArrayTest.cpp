/*
 * Exercises the array template through its public calls: adding, inserting and removing by index,
 * growing past the end, inserting an element of the array itself, and copying, appending and
 * resizing.
 */
#include "CArray.h"
#include "CString.h"

#include <gtest/gtest.h>

TEST(CArray, GrowInsertRemove)
{
    CArray<CString, LPCTSTR> array;
    EXPECT_TRUE(array.IsEmpty());
    EXPECT_EQ(array.Add("b"), 0);
    EXPECT_EQ(array.Add("d"), 1);
    array.InsertAt(0, "a");
    array.InsertAt(2, "c");
    // Index 5 on a four-element array grows it to six; index 4 is default-constructed, so it is
    // empty.
    array.SetAtGrow(5, "f");
    ASSERT_EQ(array.GetSize(), 6);
    EXPECT_EQ(array[3], "d");
    EXPECT_TRUE(array[4].IsEmpty());
    array.RemoveAt(3, 2);
    EXPECT_EQ(array.GetUpperBound(), 3);
    EXPECT_EQ(array[3], "f");
    array.InsertAt(6, "x", 2);  // past the end: grows first
    EXPECT_EQ(array.GetSize(), 8);
    EXPECT_EQ(array[7], "x");
}

TEST(CArray, InsertingAnOwnElementCopiesItFirst)
{
    CArray<CString, const CString&> array;
    array.Add("first");
    // Each argument refers into the array itself while 40 inserts keep making it grow.
    for (int i = 0; i < 40; ++i)
        array.InsertAt(0, array[array.GetUpperBound()]);
    EXPECT_EQ(array.GetSize(), 41);
    EXPECT_EQ(array[0], "first");
}

TEST(CArray, CopyAndAppend)
{
    CUIntArray a, b;
    a.Add(1);
    a.Add(2);
    b.Copy(a);
    EXPECT_EQ(b.Append(a), 2);
    ASSERT_EQ(b.GetSize(), 4);
    EXPECT_EQ(b[3], 2u);
    b.SetSize(1);
    EXPECT_EQ(b.GetSize(), 1);
    b.SetSize(3);
    EXPECT_EQ(b[2], 0u);
}
