#pragma once

#include "CCmdTarget.h"
#include "CGdiObject.h"
#include "CRect.h"
#include "CString.h"

#include <commctrl.h>

class CWnd;
class CXTPImageManager;

// The toolkit message that gives a tip window the image of its tip
// (lParam a CXTPImageManagerIcon*, or null).
#define XTP_TTM_SETIMAGE 0x2A49
// Asked of a child window by TTM_WINDOWFROMPOINT: 1 means its parent is
// the window that counts.
#define XTP_WM_TOOLTIP_PARENT 0x2A48
// A tool flag (TTTOOLINFOA::uFlags): show the tip even while the owner's
// top window is inactive.
#define XTP_TTF_ALWAYSSHOW 0x40000000u

// The tip window a controller makes: the system's tooltip control
// (standard or balloon) or one of the toolkit's own windows. Any other
// value counts as standard.
enum XTPToolTipStyle
{
    xtpToolTipStandard = 0,
    xtpToolTipBalloon = 1,
    xtpToolTipPlain = 2,
    xtpToolTipRichText = 3,
    xtpToolTipXPScheme = 4,
    xtpToolTipOffice2007 = 5
};

// Window-style flags of the toolkit's tip windows, beside the TTS_ ones.
enum XTPToolTipStyleFlag : DWORD
{
    xtpToolTipLightEdge = 0x1000,  // the plain frame's top-left edge in the button face
    xtpToolTipNoShadow = 0x2000    // no drop shadow
};

// The context an extended tool record (cbSize TTTOOLINFOA_V2_SIZE) points
// to through its lParam: title and description, the image source and the
// rectangle the tip is placed below.
struct XTP_TOOLTIP_CONTEXT
{
    CString strDescription;
    CString strTitle;
    CXTPImageManager* pImageManager = nullptr;
    CRect rcExclude;
};

// The tooltips of one owner window (a command bar, the status bar, a tab
// client). The owner feeds it every mouse message; the controller asks the
// owner's tool hit test what lies under the cursor, keeps one tip window for
// the owner's top-level parent and adds, removes and relays tools to it. The
// tip window is the system's tooltip control (styles 0 and 1) or one of the
// toolkit's (2 plain, 3 rich text, 4 XP scheme, 5 Office 2007).
class CXTPToolTipController : public CCmdTarget
{
public:
    CXTPToolTipController();
    ~CXTPToolTipController() override;

    void FilterToolTipMessage(CWnd* pOwner, UINT message, WPARAM wParam, LPARAM lParam);
    void CancelToolTip();
    // A change of the style flags destroys the tip window; the next filtered
    // message makes one in the new style.
    void ModifyToolTipStyle(DWORD dwRemove, DWORD dwAdd);
    CWnd* GetToolTipWnd() const { return m_pToolTipWnd; }

    BOOL m_bShowTitleAndDescription = FALSE;
    BOOL m_bShowImages = FALSE;
    int m_nImageBase = 0;
    int m_nStyle = xtpToolTipStandard;  // an XTPToolTipStyle
    DWORD m_nComCtlVersion = 0;
    int m_nTitleIcon = 1;
    int m_nMaxTipWidth = 0;      // -1: the screen width
    DWORD m_dwStyleFlags = TTS_NOPREFIX;  // TTS_ and XTPToolTipStyleFlag flags
    CRect m_rcMargin;
    int m_nInitialDelayMs = -1;  // -1: not sent
    int m_nReshowDelayMs = -1;
    int m_nAutoPopDelayMs = -1;
    COLORREF m_clrBack = static_cast<COLORREF>(-1);
    COLORREF m_clrText = static_cast<COLORREF>(-1);
    CFont m_fontRegular;
    CFont m_fontBold;

protected:
    // Makes the tip window for m_nStyle, owned by pParent; null on failure.
    virtual CWnd* CreateToolTipWindow(CWnd* pParent);

private:
    void OnMouseMessage(CWnd* pOwner, MSG* pMsg);
    BOOL EnsureToolTipWindow(CWnd* pTopParent);
    void AddTool(TTTOOLINFOA& ti, INT_PTR nHit, const XTP_TOOLTIP_CONTEXT& context, BOOL bActive);
    void Relay(MSG* pMsg);
    void DestroyToolTipWindow();
    LRESULT SendToTip(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    CWnd* m_pToolTipWnd = nullptr;
    TTTOOLINFOA m_lastToolInfo = {};
};

// Fill a tool record from a tool hit test: nothing for a record smaller than
// the basic size; the text is a malloc copy the controller frees.
void FillToolInfo(TTTOOLINFOA* pToolInfo, HWND hWnd, const RECT& rcTool, UINT_PTR nID, LPCSTR lpszText);
// Also, for an extended record, the title and description (only when both
// are given) and the image source, into the record's context.
void FillToolInfoEx(TTTOOLINFOA* pToolInfo, HWND hWnd, const RECT& rcTool, UINT_PTR nID, LPCSTR lpszText,
                    LPCSTR lpszTitle, LPCSTR lpszDescription, CXTPImageManager* pImageManager);
