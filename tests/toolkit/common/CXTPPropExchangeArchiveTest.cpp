/*
 * Tests CXTPPropExchangeArchive, the property exchange that writes values straight into an MFC
 * CArchive in call order, with no names. StorePX and LoadPX wrap an exchange around StoreBytes and
 * LoadBytes. Each test writes through the exchange, compares the exact bytes, then reads them back
 * and checks the archive exception cause. Because the stream is sequential, loading must make the
 * same exchanges in the same order as storing. The tests cover value sizes, the schema marker,
 * enumerator counts, sections, object numbering shared with the plain archive operators, blobs and
 * raw records.
 */
#include "CArchive.h"
#include "COleDateTime.h"
#include "CXTPPropExchangeArchive.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

typedef std::function<void(CXTPPropExchange*)> ExchangeFn;

Bytes StorePX(const ExchangeFn& exchange)
{
    return StoreBytes([&](CArchive& ar) {
        // The exchange lives only inside the callback, while the archive is open.
        CXTPPropExchangeArchive px(ar);
        exchange(&px);
    });
}

// Returns the archive exception cause of the load, which is CArchiveException::none when it ran
// through.
int LoadPX(const Bytes& bytes, const ExchangeFn& exchange)
{
    return LoadBytes(bytes, [&](CArchive& ar) {
        CXTPPropExchangeArchive px(ar);
        exchange(&px);
    });
}

// Every value kind of one owner, in one order.
struct AllValues
{
    BYTE nByte = 0;
    short nShort = 0;
    LONG nLong = 0;
    LONG nLongNoDefault = 0;
    BOOL bBool = FALSE;
    CString strText;
    CSize size;
    CRect rect;
    float fFloat = 0;
    double dDouble = 0;
    LONGLONG nCurrency = 0;
    COleDateTime date;

    // The order of these calls is the stream order; a loader that reorders them reads each value
    // from the wrong bytes.
    void Exchange(CXTPPropExchange* pPX)
    {
        PX_Byte(pPX, "Byte", nByte, 9);
        PX_Short(pPX, "Short", nShort, 9);
        PX_Long(pPX, "Long", nLong, 9);
        PX_Long(pPX, "LongNoDefault", nLongNoDefault);
        PX_Bool(pPX, "Bool", bBool, FALSE);
        PX_String(pPX, "Text", strText, "default");
        PX_Size(pPX, "Size", size, CSize(9, 9));
        PX_Rect(pPX, "Rect", rect, CRect(9, 9, 9, 9));
        // Kinds without a PX_ helper go through ExchangeProp with their variant type.
        pPX->ExchangeProp("Float", VT_R4, &fFloat, nullptr);
        pPX->ExchangeProp("Double", VT_R8, &dDouble, nullptr);
        pPX->ExchangeProp("Currency", VT_CY, &nCurrency, nullptr);
        pPX->ExchangeProp("Date", VT_DATE, &date, nullptr);
        // Type 99 is not handled and writes nothing, which is why the expected bytes end with the
        // date.
        pPX->ExchangeProp("Unknown", 99, nullptr, nullptr);
    }
};

} // namespace

TEST(CXTPPropExchangeArchive, EveryValueKindAtItsSize)
{
    AllValues stored;
    stored.nByte = 0x81;
    stored.nShort = -2;
    stored.nLong = 0x01020304;
    stored.nLongNoDefault = 9;  // equal to the other defaults: still written
    stored.bBool = TRUE;
    stored.strText = "ab";
    stored.size = CSize(5, -1);
    stored.rect = CRect(1, 2, 3, 4);
    stored.fFloat = 1.0f;
    stored.dDouble = -2.0;
    stored.nCurrency = 0x1122334455667788;
    stored.date = COleDateTime(1.5, COleDateTime::invalid);
    Bytes bytes = StorePX([&](CXTPPropExchange* pPX) { stored.Exchange(pPX); });
    // All values are little-endian. A string is a 1-byte length followed by its characters, a size
    // is cx then cy, and a rect is left, top, right, bottom, 4 bytes each. 1.0f is 0x3F800000 and
    // -2.0 is 0xC000000000000000.
    Bytes expected = {
        0x81,                                            // PX_Byte
        0xFE, 0xFF,                                      // PX_Short
        0x04, 0x03, 0x02, 0x01,                          // PX_Long
        0x09, 0x00, 0x00, 0x00,                          // PX_Long without default
        0x01, 0x00, 0x00, 0x00,                          // PX_Bool
        0x02, 'a', 'b',                                  // PX_String
        0x05, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,           // PX_Size
        1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0,  // PX_Rect
        0x00, 0x00, 0x80, 0x3F,                          // VT_R4
        0, 0, 0, 0, 0, 0, 0x00, 0xC0,                    // VT_R8
        0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11,  // VT_CY, low word first
        0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F,     // VT_DATE: status, then the day
    };
    EXPECT_EQ(bytes, expected);

    AllValues loaded;
    EXPECT_EQ(LoadPX(bytes, [&](CXTPPropExchange* pPX) { loaded.Exchange(pPX); }), CArchiveException::none);
    EXPECT_EQ(loaded.nByte, stored.nByte);
    EXPECT_EQ(loaded.nShort, stored.nShort);
    EXPECT_EQ(loaded.nLong, stored.nLong);
    EXPECT_EQ(loaded.nLongNoDefault, stored.nLongNoDefault);
    EXPECT_EQ(loaded.bBool, stored.bBool);
    EXPECT_EQ(loaded.strText, stored.strText);
    EXPECT_EQ(loaded.size, stored.size);
    EXPECT_EQ(loaded.rect, stored.rect);
    EXPECT_EQ(loaded.fFloat, stored.fFloat);
    EXPECT_EQ(loaded.dDouble, stored.dDouble);
    EXPECT_EQ(loaded.nCurrency, stored.nCurrency);
    // The date's status is read back as stored, even when it is invalid.
    EXPECT_EQ(loaded.date.m_dt, 1.5);
    EXPECT_EQ(loaded.date.m_status, COleDateTime::invalid);
}

TEST(CXTPPropExchangeArchive, ValueCutShortLeavesTheVariable)
{
    LONG nValue = 5;
    // Three bytes cannot hold a 4-byte long, so the load ends with endOfFile.
    EXPECT_EQ(LoadPX({1, 2, 3}, [&](CXTPPropExchange* pPX) { PX_Long(pPX, "Value", nValue, 0); }),
              CArchiveException::endOfFile);
    // The failed read leaves the variable at its earlier value.
    EXPECT_EQ(nValue, 5);
    int nVariant = 0;
    auto exchangeVariant = [&](CXTPPropExchange* pPX) {
        // VT_VARIANT is refused with FALSE, without touching the stream or throwing, so the load
        // ends cleanly.
        EXPECT_FALSE(pPX->ExchangeProp("V", VT_VARIANT, &nVariant, nullptr));
    };
    EXPECT_EQ(LoadPX({1, 2, 3}, exchangeVariant), CArchiveException::none);
}

TEST(CXTPPropExchangeArchive, SchemaMarker)
{
    Bytes bytes = StorePX([](CXTPPropExchange* pPX) { pPX->ExchangeSchema(); });
    // A 4-byte marker comes first, then the schema as 4 bytes; a storing exchange writes 23.
    EXPECT_EQ(bytes, (Bytes{0xBF, 0xAD, 0xF0, 0x0F, 23, 0, 0, 0}));

    UINT nSchema = 0;
    EXPECT_EQ(LoadPX({0xBF, 0xAD, 0xF0, 0x0F, 8, 0, 0, 0},
                     [&](CXTPPropExchange* pPX) {
                         pPX->ExchangeSchema();
                         nSchema = pPX->GetSchema();
                     }),
              CArchiveException::none);
    // The loaded schema comes from the stream, here 8.
    EXPECT_EQ(nSchema, 8u);

    // Without the marker: schema 17, and the bytes are the first value.
    LONG nFirst = 0;
    EXPECT_EQ(LoadPX({7, 0, 0, 0},
                     [&](CXTPPropExchange* pPX) {
                         pPX->ExchangeSchema();
                         nSchema = pPX->GetSchema();
                         PX_Long(pPX, "First", nFirst, 0);
                     }),
              CArchiveException::none);
    EXPECT_EQ(nSchema, 17u);
    // Reading the first value after the failed marker check shows that the stream position was put
    // back.
    EXPECT_EQ(nFirst, 7);

    // A marker cut short is an end-of-file failure, not a fallback to 17.
    EXPECT_EQ(LoadPX({0xBF, 0xAD, 0xF0}, [](CXTPPropExchange* pPX) { pPX->ExchangeSchema(); }),
              CArchiveException::endOfFile);
}

TEST(CXTPPropExchangeArchive, EnumeratorCountForms)
{
    struct Case
    {
        DWORD nCount;
        BOOL bCompact;
        Bytes bytes;
    };
    // The compact form writes the count as 2 bytes and the other form as 4. The items follow with
    // no separators, each holding only the value written in its section.
    const Case cases[] = {
        {0, FALSE, {0, 0, 0, 0}},
        {0, TRUE, {0, 0}},
        {2, TRUE, {2, 0, 10, 0, 0, 0, 11, 0, 0, 0}},
        {2, FALSE, {2, 0, 0, 0, 10, 0, 0, 0, 11, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        Bytes bytes = StorePX([&](CXTPPropExchange* pPX) {
            std::unique_ptr<CXTPPropExchangeEnumerator> pEnumerator(pPX->GetEnumerator("Item"));
            // While storing, the count passed here is written. The position turns null once the
            // count is used up, which ends the loop.
            POSITION pos = pEnumerator->GetPosition(c.nCount, c.bCompact);
            for (LONG nValue = 10; pos; ++nValue)
            {
                CXTPPropExchangeSection section(pEnumerator->GetNext(pos));
                PX_Long(section, "Value", nValue);
            }
        });
        EXPECT_EQ(bytes, c.bytes);

        std::vector<LONG> values;
        EXPECT_EQ(LoadPX(bytes,
                         [&](CXTPPropExchange* pPX) {
                             std::unique_ptr<CXTPPropExchangeEnumerator> pEnumerator(pPX->GetEnumerator("Item"));
                             // Loading passes 0 and takes the count from the stream, in the same
                             // form as it was written.
                             POSITION pos = pEnumerator->GetPosition(0, c.bCompact);
                             while (pos)
                             {
                                 CXTPPropExchangeSection section(pEnumerator->GetNext(pos));
                                 LONG nValue = 0;
                                 PX_Long(section, "Value", nValue);
                                 values.push_back(nValue);
                             }
                         }),
                  CArchiveException::none);
        EXPECT_EQ(values.size(), c.nCount);
    }
}

TEST(CXTPPropExchangeArchive, SectionsInheritAndContinueTheStream)
{
    int nParam = 0;
    Bytes bytes = StorePX([&](CXTPPropExchange* pPX) {
        pPX->SetParam(&nParam);
        // A section takes the parent's direction, parameter and schema; 23 is the schema a storing
        // exchange uses.
        CXTPPropExchangeSection section(pPX->GetSection("Child"));
        EXPECT_TRUE(section->IsStoring());
        EXPECT_EQ(section->GetParam(), &nParam);
        EXPECT_EQ(section->GetSchema(), 23u);
        BYTE nValue = 5;
        PX_Byte(section, "Value", nValue, 0);
        PX_Byte(pPX, "After", nValue, 0);
    });
    // The section adds no header: its byte and the parent's following byte sit side by side.
    EXPECT_EQ(bytes, (Bytes{5, 5}));
}

TEST(CXTPPropExchangeArchive, ObjectsShareTheArchiveNumbering)
{
    CSampleShape first, second;
    first.m_nValue = 1;
    second.m_nValue = 2;
    Bytes bytes = StoreBytes([&](CArchive& ar) {
        CXTPPropExchangeArchive px(ar);
        for (CSampleShape* pShape : {&first, &second})
        {
            CObject* pObject = pShape;
            // The first instance writes the class tag; the second writes only a back reference to
            // that class.
            EXPECT_TRUE(px.ExchangeObjectInstance(&pObject, RUNTIME_CLASS(CSampleShape)));
            LONG nValue = pShape->m_nValue;
            PX_Long(&px, "Value", nValue);
        }
        // Writing through the archive directly afterwards uses the same object map that the
        // exchange filled.
        ar << static_cast<CObject*>(&second);
    });
    // The class once, then a 2-byte back reference; the objects get numbers
    // 2 and 3, so the framework reference to the second object is 3.
    Bytes expected = Concat({NewClassTag("CSampleShape"), {1, 0, 0, 0}, {0x01, 0x80}, {2, 0, 0, 0}, {0x03, 0x00}});
    EXPECT_EQ(bytes, expected);

    std::unique_ptr<CObject> pLoaded[2];
    CObject* pReference = nullptr;
    UINT nSchema = 0;
    EXPECT_EQ(LoadBytes(bytes,
                        [&](CArchive& ar) {
                            CXTPPropExchangeArchive px(ar);
                            for (auto& pObject : pLoaded)
                            {
                                CObject* pNew = nullptr;
                                EXPECT_TRUE(px.ExchangeObjectInstance(&pNew, RUNTIME_CLASS(CSampleShape)));
                                pObject.reset(pNew);
                                LONG nValue = 0;
                                PX_Long(&px, "Value", nValue);
                                static_cast<CSampleShape*>(pNew)->m_nValue = nValue;
                            }
                            // No schema was exchanged, so the load keeps 23.
                            nSchema = px.GetSchema();
                            ar >> pReference;
                        }),
              CArchiveException::none);
    EXPECT_EQ(static_cast<CSampleShape*>(pLoaded[1].get())->m_nValue, 2);
    // The plain archive read resolves the reference to the object that the exchange created.
    EXPECT_EQ(pReference, pLoaded[1].get());
    EXPECT_EQ(nSchema, 23u);
}

TEST(CXTPPropExchangeArchive, ClassOutsideTheExpectedOneIsRefused)
{
    Bytes bytes = Concat({NewClassTag("CSampleShape"), {1, 0, 0, 0}});
    int nLive = CSampleShape::s_nLive;
    EXPECT_EQ(LoadPX(bytes,
                     [](CXTPPropExchange* pPX) {
                         CObject* pObject = nullptr;
                         pPX->ExchangeObjectInstance(&pObject, RUNTIME_CLASS(CSampleCircle));
                     }),
              CArchiveException::badClass);
    // No shape is left alive after the refused load.
    EXPECT_EQ(CSampleShape::s_nLive, nLive);
}

TEST(CXTPPropExchangeArchive, Blobs)
{
    BYTE data[3] = {7, 8, 9};
    Bytes bytes = StorePX([&](CXTPPropExchange* pPX) {
        BYTE* pData = data;
        DWORD cbData = sizeof(data);
        // The count has the WriteCount form: 2 bytes, or 0xFFFF followed by 4 bytes for larger
        // counts. The data bytes come after it.
        pPX->ExchangeBlob("Data", &pData, &cbData);
    });
    EXPECT_EQ(bytes, (Bytes{3, 0, 7, 8, 9}));

    EXPECT_EQ(LoadPX(bytes,
                     [](CXTPPropExchange* pPX) {
                         BYTE* pData = nullptr;
                         DWORD cbData = 0;
                         // With a null pointer the exchange allocates the buffer, and the caller
                         // frees it with std::free.
                         EXPECT_TRUE(pPX->ExchangeBlob("Data", &pData, &cbData));
                         EXPECT_EQ(cbData, 3u);
                         EXPECT_EQ(pData[2], 9);
                         std::free(pData);
                     }),
              CArchiveException::none);
    // A buffer too small for the stored count: FALSE after the count.
    EXPECT_EQ(LoadPX(bytes,
                     [](CXTPPropExchange* pPX) {
                         BYTE small[2] = {};
                         BYTE* pData = small;
                         DWORD cbData = sizeof(small);
                         EXPECT_FALSE(pPX->ExchangeBlob("Data", &pData, &cbData));
                         // The data is not copied into the buffer that is too small.
                         EXPECT_EQ(small[0], 0);
                     }),
              CArchiveException::none);
    // A count beyond the stream fails the load before allocating.
    for (const Bytes& damaged : {Bytes{5, 0, 1, 2}, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1}})
    {
        EXPECT_EQ(LoadPX(damaged,
                         [](CXTPPropExchange* pPX) {
                             BYTE* pData = nullptr;
                             DWORD cbData = 0;
                             pPX->ExchangeBlob("Data", &pData, &cbData);
                             std::free(pData);
                         }),
                  CArchiveException::endOfFile);
    }
}

namespace {

// Writes one byte and then throws, so that the test can see PX_Serialize turn an archive exception
// into FALSE.
class CFailingObject : public CObject
{
public:
    void Serialize(CArchive& ar) override
    {
        ar << BYTE(1);
        AfxThrowArchiveException(CArchiveException::genericException);
    }
};

} // namespace

TEST(CXTPPropExchangeArchive, SerializeRunsInlineAndFailuresBecomeFalse)
{
    CSampleShape shape;
    shape.m_nValue = 4;
    // The shape serializes itself straight into the stream at this point, and no class tag comes
    // before its bytes.
    Bytes bytes = StorePX([&](CXTPPropExchange* pPX) { EXPECT_TRUE(PX_Serialize(pPX, "Data", &shape)); });
    EXPECT_EQ(bytes, (Bytes{4, 0, 0, 0, 0, 0}));

    CFailingObject failing;
    // The exception thrown in Serialize does not escape; PX_Serialize reports FALSE instead.
    StorePX([&](CXTPPropExchange* pPX) { EXPECT_FALSE(PX_Serialize(pPX, "Data", &failing)); });
}

TEST(CXTPPropExchangeArchive, RawRecordsAndCounts)
{
    Bytes bytes = StorePX([](CXTPPropExchange* pPX) {
        // An archive exchange is sequential and cannot skip defaults, because a reader finds each
        // value only by its position.
        EXPECT_TRUE(pPX->IsSequential());
        EXPECT_FALSE(pPX->CanOmitDefaults());
        pPX->WriteCount(0xFFFF);
        pPX->Write("Data", "xyz", 3);
    });
    // 0xFFFF does not fit the 2-byte form, so it is written as the 0xFFFF escape followed by the
    // 4-byte count. Write adds no length of its own.
    EXPECT_EQ(bytes, (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 'x', 'y', 'z'}));
    EXPECT_EQ(LoadPX(bytes,
                     [](CXTPPropExchange* pPX) {
                         EXPECT_EQ(pPX->ReadCount(), 0xFFFFu);
                         char text[4] = {};
                         // Read asks for 4 bytes but gets the 3 left in the stream, and returns
                         // that count.
                         EXPECT_EQ(pPX->Read("Data", text, 4), 3u);
                         EXPECT_STREQ(text, "xyz");
                     }),
              CArchiveException::none);
}
