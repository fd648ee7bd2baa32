#pragma once

#include "CCmdUI.h"
#include "CWnd.h"

#include <vector>

class CControlBar;
class CDocTemplate;
class CDocument;
class CView;

// Messages between a frame, its bars and its views.
#define WM_SETMESSAGESTRING 0x0362  // wParam: string id, or lParam: the text
#define WM_INITIALUPDATE 0x0364     // sent to the views of a new frame
#define WM_COMMANDHELP 0x0365
#define WM_FLOATSTATUS 0x036D       // wParam: FS_ flags, to the frame's floating windows
#define WM_POPMESSAGESTRING 0x0375  // puts a prompt back (see WF_NOPOPMSG)

// WM_FLOATSTATUS flags.
#define FS_SHOW 0x01
#define FS_HIDE 0x02
#define FS_ACTIVATE 0x04
#define FS_DEACTIVATE 0x08
#define FS_ENABLE 0x10
#define FS_DISABLE 0x20
#define FS_SYNCACTIVE 0x40

// The frame's title shows the active document's title too.
#define FWS_ADDTOTITLE 0x00008000L

// The status line's idle text ("Ready") and the key indicators.
#define AFX_IDS_IDLEMESSAGE 0xE001u
#define ID_INDICATOR_CAPS 0xE701u
#define ID_INDICATOR_NUM 0xE702u
#define ID_INDICATOR_SCRL 0xE703u

// What a new frame is made with: the document and the view class to show it.
struct CCreateContext
{
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

// What a frame puts aside while it shows a print preview, to restore it
// when the preview ends.
struct CPrintPreviewState
{
    HMENU hMenu = nullptr;                // the frame's menu
    std::vector<HWND> hiddenControlBars;  // control bars hidden for the preview
};

// A frame window: its control bars (children that answer WM_SIZEPARENT)
// around one left-over child with id AFX_IDW_PANE_FIRST (a view or the MDI
// client), its menu, accelerators, status prompts and the command route
// through its active view and document. Frames live on the heap: the
// object deletes itself after its window is gone (PostNcDestroy).
class CFrameWnd : public CWnd
{
    DECLARE_DYNCREATE(CFrameWnd)

public:
    // Idle work the frame does at its next WM_IDLEUPDATECMDUI.
    enum IdleFlags
    {
        idleMenu = 1,
        idleTitle = 2,
        idleNotify = 4,
        idleLayout = 8
    };

    CFrameWnd() = default;

    static const RECT rectDefault;  // lets the system place and size the window

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
                DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
    // Menu, accelerators, icon and title (the text before the first '\n')
    // from the resources of nIDResource; then WM_INITIALUPDATE to the
    // descendants when a context made a view.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    BOOL LoadAccelTable(LPCTSTR lpszResourceName);

    BOOL IsFrameWnd() const override { return TRUE; }
    // Lays out the bars and the left-over child; a call made while one
    // runs does nothing.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    void DelayRecalcLayout(BOOL bNotify = TRUE) { m_nIdleFlags |= idleLayout | (bNotify ? idleNotify : 0); }
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    virtual void OnUpdateFrameMenu(HMENU hMenuAlt);
    void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }
    CString GetTitle() const { return m_strTitle; }

    // The frame whose view is active: this one, or the active MDI child.
    virtual CFrameWnd* GetActiveFrame() { return this; }
    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual void ActivateFrame(int nCmdShow = -1);

    // The status line: the text of a command id (before its '\n'), or a text.
    void SetMessageText(LPCTSTR lpszText);
    void SetMessageText(UINT nID);
    virtual void GetMessageString(UINT nID, CString& rMessage) const;
    CWnd* GetMessageBar() const { return GetDlgItem(AFX_IDW_STATUS_BAR); }

    CControlBar* GetControlBar(UINT nID) const;
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    void AddControlBar(CControlBar* pBar);
    void RemoveControlBar(CControlBar* pBar);
    // Entering print preview takes the menu away and hides the visible
    // control bars, keeping both in the state; leaving puts them back.
    virtual void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState);
    // Sends WM_FLOATSTATUS to the popups this frame owns, each once.
    void NotifyFloatingWindows(DWORD dwFlags);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The route: the active view (which asks its document, which asks its
    // template), the frame itself, then the application.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    BOOL m_bAutoMenuEnable = TRUE;   // menu items without a command handler are disabled
    UINT m_nIdleFlags = 0;           // IdleFlags
    HACCEL m_hAccelTable = nullptr;
    HMENU m_hMenuDefault = nullptr;  // the menu loaded by LoadFrame, destroyed with the frame
    BOOL m_bHelpMode = FALSE;        // the next command shows its help instead of running
    UINT m_nIDHelp = 0;              // the resource id LoadFrame was given
    UINT m_nIDTracking = 0;          // the prompt shown now
    UINT m_nIDLastMessage = 0;
    CString m_strTitle;
    CRect m_rectBorder;              // space kept free around the left-over child
    std::vector<CControlBar*> m_listControlBars;

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    // Makes the view the context asks for.
    virtual BOOL OnCreateClient(LPCREATESTRUCTA lpcs, CCreateContext* pContext);
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    int OnCreateHelper(LPCREATESTRUCTA lpcs, CCreateContext* pContext);

    int OnCreate(LPCREATESTRUCTA lpcs);
    void OnDestroy();
    void OnClose();
    void OnSize(UINT nType, int cx, int cy);
    void OnSetFocus(CWnd* pOldWnd);
    BOOL OnNcActivate(BOOL bActive);
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    LRESULT OnPopMessageString(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    void OnUpdateKeyIndicator(CCmdUI* pCmdUI);
    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    BOOL OnBarCheck(UINT nID);

    CView* m_pViewActive = nullptr;
    BOOL m_bInRecalcLayout = FALSE;
    // NotifyFloatingWindows runs, and what a notification asked for meanwhile.
    BOOL m_bNotifyingFloating = FALSE;
    DWORD m_dwPendingFloatStatus = 0;
    static constexpr int kMaxFloatStatusPasses = 3;

    DECLARE_MESSAGE_MAP()
};

// Makes a frame the thread's routing frame for its lifetime (message boxes
// shown meanwhile belong to it); the previous one comes back afterwards.
class CPushRoutingFrame
{
public:
    explicit CPushRoutingFrame(CFrameWnd* pNewFrame);
    ~CPushRoutingFrame();
    CPushRoutingFrame(const CPushRoutingFrame&) = delete;
    CPushRoutingFrame& operator=(const CPushRoutingFrame&) = delete;

private:
    CFrameWnd* m_pOldFrame;
};
