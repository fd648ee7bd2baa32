/*
 * Exercises property grid items on their own and inside a live grid: caption and description text,
 * bound strings, constraint lists, lookups by ID and caption, in-place buttons built from flags,
 * value notifications, expanding and collapsing, selection and accessibility. The fixture creates
 * a host window with a grid in it, sets theme 6 and adds one category. Each TEST_F adds items
 * under that category through Add, then observes the view's rows and the notifications the host
 * records. Tests without the fixture create items with new and release them with InternalRelease,
 * because no grid holds them.
 */
#include "CXTPPropertyGridItem.h"

#include "CXTPPropertyGrid.h"
#include "CXTPPropertyGridInplaceButton.h"
#include "CXTPPropertyGridView.h"
#include "FrameworkTestHelpers.h"
#include "PropertyGridTestHelpers.h"
#include "PropertyGridTestIds.h"

#include <gtest/gtest.h>

namespace {

class PropertyGridItemTest : public ::testing::Test
{
protected:
    // The grid is created at 400 by 300 inside the host, and the category exists before any test
    // adds items. A failed ASSERT here stops the test before it runs.
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateHost(60, 60, 400, 300));
        ASSERT_TRUE(m_grid.Create(CRect(0, 0, 400, 300), &m_host, 0));
        m_grid.SetTheme(6);
        m_pCategory = m_grid.GetGridView().AddCategory("Category");
        Pump();
    }
    void TearDown() override
    {
        // Destroys the grid before the host it was created in.
        m_grid.DestroyWindow();
        m_host.DestroyWindow();
        Pump();
    }
    // Adds a new item under the fixture's category and returns the pointer that AddChildItem gives
    // back, which the tests then use as the item.
    CXTPPropertyGridItem* Add(LPCTSTR lpszCaption, LPCTSTR lpszValue = nullptr)
    {
        return m_pCategory->AddChildItem(new CXTPPropertyGridItem(lpszCaption, lpszValue));
    }

    CTestGridHost m_host;
    CXTPPropertyGrid m_grid;
    CXTPPropertyGridItem* m_pCategory = nullptr;
};

} // namespace

TEST(CXTPPropertyGridItemText, CaptionAndDescriptionComeFromOneText)
{
    struct Case
    {
        UINT nID;
        const char* caption;
        const char* description;
    };
    // A resource string holds the caption and, after a line feed, the description. An ID with no
    // string leaves both empty, yet the item still keeps that ID.
    const Case cases[] = {
        {IDS_BASED_PROTOCOL, "Based Protocol", "The transport under the protocol"},
        {IDS_FIELD_UNIT, "Unit", ""},
        {IDS_MISSING, "", ""},  // no such string: both empty
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nID);
        CXTPPropertyGridItem* pItem = new CXTPPropertyGridItem(c.nID, "v");
        EXPECT_STREQ(pItem->GetCaption(), c.caption);
        EXPECT_STREQ(pItem->GetDescription(), c.description);
        EXPECT_EQ(pItem->GetID(), c.nID);
        // Items are reference counted; InternalRelease drops the reference this test holds.
        pItem->InternalRelease();
    }
    // Only the first line feed splits the text; everything after it, later line feeds included,
    // becomes the description.
    CXTPPropertyGridItem* pItem = new CXTPPropertyGridItem("Cap\nDesc\nmore");
    EXPECT_STREQ(pItem->GetCaption(), "Cap");
    EXPECT_STREQ(pItem->GetDescription(), "Desc\nmore");
    pItem->SetCaption("Other");  // no line feed: the description stays
    EXPECT_STREQ(pItem->GetDescription(), "Desc\nmore");
    pItem->InternalRelease();
}

TEST(CXTPPropertyGridItemText, ChildrenOfAnUnattachedItemAreNotStored)
{
    CXTPPropertyGridItem* pParent = new CXTPPropertyGridItem("parent");
    CXTPPropertyGridItem* pChild = new CXTPPropertyGridItem("child");
    // Without a view, the parent returns the child but keeps no link to it. The test therefore
    // still owns the child and releases it itself.
    EXPECT_EQ(pParent->AddChildItem(pChild), pChild);
    EXPECT_EQ(pParent->GetChilds()->GetCount(), 0);
    EXPECT_EQ(pChild->GetParentItem(), nullptr);
    pChild->InternalRelease();
    // A value change without a view is ignored.
    pParent->OnValueChanged("x");
    EXPECT_STREQ(pParent->GetValue(), "");
    pParent->InternalRelease();
}

TEST(CXTPPropertyGridItemText, BoundStringFollowsTheValue)
{
    CString strBound = "old";
    // The constructor writes the initial value into the bound string, replacing "old".
    CXTPPropertyGridItem* pItem = new CXTPPropertyGridItem("caption", "start", &strBound);
    EXPECT_STREQ(strBound, "start");
    pItem->SetValue("next");
    EXPECT_STREQ(strBound, "next");
    strBound = "from caller";
    // OnBeforeInsert reads the bound string back, so a change the caller made becomes the item's
    // value.
    pItem->OnBeforeInsert();
    EXPECT_STREQ(pItem->GetValue(), "from caller");
    pItem->InternalRelease();
}

TEST_F(PropertyGridItemTest, ConstraintsFindIgnoringCaseAndRenumber)
{
    CXTPPropertyGridItem* pItem = Add("Based Protocol", "TCP");
    CXTPPropertyGridItemConstraints* pConstraints = pItem->GetConstraints();
    for (LPCTSTR lpsz : {"UDP", "TCP", "char *"})
        pConstraints->AddConstraint(lpsz);
    // Lookup ignores case and returns the index, or -1 when the text is absent.
    EXPECT_EQ(pConstraints->FindConstraint("tcp"), 1);
    EXPECT_EQ(pConstraints->FindConstraint("CHAR *"), 2);
    EXPECT_EQ(pConstraints->FindConstraint("sctp"), -1);
    // Out-of-range reads return an empty string or nullptr rather than failing.
    EXPECT_STREQ(pConstraints->GetAt(7), "");
    EXPECT_EQ(pConstraints->GetConstraintAt(-1), nullptr);
    pConstraints->RemoveAt(0);
    pConstraints->RemoveAt(9);  // out of range: nothing
    ASSERT_EQ(pConstraints->GetCount(), 2);
    // Removing index 0 renumbers the rest: "TCP" moves to 0 and "char *" to 1, and the stored
    // index of "char *" follows.
    EXPECT_EQ(pConstraints->GetConstraintAt(1)->GetIndex(), 1);
    EXPECT_STREQ(pConstraints->GetAt(1), "char *");
    pConstraints->Sort();
    EXPECT_STREQ(pConstraints->GetAt(0), "TCP");  // upper case sorts first
    pConstraints->RemoveAll();
    EXPECT_EQ(pConstraints->GetCount(), 0);
}

TEST_F(PropertyGridItemTest, FindsItemsDepthFirstWithExactCaptions)
{
    CXTPPropertyGridItem* pName = Add("Name");
    pName->SetID(10);
    CXTPPropertyGridItem* pInner = pName->AddChildItem(new CXTPPropertyGridItem("Inner"));
    pInner->SetID(11);
    CXTPPropertyGridItem* pLater = Add("Later");
    pLater->SetID(11);
    CXTPPropertyGridItems* pCategories = m_grid.GetGridView().GetCategories();
    EXPECT_EQ(pCategories->FindItemById(11), pInner);  // the child comes before the later sibling
    EXPECT_EQ(pCategories->FindItemByCaption("Name"), pName);
    // Caption matching is exact, case included.
    EXPECT_EQ(pCategories->FindItemByCaption("name"), nullptr);
    EXPECT_EQ(pCategories->FindItemById(99), nullptr);
    EXPECT_TRUE(pInner->IsChildOf(m_pCategory));
    // An item does not count as its own child.
    EXPECT_FALSE(pInner->IsChildOf(pInner));
    // Name sits one level under the category and Inner one level further, which gives an indent of
    // 2.
    EXPECT_EQ(pInner->GetIndent(), 2);
}

TEST_F(PropertyGridItemTest, FlagsBuildTheButtonsInOrder)
{
    CXTPPropertyGridItem* pItem = Add("Item");
    struct Case
    {
        UINT nFlags;
        std::vector<UINT> ids;
    };
    // Flags 6 (2 | 4) give buttons 100 and 101 in that order, 5 (1 | 4) gives only 101, 2 gives
    // only 100, and 1 alone gives none. Because 5 after 6 drops button 100, each SetFlags rebuilds
    // the list rather than adding to it.
    const Case cases[] = {
        {6, {100, 101}},
        {5, {101}},
        {2, {100}},
        {1, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nFlags);
        pItem->SetFlags(c.nFlags);
        std::vector<UINT> ids;
        for (int i = 0; i < pItem->GetInplaceButtons()->GetCount(); ++i)
            ids.push_back(pItem->GetInplaceButtons()->GetAt(i)->GetID());
        EXPECT_EQ(ids, c.ids);
    }
}

TEST_F(PropertyGridItemTest, ValueChangesReachTheOwner)
{
    CXTPPropertyGridItem* pItem = Add("Item", "first");
    // Expanding the category gives the item a row in the view.
    m_pCategory->Expand();
    EXPECT_FALSE(pItem->IsValueChanged());
    pItem->SetValue("quiet");  // no notification
    // IsValueChanged compares the value against the one given at construction, which is kept as
    // the default.
    EXPECT_TRUE(pItem->IsValueChanged());
    EXPECT_STREQ(pItem->GetDefaultValue(), "first");
    // Codes filters the host's recorded notifications by code; SetValue sent none with code 3.
    EXPECT_TRUE(m_host.Codes({3}).empty());
    pItem->ResetValue();
    EXPECT_STREQ(pItem->GetValue(), "first");
    // ResetValue restores the default and, unlike SetValue, sends exactly one code 3 notification
    // naming the item.
    ASSERT_EQ(m_host.Codes({3}).size(), 1u);
    EXPECT_EQ(m_host.m_notifications.back().pItem, pItem);
}

TEST_F(PropertyGridItemTest, SelectNextConstraintCyclesAndWraps)
{
    CXTPPropertyGridItem* pItem = Add("Item", "C");
    for (LPCTSTR lpsz : {"A", "B", "C"})
        pItem->GetConstraints()->AddConstraint(lpsz);
    // "C" is the last constraint, so moving to the next one wraps to "A".
    EXPECT_TRUE(pItem->SelectNextConstraint());
    EXPECT_STREQ(pItem->GetValue(), "A");
    pItem->SetValue("not listed");
    // A value that is not in the list moves to the first constraint and sets the current index to
    // 0.
    EXPECT_TRUE(pItem->SelectNextConstraint());
    EXPECT_STREQ(pItem->GetValue(), "A");
    EXPECT_EQ(pItem->GetConstraints()->GetCurrent(), 0);
    // When the host refuses the request, SelectNextConstraint returns FALSE and the value stays as
    // it was.
    m_host.m_bRefuseRequest = TRUE;
    EXPECT_FALSE(pItem->SelectNextConstraint());
    EXPECT_STREQ(pItem->GetValue(), "A");
}

TEST_F(PropertyGridItemTest, ExpandingShowsRowsOnlyUnderShownParents)
{
    CXTPPropertyGridItem* pOuter = Add("Outer");
    CXTPPropertyGridItem* pInner = pOuter->AddChildItem(new CXTPPropertyGridItem("Inner"));
    pInner->AddChildItem(new CXTPPropertyGridItem("Leaf"));
    CXTPPropertyGridView& view = m_grid.GetGridView();
    // Only the category row exists, because children of a collapsed category get no rows.
    EXPECT_EQ(view.GetCount(), 1);
    pInner->Expand();  // its parent has no row: no rows change
    EXPECT_EQ(view.GetCount(), 1);
    EXPECT_TRUE(pInner->IsExpanded());
    m_pCategory->Expand();
    pOuter->Expand();
    // The rows are the category, Outer, Inner and Leaf. Inner's earlier Expand takes effect once
    // its parent shows.
    EXPECT_EQ(view.GetCount(), 4);  // the leaf appears with its expanded parent
    EXPECT_STREQ(view.GetItem(3)->GetCaption(), "Leaf");
    m_pCategory->Collapse();
    EXPECT_EQ(view.GetCount(), 1);
    // Collapsing the category hides every row below it, Outer included.
    EXPECT_FALSE(pOuter->IsVisible());
    // There are four code 7 notifications, as many as the Expand and Collapse calls made above,
    // including the one on Inner while it had no row.
    EXPECT_EQ(m_host.Codes({7}).size(), 4u);
}

TEST_F(PropertyGridItemTest, ClickOnTheGlyphOfAChildlessItemOnlyFlipsTheFlag)
{
    CXTPPropertyGridItem* pItem = Add("Item");
    m_pCategory->Expand();
    m_host.Clear();
    CXTPPropertyGridView& view = m_grid.GetGridView();
    CRect rc = pItem->GetItemRect();
    // x 5 in view coordinates falls on the row's glyph; the point is converted to screen
    // coordinates for ClickAt.
    CPoint pt(5, rc.CenterPoint().y);
    view.ClientToScreen(&pt);
    ClickAt(pt);
    EXPECT_TRUE(pItem->IsExpanded());
    // Without children, the row count stays at 2 (the category and the item). The flag still
    // flips, and one code 7 notification arrives carrying 7 as its value.
    EXPECT_EQ(view.GetCount(), 2);
    EXPECT_EQ(m_host.Codes({7}), (std::vector<WPARAM>{7}));
}

TEST_F(PropertyGridItemTest, SelectionFromTheProgramNotifiesToo)
{
    CXTPPropertyGridItem* pItem = Add("Item");
    m_pCategory->Expand();
    m_host.Clear();
    pItem->Select();
    EXPECT_EQ(m_grid.GetSelectedItem(), pItem);
    // Calling Select from code notifies the host too, with one code 2 notification naming the
    // item.
    ASSERT_EQ(m_host.Codes({2}).size(), 1u);
    EXPECT_EQ(m_host.m_notifications.back().pItem, pItem);
}

TEST_F(PropertyGridItemTest, LeavingARowWhoseEditNeverHadTheFocusSendsNothing)
{
    CXTPPropertyGridItem* pFirst = Add("First", "1");
    CXTPPropertyGridItem* pSecond = Add("Second", "2");
    m_pCategory->Expand();
    pFirst->Select();
    m_host.Clear();
    pSecond->Select();
    // Moving the selection from First to Second sends none of codes 3, 11, 12 or 13.
    EXPECT_TRUE(m_host.Codes({3, 11, 12, 13}).empty());
}

TEST_F(PropertyGridItemTest, RemovingAllItemsEmptiesTheRowsOnce)
{
    for (LPCTSTR lpsz : {"a", "b", "c"})
        Add(lpsz);
    m_pCategory->Expand();
    // The middle item is selected so that removing all items must also clear the grid's selection.
    m_pCategory->GetChilds()->GetAt(1)->Select();
    CXTPPropertyGridView& view = m_grid.GetGridView();
    EXPECT_EQ(view.GetCount(), 4);
    m_pCategory->GetChilds()->RemoveAll();
    EXPECT_EQ(view.GetCount(), 1);
    // RemoveAll leaves the view's update lock back at 0.
    EXPECT_EQ(view.GetUpdateLock(), 0);
    EXPECT_FALSE(m_pCategory->HasChildren());
    EXPECT_EQ(m_grid.GetSelectedItem(), nullptr);
}

namespace {

// Reads a BSTR property of the object itself (CHILDID_SELF) through a member pointer, converts it
// to the ANSI code page in a 256-byte buffer and frees the BSTR. A failed call or a null BSTR
// returns "(failed)", so a failing comparison shows a readable value.
CString AccessibleText(IAccessible* pAccessible, HRESULT (STDMETHODCALLTYPE IAccessible::*pfn)(VARIANT, BSTR*))
{
    VARIANT self = {};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR bstr = nullptr;
    if (FAILED((pAccessible->*pfn)(self, &bstr)) || !bstr)
        return "(failed)";
    char sz[256] = "";
    ::WideCharToMultiByte(CP_ACP, 0, bstr, -1, sz, sizeof(sz), nullptr, nullptr);
    ::SysFreeString(bstr);
    return sz;
}

// Reads a VARIANT property of the object itself and returns its lVal. It returns -1 when the call
// fails or the result is not VT_I4.
long AccessibleNumber(IAccessible* pAccessible, HRESULT (STDMETHODCALLTYPE IAccessible::*pfn)(VARIANT, VARIANT*))
{
    VARIANT self = {};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT result = {};
    if (FAILED((pAccessible->*pfn)(self, &result)) || result.vt != VT_I4)
        return -1;
    return result.lVal;
}

} // namespace

TEST_F(PropertyGridItemTest, RowsAreAccessibleChildrenOfTheTable)
{
    CXTPPropertyGridItem* pItem = Add("Based Protocol\nThe transport", "TCP");
    pItem->SetReadOnly(TRUE);
    m_pCategory->Expand();
    pItem->Select();
    CXTPPropertyGridView& view = m_grid.GetGridView();
    IAccessible* pView = nullptr;
    ASSERT_EQ(view.ExternalQueryInterface(IID_IAccessible, reinterpret_cast<void**>(&pView)), S_OK);
    EXPECT_STREQ(AccessibleText(pView, &IAccessible::get_accName), "Properties Window");
    EXPECT_EQ(AccessibleNumber(pView, &IAccessible::get_accRole), ROLE_SYSTEM_TABLE);
    long nChildren = 0;
    pView->get_accChildCount(&nChildren);
    // The two children are the category row and the item row.
    EXPECT_EQ(nChildren, 2);
    VARIANT second = {};
    second.vt = VT_I4;
    second.lVal = 2;  // child n is row n - 1
    IDispatch* pDispatch = nullptr;
    ASSERT_EQ(pView->get_accChild(second, &pDispatch), S_OK);
    IAccessible* pRow = nullptr;
    ASSERT_EQ(pDispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&pRow)), S_OK);
    EXPECT_STREQ(AccessibleText(pRow, &IAccessible::get_accName), "Based Protocol");
    EXPECT_STREQ(AccessibleText(pRow, &IAccessible::get_accValue), "TCP");
    EXPECT_STREQ(AccessibleText(pRow, &IAccessible::get_accDescription), "The transport");
    EXPECT_EQ(AccessibleNumber(pRow, &IAccessible::get_accRole), ROLE_SYSTEM_ROW);
    // The state combines the selection and focus of the selected row with the read-only flag set
    // by SetReadOnly.
    EXPECT_EQ(AccessibleNumber(pRow, &IAccessible::get_accState),
              STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED | STATE_SYSTEM_READONLY);
    // Releases the references in the reverse order they were obtained.
    pRow->Release();
    pDispatch->Release();
    pView->Release();
}
