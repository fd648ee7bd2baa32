/*
 * Tests the CXTPAccessibilityBase bridge through CAccessibleThing, a command target whose
 * interface map exposes m_xAccessible as IAccessible. It covers how child IDs are read from
 * VARIANTs, how the bridge shares the target's reference count and identity and forwards child
 * counts, and how calls that go through the accessibility library behave when it is missing or
 * present. Calls with no override return E_NOTIMPL or S_FALSE.
 */
#include "CCmdTarget.h"
#include "CXTPAccessibilityBase.h"

#include <gtest/gtest.h>

namespace {

// An exposed object: a command target with the accessibility base, named
// through the bridge.
class CAccessibleThing : public CCmdTarget, public CXTPAccessibilityBase
{
public:
    // The library name goes to the base, and a test can pass a name that does not exist to get the
    // failure paths.
    explicit CAccessibleThing(LPCSTR lpszOleAcc = "oleacc.dll") : CXTPAccessibilityBase(lpszOleAcc) {}

protected:
    // The bridge reaches its owner through this override, so it counts references on and answers
    // queries for the same object.
    CCmdTarget* GetAccessibleCmdTarget() override { return this; }
    // The fixed count of 3 lets a test check that get_accChildCount is forwarded here.
    HRESULT GetAccessibleChildCount(long* pCount) override
    {
        *pCount = 3;
        return S_OK;
    }

    DECLARE_INTERFACE_MAP()
};

// Only IID_IAccessible is mapped, so a query for IDispatch fails.
BEGIN_INTERFACE_MAP(CAccessibleThing, CCmdTarget)
    INTERFACE_PART(CAccessibleThing, IID_IAccessible, m_xAccessible)
END_INTERFACE_MAP()

} // namespace

TEST(AccessibilityBase, ChildIdFromVariants)
{
    VARIANT v4 = {};
    v4.vt = VT_I4;
    v4.lVal = 3;
    long n7 = 7;
    short n5 = 5;
    struct Case
    {
        const char* name;
        VARIANT variant;
        long nExpected;
    };
    VARIANT empty = {};
    VARIANT i2 = {};
    i2.vt = VT_I2;
    i2.iVal = 9;
    VARIANT refI4 = {};
    refI4.vt = VT_BYREF | VT_I4;
    refI4.plVal = &n7;
    VARIANT refI2 = {};
    refI2.vt = VT_BYREF | VT_I2;
    refI2.piVal = &n5;
    VARIANT nullRef = {};
    nullRef.vt = VT_BYREF | VT_I4;
    VARIANT refVariant = {};
    refVariant.vt = VT_BYREF | VT_VARIANT;
    refVariant.pvarVal = &v4;
    VARIANT nullVariantRef = {};
    nullVariantRef.vt = VT_BYREF | VT_VARIANT;
    VARIANT text = {};
    text.vt = VT_BSTR;
    const Case cases[] = {
        {"empty is the object itself", empty, 0},     {"I2", i2, 9},
        {"I4", v4, 3},                                {"I4 by reference", refI4, 7},
        {"I2 by reference", refI2, 5},                {"null reference", nullRef, -1},
        {"variant by reference", refVariant, 3},      {"null variant reference", nullVariantRef, -1},
        {"text", text, -1},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // An empty VARIANT gives 0, the object itself. I2 and I4 values are read directly,
        // references are followed one level, and a null reference, text or a null pointer gives
        // -1.
        EXPECT_EQ(GetAccessibleChildId(&test.variant), test.nExpected);
    }
    EXPECT_EQ(GetAccessibleChildId(nullptr), -1);
}

TEST(AccessibilityBase, TheBridgeSharesTheCommandTargetsCountAndIdentity)
{
    auto* pThing = new CAccessibleThing;
    IAccessible* pAccessible = &pThing->m_xAccessible;
    // new leaves one reference, so the first AddRef returns 2; the object is never deleted
    // explicitly.
    EXPECT_EQ(pAccessible->AddRef(), 2u);

    IUnknown* pUnknown = nullptr;
    ASSERT_EQ(pAccessible->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&pUnknown)), S_OK);
    // Asking for IUnknown returns the same pointer as the IAccessible part.
    EXPECT_EQ(static_cast<void*>(pUnknown), static_cast<void*>(pAccessible));
    IAccessible* pAgain = nullptr;
    ASSERT_EQ(pUnknown->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&pAgain)), S_OK);
    EXPECT_EQ(pAgain, pAccessible);
    IDispatch* pDispatch = nullptr;
    EXPECT_EQ(pAccessible->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&pDispatch)), E_NOINTERFACE);
    EXPECT_EQ(pDispatch, nullptr);

    long nChildren = 0;
    EXPECT_EQ(pAccessible->get_accChildCount(&nChildren), S_OK);
    EXPECT_EQ(nChildren, 3);
    VARIANT varSelf = {};
    BSTR name = nullptr;
    EXPECT_EQ(pAccessible->get_accName(varSelf, &name), E_NOTIMPL);
    VARIANT focus = {};
    focus.vt = VT_I4;
    EXPECT_EQ(pAccessible->get_accFocus(&focus), S_FALSE);
    // get_accFocus reports no focus with S_FALSE and leaves the VARIANT's type as it was.
    EXPECT_EQ(focus.vt, VT_I4);  // not written
    EXPECT_EQ(pAccessible->GetTypeInfoCount(nullptr), E_NOTIMPL);

    // Two queries and one AddRef: four references; the last release deletes.
    EXPECT_EQ(pAgain->Release(), 3u);
    EXPECT_EQ(pUnknown->Release(), 2u);
    EXPECT_EQ(pAccessible->Release(), 1u);
    // The fourth release brings the count to 0 and deletes the object, so pThing must not be used
    // after it.
    EXPECT_EQ(pAccessible->Release(), 0u);
}

TEST(AccessibilityBase, AMissingAccessibilityLibraryGivesFailures)
{
    CAccessibleThing thing("lantrove-missing-oleacc.dll");
    // The loop runs twice to check that the second call, after the library has failed to load
    // once, fails the same way.
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(thing.LresultFromObject(IID_IAccessible, 0, &thing.m_xAccessible), E_FAIL);
        void* pObject = nullptr;
        EXPECT_EQ(thing.AccessibleObjectFromWindow(::GetDesktopWindow(), OBJID_CLIENT, IID_IAccessible, &pObject),
                  E_FAIL);
    }
    // With the library missing, NotifyWinEvent is only called here; it has no result to check.
    thing.NotifyWinEvent(EVENT_OBJECT_FOCUS, ::GetDesktopWindow(), OBJID_CLIENT, 0);
}

TEST(AccessibilityBase, TheSystemLibraryMarshalsTheObject)
{
    // The system keeps a reference until a client takes the object, so the
    // object stays on the heap for the rest of the program.
    ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
    // The object is not released, because the system holds it after marshalling.
    auto* pThing = new CAccessibleThing;
    LRESULT lResult = pThing->LresultFromObject(IID_IAccessible, 0, &pThing->m_xAccessible);
    // A positive LRESULT is a marshalled reference a client could turn back into the object.
    EXPECT_GT(lResult, 0);
}
