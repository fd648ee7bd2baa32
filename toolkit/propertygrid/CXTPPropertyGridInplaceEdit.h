#pragma once

#include "CGdiObject.h"
#include "CXTMaskEdit.h"

class CXTPPropertyGridItem;
class CXTPPropertyGridView;

// The grid's edit over the selected row's value. It is lent to one item at
// a time (Create), passes typing through the item's mask, and ends with a
// focus change: the item then commits (notifications 12 and 3) or, after
// Escape, reports the cancel (13). It never changes a value itself.
class CXTPPropertyGridInplaceEdit : public CXTMaskEditBase
{
    DECLARE_DYNAMIC(CXTPPropertyGridInplaceEdit)

public:
    CXTPPropertyGridInplaceEdit() = default;
    ~CXTPPropertyGridInplaceEdit() override;

    // The text the edit starts with (and Escape returns to).
    virtual void SetValue(LPCTSTR lpszValue);
    virtual void Hide();
    virtual void Create(CXTPPropertyGridItem* pItem, const RECT& rect);
    // Forgets the item and empties and hides the window.
    virtual void HideWindow();
    // Steps the text through the item's constraints; FALSE when the text is none of them.
    virtual BOOL SelectConstraint(int nStep, BOOL bCircle);
    void SetPromptChar(char ch, BOOL bUpdate);

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CXTPPropertyGridItem* GetItem() const { return m_pItem; }
    // The edit stops editing its item (the item commits or cancels).
    void ReleaseItem() { m_pItem = nullptr; }
    BOOL IsActivated() const { return m_bActivated; }
    BOOL IsCancelled() const { return m_bCancel; }

protected:
    void OnSetFocusReflect();
    void OnKillFocusReflect();
    void OnChangeReflect();
    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    LRESULT OnStyleChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void PressComboButton();

    CString m_strValue;
    CBrush m_brBack;
    COLORREF m_clrBack = 0;
    CXTPPropertyGridView* m_pGrid = nullptr;
    CXTPPropertyGridItem* m_pItem = nullptr;
    BOOL m_bCreateEx = FALSE;   // the window must be made again before next use
    BOOL m_bEditMode = FALSE;   // set up for the item
    BOOL m_bActivated = FALSE;  // had the focus since it was set up
    BOOL m_bCancel = FALSE;     // Escape was pressed
};
