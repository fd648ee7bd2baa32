/*
 * Checks runtime class records and reference counting on command targets. Sample classes are
 * looked up by name, base, schema and creation, and the registry is queried by exact,
 * case-sensitive name. A small counted target records each destructor call, to show that the
 * object is deleted exactly when its count reaches zero, also while four threads add and release
 * references at once.
 */
#include "CCmdTarget.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

TEST(CRuntimeClass, RecordsNameBaseSchemaAndCreation)
{
    const CRuntimeClass* pCircle = RUNTIME_CLASS(CSampleCircle);
    EXPECT_STREQ(pCircle->m_lpszClassName, "CSampleCircle");
    EXPECT_EQ(pCircle->m_pBaseClass, RUNTIME_CLASS(CSampleShape));
    // The stored schema is the class's number or-ed with VERSIONABLE_SCHEMA.
    EXPECT_EQ(pCircle->m_wSchema, VERSIONABLE_SCHEMA | 23);
    EXPECT_TRUE(pCircle->IsDerivedFrom(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(RUNTIME_CLASS(CSampleShape)->IsDerivedFrom(pCircle));
    EXPECT_FALSE(RUNTIME_CLASS(CSampleDynamic)->IsSerializable());
    EXPECT_EQ(RUNTIME_CLASS(CSampleDynamic)->CreateObject(), nullptr);

    // The object is made through its record and owned by the unique_ptr, so it is deleted at the
    // end of the test.
    std::unique_ptr<CObject> pObject(pCircle->CreateObject());
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(pObject->GetRuntimeClass(), pCircle);
    EXPECT_TRUE(pObject->IsKindOf(RUNTIME_CLASS(CSampleShape)));
    EXPECT_FALSE(pObject->IsKindOf(RUNTIME_CLASS(CSampleFixed)));
}

TEST(CRuntimeClass, RegistryFindsClassesByExactName)
{
    EXPECT_EQ(CRuntimeClass::FromName("CSampleCircle"), RUNTIME_CLASS(CSampleCircle));
    EXPECT_EQ(CRuntimeClass::FromName("CObject"), RUNTIME_CLASS(CObject));
    EXPECT_EQ(CRuntimeClass::FromName("CCmdTarget"), RUNTIME_CLASS(CCmdTarget));
    EXPECT_EQ(CRuntimeClass::FromName("csamplecircle"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CSampleCircl"), nullptr);
    // A null name finds nothing, as a misspelled or differently cased name does.
    EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);
}

namespace {

class CCountedTarget : public CCmdTarget
{
public:
    explicit CCountedTarget(std::atomic<int>* pDestroyed) : m_pDestroyed(pDestroyed) {}
    ~CCountedTarget() override { ++*m_pDestroyed; }

private:
    // Not owned; the counter belongs to the test and outlives the target.
    std::atomic<int>* m_pDestroyed;
};

} // namespace

TEST(CCmdTarget, LastReleaseDestroys)
{
    std::atomic<int> nDestroyed{0};
    CCountedTarget* pTarget = new CCountedTarget(&nDestroyed);
    // A new target starts at a count of 1, so the first AddRef returns 2.
    EXPECT_EQ(pTarget->InternalAddRef(), 2u);
    EXPECT_EQ(pTarget->InternalRelease(), 1u);
    EXPECT_EQ(nDestroyed, 0);
    // The release to 0 deletes the object, so pTarget must not be used after this.
    EXPECT_EQ(pTarget->InternalRelease(), 0u);
    EXPECT_EQ(nDestroyed, 1);
}

TEST(CCmdTarget, CountsAcrossThreads)
{
    std::atomic<int> nDestroyed{0};
    CCountedTarget* pTarget = new CCountedTarget(&nDestroyed);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
    {
        // Each thread adds before it releases while the test still holds its own reference. The
        // count therefore never reaches 0 inside the threads.
        threads.emplace_back([pTarget] {
            for (int n = 0; n < 10000; ++n)
            {
                pTarget->InternalAddRef();
                pTarget->InternalRelease();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(nDestroyed, 0);
    // The test's original reference is the last one; releasing it destroys the target.
    pTarget->InternalRelease();
    EXPECT_EQ(nDestroyed, 1);
}
