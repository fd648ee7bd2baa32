/*
 * Implements the small buttons drawn at the right of a selected row, and the per-item collection
 * that holds them. A button learns its item and view when the collection adds it and records its
 * rectangle each time it is drawn. A press reaches the item through OnInplaceButtonDown, either
 * from a modal mouse-tracking loop or from a key. Hot and focused state are kept by the view, not
 * by the button, so the collection clears the view's pointers before it releases a removed button.
 * Indexes are rewritten after every add and remove so that each button's index matches its
 * position.
 */
#include "CXTPPropertyGridInplaceButton.h"

#include "CXTPImageManager.h"
#include "CXTPPropertyGridItem.h"
#include "CXTPPropertyGridPaintManager.h"
#include "CXTPPropertyGridView.h"

#include <algorithm>

// The width starts at the system width of a horizontal scroll bar's thumb.
CXTPPropertyGridInplaceButton::CXTPPropertyGridInplaceButton(UINT nID)
    : m_nID(nID), m_nWidth(::GetSystemMetrics(SM_CXHTHUMB))
{
}

CXTPImageManagerIcon* CXTPPropertyGridInplaceButton::GetImage() const
{
    // There is no icon unless an image index was set and the button is attached to an item and to
    // a view that has an image manager.
    if (!m_pItem || m_nImage == -1 || !m_pGrid || !m_pGrid->GetImageManager())
        return nullptr;
    return m_pGrid->GetImageManager()->GetImage(static_cast<UINT>(m_nImage), 0);
}

void CXTPPropertyGridInplaceButton::Draw(CDC* pDC, const RECT& rect)
{
    // The rectangle stored here is what HitTest and the mouse loop test against, so it always
    // reflects the last paint.
    m_rcButton = rect;
    if (m_pGrid && m_pGrid->GetPaintManager())
        m_pGrid->GetPaintManager()->DrawInplaceButton(pDC, this);
}

void CXTPPropertyGridInplaceButton::OnLButtonDown(UINT, CPoint)
{
    if (!m_pGrid || !m_pItem)
        return;
    // With no item or view the press is ignored, so a detached button never clicks.
    CXTPPropertyGridView* pView = m_pGrid;
    m_bPressed = TRUE;
    pView->SetFocus();
    pView->Invalidate(FALSE);
    // The view holds the capture while this loop runs its own message pump; the loop ends once the
    // capture moves elsewhere.
    pView->SetCapture();
    BOOL bReleased = FALSE;
    BOOL bQuit = FALSE;
    WPARAM nExitCode = 0;
    while (::GetCapture() == pView->GetSafeHwnd())
    {
        MSG msg;
        // GetMessage returns zero on WM_QUIT, so the loop stops and the quit is posted again after
        // cleanup for the application's own loop.
        if (!::GetMessageA(&msg, nullptr, 0, 0))
        {
            bQuit = TRUE;
            nExitCode = msg.wParam;
            break;
        }
        // Mouse moves over the view only update the hot button, so the button looks pressed only
        // while the pointer is over it.
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == pView->GetSafeHwnd())
        {
            CPoint point(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
            pView->SetHotButton(m_rcButton.PtInRect(point) ? this : nullptr);
            continue;
        }
        // A button-up ends tracking even when it belongs to another window; the hot state is
        // refreshed only for coordinates in the view.
        if (msg.message == WM_LBUTTONUP)
        {
            CPoint point(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
            if (msg.hwnd == pView->GetSafeHwnd())
                pView->SetHotButton(m_rcButton.PtInRect(point) ? this : nullptr);
            bReleased = TRUE;
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    // Released over the button, or the capture was taken away before the release.
    BOOL bClick = bReleased ? IsHot() : !bQuit;
    m_bPressed = FALSE;
    // The capture is released only if the view still holds it, because dispatched messages may
    // have moved it.
    if (::GetCapture() == pView->GetSafeHwnd())
        ::ReleaseCapture();
    pView->Invalidate(FALSE);
    if (bQuit)
    {
        ::PostQuitMessage(static_cast<int>(nExitCode));
        return;
    }
    if (bClick && m_pItem)
        m_pItem->OnInplaceButtonDown(this);
}

void CXTPPropertyGridInplaceButton::OnKeyDown(UINT nChar)
{
    if (!m_pItem)
        return;
    if (nChar == VK_SPACE || nChar == VK_DOWN || nChar == VK_RETURN || nChar == VK_F4)
        m_pItem->OnInplaceButtonDown(this);
}

BOOL CXTPPropertyGridInplaceButton::IsFocused() const
{
    return m_pGrid && m_pGrid->GetFocusedButton() == this;
}

BOOL CXTPPropertyGridInplaceButton::IsHot() const
{
    return m_pGrid && m_pGrid->GetHotButton() == this;
}

CXTPPropertyGridInplaceButtons::~CXTPPropertyGridInplaceButtons()
{
    RemoveAll();
}

CXTPPropertyGridInplaceButton* CXTPPropertyGridInplaceButtons::GetAt(int nIndex) const
{
    // Out-of-range indexes, including negative ones, return null.
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    return m_arrButtons[static_cast<size_t>(nIndex)];
}

CXTPPropertyGridInplaceButton* CXTPPropertyGridInplaceButtons::Find(UINT nID) const
{
    // Returns the first button with the id; AddExpandButton and AddComboButton rely on this to
    // skip duplicates.
    for (CXTPPropertyGridInplaceButton* pButton : m_arrButtons)
    {
        if (pButton->GetID() == nID)
            return pButton;
    }
    return nullptr;
}

CXTPPropertyGridInplaceButton* CXTPPropertyGridInplaceButtons::Add(CXTPPropertyGridInplaceButton* pButton)
{
    // The caller's reference passes to the collection, which drops it in Remove.
    pButton->m_pItem = m_pItem;
    // The view is taken from the item when the button is added; without an item the button has no
    // view, so it draws nothing and ignores clicks.
    pButton->m_pGrid = m_pItem ? m_pItem->GetGridView() : nullptr;
    m_arrButtons.push_back(pButton);
    Renumber();
    return pButton;
}

void CXTPPropertyGridInplaceButtons::Remove(CXTPPropertyGridInplaceButton* pButton)
{
    if (!pButton)
        return;
    auto it = std::find(m_arrButtons.begin(), m_arrButtons.end(), pButton);
    if (it == m_arrButtons.end())
        return;
    // The view must not point at a button that is gone.
    if (CXTPPropertyGridView* pView = pButton->m_pGrid)
    {
        if (pView->GetFocusedButton() == pButton)
            pView->SetFocusedButton(nullptr);
        if (pView->GetHotButton() == pButton)
            pView->SetHotButton(nullptr);
    }
    m_arrButtons.erase(it);
    // The reference is released only after the view's pointers are cleared, because that step
    // still reads the button.
    pButton->InternalRelease();
    Renumber();
}

void CXTPPropertyGridInplaceButtons::AddExpandButton()
{
    if (!Find(XTP_ID_PROPERTYGRID_EXPANDBUTTON))
        Add(new CXTPPropertyGridInplaceButton(XTP_ID_PROPERTYGRID_EXPANDBUTTON));
}

void CXTPPropertyGridInplaceButtons::AddComboButton()
{
    if (!Find(XTP_ID_PROPERTYGRID_COMBOBUTTON))
        Add(new CXTPPropertyGridInplaceButton(XTP_ID_PROPERTYGRID_COMBOBUTTON));
}

void CXTPPropertyGridInplaceButtons::RemoveAll()
{
    // Removes from the back so that the view's pointers are cleared for every button in turn.
    while (!m_arrButtons.empty())
        Remove(m_arrButtons.back());
}

CXTPPropertyGridInplaceButton* CXTPPropertyGridInplaceButtons::HitTest(CPoint point) const
{
    // Hidden buttons are never hit, even though their last rectangles are still stored.
    if (!m_pItem || !m_pItem->IsInplaceButtonsVisible())
        return nullptr;
    for (CXTPPropertyGridInplaceButton* pButton : m_arrButtons)
    {
        if (pButton->GetRect().PtInRect(point))
            return pButton;
    }
    return nullptr;
}

void CXTPPropertyGridInplaceButtons::Renumber()
{
    // Example: removing the first of three buttons gives the other two the indexes 0 and 1.
    for (int i = 0; i < GetCount(); ++i)
        m_arrButtons[static_cast<size_t>(i)]->m_nIndex = i;
}
