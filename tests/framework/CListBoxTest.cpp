/*
 * Checks that owner-drawn list boxes, combo boxes and buttons have their measure, draw, compare
 * and delete notifications handled by the control's own overrides. COwnerDrawn adds counters to
 * either control class. OwnerDrawTest gives each test a visible popup parent, which it destroys
 * after the test and then pumps. Each case creates a control, adds items that carry data instead
 * of strings, reads back the sorted order, redraws, then clears the control and counts the
 * deletions.
 */
#include "CButton.h"
#include "CComboBox.h"
#include "CListBox.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The tests read this height back through GetItemHeight to show that the measure at creation was
// used.
const UINT kItemHeight = 23;

// Counts the owner-draw calls reflected to it; items are measured at
// kItemHeight and sorted in descending order of their data.
template <class TBase>
class COwnerDrawn : public TBase
{
public:
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
    {
        ++m_nDraw;
        m_nLastDrawn = lpDrawItemStruct->itemID;
    }
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override
    {
        ++m_nMeasure;
        lpMeasureItemStruct->itemHeight = kItemHeight;
    }
    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override
    {
        ++m_nCompare;
        DWORD_PTR a = lpCompareItemStruct->itemData1;
        DWORD_PTR b = lpCompareItemStruct->itemData2;
        // Returns -1 when the first item's data is larger, so larger data comes first: adding 5,
        // 9, 1 gives 9, 5, 1.
        return a > b ? -1 : a < b ? 1 : 0;
    }
    void DeleteItem(LPDELETEITEMSTRUCT) override { ++m_nDelete; }

    int m_nDraw = 0;
    int m_nMeasure = 0;
    int m_nCompare = 0;
    int m_nDelete = 0;
    // Starts at -2, a value that neither a real item nor the -1 of an empty control takes, so a
    // test can tell whether any draw reported an item.
    UINT m_nLastDrawn = static_cast<UINT>(-2);
};

class OwnerDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, TestWindowClass(), "Parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr,
                                      nullptr));
    }
    void TearDown() override
    {
        m_parent.DestroyWindow();
        // Lets the messages from the destruction finish before the next test starts.
        PumpUntilIdle();
    }

    CWnd m_parent;
};

} // namespace

TEST_F(OwnerDrawTest, ListAndComboItemsAreMeasuredDrawnSortedAndDeletedByTheControlItself)
{
    struct Case
    {
        const char* name;
        BOOL bCombo;
    };
    for (const Case& test : {Case{"list box", FALSE}, Case{"combo box", TRUE}})
    {
        SCOPED_TRACE(test.name);
        // Only one of the two pointers is set in each case, and the later steps use pCombo being
        // null to choose which one to call.
        std::unique_ptr<COwnerDrawn<CListBox>> pList;
        std::unique_ptr<COwnerDrawn<CComboBox>> pCombo;
        CWnd* pControl = nullptr;
        int nMeasuredAtCreation = 0;
        if (test.bCombo)
        {
            pCombo.reset(new COwnerDrawn<CComboBox>);
            ASSERT_TRUE(pCombo->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT,
                                       CRect(0, 0, 150, 200), &m_parent, 10));
            // A fixed-height owner-drawn control measures while it is being created, before any
            // item exists.
            nMeasuredAtCreation = pCombo->m_nMeasure;
            // The selection field's height comes from the measure done at creation.
            EXPECT_EQ(pCombo->GetItemHeight(0), static_cast<int>(kItemHeight));
            pControl = pCombo.get();
        }
        else
        {
            pList.reset(new COwnerDrawn<CListBox>);
            ASSERT_TRUE(pList->Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_SORT, CRect(0, 0, 150, 200),
                                      &m_parent, 11));
            nMeasuredAtCreation = pList->m_nMeasure;
            EXPECT_EQ(pList->GetItemHeight(0), static_cast<int>(kItemHeight));
            pControl = pList.get();
        }
        EXPECT_GE(nMeasuredAtCreation, 1);

        // Items without strings: their data is what CompareItem sorts by.
        for (LPARAM nData : {5, 9, 1})
        {
            // Neither control has a has-strings style, so the value passed as the string is stored
            // as the item's data.
            if (pCombo)
                pCombo->AddString(reinterpret_cast<LPCTSTR>(nData));
            else
                pList->AddString(reinterpret_cast<LPCTSTR>(nData));
        }
        const DWORD_PTR sorted[] = {9, 5, 1};
        for (int i = 0; i < 3; ++i)
        {
            DWORD_PTR nData = pCombo ? pCombo->GetItemData(i) : pList->GetItemData(i);
            EXPECT_EQ(nData, sorted[i]);
        }
        // A drop-down list draws only the selected item in its field, so selecting one gives the
        // redraw something to draw.
        if (pCombo)
            pCombo->SetCurSel(0);
        pControl->RedrawWindow();
        int nDraw = pCombo ? pCombo->m_nDraw : pList->m_nDraw;
        EXPECT_GE(nDraw, 1);
        // Sorting three items takes at least two comparisons.
        EXPECT_GE(pCombo ? pCombo->m_nCompare : pList->m_nCompare, 2);

        if (pCombo)
            pCombo->ResetContent();
        else
            pList->ResetContent();
        // ResetContent sends one delete notification for each of the three items.
        EXPECT_EQ(pCombo ? pCombo->m_nDelete : pList->m_nDelete, 3);
        // The window is destroyed before the unique_ptr deletes the object at the end of the
        // iteration.
        pControl->DestroyWindow();
    }
}

TEST_F(OwnerDrawTest, AnOwnerDrawnButtonDrawsItself)
{
    class CDrawnButton : public CButton
    {
    public:
        void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
        {
            ++m_nDraw;
            m_nLastDrawn = lpDrawItemStruct->itemID;
        }
        int m_nDraw = 0;
        UINT m_nLastDrawn = static_cast<UINT>(-2);
    } button;
    ASSERT_TRUE(button.Create("Press", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 90, 40), &m_parent, 12));
    button.RedrawWindow();
    EXPECT_GE(button.m_nDraw, 1);
    // A button has no items, so itemID is 0 rather than the -2 set when the field was initialised.
    EXPECT_EQ(button.m_nLastDrawn, 0u);
}
