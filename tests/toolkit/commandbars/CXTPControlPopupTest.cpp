/*
 * Tests popup controls against their popup bars: cloning either shares the bar by reference or
 * builds its own, comparison looks at the bar's controls, ancestry follows nested popup bars, a
 * split button's enabled states decide whether it opens, and a loaded bar id is held until a bar
 * is attached. PopupTest creates a fresh command bars object for each test and collects every
 * control it makes in m_controls. TearDown releases all of them, and the split-button case runs
 * instead on the shared frame fixture.
 */
#include "CXTPControlPopup.h"

#include "CXTPCommandBars.h"
#include "CXTPPopupBar.h"
#include "CXTPPropExchangeArchive.h"
#include "CXTPToolBar.h"
#include "CommandBarsFrameFixture.h"
#include "CommandBarsTestHelpers.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

namespace
{

class PopupTest : public ::testing::Test
{
protected:
    // Releases the kept controls before the command bars they were created with.
    void TearDown() override
    {
        for (CXTPControl* pControl : m_controls)
            pControl->InternalRelease();
        m_pCommandBars->InternalRelease();
    }

    // A popup control with a bar holding controls of the given ids.
    CXTPControlPopup* NewPopup(int nId, std::initializer_list<int> ids)
    {
        CXTPControlPopup* pPopup = new CXTPControlPopup;
        pPopup->SetID(nId);
        CXTPPopupBar* pBar = CXTPPopupBar::CreatePopupBar(m_pCommandBars);
        for (int nChild : ids)
            pBar->GetControls()->Add(NewButton(nChild), nChild);
        // The popup takes its own reference to the bar; dropping the creation reference next
        // leaves a count of 1, which the copying test checks.
        pPopup->SetCommandBar(pBar);
        pBar->InternalRelease();
        m_controls.push_back(pPopup);
        return pPopup;
    }
    // Registers a control for release in TearDown; callers pass only popup controls.
    CXTPControlPopup* Keep(CXTPControl* pControl)
    {
        m_controls.push_back(pControl);
        return static_cast<CXTPControlPopup*>(pControl);
    }

    CXTPCommandBars* m_pCommandBars = new CXTPCommandBars;
    std::vector<CXTPControl*> m_controls;
};

TEST_F(PopupTest, CopyingSharesTheBarUnlessRecursive)
{
    CXTPControlPopup* pSource = NewPopup(1, {10, 11});
    CXTPCommandBar* pBar = pSource->GetCommandBar();
    ASSERT_EQ(RefCount(pBar), 1);

    // A shallow clone points to the same bar and adds a reference: 1 becomes 2.
    CXTPControlPopup* pShared = Keep(pSource->Clone(FALSE));
    EXPECT_EQ(pShared->GetCommandBar(), pBar);
    EXPECT_EQ(RefCount(pBar), 2);

    // A recursive clone builds a separate bar with the same child ids and leaves the original's
    // count at 2.
    CXTPControlPopup* pOwn = Keep(pSource->Clone(TRUE));
    ASSERT_NE(pOwn->GetCommandBar(), nullptr);
    EXPECT_NE(pOwn->GetCommandBar(), pBar);
    EXPECT_EQ(RefCount(pBar), 2);
    EXPECT_EQ(Ids(pOwn->GetCommandBar()->GetControls()), (std::vector<int>{10, 11}));
    // An empty string means the copied controls collection passed its invariant check.
    EXPECT_EQ(InvariantFault(pOwn->GetCommandBar()->GetControls()), "");
    EXPECT_TRUE(pOwn->Compare(pSource));

    // Replacing the bar releases the old one.
    pShared->SetCommandBar(nullptr);
    EXPECT_EQ(RefCount(pBar), 1);
}

TEST_F(PopupTest, PopupsWithDifferentBarsDiffer)
{
    CXTPControlPopup* pFirst = NewPopup(1, {10, 11});
    CXTPControlPopup* pSecond = NewPopup(1, {10, 12});
    CXTPControlPopup* pThird = NewPopup(1, {10, 11});
    // Bars that differ in one child id ({10, 11} against {10, 12}) make the popups unequal.
    EXPECT_FALSE(pFirst->Compare(pSecond));
    EXPECT_TRUE(pFirst->Compare(pThird));
    CXTPControlPopup* pBarless = Keep(new CXTPControlPopup);
    pBarless->SetID(1);
    // A popup with no bar still compares equal to one with a bar, given the same id.
    EXPECT_TRUE(pFirst->Compare(pBarless));
}

TEST_F(PopupTest, AncestorsFollowTheTreeOfPopupBars)
{
    CXTPControlPopup* pRoot = NewPopup(1, {10});
    CXTPControlPopup* pChild = NewPopup(2, {20});
    CXTPControl* pInner = pChild->GetCommandBar()->GetControls()->GetAt(0);
    // Adds a clone of pChild that shares its bar, so pInner is reachable from pRoot through that
    // clone.
    pRoot->GetCommandBar()->GetControls()->AddClone(pChild, -1, FALSE);
    CXTPControl* pDirect = pRoot->GetCommandBar()->GetControls()->GetAt(0);

    EXPECT_TRUE(pRoot->IsAncestorOf(pDirect));
    EXPECT_TRUE(pRoot->IsAncestorOf(pInner));
    // pChild does not count as an ancestor of its own clone pDirect.
    EXPECT_FALSE(pChild->IsAncestorOf(pDirect));
    EXPECT_FALSE(pRoot->IsAncestorOf(pRoot));
}

// A split button on a shown toolbar: its arrow part opens the popup unless
// that part is disabled (enabled state 3); state 4 disables only the button.
TEST_F(CommandBarsFrameTest, ASplitButtonOpensUnlessItsArrowIsDisabled)
{
    struct Case
    {
        int nEnabled;
        BOOL bOpens;
    };
    // Enabled states 1 and 4 leave the arrow usable; state 3 does not.
    const Case cases[] = {{1, TRUE}, {4, TRUE}, {3, FALSE}};
    CXTPControlPopup* pSplit =
        static_cast<CXTPControlPopup*>(m_pToolBar->GetControls()->Add(xtpControlSplitButtonPopup, 40100));
    ASSERT_NE(pSplit, nullptr);
    ASSERT_NE(pSplit->GetCommandBar(), nullptr);
    pSplit->GetCommandBar()->GetControls()->Add(xtpControlButton, 40101);
    Settle();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nEnabled);
        pSplit->SetEnabled(c.nEnabled);
        EXPECT_EQ(pSplit->SetPopup(TRUE), c.bOpens);
        EXPECT_EQ(pSplit->GetPopupOpen(), c.bOpens);
        EXPECT_EQ(pSplit->GetCommandBar()->IsVisible(), c.bOpens);
        // Closes the popup so each case starts from a closed popup.
        pSplit->SetPopup(FALSE);
        EXPECT_FALSE(pSplit->GetCommandBar()->IsVisible());
    }
}

TEST_F(PopupTest, PersistenceKeepsTheBarIdUntilItIsAttached)
{
    CXTPControlPopup* pSource = NewPopup(1, {10});
    pSource->GetCommandBar()->SetBarID(0x1000002);
    const Bytes stored = StoreBytes([&](CArchive& ar) {
        CXTPPropExchangeArchive px(ar);
        pSource->DoPropExchange(&px);
    });
    CXTPControlPopup* pLoaded = Keep(new CXTPControlPopup);
    ASSERT_EQ(LoadBytes(stored,
                        [&](CArchive& ar) {
                            CXTPPropExchangeArchive px(ar);
                            pLoaded->DoPropExchange(&px);
                        }),
              CArchiveException::none);
    // The loaded popup has no bar yet, so the stored bar id waits as a pending id.
    EXPECT_EQ(pLoaded->GetPendingBarId(), 0x1000002u);
    EXPECT_EQ(pLoaded->GetID(), 1);
}

} // namespace
