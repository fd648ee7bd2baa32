/*
 * Checks that a data source caches one global memory block per clipboard format and hands each
 * receiver its own copy. BlockOf and BytesOf move bytes into and out of movable blocks. The test
 * caches blocks, reads them through a data object attached to the source, changes and frees one
 * copy, reads again, and lists the offered formats.
 */
#include "COleDataSource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
HGLOBAL BlockOf(const std::string& bytes)
{
    // A GMEM_MOVEABLE block must be locked to get a pointer. The caller owns the returned handle.
    HGLOBAL hGlobal = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    memcpy(::GlobalLock(hGlobal), bytes.data(), bytes.size());
    ::GlobalUnlock(hGlobal);
    return hGlobal;
}

// Copies exactly nBytes, which must not exceed the block's size.
std::string BytesOf(HGLOBAL hGlobal, size_t nBytes)
{
    std::string bytes(static_cast<const char*>(::GlobalLock(hGlobal)), nBytes);
    ::GlobalUnlock(hGlobal);
    return bytes;
}
}  // namespace

TEST(COleDataSource, OffersItsBlocksAsCopiesTheReceiverOwns)
{
    COleDataSource source;
    EXPECT_TRUE(source.IsEmpty());
    // Each string's length counts its terminating zero: 4 bytes for "old", 5 for "text".
    source.CacheGlobalData(CF_TEXT, BlockOf(std::string("old", 4)));
    source.CacheGlobalData(CF_TEXT, BlockOf(std::string("text", 5)));  // replaces the first
    source.CacheGlobalData(CF_UNICODETEXT, BlockOf(std::string("t\0\0\0", 4)));
    source.CacheGlobalData(CF_HDROP, nullptr);  // nothing cached
    EXPECT_FALSE(source.IsEmpty());

    COleDataObject data;
    // FALSE keeps the data object from releasing the interface it is given; it is detached at the
    // end.
    data.Attach(source.GetDataObject(), FALSE);
    EXPECT_TRUE(data.IsDataAvailable(CF_TEXT));
    EXPECT_TRUE(data.IsDataAvailable(CF_UNICODETEXT));
    EXPECT_FALSE(data.IsDataAvailable(CF_HDROP));
    EXPECT_EQ(data.GetGlobalData(CF_HDROP), nullptr);

    // Each GetGlobalData call returns a new block that the caller must free.
    HGLOBAL hFirst = data.GetGlobalData(CF_TEXT);
    ASSERT_NE(hFirst, nullptr);
    EXPECT_EQ(BytesOf(hFirst, 5), std::string("text", 5));
    // Changing and freeing one copy leaves the source's block alone.
    memset(::GlobalLock(hFirst), 'x', 4);
    ::GlobalUnlock(hFirst);
    ::GlobalFree(hFirst);
    HGLOBAL hSecond = data.GetGlobalData(CF_TEXT);
    ASSERT_NE(hSecond, nullptr);
    EXPECT_EQ(BytesOf(hSecond, 5), std::string("text", 5));
    ::GlobalFree(hSecond);

    // The formats in the order they were cached.
    IEnumFORMATETC* pEnum = nullptr;
    ASSERT_EQ(source.GetDataObject()->EnumFormatEtc(DATADIR_GET, &pEnum), S_OK);
    std::vector<CLIPFORMAT> formats;
    FORMATETC format = {};
    while (pEnum->Next(1, &format, nullptr) == S_OK)
        formats.push_back(format.cfFormat);
    pEnum->Release();
    // CF_HDROP is absent because the null block cached nothing, and the replaced CF_TEXT appears
    // once.
    EXPECT_EQ(formats, (std::vector<CLIPFORMAT>{CF_TEXT, CF_UNICODETEXT}));
    data.Detach();
}
