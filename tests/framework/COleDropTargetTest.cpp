#include "COleDropTarget.h"

#include "COleDataSource.h"
#include "CView.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A view whose drag answers are the test's; it records what its drop got.
class CDropView : public CView
{
public:
    DWORD OnDragOver(COleDataObject*, DWORD, CPoint) override { return m_dwAnswer; }
    BOOL OnDrop(COleDataObject*, DWORD dwDropEffect, CPoint) override
    {
        ++m_nDrops;
        m_dwDropped = dwDropEffect;
        return m_bAccept;
    }
    void OnDragLeave() override { ++m_nLeaves; }

    DWORD m_dwAnswer = DROPEFFECT_NONE;
    BOOL m_bAccept = TRUE;
    int m_nDrops = 0;
    int m_nLeaves = 0;
    DWORD m_dwDropped = DROPEFFECT_NONE;

protected:
    void PostNcDestroy() override {}  // a member of the test
};

} // namespace

TEST(COleDropTarget, TheDropTakesTheEffectTheLastDragOverChose)
{
    const DWORD kBoth = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    struct Case
    {
        const char* name;
        DWORD dwAllowed;      // what the source offers
        DWORD dwAnswer;       // what the view's OnDragOver answers
        BOOL bAccept;         // what its OnDrop answers
        DWORD dwOver;         // the effect DragOver reports
        int nDrops;           // OnDrop called
        DWORD dwDropped;      // the effect OnDrop got
        DWORD dwResult;       // the effect the source learns
    } cases[] = {
        {"move", kBoth, DROPEFFECT_MOVE, TRUE, DROPEFFECT_MOVE, 1, DROPEFFECT_MOVE, DROPEFFECT_MOVE},
        {"copy", kBoth, DROPEFFECT_COPY, TRUE, DROPEFFECT_COPY, 1, DROPEFFECT_COPY, DROPEFFECT_COPY},
        {"a move the source does not allow", DROPEFFECT_COPY, DROPEFFECT_MOVE, TRUE, DROPEFFECT_NONE, 0,
         DROPEFFECT_NONE, DROPEFFECT_NONE},
        {"a refused drop", kBoth, DROPEFFECT_MOVE, FALSE, DROPEFFECT_MOVE, 1, DROPEFFECT_MOVE, DROPEFFECT_NONE},
        {"nothing chosen", kBoth, DROPEFFECT_NONE, TRUE, DROPEFFECT_NONE, 0, DROPEFFECT_NONE, DROPEFFECT_NONE},
    };
    BOOL bOle = SUCCEEDED(::OleInitialize(nullptr));
    COleDataSource source;
    HGLOBAL hText = ::GlobalAlloc(GMEM_MOVEABLE, 3);
    std::memcpy(::GlobalLock(hText), "ab", 3);
    ::GlobalUnlock(hText);
    source.CacheGlobalData(CF_TEXT, hText);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CWnd parent;
        ASSERT_TRUE(parent.CreateEx(0, TestWindowClass(), "Drop", WS_POPUP | WS_VISIBLE, 40, 40, 200, 100, nullptr,
                                    nullptr));
        CDropView view;
        ASSERT_TRUE(view.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &parent, 1));
        view.m_dwAnswer = c.dwAnswer;
        view.m_bAccept = c.bAccept;
        COleDropTarget target;
        ASSERT_TRUE(target.Register(&view));
        IDropTarget* pTarget = target.GetDropTarget();
        POINTL pt = {60, 60};
        DWORD dwEffect = c.dwAllowed;
        ASSERT_EQ(pTarget->DragEnter(source.GetDataObject(), 0, pt, &dwEffect), S_OK);
        dwEffect = c.dwAllowed;
        ASSERT_EQ(pTarget->DragOver(0, pt, &dwEffect), S_OK);
        EXPECT_EQ(dwEffect, c.dwOver);
        // The system hands the drop the effects the source allows.
        dwEffect = c.dwAllowed;
        ASSERT_EQ(pTarget->Drop(source.GetDataObject(), 0, pt, &dwEffect), S_OK);
        EXPECT_EQ(view.m_nDrops, c.nDrops);
        EXPECT_EQ(view.m_dwDropped, c.dwDropped);
        EXPECT_EQ(dwEffect, c.dwResult);
        // A drop that cannot happen ends the drag as a leave does.
        EXPECT_EQ(view.m_nLeaves, c.nDrops ? 0 : 1);
        target.Revoke();
        parent.DestroyWindow();
    }
    PumpUntilIdle();
    if (bOle)
        ::OleUninitialize();
}
