#pragma once

#include "CCmdTarget.h"
#include "CRect.h"

#include <vector>

class CDC;
class CXTPImageManagerIcon;
class CXTPPropertyGridItem;
class CXTPPropertyGridView;

// A small button at the right end of the selected row's value: "..." (id
// 100) or the drop-down button (id 101). Pressing it calls the item's
// OnInplaceButtonDown. Reference counted; held by its item's collection.
class CXTPPropertyGridInplaceButton : public CCmdTarget
{
public:
    explicit CXTPPropertyGridInplaceButton(UINT nID);

    virtual CXTPImageManagerIcon* GetImage() const;
    // Records the rectangle and lets the paint manager draw.
    virtual void Draw(CDC* pDC, const RECT& rect);
    // Tracks the press until the button is released; a release over the
    // button, or a capture taken away, clicks it.
    virtual void OnLButtonDown(UINT nFlags, CPoint point);
    // Space, Down, Enter and F4 press the button.
    virtual void OnKeyDown(UINT nChar);

    UINT GetID() const { return m_nID; }
    int GetIndex() const { return m_nIndex; }
    int GetWidth() const { return m_nWidth; }
    CRect GetRect() const { return m_rcButton; }
    CXTPPropertyGridItem* GetItem() const { return m_pItem; }
    BOOL IsPressed() const { return m_bPressed; }
    BOOL IsFocused() const;
    BOOL IsHot() const;

private:
    friend class CXTPPropertyGridInplaceButtons;

    BOOL m_bPressed = FALSE;
    int m_nIndex = -1;
    CXTPPropertyGridView* m_pGrid = nullptr;
    CXTPPropertyGridItem* m_pItem = nullptr;
    UINT m_nID;
    CRect m_rcButton;
    int m_nWidth;
    int m_nImage = -1;
};

// The buttons of one item, left to right; each held by one reference.
class CXTPPropertyGridInplaceButtons : public CCmdTarget
{
public:
    explicit CXTPPropertyGridInplaceButtons(CXTPPropertyGridItem* pItem) : m_pItem(pItem) {}
    ~CXTPPropertyGridInplaceButtons() override;

    int GetCount() const { return static_cast<int>(m_arrButtons.size()); }
    CXTPPropertyGridInplaceButton* GetAt(int nIndex) const;
    CXTPPropertyGridInplaceButton* Find(UINT nID) const;
    CXTPPropertyGridInplaceButton* Add(CXTPPropertyGridInplaceButton* pButton);
    void Remove(CXTPPropertyGridInplaceButton* pButton);
    void RemoveById(UINT nID) { Remove(Find(nID)); }
    void AddExpandButton();
    void AddComboButton();
    void RemoveAll();
    // The button whose last drawn rectangle holds the point, while the buttons are shown.
    CXTPPropertyGridInplaceButton* HitTest(CPoint point) const;

private:
    void Renumber();

    std::vector<CXTPPropertyGridInplaceButton*> m_arrButtons;
    CXTPPropertyGridItem* m_pItem;
};
