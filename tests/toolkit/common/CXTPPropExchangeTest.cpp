/*
 * Tests the CXTPPropExchange behaviour seen through CTestNamedExchange, which keeps each value as
 * text under its name in a CValueTable. A storing and a loading exchange share one table, so each
 * test writes values, reads the texts, then loads them back. Blobs and serialized objects travel
 * as letter texts and classes as their runtime names. Counts, the schema and enumerator items are
 * kept as named values.
 */
#include "CArchive.h"
#include "CommonTestHelpers.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

// The defaults of storages that keep values by name, seen through a storage
// that keeps them as texts.

namespace {

// The result is empty when the key is absent, because Lookup then leaves the string untouched.
CString Value(CTestNamedExchange::CValueTable& values, LPCTSTR lpszKey)
{
    CString strValue;
    values.Lookup(lpszKey, strValue);
    return strValue;
}

} // namespace

TEST(CXTPPropExchange, BlobsAsLetters)
{
    CTestNamedExchange::CValueTable values;
    CTestNamedExchange store(&values, FALSE);
    BYTE data[] = {0x00, 0x1F, 0xA5};
    BYTE* pData = data;
    DWORD cbData = sizeof(data);
    EXPECT_TRUE(store.ExchangeBlob("Blob", &pData, &cbData));
    // Each of the 3 bytes becomes two letters, so the text has 6.
    EXPECT_EQ(Value(values, "Blob"), "AAPBFK");

    CTestNamedExchange load(&values, TRUE);
    BYTE* pLoaded = nullptr;
    DWORD cbLoaded = 0;
    EXPECT_TRUE(load.ExchangeBlob("Blob", &pLoaded, &cbLoaded));
    ASSERT_EQ(cbLoaded, 3u);
    EXPECT_EQ(pLoaded[1], 0x1F);
    EXPECT_EQ(pLoaded[2], 0xA5);
    std::free(pLoaded);

    struct Case
    {
        const char* text;  // null: no value
        BOOL bResult;
    };
    // An absent value fails, while an empty text succeeds. ABC has an odd number of letters, and
    // AAAAAAAA stands for 4 bytes, more than the 2-byte buffer holds; both are refused, as is AZ.
    const Case cases[] = {{nullptr, FALSE}, {"", TRUE}, {"ABC", FALSE}, {"AZ", FALSE}, {"AAAAAAAA", FALSE}};
    for (const Case& c : cases)
    {
        values.RemoveAll();
        if (c.text)
            values.SetAt("Blob", c.text);
        BYTE buffer[2] = {9, 9};
        BYTE* pBuffer = buffer;
        DWORD cbBuffer = sizeof(buffer);
        EXPECT_EQ(load.ExchangeBlob("Blob", &pBuffer, &cbBuffer), c.bResult) << (c.text ? c.text : "(none)");
        // Whatever the outcome, the caller's buffer and its size stay as they were.
        EXPECT_EQ(buffer[0], 9);
        EXPECT_EQ(cbBuffer, 2u);
    }
}

TEST(CXTPPropExchange, ClassesByName)
{
    CTestNamedExchange::CValueTable values;
    CTestNamedExchange load(&values, TRUE);
    CRuntimeClass* pClass = nullptr;
    // With no value stored, the class defaults to the expected one.
    EXPECT_TRUE(load.ExchangeRuntimeClass("Class", &pClass, RUNTIME_CLASS(CSampleShape)));
    EXPECT_EQ(pClass, RUNTIME_CLASS(CSampleShape));
    values.SetAt("Class", "CSampleCircle");
    EXPECT_TRUE(load.ExchangeRuntimeClass("Class", &pClass, RUNTIME_CLASS(CSampleShape)));
    EXPECT_EQ(pClass, RUNTIME_CLASS(CSampleCircle));
    values.SetAt("Class", "csamplecircle");
    // Class names are matched with case, so the lowercase name finds no class.
    EXPECT_FALSE(load.ExchangeRuntimeClass("Class", &pClass, RUNTIME_CLASS(CSampleShape)));

    CTestNamedExchange store(&values, FALSE);
    CSampleCircle circle;
    CObject* pObject = &circle;
    EXPECT_TRUE(store.ExchangeObjectInstance(&pObject, RUNTIME_CLASS(CSampleShape)));
    // Storing writes the object's actual class, not the expected base class.
    EXPECT_EQ(Value(values, "Class"), "CSampleCircle");
}

TEST(CXTPPropExchange, ObjectOfAnotherClassIsDeleted)
{
    CTestNamedExchange::CValueTable values;
    values.SetAt("Class", "CSampleShape");
    CTestNamedExchange load(&values, TRUE);
    int nLive = CSampleShape::s_nLive;
    CObject* pObject = &load;  // must come back null
    // The stored class is not the expected one, so the object comes back null and no shape stays
    // alive.
    EXPECT_FALSE(load.ExchangeObjectInstance(&pObject, RUNTIME_CLASS(CSampleCircle)));
    EXPECT_EQ(pObject, nullptr);
    EXPECT_EQ(CSampleShape::s_nLive, nLive);

    values.SetAt("Class", "CSampleDynamic");  // no create function
    // A class that cannot be created fails, even with no expected class.
    EXPECT_FALSE(load.ExchangeObjectInstance(&pObject, nullptr));
    values.SetAt("Class", "CSampleCircle");
    EXPECT_TRUE(load.ExchangeObjectInstance(&pObject, RUNTIME_CLASS(CSampleShape)));
    delete pObject;
}

TEST(CXTPPropExchange, SerializedObjectsTravelAsBlobs)
{
    CTestNamedExchange::CValueTable values;
    CSampleShape stored;
    stored.m_nValue = 0x41;
    CTestNamedExchange store(&values, FALSE);
    EXPECT_TRUE(PX_Serialize(&store, "Data", &stored));
    // The 6 bytes the shape serializes become 12 letters.
    EXPECT_EQ(Value(values, "Data"), "BEAAAAAAAAAA");

    CSampleShape loaded;
    CTestNamedExchange load(&values, TRUE);
    EXPECT_TRUE(PX_Serialize(&load, "Data", &loaded));
    EXPECT_EQ(loaded.m_nValue, 0x41);
    EXPECT_FALSE(PX_Serialize(&load, "Missing", &loaded));
    values.SetAt("Data", "BEAA");  // cut short
    // A text too short for what Serialize reads makes the call fail instead of throwing.
    EXPECT_FALSE(PX_Serialize(&load, "Data", &loaded));
}

TEST(CXTPPropExchange, CountsSchemaAndEnumeratorsAreNamedValues)
{
    CTestNamedExchange::CValueTable values;
    CTestNamedExchange store(&values, FALSE);
    EXPECT_FALSE(store.IsSequential());
    // A named storage may omit defaults, unlike the archive exchange.
    EXPECT_TRUE(store.CanOmitDefaults());
    store.ExchangeSchema();
    std::unique_ptr<CXTPPropExchangeEnumerator> pEnumerator(store.GetEnumerator("Icon"));
    POSITION pos = pEnumerator->GetPosition(2);
    while (pos)
    {
        CXTPPropExchangeSection section(pEnumerator->GetNext(pos));
        BYTE nValue = 1;
        PX_Byte(section, "Value", nValue, 0);
    }
    // The schema, the count and each item's values are named entries. Each item is named by the
    // enumerator name plus its index, with a backslash before the value name.
    EXPECT_EQ(Value(values, "Schema"), "23");
    EXPECT_EQ(Value(values, "Count"), "2");
    EXPECT_EQ(Value(values, "Icon0\\Value"), "1");
    EXPECT_EQ(Value(values, "Icon1\\Value"), "1");

    values.RemoveKey("Schema");
    CTestNamedExchange load(&values, TRUE);
    load.ExchangeSchema();
    EXPECT_EQ(load.GetSchema(), 23u);
    // Without a stored schema the load uses 23, and the count is read from the Count entry.
    EXPECT_EQ(load.ReadCount(), 2u);
}
