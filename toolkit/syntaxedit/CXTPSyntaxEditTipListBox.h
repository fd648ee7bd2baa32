#pragma once

#include "CComboBox.h"
#include "CListBox.h"
#include "CRect.h"
#include "CWnd.h"

#include <memory>

class CXTPSyntaxEditTipListBox;

// The pop-up that shows the whole text of a list box item too wide for the
// list, over the item. It hides itself after 5000 ms (timer 1001) or once
// the cursor has left the list's items (checked every 100 ms, timer 1002).
class CXTPSyntaxEditListBoxTipWnd : public CWnd
{
public:
    CXTPSyntaxEditListBoxTipWnd();
    ~CXTPSyntaxEditListBoxTipWnd() override;

    virtual BOOL Create(CListBox* pListBox);
    virtual BOOL IsOwnerDraw() const;
    // Shows the item's tip when its text does not fit; hides it otherwise.
    virtual BOOL ShowTip(int nItem);
    virtual void HideTip();
    virtual COLORREF GetTextColor() const;
    virtual COLORREF GetBackColor() const;
    virtual BOOL RegisterWindowClass(HINSTANCE hInstance);
    virtual void DrawOwnerDrawItem(CDC* pDC, const CRect& rect);
    virtual void DrawItemText(CDC* pDC, const CRect& rect);
    // The item's rectangle on screen, widened to its text when that is
    // wider; FALSE for an owner-drawn list or an item outside the list.
    virtual BOOL GetTipRect(int nItem, CRect& rect) const;

    int GetItem() const { return m_nItem; }

protected:
    // void OnPaint()
    void OnPaint();
    // void OnNcPaint()
    void OnNcPaint();
    // void OnTimer(UINT_PTR)
    void OnTimer(UINT_PTR nIDEvent);

    DECLARE_MESSAGE_MAP()

private:
    CListBox* m_pListBox = nullptr;
    int m_nItem = -1;  // -1 if none
    CPoint m_ptLast{-1, -1};
    CRect m_rcCurrent;
};

// A list box that shows tips for its items wider than itself and records
// the selection at the last mouse-button press and release.
class CXTPSyntaxEditTipListBox : public CListBox
{
public:
    CXTPSyntaxEditTipListBox();
    ~CXTPSyntaxEditTipListBox() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The press and release selections are equal: a click that chose the
    // item already chosen.
    BOOL IsSelectionUnchanged() const { return m_nPressSel == m_nReleaseSel; }
    short GetPressSelection() const { return m_nPressSel; }
    short GetReleaseSelection() const { return m_nReleaseSel; }
    CXTPSyntaxEditListBoxTipWnd* GetTipWnd() { return m_pTip.get(); }
    BOOL ShowTipAt(CPoint ptClient);

protected:
    void PostNcDestroy() override {}

private:
    std::unique_ptr<CXTPSyntaxEditListBoxTipWnd> m_pTip;
    short m_nPressSel = -1;
    short m_nReleaseSel = -2;
};

// A combo box whose drop-down list is a tip list box.
class CXTPSyntaxEditTipComboBox : public CComboBox
{
public:
    CXTPSyntaxEditTipListBox& GetTipListBox() { return m_wndList; }

protected:
    // HBRUSH OnCtlColor(CDC*, CWnd*, UINT)
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    // void OnDestroy()
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    CXTPSyntaxEditTipListBox m_wndList;
};
