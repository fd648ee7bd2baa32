/*
 * Holds one tab's own state and asks its owning manager for anything that depends on the strip.
 * Setters store a value and, when attached, make the owner re-lay out or redraw. The caption and
 * colour getters, and the selected, highlighted and pressed tests, go through the owner whenever
 * there is one. The item owns its navigate buttons and deletes them in OnRemoved. DrawImage picks
 * the icon image for the item's state and can hand square side-strip icons to DrawRotatedImage.
 */
#include "CXTPTabManagerItem.h"

#include "CXTPImageManagerIcon.h"
#include "CXTPTabManager.h"
#include "CXTPTabPaintManager.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CXTPTabManagerItem, CCmdTarget)

CXTPTabManagerItem::~CXTPTabManagerItem()
{
    // A virtual call made in a destructor runs this class's OnRemoved, not any override.
    OnRemoved();
}

void CXTPTabManagerItem::SetVisible(BOOL bVisible)
{
    if (bVisible == m_bVisible)
        return;
    m_bVisible = bVisible;
    if (m_pOwner)
        m_pOwner->Reposition();
}

void CXTPTabManagerItem::OnRemoved()
{
    // The vector is emptied before any button is deleted, so a button destructor that reaches back
    // into the item sees no buttons. A second call, such as removal followed by destruction, then
    // deletes nothing.
    std::vector<CXTPTabNavigateButton*> buttons;
    buttons.swap(m_arrButtons);
    for (CXTPTabNavigateButton* pButton : buttons)
        delete pButton;
}

CString CXTPTabManagerItem::GetCaption() const
{
    // A detached item answers from its own fields. An attached one lets the manager decide.
    return m_pOwner ? m_pOwner->GetItemCaption(this) : m_strCaption;
}

void CXTPTabManagerItem::SetCaption(LPCTSTR lpszCaption)
{
    // A null caption compares as an empty one. An unchanged caption skips the relayout.
    if (std::strcmp(m_strCaption, lpszCaption ? lpszCaption : "") == 0)
        return;
    m_strCaption = lpszCaption;
    if (m_pOwner)
        m_pOwner->Reposition();
}

COLORREF CXTPTabManagerItem::GetColor() const
{
    return m_pOwner ? m_pOwner->GetItemColor(this) : m_clrItem;
}

void CXTPTabManagerItem::SetColor(COLORREF clr)
{
    // Colour does not change any size, so only the item's own rectangle is redrawn.
    m_clrItem = clr;
    if (m_pOwner)
        m_pOwner->RedrawControl(&m_rcItem, FALSE);
}

void CXTPTabManagerItem::Select()
{
    // Selection goes through the same path as a mouse click on the tab.
    if (m_pOwner)
        m_pOwner->OnItemClick(this);
}

void CXTPTabManagerItem::Remove()
{
    // A detached item has no owner to delete it, so nothing happens.
    if (m_pOwner)
        m_pOwner->DeleteItem(m_nIndex);
}

void CXTPTabManagerItem::SetEnabled(BOOL bEnabled)
{
    if (bEnabled == m_bEnabled)
        return;
    m_bEnabled = bEnabled;
    if (m_pOwner)
        m_pOwner->Reposition();
}

void CXTPTabManagerItem::SetRect(CRect rc)
{
    m_rcItem = rc;
    // Every button rectangle is emptied here. DrawItemContent later gives rectangles only to the
    // buttons it shows, so hidden buttons keep an empty one and are neither drawn nor hit.
    for (CXTPTabNavigateButton* pButton : m_arrButtons)
        pButton->SetRect(CRect());
}

BOOL CXTPTabManagerItem::IsSelected() const
{
    return m_pOwner && m_pOwner->GetSelectedItem() == this;
}

BOOL CXTPTabManagerItem::IsHighlighted() const
{
    return m_pOwner && m_pOwner->GetHighlightedItem() == this;
}

BOOL CXTPTabManagerItem::IsPressed() const
{
    return m_pOwner && m_pOwner->GetPressedItem() == this;
}

void CXTPTabManagerItem::DrawImage(CDC* pDC, CRect rc, CXTPImageManagerIcon* pIcon)
{
    if (!pIcon || !m_pOwner)
        return;
    const int nPosition = m_pOwner->GetPosition();
    const BOOL bSide = nPosition == xtpTabPositionLeft || nPosition == xtpTabPositionRight;
    // Rotation needs a square rectangle, a left or right strip and the paint manager's flag. If
    // DrawRotatedImage returns FALSE, drawing falls through to the ordinary path.
    if (rc.Width() == rc.Height() && bSide && m_pOwner->GetPaintManager()->m_bRotateSideIcons &&
        DrawRotatedImage(pDC, rc, pIcon))
        return;
    CXTPStateImage* pImage = &pIcon->GetNormalImage();
    // Disabled wins over highlighted, which wins over selected. A selected tab under the mouse
    // therefore shows the hot image.
    if (!IsEnabled())
        pImage = &pIcon->GetDisabledImage(TRUE);
    else if (IsHighlighted())
        pImage = &pIcon->GetHotImage();
    else if (IsSelected())
        pImage = &pIcon->GetCheckedImage();
    pIcon->Draw(pDC, rc.left, rc.top, *pImage, static_cast<UINT>(rc.Width()), static_cast<UINT>(rc.Height()));
}

namespace {

// A 32-bit bottom-up DIB section of n x n pixels.
HBITMAP CreateSquareDib(int n, DWORD** ppBits)
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = n;
    // A positive height makes the DIB bottom-up, so memory row 0 is the bottom row of the picture.
    bmi.bmiHeader.biHeight = n;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    *ppBits = static_cast<DWORD*>(pBits);
    return hBitmap;
}

} // namespace

BOOL CXTPTabManagerItem::DrawRotatedImage(CDC* pDC, CRect rc, CXTPImageManagerIcon* pIcon)
{
    const int n = rc.Width();
    DWORD* pA = nullptr;
    DWORD* pB = nullptr;
    HBITMAP hA = CreateSquareDib(n, &pA);
    HBITMAP hB = CreateSquareDib(n, &pB);
    if (!hA || !hB || !pA || !pB)
    {
        if (hA)
            ::DeleteObject(hA);
        if (hB)
            ::DeleteObject(hB);
        return FALSE;
    }
    CDC dcMem;
    dcMem.CreateCompatibleDC(pDC);
    HGDIOBJ hOld = ::SelectObject(dcMem, hA);
    // The background under rc is copied in first, so the icon is later drawn over what is already
    // on screen.
    dcMem.BitBlt(0, 0, n, n, pDC, rc.left, rc.top, SRCCOPY);
    ::GdiFlush();
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            pB[j * n + i] = pA[i * n + j];
    ::SelectObject(dcMem, hB);
    // Only the normal image is drawn, so the rotated path ignores the item's state.
    pIcon->Draw(&dcMem, 0, 0, pIcon->GetNormalImage(), static_cast<UINT>(n), static_cast<UINT>(n));
    ::GdiFlush();
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            pA[(n - 1 - i) * n + j] = pB[j * n + i];
    ::SelectObject(dcMem, hOld);
    pDC->DrawState(rc.TopLeft(), CSize(n, n), hA, DST_BITMAP, nullptr);
    ::DeleteObject(hA);
    ::DeleteObject(hB);
    return TRUE;
}
