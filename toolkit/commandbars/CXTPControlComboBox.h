#pragma once

#include "CXTPControlPopup.h"
#include "CXTPEdit.h"
#include "CXTPEditHint.h"
#include "CXTPHostedControlMetrics.h"
#include "CXTPPopupBar.h"
#include "CXTPWindowHookRegistry.h"

class CXTPControlComboBox;
class CXTPImageManagerIcon;

// The shell's auto-completion of a combo's field: while the field has the
// focus a call-window-procedure hook of the thread watches for the shell's
// suggestion window; when it shows, the combo's list closes and clicks in
// it do not close the menus.
class CXTPShellAutoCompleteHelper : public CXTPWindowHookSink
{
public:
    explicit CXTPShellAutoCompleteHelper(HWND hWndEdit) : m_hWndEdit(hWndEdit) {}
    ~CXTPShellAutoCompleteHelper() override;

    // SHAutoComplete on the field (E_FAIL without the library or function).
    HRESULT Apply(DWORD dwFlags);
    void Install(BOOL bInstall);
    BOOL IsInstalled() const;
    void SetDropdown(HWND hWnd);
    HWND GetDropdown() const { return m_hWndDropdown; }
    // Page and arrow keys go to the suggestion list while it is shown.
    BOOL ProcessKey(UINT nChar, UINT nFlags);
    int OnHookMessage(HWND hWnd, UINT message, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;

private:
    static LRESULT CALLBACK CallWndProc(int nCode, WPARAM wParam, LPARAM lParam);

    HWND m_hWndEdit = nullptr;
    HWND m_hWndDropdown = nullptr;
};

// Notification codes of the combo box.
enum XTPComboNotification
{
    XTP_CBN_SELCHANGE = 1,
    XTP_CBN_SETFOCUS = 3,
    XTP_CBN_KILLFOCUS = 4,
    XTP_CBN_EDITCHANGE = 5,
    XTP_CBN_DROPDOWN = 7,
    XTP_CBN_CLOSEUP = 8,
    XTP_CBN_SELENDOK = 9,
    XTP_CBN_SELENDCANCEL = 10
};

// The base of combo-box drop-downs: the list requests of the combo, which
// a plain drop-down answers with nothing.
class CXTPControlComboBoxPopupBar : public CXTPPopupBar
{
    DECLARE_SERIAL(CXTPControlComboBoxPopupBar)

public:
    CXTPControlComboBoxPopupBar();

    virtual int GetCurSel() const { return -1; }
    virtual int FindString(int nStart, LPCTSTR lpszText) const { (void)nStart, (void)lpszText; return -1; }
    virtual int FindStringExact(int nStart, LPCTSTR lpszText) const { (void)nStart, (void)lpszText; return -1; }
    virtual int SetTopIndex(int nIndex) { (void)nIndex; return -1; }
    virtual void SetCurSel(int nIndex) { (void)nIndex; }
    virtual void GetText(int nIndex, CString& strText) const { (void)nIndex, (void)strText; }
    // A key for the combo's list: 1 when taken (the selection may follow).
    virtual BOOL ProcessKey(CXTPControlComboBox* pCombo, UINT nChar, UINT nFlags);

    // While the combo is focused Esc and Tab stay with it; other keys go to
    // ProcessKey.
    BOOL OnHookKeyDown(UINT nChar, LPARAM lParam) override;

protected:
    CXTPControlComboBox* GetCombo() const;
};

// The drop-down list of a combo box: a standard list box window, made with
// the list and hidden (not destroyed) when the list closes.
class CXTPControlComboBoxList : public CXTPControlComboBoxPopupBar
{
    DECLARE_SERIAL(CXTPControlComboBoxList)

public:
    CXTPControlComboBoxList();

    BOOL CreateListBox();
    BOOL IsCustomizable() const override { return FALSE; }
    // Shows the list box below the combo, as many items high as it holds
    // (at most the combo's drop-down count, at least one).
    BOOL Popup(CXTPControl* pControlPopup, BOOL bSelectFirst = FALSE) override;
    // Tracking without destroying the window: it is hidden on leaving.
    BOOL SetTrackingMode(int bMode, BOOL bSelectFirst = TRUE, BOOL bKeyboard = FALSE) override;
    BOOL OnHookKeyDown(UINT nChar, LPARAM lParam) override;
    int OnHookMessage(HWND hWnd, UINT message, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;
    BOOL ProcessKey(CXTPControlComboBox* pCombo, UINT nChar, UINT nFlags) override;

    int GetCurSel() const override;
    int FindString(int nStart, LPCTSTR lpszText) const override;
    int FindStringExact(int nStart, LPCTSTR lpszText) const override;
    int SetTopIndex(int nIndex) override;
    void SetCurSel(int nIndex) override;
    void GetText(int nIndex, CString& strText) const override;

    int AddString(LPCTSTR lpszText);
    int GetCount() const;
    void ResetContent();
    // The list box's own handling of a key (arrows, pages).
    void SendKey(UINT nChar);

    // The popup bar's keys, then the strings in a section "Items".
    void DoPropExchange(CXTPPropExchange* pPX) override;
    // The popup bar's copy, then the source's strings.
    void Copy(CXTPCommandBar* pCommandBar, BOOL bRecursive = FALSE) override;

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// The field of a combo box with "DropDown": reports focus, text changes
// and its key presses to its combo.
class CXTPComboBoxEditWnd : public CXTPEdit
{
public:
    CXTPControlComboBox* m_pComboBox = nullptr;  // not owned; the combo owns this

protected:
    // The bar's tooltips see the field's messages first (mouse points in the
    // bar's coordinates), so that the combo's tooltip shows over the field.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // void OnSetFocus(CWnd*)
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    // void OnDestroy()
    void OnDestroy();
    // void OnKeyDown(UINT, UINT, UINT)
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    // void OnMouse(UINT, CPoint)
    void OnRButtonDown(UINT nFlags, CPoint point);
    // LRESULT OnMessage(WPARAM, LPARAM)
    LRESULT OnCloseList(WPARAM wParam, LPARAM lParam);
    // void OnNotification()
    void OnEditChange();
    DECLARE_MESSAGE_MAP()
};

// The combo box of command bars (type 5): a field (a real edit window with
// "DropDown", else drawn text) and a drop-down button; the list of strings
// is a list box window. Notifications go to the site by number.
class CXTPControlComboBox : public CXTPControlPopup,
                            public CXTPHostedControlMetrics,
                            public CXTPComboTextPainter,
                            public CXTPEditHint
{
    DECLARE_SERIAL(CXTPControlComboBox)

public:
    enum
    {
        WM_XTP_CLOSELIST = 0x2872
    };

    CXTPControlComboBox();
    ~CXTPControlComboBox() override;

    void SetEnabled(int bEnabled) override;
    void SetFocused(BOOL bFocused) override;
    BOOL IsFocused() const override { return m_bFocused; }
    void SetRect(CRect rcControl) override;
    BOOL IsCaptionVisible() const override;
    // The popup's comparison, and the other control is a combo box.
    BOOL Compare(CXTPControl* pOther) override;
    void SetHideFlags(DWORD dwFlags) override;
    // Named by an access key the combo takes the focus (its list stays closed).
    void OnKeyboardActivate() override { SetFocused(TRUE); }
    BOOL IsFocusable() const override { return TRUE; }
    BOOL OnFocusedKeyDown(UINT nChar, UINT nFlags) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt, LRESULT& lResult) override;
    void OnThemeChanged() override { m_bMetricsChanged = TRUE; }
    void SetParent(CXTPCommandBar* pParent) override;
    BOOL SetSelected(int bSelected) override;
    void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
    BOOL SetPopup(BOOL bPopup) override;
    void OnExecute() override;
    BOOL IsCustomizeResizable() const override { return TRUE; }
    int GetCustomizeMinWidth() const override { return m_nLabelWidth + m_nButtonWidth + 5; }
    void OnRemoved() override;
    // The action's enabled state, visibility and hint reach the field.
    void OnActionChanged(int nProperty) override;
    void OnActionChanging(int nProperty) override;
    void DoPropExchange(CXTPPropExchange* pPX) override;
    void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;

    // The list.
    CXTPControlComboBoxList* GetList() const { return m_pList; }
    void OwnListWindow();
    int AddString(LPCTSTR lpszText) { return m_pList->AddString(lpszText); }
    int GetCount() const { return m_pList->GetCount(); }
    void ResetContent() { m_pList->ResetContent(); }
    int GetCurSel() const { return GetDropDownBar()->GetCurSel(); }
    // What drops down: the list, or another combo drop-down (a gallery)
    // given by SetCommandBar; it answers the list requests.
    CXTPControlComboBoxPopupBar* GetDropDownBar() const;
    // Nothing when the index is both the list's selection and the last one
    // set; otherwise the list selects it and the field follows (1).
    void SetCurSel(int nIndex);
    CString GetListText() const;
    CString GetText() const { return GetListText(); }
    virtual void OnSelChanged();

    // The field.
    void SetDropDown(BOOL bDropDown);
    BOOL GetDropDown() const { return m_bDropDown; }
    CXTPComboBoxEditWnd* GetEditCtrl() const { return m_pEdit; }
    void SetEditText(const CString& strText);
    CString GetEditText() const;
    CString GetEditTextNoHint() const { return GetTextNoHint(); }
    void SetEditTextOrHint(const CString& strText) { SetTextOrHint(strText); }
    void SetAutoComplete(BOOL bAutoComplete) { m_bAutoComplete = bAutoComplete; }
    BOOL GetAutoComplete() const { return m_bAutoComplete; }
    int GetDropDownItemCount() const { return m_nDropDownItemCount; }
    int GetComboStyle() const { return m_nComboStyle; }
    void SetComboStyle(int nStyle) { m_nComboStyle = nStyle; }
    DWORD GetEditStyle() const { return m_dwEditStyle; }
    void SetEditStyle(DWORD dwStyle) { m_dwEditStyle = dwStyle; m_bRecreateEdit = TRUE; }
    int GetEditIconId() const { return m_nEditIconId; }
    void SetEditIconId(int nId) { m_nEditIconId = nId; m_bMetricsChanged = TRUE; }
    // The flags of SHAutoComplete (0: off), applied to the field window.
    DWORD GetShellAutoComplete() const { return m_dwShellAutoCompleteFlags; }
    void SetShellAutoComplete(DWORD dwFlags);
    CXTPShellAutoCompleteHelper* GetAutoCompleteHelper() const { return m_pAutoCompleteHelper; }
    void SetDropDownItemCount(int nCount) { m_nDropDownItemCount = nCount; }
    // The text colour of the field: grey while disabled or showing the hint.
    void GetEditCharFormat(COLORREF& clrText, COLORREF& clrBack);
    void UpdateCharFormat();
    // Selects the list item that the field's text names (see the source).
    void SyncListWithEdit();
    void DrawEditText(CDC* pDC, CRect rc) override;
    // With an icon ("EditIconId"), the field window starts right of it.
    virtual void AdjustEditRect(CRect& rc);
    // The icon drawn at the left of the field; null when none.
    CXTPImageManagerIcon* GetEditIcon() const;

    // The field window object made for "DropDown".
    virtual CXTPComboBoxEditWnd* CreateEditWindow() { return new CXTPComboBoxEditWnd; }
    virtual void OnEditChanged();
    virtual void OnEditSetFocus(CWnd* pOldWnd);
    virtual void OnEditKillFocus();

protected:
    void UpdateEditVisibility();
    void DestroyEditWindow();
    CString GetFieldRawText() const override { return GetEditText(); }
    void SetFieldRawText(const CString& strText) override { SetEditText(strText); }
    CXTPControlAction* GetHintAction() const override { return m_pAction; }
    BOOL IsFieldFocused() const override { return m_bFocused; }

    CXTPComboBoxEditWnd* m_pEdit = nullptr;  // owned while "DropDown"
    CXTPControlComboBoxList* m_pList = nullptr;  // own reference; the popup holds one while it drops down
    BOOL m_bDropDown = FALSE;
    int m_nComboStyle = 0;
    int m_nSavedSelection = -1;
    CString m_strSavedText;
    BOOL m_bRecreateEdit = FALSE;
    BOOL m_bMetricsChanged = FALSE;
    BOOL m_bAutoComplete = FALSE;
    BOOL m_bSuppressAutoComplete = FALSE;
    BOOL m_bFocused = FALSE;
    BOOL m_bCommitted = FALSE;
    int m_nDropDownItemCount = 12;
    mutable CString m_strEditText;
    mutable BOOL m_bEditTextDirty = TRUE;
    DWORD m_dwEditStyle = 0;
    BOOL m_bUpdating = FALSE;
    int m_nCachedSelection = -1;
    int m_nEditIconId = 0;
    DWORD m_dwShellAutoCompleteFlags = 0;
    CXTPShellAutoCompleteHelper* m_pAutoCompleteHelper = nullptr;  // owned

    friend class CXTPComboBoxEditWnd;
};
