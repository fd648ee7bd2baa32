/*
 * Checks the reference counting of CXTPSyntaxEditRefT and CXTPSyntaxEditObjectRef through a
 * CCmdTarget that counts its own destructions. It covers copies, a move, self-assignment,
 * attaching over an old object, detaching and SetPtr.
 */
#include "CXTPSyntaxEditObjectRef.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// A counted object that records its destruction.
class CCounted : public CCmdTarget
{
public:
    explicit CCounted(int& destroyed) : m_destroyed(destroyed) {}
    ~CCounted() override { ++m_destroyed; }
    // Reads the current count by adding one reference and returning what InternalRelease leaves,
    // so the count ends where it began.
    DWORD Count() { InternalAddRef(); return InternalRelease(); }

private:
    int& m_destroyed;
};

typedef CXTPSyntaxEditRefT<CCounted> CCountedRef;

TEST(LexObjectRef, CopiesAddReferencesAndTheLastReleaseDestroys)
{
    int destroyed = 0;
    CCounted* object = new CCounted(destroyed);
    {
        CCountedRef first;
        first.Attach(object);  // takes over the creation reference
        EXPECT_EQ(1u, object->Count());
        CCountedRef second(first);
        EXPECT_EQ(2u, object->Count());
        second = second;  // self-assignment keeps the object
        EXPECT_EQ(2u, object->Count());
        // A move transfers the reference without adding one, so the source ends null and the count
        // stays at 2.
        CCountedRef third(std::move(second));
        EXPECT_TRUE(second.IsNull());
        EXPECT_EQ(2u, object->Count());
        first = third;
        EXPECT_EQ(2u, object->Count());
        // With TRUE the returned pointer carries its own reference, which is why the count rises
        // to 3 and the test releases it by hand.
        CCounted* held = third.GetInterface(TRUE);
        EXPECT_EQ(3u, object->Count());
        held->InternalRelease();
        third.Release();
        EXPECT_EQ(0, destroyed);
    }
    EXPECT_EQ(1, destroyed);
}

TEST(LexObjectRef, AssigningAnotherObjectReleasesTheOldOne)
{
    int destroyed = 0;
    CCountedRef ref;
    ref.Attach(new CCounted(destroyed));
    ref.Attach(new CCounted(destroyed));
    EXPECT_EQ(1, destroyed);
    CCounted* detached = ref.Detach();
    EXPECT_TRUE(ref.IsNull());
    EXPECT_EQ(1, destroyed);
    detached->InternalRelease();
    EXPECT_EQ(2, destroyed);

    CXTPSyntaxEditObjectRef any(new CCounted(destroyed), FALSE);
    // Dropping the wrapper's pointer releases the third object, which brings destructions to 3.
    any.SetPtr(nullptr);
    EXPECT_EQ(3, destroyed);
}

} // namespace
