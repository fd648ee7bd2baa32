#pragma once

#include "CCmdTarget.h"
#include "CRect.h"
#include "CString.h"
#include "CXTPAccessibilityBase.h"

#include <vector>

class CDC;
class CXTPImageManagerIcon;
class CXTPPropertyGridInplaceButton;
class CXTPPropertyGridInplaceButtons;
class CXTPPropertyGridInplaceEdit;
class CXTPPropertyGridInplaceList;
class CXTPPropertyGridItem;
class CXTPPropertyGridView;

// Edit flags of an item.
enum XTPPropertyGridItemFlags
{
    xtpGridItemHasEdit = 1,        // the value can be typed in place
    xtpGridItemHasExpandButton = 2,  // a "..." button (id 100)
    xtpGridItemHasComboButton = 4,   // a drop-down button (id 101) that lists the constraints
};

// Ids of the in-place buttons.
enum
{
    XTP_ID_PROPERTYGRID_EXPANDBUTTON = 100,
    XTP_ID_PROPERTYGRID_COMBOBUTTON = 101,
};

// The record of the edit notifications 11, 12 and 13: the owner sets
// bCancel to refuse, and for 12 may replace strValue.
struct PropertyGridEditNotify
{
    BOOL bCancel = FALSE;
    CString strValue;
    CXTPPropertyGridItem* pItem = nullptr;
};

// One allowed value of an item.
class CXTPPropertyGridItemConstraint : public CCmdTarget
{
public:
    virtual int GetIndex() const { return m_nIndex; }
    // The grid's image of m_nImage at any width; null without owner or image.
    virtual CXTPImageManagerIcon* GetImage() const;

    CString m_strConstraint;
    DWORD_PTR m_dwData = 0;
    int m_nImage = -1;
    int m_nIndex = 0;
    CXTPPropertyGridItem* m_pItem = nullptr;
};

// The ordered allowed values of an item; each held by one reference.
class CXTPPropertyGridItemConstraints : public CCmdTarget
{
public:
    explicit CXTPPropertyGridItemConstraints(CXTPPropertyGridItem* pItem) : m_pItem(pItem) {}
    ~CXTPPropertyGridItemConstraints() override;

    virtual CXTPPropertyGridItemConstraint* AddConstraint(LPCTSTR lpszText, DWORD_PTR dwData = 0, int nImage = -1);
    // By text, byte-wise and case-sensitive.
    virtual void Sort();

    int GetCount() const { return static_cast<int>(m_arrConstraints.size()); }
    BOOL IsEmpty() const { return m_arrConstraints.empty(); }
    // The text at the index; empty out of range.
    CString GetAt(int nIndex) const;
    // Null out of range.
    CXTPPropertyGridItemConstraint* GetConstraintAt(int nIndex) const;
    // The first text equal ignoring case, or -1.
    int FindConstraint(LPCTSTR lpszText) const;
    // Nothing out of range.
    void RemoveAt(int nIndex);
    void RemoveAll();
    int GetCurrent() const { return m_nCurrent; }
    void SetCurrent(int nIndex) { m_nCurrent = nIndex; }
    void ClearOwner();

private:
    void Renumber();
    void NotifyOwner();

    std::vector<CXTPPropertyGridItemConstraint*> m_arrConstraints;
    int m_nCurrent = -1;
    CXTPPropertyGridItem* m_pItem;
};

// The ordered children of an item (or the view's categories); each held
// by one reference.
class CXTPPropertyGridItems : public CCmdTarget
{
public:
    CXTPPropertyGridItems() = default;
    ~CXTPPropertyGridItems() override;

    int GetCount() const { return static_cast<int>(m_arrItems.size()); }
    // Null out of range.
    CXTPPropertyGridItem* GetAt(int nIndex) const;
    // Takes the caller's reference; an index out of range appends.
    void InsertAt(int nIndex, CXTPPropertyGridItem* pItem);
    // Detaches and releases every item; rows are rebuilt once at the end.
    void RemoveAll();
    // By caption, byte-wise and case-sensitive.
    void Sort();
    // Depth-first, the first hit wins; captions compare exactly.
    CXTPPropertyGridItem* FindItemById(UINT nID) const;
    CXTPPropertyGridItem* FindItemByCaption(LPCTSTR lpszCaption) const;

private:
    std::vector<CXTPPropertyGridItem*> m_arrItems;
};

// One named value of a property grid, or a category (an item with the
// category flag, no edit flags and indent 0). Items form a tree: the view
// owns the categories, every item its children; an item is "shown" while
// the view has a row for it, whose item-data is the item. The item reacts
// to clicks and keys on its row, places the grid's in-place editors over
// its value when it is selected, and reports every change to the grid,
// which passes it to the owner window (message 0x2ADF).
// Reference counted: the holder releases it with InternalRelease.
class CXTPPropertyGridItem : public CCmdTarget, public CXTPAccessibilityBase
{
    DECLARE_DYNAMIC(CXTPPropertyGridItem)

public:
    // Caption and description from the string resource of the id.
    explicit CXTPPropertyGridItem(UINT nID, LPCTSTR lpszValue = nullptr, CString* pBindString = nullptr);
    // Caption, and after a line feed the description, from the text.
    explicit CXTPPropertyGridItem(LPCTSTR lpszCaption, LPCTSTR lpszValue = nullptr, CString* pBindString = nullptr);
    ~CXTPPropertyGridItem() override;

    // Tree. Children can only be added once this item is attached to a view.
    CXTPPropertyGridItem* InsertChildItem(int nIndex, CXTPPropertyGridItem* pItem);
    CXTPPropertyGridItem* AddChildItem(CXTPPropertyGridItem* pItem);
    // Detaches the item (and its children) from the view and its editors.
    void Remove();
    BOOL IsChildOf(const CXTPPropertyGridItem* pAncestor) const;
    BOOL HasChildren() const;

    UINT GetID() const { return m_nID; }
    UINT GetFlags() const { return m_nFlags; }
    CString GetCaption() const { return m_strCaption; }
    CString GetDescription() const { return m_strDescription; }
    CString GetValue() const { return m_strValue; }
    CString GetDefaultValue() const { return m_strDefaultValue; }
    CXTPPropertyGridItems* GetChilds() const { return m_pChilds; }
    CXTPPropertyGridItemConstraints* GetConstraints() const { return m_pConstraints; }
    CXTPPropertyGridInplaceButtons* GetInplaceButtons() const { return m_pInplaceButtons; }
    CXTPPropertyGridItem* GetParentItem() const { return m_pParent; }
    int GetIndent() const { return m_nIndent; }
    BOOL IsCategory() const { return m_bCategory; }
    BOOL IsExpanded() const { return m_bExpanded; }
    BOOL IsVisible() const { return m_bVisible; }
    int GetIndex() const { return m_nIndex; }
    CXTPPropertyGridView* GetGridView() const { return m_pView; }
    int GetDropDownItemCount() const { return m_nDropDownItemCount; }
    void SetDropDownItemCount(int nCount) { m_nDropDownItemCount = nCount; }

    // Text before the first line feed: caption; the rest: description.
    void SetCaption(LPCTSTR lpszCaption);
    void SetDescription(LPCTSTR lpszDescription) { m_strDescription = lpszDescription; }
    void SetID(UINT nID) { m_nID = nID; }
    void SetFlags(UINT nFlags);
    void SetReadOnly(BOOL bReadOnly);
    void SetMask(LPCTSTR lpszMask, LPCTSTR lpszLiteral, TCHAR chPrompt = '_');
    BOOL IsMasked() const { return m_bUseMask; }
    CString GetMask() const { return m_strMask; }
    CString GetLiteral() const { return m_strLiteral; }
    TCHAR GetPromptChar() const { return m_chPrompt; }

    void Expand();
    void Collapse();
    void Select();
    CRect GetItemRect() const;
    // Double-click on a value that cannot be typed: the next constraint.
    BOOL SelectNextConstraint();

    virtual BOOL GetReadOnly() const { return m_bReadOnly; }
    virtual CRect GetValueRect();
    // Stores the value (and the bound string) without a notification.
    virtual void SetValue(CString strValue);
    // A user change: SetValue, redraw, notification 3.
    virtual void OnValueChanged(CString strValue);
    virtual BOOL OnDrawItemValue(CDC& dc, CRect rcValue);
    virtual void OnDrawItemConstraint(CDC* pDC, CXTPPropertyGridItemConstraint* pConstraint, CRect rc,
                                      BOOL bSelected);
    virtual CSize OnMeasureItemConstraint(CDC* pDC, CXTPPropertyGridItemConstraint* pConstraint);
    virtual void OnMeasureItem(MEASUREITEMSTRUCT* lpMeasureItemStruct);
    virtual BOOL IsValueChanged() const;
    virtual void ResetValue();
    virtual CString GetViewValue();
    virtual CXTPPropertyGridInplaceEdit& GetInplaceEdit();
    virtual void SetFocusToInplaceControl();
    virtual BOOL IsInplaceButtonsVisible() const;
    virtual BOOL OnRequestEdit();
    virtual BOOL OnAfterEdit(CString& strValue);
    virtual void OnCancelEdit();
    virtual void OnValidateEdit();
    virtual DWORD GetEditStyle() const;
    virtual void SetVisible(BOOL bVisible) { m_bVisible = bVisible; }
    virtual void OnIndexChanged() {}
    virtual void OnSelect();
    virtual void OnDeselect();
    virtual BOOL OnChar(UINT nChar);
    virtual void OnLButtonDblClk(UINT nFlags, CPoint point);
    virtual void OnRButtonDown(UINT /*nFlags*/, CPoint /*point*/) {}
    virtual BOOL OnLButtonDown(UINT nFlags, CPoint point);
    virtual void OnLButtonUp(UINT /*nFlags*/, CPoint /*point*/) {}
    virtual BOOL OnKeyDown(UINT /*nChar*/) { return FALSE; }
    virtual void OnAddChildItem();
    virtual void OnInplaceButtonDown(CXTPPropertyGridInplaceButton* pButton);
    virtual CXTPPropertyGridInplaceList& GetInplaceList();
    virtual void SetEditText(const CString& strText);
    virtual void OnBeforeInsert();
    virtual void OnConstraintsChanged() {}

protected:
    // The row as an accessible object: caption, value, description, state.
    CCmdTarget* GetAccessibleCmdTarget() override { return this; }
    HRESULT GetAccessibleParent(IDispatch** ppdispParent) override;
    HRESULT GetAccessibleChildCount(long* pcountChildren) override;
    HRESULT GetAccessibleName(VARIANT varChild, BSTR* pszName) override;
    HRESULT GetAccessibleValue(VARIANT varChild, BSTR* pszValue) override;
    HRESULT GetAccessibleDescription(VARIANT varChild, BSTR* pszDescription) override;
    HRESULT GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole) override;
    HRESULT GetAccessibleState(VARIANT varChild, VARIANT* pvarState) override;
    HRESULT AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
    HRESULT AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;
    HRESULT AccessibleSelect(long flagsSelect, VARIANT varChild) override;

    DECLARE_INTERFACE_MAP()

private:
    friend class CXTPPropertyGridView;

    void Init();
    // Sends the notification through the view's grid; 0 without one.
    LRESULT Notify(WPARAM nCode, LPARAM lParam) const;
    BOOL IsSelectedRow() const;
    void PressInplaceEdit(UINT nFlags, CPoint point);

    int m_nIndex = -1;
    int m_nIndent = 0;
    UINT m_nID = 0;
    UINT m_nFlags = xtpGridItemHasEdit;
    BOOL m_bReadOnly = FALSE;
    BOOL m_bVisible = FALSE;
    BOOL m_bCategory = FALSE;
    BOOL m_bExpanded = FALSE;
    CString m_strValue;
    CString m_strDefaultValue;
    CString m_strCaption;
    CString m_strDescription;
    CXTPPropertyGridItem* m_pParent = nullptr;
    CXTPPropertyGridView* m_pView = nullptr;
    CXTPPropertyGridItems* m_pChilds = nullptr;
    CXTPPropertyGridItemConstraints* m_pConstraints = nullptr;
    CXTPPropertyGridInplaceButtons* m_pInplaceButtons = nullptr;
    int m_nDropDownItemCount = 10;
    CString* m_pBindString = nullptr;
    CString m_strMask;
    CString m_strLiteral;
    TCHAR m_chPrompt = '*';
    bool m_bUseMask = false;
};
