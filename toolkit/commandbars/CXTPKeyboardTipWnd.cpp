/*
 * Builds and runs keyboard tips. ShowKeyboardTips asks one bar for its tips (CreateKeyboardTips),
 * drops those without a caption, gives each a text through XTPAssignKeyboardTipTexts, then makes
 * each window with the theme's status font and shows it topmost. Each typed key goes to
 * OnKeyboardTipChar, which narrows the tips by the prefix typed so far until one tip's full text
 * is typed, and then ActivateOwnerOf acts for that tip. The container owns the tips in
 * m_arrKeyboardTips and shares m_pKeyboardTipsBar, m_nKeyboardLevel and m_nKeyboardTipsPrefix
 * across these calls. A process-wide list of the containers that have a tips bar lets
 * ForgetKeyboardTipsBar reach them all.
 */
#include "CXTPKeyboardTipWnd.h"

#include "CDC.h"
#include "CModuleState.h"
#include "CXTPAcceleratorManager.h"
#include "CXTPCommandBar.h"
#include "CXTPCommandBars.h"
#include "CXTPCommandBarsOptions.h"
#include "CXTPControl.h"
#include "CXTPControls.h"
#include "CXTPFontGuard.h"
#include "CXTPMouseTracker.h"
#include "CXTPPaintManager.h"
#include "CXTPToolBar.h"

#include <algorithm>

namespace
{
const char kTipClass[] = "XTPKeyboardTip";
const int kGalleryType = 10;
const DWORD kFlagNoKeyboardSelect = 0x02;

// Registers the tip class once per instance; a later call finds it through GetClassInfoA and
// returns early.
void RegisterTipClass()
{
    WNDCLASSA wc = {};
    if (::GetClassInfoA(AfxGetInstanceHandle(), kTipClass, &wc))
        return;
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.lpszClassName = kTipClass;
    AfxRegisterClass(&wc);
}
} // namespace

void XTPAssignKeyboardTipTexts(std::vector<CString>& arrTexts, const std::vector<CString>& arrCaptions)
{
    // Only the positions present in both vectors are handled; any extra entries in the longer
    // vector are left as they are.
    const size_t nCount = std::min(arrTexts.size(), arrCaptions.size());
    // Tips without their own text: the mnemonic, else the first character.
    for (size_t i = 0; i < nCount; ++i)
    {
        if (!arrTexts[i].IsEmpty() || arrCaptions[i].IsEmpty())
            continue;
        CString strCaption = arrCaptions[i];
        strCaption.MakeUpper();
        const int nAmp = strCaption.Find('&');
        // For the caption "&File", the upper-case form is "&FILE" and the '&' is at index 0, so
        // the text is "F". For "Save &", the '&' is the last character, so the text falls back to
        // the first letter, "S".
        arrTexts[i] = (nAmp != -1 && nAmp + 1 < strCaption.GetLength()) ? strCaption.Mid(nAmp + 1, 1) : strCaption.Left(1);
    }
    // Tips sharing a text: each member takes the first character of its
    // caption (an '&' counts) that no earlier member took; failing that, a
    // digit of a running counter.
    for (size_t i = 0; i < nCount; ++i)
    {
        if (arrTexts[i].IsEmpty())
            continue;
        // Collects the positions from i onward whose text equals the text at i, so each tip is
        // compared only with the tips that follow it.
        std::vector<size_t> group;
        for (size_t j = i; j < nCount; ++j)
            if (arrTexts[j] == arrTexts[i])
                group.push_back(j);
        if (group.size() < 2)
            continue;
        CString strUsed;
        int nCounter = 1;
        // For "Copy" and "Cut", both "C": "COPY" finds 'C' unused and becomes "CC". "CUT" skips
        // the used 'C' and takes 'U', becoming "CU". Two tips both captioned "C" give "CC", then
        // "C1" from the counter.
        for (size_t j : group)
        {
            CString strCaption = arrCaptions[j];
            strCaption.MakeUpper();
            char chFound = 0;
            for (int k = 0; k < strCaption.GetLength(); ++k)
            {
                if (strUsed.Find(strCaption[k]) == -1)
                {
                    chFound = strCaption[k];
                    break;
                }
            }
            if (chFound)
            {
                strUsed += chFound;
                arrTexts[j] += chFound;
            }
            else
            {
                CString strNumber;
                strNumber.Format("%d", nCounter++);
                // Only the first digit of the counter is appended, so a counter of 10 adds "1".
                arrTexts[j] += strNumber.Left(1);
            }
        }
    }
}

CXTPKeyboardTipWnd::CXTPKeyboardTipWnd(CXTPCommandBars* pCommandBars, CXTPControl* pOwner, CPoint pt, BOOL bEnabled)
    : m_pControl(pOwner), m_pt(pt), m_bEnabled(bEnabled), m_pCommandBars(pCommandBars)
{
    if (m_pControl)
    {
        // The reference taken here is released in the destructor.
        m_pControl->InternalAddRef();
        m_strCaption = m_pControl->GetCaption();
    }
}

CXTPKeyboardTipWnd::CXTPKeyboardTipWnd(CXTPCommandBars* pCommandBars, CXTPCommandBar* pOwner, CPoint pt, BOOL bEnabled)
    : m_pBar(pOwner), m_pt(pt), m_bEnabled(bEnabled), m_pCommandBars(pCommandBars)
{
    if (m_pBar)
    {
        m_pBar->InternalAddRef();
        m_strCaption = m_pBar->GetTitle();
    }
}

CXTPKeyboardTipWnd::CXTPKeyboardTipWnd(CXTPCommandBars* pCommandBars, CCmdTarget* pOwner, const CString& strCaption,
                                       CPoint pt, int nFlags, BOOL bEnabled)
    : m_strCaption(strCaption), m_pItem(pOwner), m_pt(pt), m_bEnabled(bEnabled), m_pCommandBars(pCommandBars),
      m_nFlags(nFlags)
{
    if (m_pItem)
        m_pItem->InternalAddRef();
}

CXTPKeyboardTipWnd::~CXTPKeyboardTipWnd()
{
    // The window is destroyed before the owner references are released.
    if (GetSafeHwnd())
        DestroyWindow();
    if (m_pControl)
        m_pControl->InternalRelease();
    if (m_pBar)
        m_pBar->InternalRelease();
    if (m_pItem)
        m_pItem->InternalRelease();
}

BOOL CXTPKeyboardTipWnd::CreateTipWindow(CDC* pDC, CWnd* pSite)
{
    const CSize szText = pDC->GetTextExtent(m_strTip);
    // The tip is at least 16 by 15 pixels, with 6 and 2 pixels of padding around the text. A text
    // extent of 20 by 13 gives 26 by 15; an extent of 8 by 13 gives the minimum, 16 by 15.
    const CSize size(std::max<int>(16, szText.cx + 6), std::max<int>(15, szText.cy + 2));
    CPoint pt = m_pt;
    // A control's point is in its parent bar's client coordinates, so it is turned into screen
    // coordinates here. Bar and item tips pass screen points already.
    if (m_pControl && m_pControl->GetParent() && m_pControl->GetParent()->GetSafeHwnd())
        ::ClientToScreen(m_pControl->GetParent()->GetSafeHwnd(), &pt);
    // In a right-to-left layout the tip is right-aligned on its point unless anchorCentreX is set.
    const BOOL bRTL = m_pCommandBars && m_pCommandBars->IsLayoutRTL();
    if (m_nFlags & anchorCentreX)
        pt.x -= size.cx / 2;
    else if (bRTL || (m_nFlags & anchorRight))
        pt.x -= size.cx;
    if (m_nFlags & anchorCentreY)
        pt.y -= size.cy / 2;
    else if (m_nFlags & anchorBottom)
        pt.y -= size.cy;

    CXTPPaintManager* pTheme = m_pCommandBars ? m_pCommandBars->GetPaintManager() : CXTPPaintManager::GetCurrentTheme();
    // Only a disabled tip is made translucent, and only when the theme asks for layered windows.
    const BOOL bLayered = pTheme->setLayeredWindowAttributes && !m_bEnabled;
    RegisterTipClass();
    const DWORD dwExStyle = WS_EX_TOOLWINDOW | (bLayered ? WS_EX_LAYERED : 0);
    // WS_VISIBLE is not set, so the window starts hidden until ShowKeyboardTips shows it.
    if (!CreateEx(dwExStyle, kTipClass, m_strTip, WS_POPUP, CRect(pt, size), pSite, 0))
        return FALSE;
    // The theme draws a disabled tip in the grey text colour.
    ::EnableWindow(GetSafeHwnd(), m_bEnabled);
    ::SetWindowPos(GetSafeHwnd(), HWND_TOPMOST, pt.x, pt.y, size.cx, size.cy, SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    if (bLayered)
        ::SetLayeredWindowAttributes(GetSafeHwnd(), 0, 150, LWA_ALPHA);
    // The theme may shape the tip (a region of its own).
    pTheme->DrawKeyboardTip(pDC, this, TRUE);
    return TRUE;
}

BOOL CXTPKeyboardTipWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message)
    {
    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(GetSafeHwnd(), &ps);
        CXTPPaintManager* pTheme =
            m_pCommandBars ? m_pCommandBars->GetPaintManager() : CXTPPaintManager::GetCurrentTheme();
        pTheme->DrawKeyboardTip(CDC::FromHandle(hDC), this, FALSE);
        ::EndPaint(GetSafeHwnd(), &ps);
        *pResult = 0;
        return TRUE;
    }
    case WM_PRINTCLIENT:
    {
        CXTPPaintManager* pTheme =
            m_pCommandBars ? m_pCommandBars->GetPaintManager() : CXTPPaintManager::GetCurrentTheme();
        // WM_PRINTCLIENT carries the target DC in wParam.
        pTheme->DrawKeyboardTip(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), this, FALSE);
        *pResult = 0;
        return TRUE;
    }
    case WM_ERASEBKGND:
        *pResult = TRUE;
        return TRUE;
    case WM_NCHITTEST:
        *pResult = HTTRANSPARENT;
        return TRUE;
    case WM_MOUSEACTIVATE:
        *pResult = MA_NOACTIVATE;
        return TRUE;
    default:
        break;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

// The bar's own tips: every visible control with a caption that may take
// the keyboard selection (galleries excepted); a bar without parent bar
// also names the other visible bars of the container.
void CXTPCommandBar::CreateKeyboardTips()
{
    CXTPCommandBars* pCommandBars = GetCommandBars();
    if (!pCommandBars)
        return;
    for (int i = 0; i < GetControlCount(); ++i)
    {
        CXTPControl* pControl = GetControl(i);
        if (!pControl->IsVisible() || pControl->GetCaption().IsEmpty() || (pControl->GetFlags() & kFlagNoKeyboardSelect) ||
            pControl->GetType() == kGalleryType)
            continue;
        const CRect rc = pControl->GetRect();
        // The point is 12 pixels in from the control's left edge and 11 pixels up from its bottom,
        // in the bar's client coordinates.
        pCommandBars->AddKeyboardTip(new CXTPKeyboardTipWnd(pCommandBars, pControl, CPoint(rc.left + 12, rc.bottom - 11),
                                                            pControl->GetEnabled()));
    }
    // Only a bar without a parent bar adds tips for the other toolbars.
    if (GetParentCommandBar())
        return;
    for (int i = 0; i < pCommandBars->GetCount(); ++i)
    {
        CXTPToolBar* pBar = pCommandBars->GetAt(i);
        // Skips this bar and any bar that is hidden by its own flag or has no visible window.
        if (pBar == this || !pBar->IsBarVisible() || !pBar->GetSafeHwnd() || !::IsWindowVisible(pBar->GetSafeHwnd()))
            continue;
        CRect rcWindow;
        ::GetWindowRect(pBar->GetSafeHwnd(), &rcWindow);
        pCommandBars->AddKeyboardTip(new CXTPKeyboardTipWnd(pCommandBars, pBar, rcWindow.TopLeft(), TRUE));
    }
}

// A control owner is activated by keyboard; a toolbar owner takes the
// keyboard. The owner is held while it acts, since the tips go meanwhile.
BOOL CXTPCommandBar::ActivateOwnerOf(CXTPKeyboardTipWnd* pTip)
{
    if (!pTip)
        return FALSE;
    if (CXTPControl* pControl = pTip->GetOwnerControl())
    {
        pControl->InternalAddRef();
        pControl->OnKeyboardActivate();
        pControl->InternalRelease();
        return TRUE;
    }
    // Tips of other items have neither an owner control nor a toolbar owner, so they return FALSE
    // here; the bar that made them must handle them.
    CXTPToolBar* pToolBar = dynamic_cast<CXTPToolBar*>(pTip->GetOwnerBar());
    CXTPCommandBars* pCommandBars = GetCommandBars();
    if (!pToolBar || !pCommandBars)
        return FALSE;
    pToolBar->InternalAddRef();
    const BOOL bResult = pCommandBars->SetToolBarFocus(pToolBar, 0);
    pToolBar->InternalRelease();
    return bResult;
}

namespace
{
// The containers that have a tip bar now, so that a bar being destroyed can
// take its tips away without reaching a container that is gone.
std::vector<CXTPCommandBars*>& TipContainers()
{
    // A function-local static, so the list is built on first use.
    static std::vector<CXTPCommandBars*> s_containers;
    return s_containers;
}
} // namespace

void CXTPCommandBars::SetKeyboardTipsBar(CXTPCommandBar* pBar)
{
    m_pKeyboardTipsBar = pBar;
    std::vector<CXTPCommandBars*>& containers = TipContainers();
    const auto it = std::find(containers.begin(), containers.end(), this);
    // Keeps the container in the list exactly while it has a tips bar; a repeated call adds no
    // duplicate.
    if (pBar && it == containers.end())
        containers.push_back(this);
    else if (!pBar && it != containers.end())
        containers.erase(it);
}

void CXTPCommandBars::ForgetKeyboardTipsBar(CXTPCommandBar* pBar)
{
    // Iterates over a copy, because HideKeyboardTips calls SetKeyboardTipsBar(nullptr), which
    // erases entries from the list while the loop runs.
    const std::vector<CXTPCommandBars*> containers = TipContainers();
    for (CXTPCommandBars* pCommandBars : containers)
        if (pCommandBars->m_pKeyboardTipsBar == pBar)
            pCommandBars->HideKeyboardTips();
}

void CXTPCommandBars::AddKeyboardTip(CXTPKeyboardTipWnd* pTip)
{
    m_arrKeyboardTips.push_back(pTip);
}

void CXTPCommandBars::DestroyKeyboardTips()
{
    std::vector<CXTPKeyboardTipWnd*> arrTips;
    // The member list is already empty while the tips are deleted, so anything that reads it
    // during a delete finds no tips.
    arrTips.swap(m_arrKeyboardTips);
    for (CXTPKeyboardTipWnd* pTip : arrTips)
        delete pTip;
}

void CXTPCommandBars::HideKeyboardTips()
{
    DestroyKeyboardTips();
    SetKeyboardTipsBar(nullptr);
    m_nKeyboardLevel = 0;
    // Resetting the level to 0 makes GetKeyboardTipLevel report 0 for every bar.
    m_nKeyboardTipsPrefix = 0;
}

int CXTPCommandBars::GetKeyboardTipLevel(const CXTPCommandBar* pBar) const
{
    return pBar && pBar == m_pKeyboardTipsBar ? m_nKeyboardLevel : 0;
}

CXTPKeyboardTipWnd* CXTPCommandBars::GetKeyboardTip(int nIndex) const
{
    // Out-of-range indexes, negative ones included, give null.
    return nIndex >= 0 && nIndex < GetKeyboardTipCount() ? m_arrKeyboardTips[static_cast<size_t>(nIndex)] : nullptr;
}

void CXTPCommandBars::ShowKeyboardTips(CXTPCommandBar* pBar, int nLevel)
{
    // Old tips go even when the tips are disabled or the bar has no window.
    DestroyKeyboardTips();
    if (!m_pOptions->bKeyboardTipsEnabled || !pBar || !pBar->GetSafeHwnd())
        return;
    ::UpdateWindow(pBar->GetSafeHwnd());
    SetKeyboardTipsBar(pBar);
    m_nKeyboardLevel = nLevel;
    m_nKeyboardTipsPrefix = 0;
    pBar->CreateKeyboardTips();

    // Texts from the captions; tips without a caption go.
    std::vector<CXTPKeyboardTipWnd*> arrKept;
    // Captionless tips are deleted before the texts are assigned, so they never take a letter.
    for (CXTPKeyboardTipWnd* pTip : m_arrKeyboardTips)
    {
        if (pTip->GetCaption().IsEmpty())
            delete pTip;
        else
            arrKept.push_back(pTip);
    }
    m_arrKeyboardTips.swap(arrKept);
    std::vector<CString> arrTexts;
    std::vector<CString> arrCaptions;
    for (CXTPKeyboardTipWnd* pTip : m_arrKeyboardTips)
    {
        arrTexts.push_back(pTip->GetTipText());
        arrCaptions.push_back(pTip->GetCaption());
    }
    XTPAssignKeyboardTipTexts(arrTexts, arrCaptions);

    HDC hDC = ::GetDC(pBar->GetSafeHwnd());
    CDC* pDC = CDC::FromHandle(hDC);
    CXTPPaintManager* pTheme = pBar->GetPaintManager();
    CWnd* pSite = GetSite();
    arrKept.clear();
    {
        // The guard restores the old font at the end of this block, before ReleaseDC.
        CXTPFontGuard font(pDC, &pTheme->statusFont);
        for (size_t i = 0; i < m_arrKeyboardTips.size(); ++i)
        {
            CXTPKeyboardTipWnd* pTip = m_arrKeyboardTips[i];
            pTip->SetTipText(arrTexts[i]);
            // A tip whose window could not be made is deleted, so every tip left in the list has a
            // window.
            if (pTip->CreateTipWindow(pDC, pSite))
                arrKept.push_back(pTip);
            else
                delete pTip;
        }
    }
    ::ReleaseDC(pBar->GetSafeHwnd(), hDC);
    m_arrKeyboardTips.swap(arrKept);
    for (CXTPKeyboardTipWnd* pTip : m_arrKeyboardTips)
        ::SetWindowPos(pTip->GetSafeHwnd(), HWND_TOPMOST, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
    // With no tips left, the container leaves the list of containers that have a tips bar.
    if (m_arrKeyboardTips.empty())
        SetKeyboardTipsBar(nullptr);
}

// A key typed while tips are shown narrows them to those that begin with
// the typed characters; the last character of a tip activates its owner.
void CXTPCommandBars::OnKeyboardTipChar(UINT nChar)
{
    // p is the number of characters already matched, which is also the index compared in each
    // tip's text.
    const int p = m_nKeyboardTipsPrefix;
    CXTPKeyboardTipWnd* pMatch = nullptr;
    for (CXTPKeyboardTipWnd* pTip : m_arrKeyboardTips)
    {
        const CString& strText = pTip->GetTipText();
        // The first tip in list order whose character at p matches wins.
        if (strText.GetLength() > p && CharMatchesVirtualKey(strText[p], nChar))
        {
            pMatch = pTip;
            break;
        }
    }
    if (!pMatch)
    {
        // A Shift or Ctrl key with no match is ignored without a beep.
        if (nChar != VK_SHIFT && nChar != VK_CONTROL)
            ::MessageBeep(0);
        return;
    }
    // Tips "CC", "CU" and "F" with p at 0: typing C matches "CC", which is not finished, so the
    // prefix becomes 1 and "F" is deleted. Typing U then matches "CU" at index 1, and since 1 is
    // its last index, its owner is activated.
    if (p == pMatch->GetTipText().GetLength() - 1)
    {
        // A disabled tip beeps instead of acting.
        if (!pMatch->IsTipEnabled() || !m_pKeyboardTipsBar)
        {
            ::MessageBeep(0);
            return;
        }
        m_pKeyboardTipsBar->ActivateOwnerOf(pMatch);
        return;
    }
    m_nKeyboardTipsPrefix = p + 1;
    const CString strPrefix = pMatch->GetTipText().Left(m_nKeyboardTipsPrefix);
    std::vector<CXTPKeyboardTipWnd*> arrKept;
    for (CXTPKeyboardTipWnd* pTip : m_arrKeyboardTips)
    {
        if (pTip->GetTipText().Left(m_nKeyboardTipsPrefix) == strPrefix)
            arrKept.push_back(pTip);
        else
            delete pTip;
    }
    m_arrKeyboardTips.swap(arrKept);
}

// After a change of tracking with tips in use: the tips go, and the newest
// tracked bar shows its own when the keyboard made its selection.
void CXTPCommandBars::UpdateKeyboardTipsAfterTracking()
{
    // Does nothing unless tips are in use (a level above 0) and tips are enabled.
    if (m_nKeyboardLevel <= 0 || !m_pOptions->bKeyboardTipsEnabled)
        return;
    HideKeyboardTips();
    CXTPMouseTracker* pTracker = GetMouseTracker();
    const INT_PTR nCount = pTracker->GetTrackedCount();
    if (nCount == 0)
        return;
    CXTPCommandBar* pNewest = dynamic_cast<CXTPCommandBar*>(pTracker->GetTrackedPopup(nCount - 1));
    if (pNewest && pNewest->GetKeyboardSelect() && pNewest->GetSafeHwnd())
        ::PostMessageA(pNewest->GetSafeHwnd(), WM_TIMER, kTimerKeyboardTips, 0);
}

void CXTPCommandBars::OnKeyboardTipsTimer(CXTPCommandBar* pBar)
{
    CXTPMouseTracker* pTracker = GetMouseTracker();
    const INT_PTR nCount = pTracker->GetTrackedCount();
    // Acts only while pBar is still the newest tracked popup.
    if (nCount == 0 || dynamic_cast<CXTPCommandBar*>(pTracker->GetTrackedPopup(nCount - 1)) != pBar)
        return;
    // Shows tips at level 1 only if this bar has none yet.
    if (GetKeyboardTipLevel(pBar) == 0)
        ShowKeyboardTips(pBar, 1);
}
