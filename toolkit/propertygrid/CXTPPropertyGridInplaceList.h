#pragma once

#include "CListBox.h"

class CXTPPropertyGridItem;

// The drop-down list of an item's constraints. Every opening creates the
// window below the row (above it near the bottom of the work area) as a
// pop-up owned by the view, watched by the mouse monitor; choosing an
// entry commits it through the item (12, then 3), closing without a
// choice reports 13, and losing the focus destroys the window.
class CXTPPropertyGridInplaceList : public CListBox
{
    DECLARE_DYNAMIC(CXTPPropertyGridInplaceList)

public:
    CXTPPropertyGridInplaceList() = default;
    ~CXTPPropertyGridInplaceList() override;

    virtual void Create(CXTPPropertyGridItem* pItem, const RECT& rcRow);
    virtual void Hide();
    virtual void Cancel();
    virtual void Apply();

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

    CXTPPropertyGridItem* GetItem() const { return m_pItem; }

protected:
    void PostNcDestroy() override;

    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    void OnKillFocus(CWnd* pNewWnd);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);

    DECLARE_MESSAGE_MAP()

private:
    // Gives the focus back to the owner (the view), else the parent.
    void ReturnFocus();

    CXTPPropertyGridItem* m_pItem = nullptr;
};
