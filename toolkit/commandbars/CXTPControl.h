#pragma once

#include "CCmdTarget.h"
#include "CMap.h"
#include "CRect.h"
#include "CString.h"
#include "CXTPAccessibilityBase.h"
#include "CXTPBlockPool.h"
#include "XTPControlLayout.h"

class CDC;
class CWnd;
class CXTPCommandBar;
class CXTPCommandBars;
class CXTPControlAction;
class CXTPControls;
class CXTPImageManager;
class CXTPImageManagerIcon;
class CXTPPaintManager;
class CXTPPropExchange;

// Control type codes.
enum XTPControlType
{
    xtpControlError = 0,
    xtpControlButton = 1,
    xtpControlPopup = 2,
    xtpControlButtonPopup = 3,
    xtpControlSplitButtonPopup = 4,
    xtpControlComboBox = 5,
    xtpControlEdit = 6,
    xtpControlCustom = 7,
    xtpControlLabel = 8,
    xtpControlCheckBox = 9,
    xtpControlGallery = 10,
    xtpControlRadioButton = 11
};

// Notification codes a control sends to its site.
enum XTPControlNotification
{
    XTP_CN_EXECUTE = 100
};

// The record a control's notification carries: the standard notification
// header, then the control.
struct NMXTPCONTROL
{
    NMHDR hdr;
    CXTPControl* pControl;
};

// Document menu ids for which a control is shown or hidden.
typedef CMap<UINT, UINT, BOOL, BOOL> CXTPDocTemplateMap;

// The base of every item that a command bar holds. A control is reference
// counted: the collection that holds it keeps one reference and sets its
// Index, Controls and Parent; the last release destroys it. Controls of one
// command id may share a CXTPControlAction, which then supplies the state
// and texts the control leaves unset (Enabled and Checked -1).
class CXTPControl : public CCmdTarget, public CXTPAccessibilityBase
{
    DECLARE_SERIAL(CXTPControl)

public:
    CXTPControl();
    ~CXTPControl() override;

    // A layout makes and frees controls by the thousand: each comes from the
    // block pool of its size, and goes back there with its last reference.
    static void* operator new(std::size_t nSize) { return CXTPBlockPool::Allocate(nSize); }
    static void operator delete(void* pControl, std::size_t nSize) noexcept { CXTPBlockPool::Free(pControl, nSize); }

    // Virtual operations in slot order.
    virtual CString GetCaption() const;
    virtual CString GetDescription() const;
    virtual CString GetTooltip(LPPOINT pPoint = nullptr, LPRECT lpRectTip = nullptr, INT_PTR* nHit = nullptr) const;
    virtual void SetBeginGroup(BOOL bBeginGroup);
    virtual void SetEnabled(int bEnabled);
    virtual int GetSelected() const { return m_bSelected; }
    virtual void SetFocused(BOOL bFocused) { (void)bFocused; }
    virtual BOOL IsFocused() const { return FALSE; }
    virtual int GetPressed() const { return m_bPressed; }
    virtual void SetRect(CRect rcControl) { m_rcControl = rcControl; }
    virtual BOOL IsVisible(DWORD dwSkipFlags = 0) const;
    virtual BOOL IsCaptionVisible() const;
    virtual BOOL Compare(CXTPControl* pOther);
    virtual CXTPCommandBar* GetCommandBar() const { return nullptr; }
    virtual BOOL SkipsButtonFrame() const { return FALSE; }
    virtual void SetHideFlags(DWORD dwFlags) { m_dwHideFlags = dwFlags; }
    virtual void OnExecute();
    virtual CSize GetSize(CDC* pDC);
    virtual void Draw(CDC* pDC);
    virtual void PrepareLayout(DWORD dwMode) { (void)dwMode; }
    virtual CXTPImageManagerIcon* GetImage(int nWidth = 16) const;
    virtual void DoPropExchange(CXTPPropExchange* pPX);
    virtual void OnKeyboardActivate() { OnExecute(); }
    virtual BOOL GetPopupOpen() const { return FALSE; }
    virtual void SetAction(CXTPControlAction* pAction);
    virtual void OnThemeChanged() {}
    virtual void SetWidth(int nWidth);
    virtual void SetHeight(int nHeight);
    virtual CSize GetButtonSize() const;
    virtual CSize GetIconSize() const;
    virtual BOOL IsFocusable() const { return FALSE; }
    virtual BOOL OnFocusedKeyDown(UINT nChar, UINT nFlags) { (void)nChar; (void)nFlags; return FALSE; }
    virtual BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt, LRESULT& lResult);
    virtual void SetParent(CXTPCommandBar* pParent) { m_pParent = pParent; }
    virtual void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE);
    virtual BOOL SetPopup(BOOL bPopup) { (void)bPopup; return FALSE; }
    virtual void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) { (void)bKeyboard; (void)pt; }
    virtual void OnLButtonUp(CPoint point) { (void)point; }
    virtual BOOL OnRButtonDown(CPoint point) { (void)point; return FALSE; }
    virtual void OnRButtonUp(CPoint point) { (void)point; }
    virtual BOOL OnLButtonDblClk(CPoint point);
    virtual void OnMouseMove(CPoint point) { (void)point; }
    virtual void OnMouseHover();
    virtual BOOL SetSelected(int bSelected);
    // The customise drag and resize come with customisation.
    virtual void StartCustomizeDrag(CPoint point);
    virtual BOOL StartCustomizeResize(CPoint point);
    // In customize mode, over the control: the resize cursor near its left
    // or right edge when it can be resized.
    void OnCustomizeMouseMove(CPoint point);
    virtual void OnCustomizeDragOver(CXTPControl* pDataObject, CPoint point, DWORD& dwEffect);
    virtual BOOL CanDropInCustomize(CXTPCommandBar* pCommandBar, CPoint point, DWORD dwEffect);
    virtual BOOL IsCustomizeResizable() const { return FALSE; }
    virtual int GetCustomizeMinWidth() const { return 0; }
    virtual void OnIdleUpdate() {}
    virtual void OnRemoved() { SetAction(nullptr); }
    virtual BOOL IsCustomizable() const;
    virtual void RestoreCommandBars(void* pCommandBarList) { (void)pCommandBarList; }
    virtual void CollectCommandBars(void* pCommandBarList, void* pParam1, void* pParam2);
    virtual void OnActionChanged(int nProperty) { (void)nProperty; }
    virtual void OnActionChanging(int nProperty) { (void)nProperty; }
    // A new control of the same run-time class given Copy(this).
    virtual CXTPControl* Clone(BOOL bRecursive = FALSE);

    // Identity and texts.
    int GetID() const { return m_nId; }
    void SetID(int nId);
    int GetIndex() const { return m_nIndex; }
    XTPControlType GetType() const { return static_cast<XTPControlType>(m_controlType); }
    // The type code as stored, which a loaded layout may give any value.
    int GetTypeCode() const { return m_controlType; }
    void SetType(XTPControlType type) { m_controlType = type; }
    void SetPrompt(LPCTSTR lpszPrompt);
    void SetCaption(LPCTSTR lpszCaption);
    void SetCaption(UINT nIDCaption);
    void SetTooltip(LPCTSTR lpszTooltip) { m_strTooltipText = lpszTooltip; }
    void SetDescription(LPCTSTR lpszDescription) { m_strDescriptionText = lpszDescription; }
    void SetShortcutText(LPCTSTR lpszShortcut) { m_strShortcutText = lpszShortcut; }
    void SetShortcutTextAuto(LPCTSTR lpszShortcut) { m_strShortcutTextAuto = lpszShortcut; }
    CString GetShortcutText() const;
    const CString& GetParameter() const { return m_strParameter; }
    void SetParameter(LPCTSTR lpszParameter) { m_strParameter = lpszParameter ? lpszParameter : ""; }
    const CString& GetCategory() const { return m_strCategory; }
    void SetCategory(LPCTSTR lpszCategory) { m_strCategory = lpszCategory; }
    CString GetAccessibleNameText() const;

    // State.
    BOOL GetEnabled() const;
    int GetEnabledState() const { return m_bEnabled; }
    BOOL GetChecked() const;
    int GetCheckedState() const { return m_bChecked; }
    void SetChecked(int bChecked);
    BOOL GetBeginGroup() const { return m_bBeginGroup; }
    BOOL GetTemporary() const { return m_bTemporary; }
    void SetTemporary(BOOL bTemporary) { m_bTemporary = bTemporary; }
    DWORD GetHideFlags() const { return m_dwHideFlags; }
    void SetVisible(BOOL bVisible);
    BOOL SetHideFlag(DWORD dwFlag, BOOL bSet);
    DWORD GetFlags() const { return m_dwFlags; }
    void SetFlags(DWORD dwFlags) { m_dwFlags = dwFlags; }
    BOOL IsItemDefault() const { return m_bDefaultItem; }
    void SetItemDefault(BOOL bDefault);
    void SetExpandCandidate(BOOL bExpandCandidate);
    BOOL IsExpandCandidate() const { return m_bExpandCandidate; }
    BOOL GetWrap() const { return m_bWrap; }
    void SetWrap(BOOL bWrap) { m_bWrap = bWrap; }
    CRect GetRect() const { return m_rcControl; }
    CRect GetRowRect() const { return m_rcRow; }
    void SetRowRect(const CRect& rcRow) { m_rcRow = rcRow; }
    int GetStyle() const;
    void SetStyle(int nStyle);
    int GetCustomStyle() const { return m_nCustomStyle; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetTag() const { return m_nTag; }
    void SetTag(int nTag) { m_nTag = nTag; }
    int GetIconId() const;
    void SetIconId(int nId) { m_nIconId = nId; }
    void SetCustomIcon(int nCustomIconId) { m_nCustomIconId = nCustomIconId; }
    int GetHelpId() const { return m_nHelpId; }
    void SetHelpId(int nHelpId) { m_nHelpId = nHelpId; }
    BOOL GetCloseSubMenuOnClick() const { return m_bCloseSubMenuOnClick; }
    void SetCloseSubMenuOnClick(BOOL bClose) { m_bCloseSubMenuOnClick = bClose; }
    int GetExecuteOnPressInterval() const { return m_nExecuteOnPressInterval; }
    void SetExecuteOnPressInterval(int nIntervalMs) { m_nExecuteOnPressInterval = nIntervalMs; }
    CXTPDocTemplateMap& GetDocTemplatesAssigned() { return m_mapDocTemplatesAssigned; }
    CXTPDocTemplateMap& GetDocTemplatesExcluded() { return m_mapDocTemplatesExcluded; }

    // Where the control lives.
    CXTPCommandBar* GetParent() const { return m_pParent; }
    CXTPControls* GetControls() const { return m_pControls; }
    CXTPControlAction* GetAction() const { return m_pAction; }
    CXTPCommandBars* GetCommandBars() const;
    CXTPImageManager* GetImageManager() const;
    CXTPPaintManager* GetPaintManager() const;

    // Requests to the parent bar; nothing without one.
    void DelayLayoutParent();
    void RedrawParent(BOOL bAnimate = TRUE);
    BOOL IsCustomizeMode() const;
    BOOL IsCursorOver() const;
    // The control lies in the caption of a ribbon that shows it in the
    // frame: its caption is drawn as text on glass.
    BOOL IsInRibbonCaption() const;

    // Notifications to the site: message 0x2862, then the site's command
    // routing as a WM_NOTIFY of the control's id. 0 without a parent bar.
    LRESULT NotifySite(UINT nCode);
    LRESULT NotifySite(CWnd* pSite, UINT nCode, NMXTPCONTROL* pRecord);
    void SendCommandToSite(CWnd* pSite);
    // The press loop of buttons under mouse capture.
    void TrackPressed(CRect rcTrack = CRect());

protected:
    // The accessible object.
    HRESULT GetAccessibleParent(IDispatch** ppdispParent) override;
    HRESULT GetAccessibleChildCount(long* pcountChildren) override;
    HRESULT GetAccessibleChild(VARIANT varChild, IDispatch** ppdispChild) override;
    HRESULT GetAccessibleName(VARIANT varChild, BSTR* pszName) override;
    HRESULT GetAccessibleDescription(VARIANT varChild, BSTR* pszDescription) override;
    HRESULT GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole) override;
    HRESULT GetAccessibleState(VARIANT varChild, VARIANT* pvarState) override;
    HRESULT GetAccessibleDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override;
    HRESULT AccessibleSelect(long flagsSelect, VARIANT varChild) override;
    HRESULT AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
    HRESULT AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;
    HRESULT AccessibleDoDefaultAction(VARIANT varChild) override;
    CCmdTarget* GetAccessibleCmdTarget() override { return this; }

    DECLARE_INTERFACE_MAP()

    int m_nTag = 0;
    int m_nIndex = 0;
    int m_nId = 0;
    int m_nIconId = 0;
    int m_nHelpId = 0;
    int m_nCustomIconId = 0;
    BOOL m_bWrap = FALSE;
    BOOL m_bBeginGroup = FALSE;
    int m_bEnabled = 1;   // -1: the action's
    int m_bChecked = 0;   // -1: the action's
    int m_bSelected = 0;  // 1 hot under the mouse, 2 or more from the keyboard
    int m_bPressed = 0;   // 1 held down, 2 executing
    BOOL m_bTemporary = FALSE;
    CRect m_rcRow;        // the row the layout placed the control in
    CRect m_rcControl;    // in the bar's client coordinates
    DWORD m_dwHideFlags = 0;
    DWORD m_dwFlags = 0;
    CString m_strCaption;
    CString m_strCustomCaption;
    CString m_strShortcutText;
    CString m_strShortcutTextAuto;
    CString m_strTooltipText;
    CString m_strDescriptionText;
    CString m_strParameter;
    CXTPControls* m_pControls = nullptr;   // not owned
    int m_controlType = xtpControlError;
    CXTPCommandBar* m_pParent = nullptr;   // not owned
    BOOL m_bExpandCandidate = FALSE;
    CString m_strCategory;
    BOOL m_bDefaultItem = FALSE;
    CXTPDocTemplateMap m_mapDocTemplatesAssigned;
    CXTPDocTemplateMap m_mapDocTemplatesExcluded;
    int m_nStyle = 0;
    int m_nCustomStyle = -1;
    int m_nDefaultStyle = 0;
    BOOL m_bCloseSubMenuOnClick = TRUE;
    CXTPControlAction* m_pAction = nullptr;  // not counted; the action lists the control
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nExecuteOnPressInterval = 0;  // ms between repeated executions; 0 none

    friend class CXTPControls;
    friend class CXTPControlAction;
};
