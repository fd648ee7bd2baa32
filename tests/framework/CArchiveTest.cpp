/*
 * Checks the binary form an archive writes and how it reads that form back: little-endian numbers
 * at their own sizes, length-prefixed texts and counts that widen behind escape values, and class
 * and object tags that share one numbering. Each test either builds bytes with StoreBytes and
 * compares them with bytes listed by hand or put together with NewClassTag and Concat, or replays
 * bytes through LoadBytes. LoadBytes gives the exception cause the reading ended with, and none on
 * success. Damaged input must end with the right cause, leave the target text as it was and leave
 * the live count of sample shapes unchanged. ArchiveCause gives the cause of an archive exception
 * raised by a store or by a single call.
 */
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

TEST(CArchive, ValuesAreLittleEndianAtTheirOwnSize)
{
    Bytes bytes = StoreBytes([](CArchive& ar) {
        ar << BYTE(0x12) << WORD(0x3456) << short(-2) << LONG(-3) << DWORD(0x89ABCDEF) << 1.5f << 2.0
           << LONGLONG(0x0102030405060708);
    });
    // 33 bytes in all (1+2+2+4+4+4+8+8): each value is written low byte first at its own width, so
    // -2 as a short is FE FF, 1.5f is 00 00 C0 3F and 2.0 is six zero bytes followed by 00 40.
    EXPECT_EQ(bytes, (Bytes{0x12, 0x56, 0x34, 0xFE, 0xFF, 0xFD, 0xFF, 0xFF, 0xFF, 0xEF, 0xCD, 0xAB, 0x89,
                            0x00, 0x00, 0xC0, 0x3F, 0, 0, 0, 0, 0, 0, 0x00, 0x40,
                            0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}));
    BYTE b;
    WORD w;
    short s;
    LONG l;
    DWORD d;
    float f;
    double e;
    LONGLONG q;
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { ar >> b >> w >> s >> l >> d >> f >> e >> q; }),
              CArchiveException::none);
    EXPECT_EQ(l, -3);
    EXPECT_EQ(d, 0x89ABCDEFu);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(q, 0x0102030405060708);
}

TEST(CArchive, TextLengthForms)
{
    struct Case
    {
        int nLength;
        Bytes prefix;
    };
    // Lengths up to 254 take one byte. Longer ones take FF followed by a WORD, and a WORD of
    // 0xFFFF leads on to a DWORD. For example, 255 is FF then FF 00, and 0xFFFD still fits the
    // WORD form. 0xFFFE and 0xFFFF are written as FF FF FF followed by a four-byte length, because
    // those two WORD values are kept as markers.
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
    };
    for (const Case& c : cases)
    {
        CString text('t', c.nLength);
        Bytes bytes = StoreBytes([&](CArchive& ar) { ar << text; });
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.nLength) << c.nLength;
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + c.prefix.size()), c.prefix) << c.nLength;
        // The target starts out different so that a load which left it unchanged would fail the
        // comparison.
        CString loaded("old");
        EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { ar >> loaded; }), CArchiveException::none);
        EXPECT_EQ(loaded, text) << c.nLength;
    }
}

TEST(CArchive, DamagedTextIsRefusedBeforeAllocating)
{
    CString loaded("kept");
    // The 0xFFFE WORD is the marker for a UTF-16 text, which this archive refuses to read. The 4
    // GiB case is FF, then FF FF, then 0xFFFFFFFF.
    const Bytes cases[] = {
        {0x05, 'a', 'b'},                                // shorter than its length
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},      // 4 GiB announced
        {0xFF, 0xFE, 0xFF, 0x01, 'a', 0},                // UTF-16: never written here
        {0xFF, 0x01},                                    // prefix cut short
    };
    for (const Bytes& bytes : cases)
    {
        EXPECT_NE(LoadBytes(bytes, [&](CArchive& ar) { ar >> loaded; }), CArchiveException::none);
        // A failed load must leave the target text as it was.
        EXPECT_EQ(loaded, "kept");
    }
}

TEST(CArchive, CountForms)
{
    struct Case
    {
        DWORD nCount;
        Bytes bytes;
    };
    // Counts below 0xFFFF are a single WORD; from 0xFFFF up, FF FF is followed by the count as a
    // DWORD.
    const Case cases[] = {
        {0, {0x00, 0x00}},
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0x12345678, {0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar.WriteCount(c.nCount); }), c.bytes);
        DWORD nCount = 0;
        EXPECT_EQ(LoadBytes(c.bytes, [&](CArchive& ar) { nCount = ar.ReadCount(); }), CArchiveException::none);
        EXPECT_EQ(nCount, c.nCount);
    }
}

TEST(CArchive, ClassesAndObjectsShareOneNumbering)
{
    CSampleShape first, second;
    first.m_nValue = 7;
    second.m_nValue = 8;
    first.m_pPeer = &second;
    second.m_pPeer = &first;
    // A shape writes its value and then its peer, so storing the first shape also stores the
    // second shape through the peer pointer.
    Bytes bytes = StoreBytes([&](CArchive& ar) { ar << &first << &second << &first; });
    // Class 1, first 2; its peer second (class by reference 0x8001) 3, whose
    // peer is first again; then second and first by reference.
    Bytes expected = Concat({NewClassTag("CSampleShape"), {7, 0, 0, 0},
                             {0x01, 0x80}, {8, 0, 0, 0}, {0x02, 0x00},
                             {0x03, 0x00}, {0x02, 0x00}});
    EXPECT_EQ(bytes, expected);

    // Loading rebuilds the cycle: each tag number maps back to the object already read, so the
    // third pointer is the first object again.
    CObject* pLoaded[3] = {};
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { ar >> pLoaded[0] >> pLoaded[1] >> pLoaded[2]; }),
              CArchiveException::none);
    auto* pFirst = static_cast<CSampleShape*>(pLoaded[0]);
    auto* pSecond = static_cast<CSampleShape*>(pLoaded[1]);
    EXPECT_EQ(pFirst->m_nValue, 7);
    // 23 is the schema the class tag carried, handed to the loaded object.
    EXPECT_EQ(pFirst->m_nLoadedSchema, 23u);
    EXPECT_EQ(pFirst->m_pPeer, pSecond);
    EXPECT_EQ(pSecond->m_pPeer, pFirst);
    EXPECT_EQ(pLoaded[2], pFirst);
    delete pFirst;
    delete pSecond;
}

TEST(CArchive, LargeNumbersUseTheLongTag)
{
    // The fillers take numbers 1 to 0x7FFE, so the first object would be 0x8000, which no longer
    // fits a 15-bit tag. The tag 7F FF then escapes to a DWORD. For the second object, the class
    // reference 0x7FFF is written as 0x80007FFF, with the class bit moved to bit 31. The later
    // reference to the first object is written as 0x00008000.
    const int nMapped = 0x7FFE;  // the class becomes number 0x7FFF
    std::unique_ptr<CSampleShape[]> fillers(new CSampleShape[nMapped]);
    CSampleShape first, second;
    Bytes bytes = StoreBytes([&](CArchive& ar) {
        for (int i = 0; i < nMapped; ++i)
            ar.MapObject(&fillers[i]);
        ar << &first << &second << &first;
    });
    // Each group of six zero bytes is a shape's value 0 followed by tag 0 for its empty peer.
    Bytes expected = Concat({NewClassTag("CSampleShape"), {0, 0, 0, 0, 0, 0},
                             {0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x80}, {0, 0, 0, 0, 0, 0},
                             {0xFF, 0x7F, 0x00, 0x80, 0x00, 0x00}});
    EXPECT_EQ(bytes, expected);

    CObject* pLoaded[3] = {};
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) {
                  // The reader must map the same number of placeholders so that its numbering
                  // stays in step with the writer's.
                  for (int i = 0; i < nMapped; ++i)
                      ar.MapObject(nullptr);
                  ar >> pLoaded[0] >> pLoaded[1] >> pLoaded[2];
              }),
              CArchiveException::none);
    EXPECT_NE(pLoaded[0], pLoaded[1]);
    EXPECT_EQ(pLoaded[2], pLoaded[0]);
    delete pLoaded[0];
    delete pLoaded[1];
}

TEST(CArchive, BadClassTagsAreRefusedWithoutLeaks)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        const CRuntimeClass* pRequested;
        int cause;
    };
    // For the class reference, 0x8005 names class 5 before any class has been numbered. For the
    // object reference, 0x0009 names an object no one has read. In the object-reference-to-a-class
    // case, 0x0001 is the class's own number. The cut-short name announces schema 23 and a
    // 12-character name but gives only one character. The cut-short object has two of the four
    // bytes of the shape's value.
    const Case cases[] = {
        {"unknown class", NewClassTag("CNoSuchClass"), nullptr, CArchiveException::badClass},
        {"not derived", Concat({NewClassTag("CSampleShape"), {1, 0, 0, 0, 0, 0}}), RUNTIME_CLASS(CSampleCircle),
         CArchiveException::badClass},
        {"not serialisable", NewClassTag("CSampleDynamic"), nullptr, CArchiveException::badClass},
        {"fixed schema differs", NewClassTag("CSampleFixed", 3), nullptr, CArchiveException::badSchema},
        {"class reference to nothing", {0x05, 0x80}, nullptr, CArchiveException::badIndex},
        {"object reference to nothing", {0x09, 0x00}, nullptr, CArchiveException::badIndex},
        {"object reference to a class", Concat({NewClassTag("CSampleFixed", 2), {0x01, 0x00}}), nullptr,
         CArchiveException::badIndex},
        {"cut short in the name", Bytes{0xFF, 0xFF, 23, 0, 12, 0, 'C'}, nullptr, CArchiveException::endOfFile},
        {"cut short in the object", Concat({NewClassTag("CSampleShape"), {1, 0}}), nullptr,
         CArchiveException::endOfFile},
    };
    for (const Case& c : cases)
    {
        int nLive = CSampleShape::s_nLive;
        std::unique_ptr<CObject> pObjects[2];
        EXPECT_EQ(LoadBytes(c.bytes,
                            [&](CArchive& ar) {
                                // A first object read whole is followed by the damaged part.
                                pObjects[0].reset(ar.ReadObject(c.pRequested));
                                pObjects[1].reset(ar.ReadObject(c.pRequested));
                            }),
                  c.cause)
            << c.name;
        // An equal live count shows that every shape made before the failure was deleted, either
        // by the archive or through the unique pointers.
        EXPECT_EQ(CSampleShape::s_nLive, nLive) << c.name;
    }
}

TEST(CArchive, ClassTagsAlone)
{
    // The second write of the same class becomes the reference 0x8001.
    Bytes bytes = StoreBytes([](CArchive& ar) {
        ar.WriteClass(RUNTIME_CLASS(CSampleCircle));
        ar.WriteClass(RUNTIME_CLASS(CSampleCircle));
    });
    EXPECT_EQ(bytes, Concat({NewClassTag("CSampleCircle"), {0x01, 0x80}}));
    UINT nSchema = 0;
    CRuntimeClass* pClasses[2] = {};
    EXPECT_EQ(LoadBytes(bytes,
                        [&](CArchive& ar) {
                            // The loaded class is accepted because CSampleCircle derives from the
                            // requested CSampleShape. The schema is reported only when a place for
                            // it is given.
                            pClasses[0] = ar.ReadClass(RUNTIME_CLASS(CSampleShape), &nSchema);
                            pClasses[1] = ar.ReadClass(RUNTIME_CLASS(CSampleShape));
                        }),
              CArchiveException::none);
    EXPECT_EQ(pClasses[0], RUNTIME_CLASS(CSampleCircle));
    EXPECT_EQ(pClasses[1], RUNTIME_CLASS(CSampleCircle));
    EXPECT_EQ(nSchema, 23u);
    // A class the archive cannot serialise is refused on storing as well as on loading.
    EXPECT_EQ(ArchiveCause([] { StoreBytes([](CArchive& ar) { ar.WriteClass(RUNTIME_CLASS(CSampleDynamic)); }); }),
              CArchiveException::badClass);
}

TEST(CArchive, PeekLooksAheadWithoutConsuming)
{
    Bytes bytes = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(LoadBytes(bytes,
                        [](CArchive& ar) {
                            DWORD dwPeeked = 0, dwRead = 0;
                            // Of the six bytes, four are peeked and then read, leaving two. The
                            // last Peek asks for four and so ends the load with endOfFile.
                            ar.Peek(&dwPeeked, 4);
                            ar >> dwRead;
                            EXPECT_EQ(dwPeeked, dwRead);
                            ar.EnsureReadable(2);
                            EXPECT_EQ(ArchiveCause([&] { ar.EnsureReadable(3); }), CArchiveException::endOfFile);
                            ar.Peek(&dwPeeked, 4);
                        }),
              CArchiveException::endOfFile);
}

TEST(CArchive, DirectionIsEnforced)
{
    // Reading from a storing archive raises writeOnly, and writing to a loading archive raises
    // readOnly.
    EXPECT_EQ(ArchiveCause([] { StoreBytes([](CArchive& ar) { ar.ReadCount(); }); }), CArchiveException::writeOnly);
    EXPECT_EQ(LoadBytes({}, [](CArchive& ar) { ar << BYTE(1); }), CArchiveException::readOnly);
}

TEST(CArchive, LongWritesPassTheBuffer)
{
    std::string big(10000, 'b');
    Bytes bytes = StoreBytes([&](CArchive& ar) {
        ar << BYTE(1);
        // The single Write call carries all 10000 bytes between two one-byte markers, and the
        // total of 10002 bytes shows that none were lost or doubled.
        ar.Write(big.data(), static_cast<UINT>(big.size()));
        ar << BYTE(2);
    });
    ASSERT_EQ(bytes.size(), 10002u);
    EXPECT_EQ(bytes.front(), 1);
    EXPECT_EQ(bytes.back(), 2);
    EXPECT_EQ(LoadBytes(bytes,
                        [&](CArchive& ar) {
                            BYTE b = 0;
                            ar >> b;
                            std::string read(big.size(), '\0');
                            EXPECT_EQ(ar.Read(&read[0], static_cast<UINT>(read.size())), big.size());
                            EXPECT_EQ(read, big);
                            ar >> b;
                            EXPECT_EQ(b, 2);
                        }),
              CArchiveException::none);
}
