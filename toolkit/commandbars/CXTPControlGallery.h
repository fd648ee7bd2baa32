#pragma once

#include "CArray.h"
#include "CXTPControlComboBox.h"
#include "CXTPControlPopup.h"
#include "CXTPGalleryScrollBar.h"
#include "XTPGalleryLayout.h"

#include <vector>

class CXTPControlGallery;
class CXTPControlGalleryItems;

// Preview notifications of a gallery.
enum XTPGalleryNotification
{
    XTP_GN_PREVIEWSTART = 0x1010,
    XTP_GN_PREVIEWCANCEL = 0x1011,
    XTP_GN_PREVIEWAPPLY = 0x1012,
    XTP_GN_PREVIEWCHANGE = 0x1013
};

// One item of a gallery's collection: a picture, a colour, a style, or a
// label row heading a group. Reference counted; the collection holds one.
class CXTPControlGalleryItem : public CCmdTarget
{
public:
    CXTPControlGalleryItem() = default;

    // The item's size; 0 in either direction takes the collection's.
    virtual CSize GetSize();
    // Draws the item in its states (the default: a frame by state and the
    // caption centred).
    virtual void Draw(CDC* pDC, CXTPControlGallery* pGallery, CRect rcItem, BOOL bEnabled, BOOL bSelected,
                      BOOL bPressed, BOOL bChecked);

    int GetID() const { return m_nId; }
    void SetID(int nId) { m_nId = nId; }
    const CString& GetCaption() const { return m_strCaption; }
    void SetCaption(LPCTSTR lpszCaption) { m_strCaption = lpszCaption; }
    const CString& GetToolTip() const { return m_strToolTip; }
    void SetToolTip(LPCTSTR lpszToolTip) { m_strToolTip = lpszToolTip; }
    BOOL IsLabel() const { return m_bLabel; }
    void SetLabel(BOOL bLabel) { m_bLabel = bLabel; }
    void SetSize(CSize szItem) { m_szItem = szItem; }

protected:
    int m_nId = 0;
    CString m_strCaption;
    CString m_strToolTip;
    BOOL m_bLabel = FALSE;
    CSize m_szItem;
    CXTPControlGalleryItems* m_pItems = nullptr;  // not owned

    friend class CXTPControlGalleryItems;
};

// The items of galleries, with the default item size. Reference counted:
// each gallery that shows it holds one reference.
class CXTPControlGalleryItems : public CCmdTarget
{
public:
    CXTPControlGalleryItems() = default;
    ~CXTPControlGalleryItems() override;

    CXTPControlGalleryItem* AddItem(int nId, LPCTSTR lpszCaption);
    CXTPControlGalleryItem* AddLabel(LPCTSTR lpszCaption);
    // Takes over the caller's reference.
    CXTPControlGalleryItem* AddItem(CXTPControlGalleryItem* pItem);
    void RemoveAll();
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    CXTPControlGalleryItem* GetItem(int nIndex) const;
    CSize GetItemSize() const { return m_szItem; }
    void SetItemSize(CSize szItem) { m_szItem = szItem; }
    // Only the changed item rectangles are redrawn when the hot item moves.
    BOOL m_bClipItems = TRUE;

private:
    std::vector<CXTPControlGalleryItem*> m_items;  // a reference each
    CSize m_szItem{20, 20};
};

// The gallery control (type 10): a scrollable grid of items with label rows,
// hot tracking, keys, a vertical scroll bar and live previews reported to
// the site. With a button style other than automatic it is a plain popup
// control.
class CXTPControlGallery : public CXTPControlPopup, public CXTPGalleryScrollBar
{
    DECLARE_SERIAL(CXTPControlGallery)

public:
    CXTPControlGallery();
    ~CXTPControlGallery() override;

    // The items (a reference is held; null: none).
    void SetItems(CXTPControlGalleryItems* pItems);
    CXTPControlGalleryItems* GetItems() const { return m_pItems; }

    CString GetTooltip(LPPOINT pPoint = nullptr, LPRECT lpRectTip = nullptr, INT_PTR* nHit = nullptr) const override;
    BOOL IsFocused() const override { return GetSelected() != 0; }
    void SetRect(CRect rcControl) override;
    void OnExecute() override;
    CSize GetSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
    void DoPropExchange(CXTPPropExchange* pPX) override;
    void SetAction(CXTPControlAction* pAction) override;
    BOOL OnFocusedKeyDown(UINT nChar, UINT nFlags) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt, LRESULT& lResult) override;
    void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;
    BOOL SetPopup(BOOL bPopup) override;
    void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
    void OnLButtonUp(CPoint point) override;
    void OnMouseMove(CPoint point) override;
    void OnMouseHover() override;
    BOOL SetSelected(int bSelected) override;
    void AdjustExcludeRect(CRect& rc, BOOL bVertical) override;

    // New slots.
    virtual CRect GetBorders() const;
    virtual void UpdateScrollBar();

    // The scroll-bar owner.
    BOOL IsScrollBarEnabled() const override { return GetEnabled(); }
    CXTPCommandBar* GetParentCommandBar() const override { return m_pParent; }
    CRect GetScrollBarRect() override;
    void GetScrollInfo(XTPScrollRange& range) override;
    void DoScroll(int nCode, int nPos) override;
    void RedrawScrollBar() override { RedrawParent(FALSE); }
    void CalcScrollBarInfo(const CRect& rc, XTPScrollBarInfo& info, const XTPScrollRange& range) override;
    CXTPControlGalleryPaintManager* GetScrollBarPaintManager() const override;
    using CXTPGalleryScrollBar::CalcScrollBarInfo;

    int GetItemCount() const;
    CXTPControlGalleryItem* GetItem(int nIndex) const;
    // The item under a point of the bar, -1 when none.
    int HitTestItem(CPoint point) const;
    // The item's rectangle in the bar, scrolled; empty when not laid out.
    CRect GetItemRect(int nIndex) const;
    // The hot item from the keyboard (-1: none), with its previews.
    void SetHotItem(int nIndex);
    int GetHotItem() const { return m_nHotItem; }
    void EnsureVisible(int nIndex);
    void SetScrollPos(int nPos);
    int GetScrollPos() const { return m_nScrollPos; }
    int GetContentHeight() const { return m_nContentHeight; }
    int FindItem(int nStart, LPCTSTR lpszText, BOOL bExact) const;
    // The rectangle of the items inside the borders.
    CRect GetItemsRect() const;

    BOOL IsShowLabels() const { return m_bShowLabels; }
    void ShowLabels(BOOL bShow);
    BOOL IsShowBorders() const { return m_bShowBorders; }
    void ShowBorders(BOOL bShow) { m_bShowBorders = bShow; Relayout(); }
    BOOL IsShowScrollBar() const { return m_bShowScrollBar; }
    void ShowScrollBar(BOOL bShow) { m_bShowScrollBar = bShow; Relayout(); }
    void SetGalleryMargin(const CRect& rc) { m_rcMargin = rc; Relayout(); }
    CRect GetGalleryMargin() const { return m_rcMargin; }
    int GetCheckedItem() const { return m_nSelectedItemId; }
    void SetCheckedItem(int nId) { m_nSelectedItemId = nId; RedrawParent(FALSE); }
    BOOL IsPreviewActive() const { return m_bPreview; }
    BOOL IsKeyboardOff() const { return m_bKeyboardOff; }
    // In a popup bar without borders with another visible control after it:
    // a separator line at the bottom.
    BOOL HasSeparatorBelow() const;
    // The gallery has a popup bar of its own: the scroll bar is the column of
    // up, down and popup buttons.
    BOOL HasOwnPopup() const { return m_pCommandBar != nullptr; }

protected:
    HRESULT GetAccessibleChildCount(long* pcountChildren) override;
    HRESULT GetAccessibleChild(VARIANT varChild, IDispatch** ppdispChild) override;
    HRESULT GetAccessibleName(VARIANT varChild, BSTR* pszName) override;
    HRESULT GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole) override;
    HRESULT GetAccessibleState(VARIANT varChild, VARIANT* pvarState) override;
    HRESULT GetAccessibleDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override;
    HRESULT AccessibleSelect(long flagsSelect, VARIANT varChild) override;
    HRESULT AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
    HRESULT AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;

    BOOL IsGalleryStyle() const { return GetStyle() == 0; }
    void Relayout();
    void StartPreview();
    void CancelPreview();
    void SetHot(int nIndex, BOOL bKeyboard);
    void RedrawItem(int nIndex);

    BOOL m_bShowLabels = TRUE;
    BOOL m_bShowBorders = FALSE;
    BOOL m_bShowScrollBar = TRUE;
    CRect m_rcMargin;
    int m_nHotItem = -1;
    int m_nSelectedItemId = 0;
    BOOL m_bKeyboardOff = FALSE;
    BOOL m_bPressedItem = FALSE;
    int m_nScrollPos = 0;
    int m_nContentHeight = 0;
    BOOL m_bPreview = FALSE;
    std::vector<XTPGalleryLayoutItem> m_layout;
    CXTPControlGalleryItems* m_pItems = nullptr;  // reference held
};

// The drop-down of a combo box whose list is a gallery: its first control
// is the gallery, which answers the combo's list requests (the hot item is
// the selection). Given to the combo with SetCommandBar.
class CXTPControlComboBoxGalleryPopupBar : public CXTPControlComboBoxPopupBar
{
    DECLARE_DYNCREATE(CXTPControlComboBoxGalleryPopupBar)

public:
    CXTPControlComboBoxGalleryPopupBar() = default;

    // The first control when it is a gallery; null otherwise.
    CXTPControlGallery* GetGallery() const;

    int GetCurSel() const override;
    int FindString(int nStart, LPCTSTR lpszText) const override;
    int FindStringExact(int nStart, LPCTSTR lpszText) const override;
    // Scrolls the gallery to the item's top; -1 for no such item.
    int SetTopIndex(int nIndex) override;
    void SetCurSel(int nIndex) override;
    void GetText(int nIndex, CString& strText) const override;

    // Opening selects the gallery, lets the combo find its current item and
    // sends 7; closing sends 8.
    BOOL SetTrackingMode(int bMode, BOOL bSelectFirst = TRUE, BOOL bKeyboard = FALSE) override;
    // Esc as any combo drop-down, Tab to the bar, Enter executes the combo,
    // other keys to the gallery (a moved hot item fills the field).
    BOOL OnHookKeyDown(UINT nChar, LPARAM lParam) override;
    // An item released on: the combo takes it and executes (which closes the
    // drop-down).
    void ExecuteCombo();
};
