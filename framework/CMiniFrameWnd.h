#pragma once

#include "CFrameWnd.h"

// Mini-frame styles, given with the window style to Create.
#define MFS_SYNCACTIVE 0x00000100L   // looks active while its owner is active
#define MFS_4THICKFRAME 0x00000200L
#define MFS_THICKFRAME 0x00000400L
#define MFS_MOVEFRAME 0x00000800L
#define MFS_BLOCKSYSMENU 0x00001000L  // a click on the system-menu area drags instead

// A small floating frame: a tool window owned by the main frame, kept in
// step with it through WM_FLOATSTATUS.
class CMiniFrameWnd : public CFrameWnd
{
    DECLARE_DYNCREATE(CMiniFrameWnd)

public:
    CMiniFrameWnd() = default;

    // dwStyle's MFS_ bits are the mini frame's own; the rest is the
    // window style (WS_POPUP is added).
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd = nullptr, UINT nID = 0);

    DWORD m_dwMiniStyle = 0;  // MFS_ styles

protected:
    LRESULT OnFloatStatus(WPARAM wParam, LPARAM lParam);
    BOOL OnNcActivate(BOOL bActive);
    void OnNcLButtonDown(UINT nHitTest, CPoint point);
    void OnSysCommand(UINT nID, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bActive = FALSE;  // drawn active because the owner is
};
