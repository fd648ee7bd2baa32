#pragma once

#include "CString.h"
#include "CXTPAccessibilityBase.h"
#include "CXTPDockingPaneElement.h"

class CXTPImageManagerIcon;

enum XTPDockingPaneOptions
{
    PaneOptionNoClose = 0x01,
    PaneOptionNoHide = 0x02,
    PaneOptionNoFloat = 0x04,
    PaneOptionNoCaption = 0x08,
    PaneOptionMenuButton = 0x10,
    PaneOptionNoDock = 0x20
};

enum XTPDockingPaneEnableOptions
{
    PaneEnableWindow = 0x1,
    PaneEnableActions = 0x2
};

// Asks a pane's window for its tab colour (0: no answer).
#define XTP_DPM_GETTABCOLOR 0x28B9

// One dockable pane: an id, a title, options and the application's child
// window. Always a leaf of the tree, inside a tabbed container; a pane
// without a container is closed but stays in its layout's pane list.
// Reference counted: the layout, the manager's active pane and callers
// that work with it across notifications hold references.
class CXTPDockingPane : public CCmdTarget, public CXTPDockingPaneElement, public CXTPAccessibilityBase
{
public:
    explicit CXTPDockingPane(CXTPDockingPaneLayout* pLayout);

    // The title comes from the string resource of that id in the module's
    // resource handle, when there is one.
    void SetID(int nID);
    int GetID() const { return m_nID; }
    void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }
    void Attach(CWnd* pWnd);
    BOOL IsWindowAttached() const { return m_hwndChild != nullptr; }
    HWND GetChildHandle() const { return m_hwndChild; }
    // Show: the owner hears PaneNotifyShow first (and may attach a window).
    void ShowWindow(BOOL bShow);
    void Close();
    void Hide();
    BOOL IsClosed() const { return m_pContainer == nullptr; }
    BOOL IsSelected() const;
    BOOL IsFocus() const;
    DWORD GetOptions() const;
    void SetOptions(DWORD dwOptions) { m_dwOptions = dwOptions; }
    DWORD GetEnableFlags() const { return m_dwEnabled; }
    void SetEnabled(DWORD dwEnabled) { m_dwEnabled = dwEnabled; }
    void SetMinTrackSize(CSize sz) { m_ptMinTrackSize = CPoint(sz.cx, sz.cy); }
    void SetMaxTrackSize(CSize sz) { m_ptMaxTrackSize = CPoint(sz.cx, sz.cy); }
    void SetTabColor(COLORREF clr) { m_clrTab = clr; }
    int GetIconID() const { return m_nIconID; }
    void SetIconID(int nIconID) { m_nIconID = nIconID; }

    virtual void SetFocus();
    virtual CString GetTitle() const;
    virtual CString GetTabCaption() const;
    virtual CXTPImageManagerIcon* GetPaneIcon(int nWidth) const;
    virtual COLORREF GetTabColor() const;
    virtual void CopyFrom(const CXTPDockingPane& source);

    void GetMinMaxInfo(MINMAXINFO* pInfo) const override;
    CWnd* GetDockingSite() const override;
    BOOL IsHidden() const override;
    void OnSizeParent(CWnd* pParent, CRect rect, AFX_SIZEPARENTPARAMS* lpLayout) override;
    void SetParentContainer(CXTPDockingPaneElement* pContainer) override;
    BOOL DoPropExchange(CXTPPropExchange* pPX) override;
    CXTPDockingPaneElement* Clone(CXTPDockingPaneLayout* pLayout, CXTPDockingPaneCloneMap* pMap,
                                  DWORD dwIgnoredOptions = 0) override;
    void Release() override { InternalRelease(); }
    void AddRef() override { InternalAddRef(); }

    LONG m_nTag = 0;
    int m_nHelpId = 0;

protected:
    // Accessibility: a page tab named by its tab caption, with the
    // attached window as its one child; selecting it shows the pane.
    CCmdTarget* GetAccessibleCmdTarget() override { return this; }
    HRESULT GetAccessibleParent(IDispatch** ppdispParent) override;
    HRESULT GetAccessibleChildCount(long* pcountChildren) override;
    HRESULT GetAccessibleChild(VARIANT varChild, IDispatch** ppdispChild) override;
    HRESULT GetAccessibleName(VARIANT varChild, BSTR* pszName) override;
    HRESULT GetAccessibleDescription(VARIANT varChild, BSTR* pszDescription) override;
    HRESULT GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole) override;
    HRESULT GetAccessibleState(VARIANT varChild, VARIANT* pvarState) override;
    HRESULT GetAccessibleDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override;
    HRESULT AccessibleSelect(long flagsSelect, VARIANT varChild) override;
    HRESULT AccessibleDoDefaultAction(VARIANT varChild) override;
    HRESULT AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
    DECLARE_INTERFACE_MAP()

private:
    HWND m_hwndChild = nullptr;
    int m_nID = 0;
    int m_nIconID = -1;
    CString m_strTitle;
    DWORD m_dwOptions = 0;
    CPoint m_ptMinTrackSize{0, 0};
    CPoint m_ptMaxTrackSize{32000, 32000};
    COLORREF m_clrTab = static_cast<COLORREF>(-1);
    DWORD m_dwEnabled = PaneEnableWindow | PaneEnableActions;
};

// Writes a screen rectangle as an accessible location.
HRESULT XTPDockingAccessibleLocation(const RECT& rc, long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight);
