#pragma once

#include "CMDIFrameWnd.h"

class CXTPCommandBars;
struct CRuntimeClass;

// The MDI frame that hosts command bars: it makes the container on request
// and lets it see the frame's messages first.
class CXTPMDIFrameWnd : public CMDIFrameWnd
{
    DECLARE_DYNCREATE(CXTPMDIFrameWnd)

public:
    CXTPMDIFrameWnd() = default;
    ~CXTPMDIFrameWnd() override;

    // Makes the container of the class (the plain container when null),
    // sets the frame as its site and creates the dock bars; FALSE when the
    // object cannot be made.
    BOOL InitCommandBars(CRuntimeClass* pCommandBarsClass = nullptr);
    CXTPCommandBars* GetCommandBars() const { return m_pCommandBars; }

    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // The command bars hide (or come back) first, then the frame's bars.
    void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) override;

protected:
    // The window with the keyboard focus (the thread's focus window).
    virtual HWND GetKeyFocus() const { return ::GetFocus(); }

    CXTPCommandBars* m_pCommandBars = nullptr;  // owned reference
};
