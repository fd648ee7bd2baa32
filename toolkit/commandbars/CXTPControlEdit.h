#pragma once

#include "CXTPControl.h"
#include "CXTPEdit.h"
#include "CXTPEditHint.h"
#include "CXTPHostedControlMetrics.h"

class CXTPControlEdit;
class CXTPShellAutoComplete;

// Notification codes of the edit control.
enum XTPEditNotification
{
    XTP_EN_SETFOCUS = 0x100,
    XTP_EN_KILLFOCUS = 0x200,
    XTP_EN_CHANGE = 0x300,
    XTP_UDN_SPINUP = 0x1010,
    XTP_UDN_SPINDOWN = 0x1011
};

// The record of a spin notification: a non-zero answer from the site
// cancels the spin.
struct NMXTPUPDOWN
{
    NMXTPCONTROL hdr;
    int iPos;
    int iDelta;
};

// The thread's count of command-bar controls holding the keyboard focus.
int& XTPFocusedControlCount();

// The box window of an edit control: a child of the control's bar that
// reports focus, text changes and mouse moves to its control.
class CXTPControlEditCtrl : public CXTPEdit
{
public:
    CXTPControlEdit* m_pControl = nullptr;  // not owned; the control owns this

protected:
    // void OnSetFocus(CWnd*)
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    // void OnDestroy()
    void OnDestroy();
    // void OnMouse(UINT, CPoint)
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    // void OnNotification()
    void OnEditChange();
    DECLARE_MESSAGE_MAP()
};

// The edit control of command bars (type 6): an optional label, a
// single-line box that is a real child window of the bar, an optional hint
// shown grey while the box is empty, and optional spin buttons whose held
// press repeats with growing steps.
class CXTPControlEdit : public CXTPControl, public CXTPHostedControlMetrics, public CXTPEditHint
{
    DECLARE_SERIAL(CXTPControlEdit)

public:
    enum
    {
        kTimerSpin = 435
    };

    CXTPControlEdit();
    ~CXTPControlEdit() override;

    void SetEnabled(int bEnabled) override;
    void SetFocused(BOOL bFocused) override;
    BOOL IsFocused() const override { return m_bFocused; }
    void SetRect(CRect rcControl) override;
    BOOL IsCaptionVisible() const override;
    BOOL Compare(CXTPControl* pOther) override;
    void SetHideFlags(DWORD dwFlags) override;
    void PrepareLayout(DWORD dwMode) override;
    void DoPropExchange(CXTPPropExchange* pPX) override;
    void OnThemeChanged() override { m_bNeedsRefresh = TRUE; }
    BOOL IsFocusable() const override { return m_pEdit && m_pEdit->GetSafeHwnd(); }
    BOOL OnFocusedKeyDown(UINT nChar, UINT nFlags) override;
    void SetParent(CXTPCommandBar* pParent) override;
    void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;
    void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
    void OnMouseMove(CPoint point) override;
    void OnMouseHover() override;
    BOOL SetSelected(int bSelected) override;
    BOOL IsCustomizeResizable() const override { return TRUE; }
    int GetCustomizeMinWidth() const override { return m_nLabelWidth + 10; }
    void OnRemoved() override;
    void OnActionChanged(int nProperty) override;
    void OnActionChanging(int nProperty) override;

    // New slots.
    virtual CXTPControlEditCtrl* CreateEditWindowObject() { return new CXTPControlEditCtrl; }
    virtual void OnEditSetFocus(CWnd* pOldWnd);
    virtual void OnEditKillFocus();
    virtual void OnEditChanged() { NotifySite(XTP_EN_CHANGE); }
    virtual void GetCharFormat(COLORREF& clrText, COLORREF& clrBack);
    // One spin by step x direction; FALSE when the site cancelled it.
    virtual BOOL OnSpin(int nStep, int nDirection);

    // The text without the hint, and the text to show (the hint when empty).
    CString GetEditText() const { return GetTextNoHint(); }
    void SetEditText(const CString& strText) { SetTextOrHint(strText); }
    void SetShellAutoComplete(DWORD dwFlags);
    DWORD GetShellAutoComplete() const { return m_dwShellAutoCompleteFlags; }
    // TRUE while SHAutoComplete applies to the box.
    BOOL HasShellAutoComplete() const { return m_pAutoComplete != nullptr; }
    // (right - 18, top + 1, right - 1, bottom - 1) with spin buttons, else empty.
    CRect GetSpinButtonsRect() const;
    BOOL ShowsIcon() const;
    BOOL IsSpinButtonsVisible() const { return m_bShowSpinButtons; }
    void ShowSpinButtons(BOOL bShow);
    BOOL GetReadOnly() const { return m_bReadOnly; }
    void SetReadOnly(BOOL bReadOnly);
    BOOL GetHasLabel() const { return m_bHasLabel; }
    void SetHasLabel(BOOL bHasLabel) { m_bHasLabel = bHasLabel; }
    DWORD GetEditStyle() const { return m_dwEditStyle; }
    void SetEditStyle(DWORD dwStyle) { m_dwEditStyle = dwStyle; m_bRecreateWindow = TRUE; }
    CXTPControlEditCtrl* GetEditCtrl() const { return m_pEdit; }

    // The clock of the spin repeat in ms (null: GetTickCount).
    typedef DWORD (*PFNCLOCK)();
    static void SetClockSeam(PFNCLOCK pfnClock);

    // Writes the format to the box.
    void UpdateCharFormat();

protected:
    // The raw text of the box, the hint included.
    CString GetRawText() const;
    void SetRawText(const CString& strText);
    CString GetFieldRawText() const override { return GetRawText(); }
    void SetFieldRawText(const CString& strText) override { SetRawText(strText); }
    CXTPControlAction* GetHintAction() const override { return m_pAction; }
    BOOL IsFieldFocused() const override { return m_bFocused; }
    void UpdateWindowVisibility();
    void DestroyEditWindow();
    void TrackSpin(CPoint point);

    BOOL m_bHasLabel = FALSE;
    BOOL m_bReadOnly = FALSE;
    DWORD m_dwShellAutoCompleteFlags = 0;
    DWORD m_dwEditStyle = 0;
    BOOL m_bShowSpinButtons = FALSE;
    mutable CString m_strText;
    mutable BOOL m_bTextDirty = FALSE;
    CString m_strTextAtFocus;
    BOOL m_bFocused = FALSE;
    CXTPControlEditCtrl* m_pEdit = nullptr;  // owned
    CXTPShellAutoComplete* m_pAutoComplete = nullptr;  // owned
    BOOL m_bNeedsRefresh = FALSE;
    BOOL m_bRecreateWindow = FALSE;

    friend class CXTPControlEditCtrl;
};

// Applies SHAutoComplete, bound at run time from "shlwapi.dll", to an edit
// window.
class CXTPShellAutoComplete
{
public:
    // E_FAIL without the library or the function.
    static HRESULT Apply(HWND hWndEdit, DWORD dwFlags);
    // Test seam: the library name to load (null: "shlwapi.dll").
    static void SetLibrarySeam(LPCSTR lpszLibrary);
};
