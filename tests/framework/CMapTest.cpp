/*
 * Checks the hashed maps. String keys compare case-sensitively, setting an existing key overwrites
 * its value, RemoveKey reports whether the key was there, and pointer keys match by address.
 * Enumeration of integer keys follows bucket order with the newest key first in each bucket.
 */
#include "CMap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

typedef CMap<UINT, UINT, int, int> CUIntMap;

// Collects the keys in enumeration order, which the second test compares exactly.
std::vector<UINT> Keys(const CUIntMap& map)
{
    std::vector<UINT> keys;
    UINT key;
    int value;
    for (POSITION pos = map.GetStartPosition(); pos;)
    {
        map.GetNextAssoc(pos, key, value);
        keys.push_back(key);
    }
    return keys;
}

} // namespace

TEST(CMap, LookupSetAndRemove)
{
    CMapStringToString map;
    map.SetAt("Key", "one");
    // Assigning through operator[] replaces the value of the existing key. Only the lowercase key
    // below adds a second entry.
    map["Key"] = "two";
    map.SetAt("key", "three");
    CString value;
    EXPECT_TRUE(map.Lookup("Key", value));
    EXPECT_EQ(value, "two");
    EXPECT_EQ(map.GetCount(), 2);
    EXPECT_FALSE(map.Lookup("KEY", value));
    EXPECT_TRUE(map.RemoveKey("key"));
    EXPECT_FALSE(map.RemoveKey("key"));
    EXPECT_EQ(map.GetCount(), 1);
    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_FALSE(map.Lookup("Key", value));
}

// Integer keys hash to key >> 4: the order is by bucket, and within a bucket
// the most recent key comes first. Stored collections depend on this order.
TEST(CMap, IterationOrderIsDefined)
{
    CUIntMap map;
    for (UINT key : {1u, 300u, 16u, 2u, 17u * 16u})
        map[key] = static_cast<int>(key);
    // Buckets (key >> 4) % 17: 1, 2 and 272 -> 0; 300 and 16 -> 1.
    EXPECT_EQ(Keys(map), (std::vector<UINT>{272, 2, 1, 16, 300}));

    CUIntMap large;
    // With 127 buckets, (key >> 4) % 127 puts 2032 (127) and 0 in bucket 0, and 2048 (128) and 16
    // in bucket 1. Newest first within each bucket gives 2032, 0, 2048, 16.
    large.InitHashTable(127);
    for (UINT key : {16u, 0u, 128u * 16u, 127u * 16u})
        large[key] = 0;
    EXPECT_EQ(large.GetHashTableSize(), 127u);
    EXPECT_EQ(Keys(large), (std::vector<UINT>{2032, 0, 2048, 16}));
    // Removing 0 leaves the rest of bucket 0 and all of bucket 1 in their order.
    EXPECT_TRUE(large.RemoveKey(0));
    EXPECT_EQ(Keys(large), (std::vector<UINT>{2032, 2048, 16}));
}

TEST(CMap, PointerKeys)
{
    int a = 0, b = 0;
    CMapPtrToPtr map;
    map[&a] = &b;
    void* value = nullptr;
    EXPECT_TRUE(map.Lookup(&a, value));
    EXPECT_EQ(value, &b);
    EXPECT_FALSE(map.Lookup(&b, value));
}
