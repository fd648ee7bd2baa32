#pragma once

#include "CArray.h"
#include "CCmdTarget.h"
#include "CRect.h"
#include "CString.h"
#include "CXTPControl.h"
#include "XTPControlLayout.h"

class CDC;
class CMenu;
class CXTPCommandBar;
class CXTPCommandBars;
class CXTPControl;
class CXTPPropExchange;

// The creation record of the site messages 0x285E and 0x285F (wParam 0,
// lParam the record). Words that carry pointers are pointer-sized.
struct XTP_COMMANDBARS_CREATECONTROL
{
    int nID;                    // in and out
    CXTPControl* pControl;      // out for 0x285E; the new control for 0x285F
    BOOL bToolBar;              // 0
    int nIndex;                 // position in the menu
    CMenu* pMenu;
    CXTPCommandBar* pCommandBar;
    CString strCaption;         // in and out
    int controlType;            // in and out
    int buttonStyle;            // out; 0 unless the site sets it
};

// The creation record of the site message 0x2861.
struct XTP_COMMANDBARS_CREATEBAR
{
    CXTPCommandBar* pCommandBar;  // out: the bar the site supplies
    INT_PTR nReserved;            // 0
    BOOL bPopup;                  // 1: the bar is wanted as the popup of a control
    BOOL bToolBar;                // 0 here
    BOOL bFloating;               // 0 here
    LPCTSTR lpcstrCaption;
    UINT nID;                     // the menu id
};

// The ordered collection of one bar's controls. It holds one reference on
// each control and keeps each control's Index, Controls and Parent equal to
// its position, this collection and the parent bar. A collection without a
// bar (a menu set aside, a snapshot) reaches the container through its own
// pointer.
class CXTPControls : public CCmdTarget
{
    DECLARE_DYNCREATE(CXTPControls)

public:
    CXTPControls();
    ~CXTPControls() override;

    void SetParent(CXTPCommandBar* pParent);
    CXTPCommandBar* GetParent() const { return m_pParent; }
    // The parent bar's container, else the collection's own.
    CXTPCommandBars* GetCommandBars() const;
    void SetCommandBars(CXTPCommandBars* pCommandBars) { m_pCommandBars = pCommandBars; }

    // Adding. A position that is negative or not below the count appends.
    // InsertAt takes over the caller's reference.
    CXTPControl* InsertAt(CXTPControl* pControl, int nBefore = -1);
    CXTPControl* Append(CXTPControl* pControl) { return InsertAt(pControl, -1); }
    CXTPControl* AddClone(CXTPControl* pControl, int nBefore = -1, BOOL bRecursive = FALSE);
    CXTPControl* Add(CXTPControl* pControl, int nId = 0, LPCTSTR lpszParameter = nullptr, int nBefore = -1,
                     BOOL bTemporary = FALSE);
    // Null for type codes outside 1-11 and for kinds not built yet.
    CXTPControl* Add(XTPControlType type, int nId = 0, LPCTSTR lpszParameter = nullptr, int nBefore = -1,
                     BOOL bTemporary = FALSE);
    CXTPControl* AddMenuItem(CMenu* pMenu, int nIndex);
    // Fills the collection from every item of the menu.
    BOOL FillFromMenu(CMenu* pMenu);
    CXTPControl* SetControlType(CXTPControl* pControl, XTPControlType type);
    CXTPControl* SetControlType(int nIndex, XTPControlType type);

    // Removing.
    virtual void Remove(CXTPControl* pControl);
    void RemoveAt(int nIndex) { Remove(GetAt(nIndex)); }
    void RemoveAll();

    // Queries.
    int GetCount() const { return static_cast<int>(m_arrControls.GetSize()); }
    CXTPControl* GetAt(int nIndex) const;
    CXTPControl* FindControl(int nId) const;
    CXTPControl* HitTest(CPoint point) const;
    int GetVisibleCount(BOOL bStrict = TRUE) const;
    // The next control for keyboard navigation from nIndex in steps of
    // nDirection (+1, -1); -1 when there is none.
    int GetNext(int nIndex, int nDirection, BOOL bSkipNoFocus = TRUE, BOOL bSkipTemporary = FALSE,
                BOOL bStrict = TRUE) const;

    // Snapshots and comparison.
    BOOL Compare(const CXTPControls* pOther) const;
    BOOL IsChanged() const;
    CXTPControls* Duplicate(BOOL bRecursive = FALSE) const;
    void SnapshotOriginal();
    void SetOriginalControls(CXTPControls* pControls);
    CXTPControls* GetOriginalControls() const { return m_pOriginalControls; }

    // Layouts.
    CSize CalcDynamicSize(CDC* pDC, int nLength, DWORD dwMode, const CRect& rcBorder, int nMinThickness = 0);
    CSize CalcPopupSize(CDC* pDC, int nMaxHeight, const CRect& rcBorder);
    void SetColumnWidth(int nFirst, int nEnd, int nWidth);

    // Virtual operations in slot order.
    virtual void DoPropExchange(CXTPPropExchange* pPX);
    virtual void OnChanged(CXTPControl* pControl);
    virtual void OnControlRemoved(CXTPControl* pControl);
    virtual BOOL KeepOnRemoveAll(CXTPControl* pControl) const { (void)pControl; return FALSE; }
    virtual void Renumber();

    // How deep snapshot collections may nest in a loaded layout.
    static const int kMaxSnapshotDepth = 4;

private:
    CXTPControl* CreateControl(XTPControlType type, int nId = 0) const;
    static CXTPControl* CreateButton(int nId, LPCTSTR lpszMenuText);
    CXTPCommandBar* CreatePopupBarFor(int nId, const CMenu* pMenu, LPCTSTR lpszCaption);
    CWnd* GetSite() const;
    void AttachActionOrId(CXTPControl* pControl, int nId, BOOL bExcludeReservedIds, LPCTSTR lpszCaption);
    void RenumberFrom(int nFirst);
    void LoadNestedControls(CXTPPropExchange* pPX, LPCTSTR lpszSection, CXTPControls* pControls);

    CXTPCommandBar* m_pParent = nullptr;
    CArray<CXTPControl*, CXTPControl*> m_arrControls;
    CXTPCommandBars* m_pCommandBars = nullptr;
    CXTPControls* m_pOriginalControls = nullptr;  // owned reference
    BOOL m_bRemovingAll = FALSE;
};
