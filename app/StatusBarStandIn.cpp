/*
 * Wraps the system status control as a control bar. Create makes the child window with the
 * control's own sizing turned off. SetIndicators loads each pane's text, splits the width into
 * parts and sets the texts. CalcFixedLayout reports the height the frame lays the bar out with.
 * SetIndicators must follow Create, since it sends messages to the window.
 */
#include "StatusBarStandIn.h"

#include "CModuleState.h"

#include <commctrl.h>

#include <vector>

IMPLEMENT_DYNAMIC(CStatusBarStandIn, CControlBar)

namespace {

const UINT kSeparator = 0;
const UINT kIdleMessage = 57345;  // "Ready"
const int kIndicatorWidth = 48;   // pixels per indicator pane

} // namespace

BOOL CStatusBarStandIn::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // The bar keeps only its alignment bits, always adding the bottom one, for the frame's layout.
    m_dwStyle = (dwStyle & CBRS_ALIGN_ANY) | CBRS_BOTTOM;
    // The CBRS bits are removed from the window style; CCS_NORESIZE and CCS_NOPARENTALIGN stop the
    // control from sizing and placing itself.
    const DWORD windowStyle = (dwStyle & ~CBRS_ALL) | WS_CHILD | CCS_NOPARENTALIGN | CCS_NORESIZE;
    return CreateEx(0, STATUSCLASSNAMEA, nullptr, windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

BOOL CStatusBarStandIn::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    // All strings are loaded before anything is sent, so a missing string returns FALSE with the
    // panes unchanged.
    std::vector<CString> texts;
    for (int i = 0; i < nIDCount; ++i)
    {
        char text[256] = "";
        const UINT id = lpIDArray[i] == kSeparator ? kIdleMessage : lpIDArray[i];
        if (::LoadStringA(AfxGetResourceHandle(), id, text, sizeof(text)) <= 0)
            return FALSE;
        texts.emplace_back(text);
    }
    // The message pane takes what the indicators leave.
    CRect client;
    GetClientRect(&client);
    // Before the bar has a size, 640 pixels are assumed.
    const int width = client.Width() > 0 ? client.Width() : 640;
    std::vector<int> rights(static_cast<size_t>(nIDCount), -1);  // -1: to the right end
    for (int i = 0; i + 1 < nIDCount; ++i)
        rights[static_cast<size_t>(i)] = width - kIndicatorWidth * (nIDCount - 1 - i);
    SendMessage(SB_SETPARTS, static_cast<WPARAM>(nIDCount), reinterpret_cast<LPARAM>(rights.data()));
    for (int i = 0; i < nIDCount; ++i)
        SendMessage(SB_SETTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(texts[static_cast<size_t>(i)])));
    // Set only after every pane was filled.
    m_nPanes = nIDCount;
    return TRUE;
}

CString CStatusBarStandIn::GetPaneText(int nIndex) const
{
    char text[256] = "";
    // Text of 256 characters or more does not fit the buffer and gives an empty string.
    if (LOWORD(SendMessage(SB_GETTEXTLENGTHA, static_cast<WPARAM>(nIndex))) < sizeof(text))
        SendMessage(SB_GETTEXTA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(text));
    return text;
}

CSize CStatusBarStandIn::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    (void)bStretch;
    (void)bHorz;
    CRect window;
    GetWindowRect(&window);
    // 22 pixels when the window has no height yet; 32767 asks for all the width the frame has.
    const int height = window.Height() > 0 ? window.Height() : 22;
    return CSize(32767, height);
}
