#pragma once

#include "CCmdTarget.h"
#include "CDC.h"
#include "CString.h"

#include <vector>

class CXTPImageManagerIcon;
class CXTPTabManager;
class CXTPTabNavigateButton;

// One tab of a strip. Reference counted: the manager holds one reference
// while the item is in its array and releases it when the item leaves;
// whoever keeps the item longer (a click loop, a host) adds its own.
class CXTPTabManagerItem : public CCmdTarget
{
    DECLARE_DYNCREATE(CXTPTabManagerItem)

public:
    CXTPTabManagerItem() = default;
    ~CXTPTabManagerItem() override;

    // Stores the flag; a change re-lays the owner out.
    virtual void SetVisible(BOOL bVisible);
    // The item leaves its manager: its own buttons are deleted.
    virtual void OnRemoved();

    CString GetCaption() const;
    void SetCaption(LPCTSTR lpszCaption);
    CString GetTooltip() const { return m_strToolTip; }
    void SetTooltip(LPCTSTR lpszToolTip) { m_strToolTip = lpszToolTip; }
    // The colour the strip draws with: tint indexes resolved.
    COLORREF GetColor() const;
    void SetColor(COLORREF clr);
    // The stored value: an RGB colour or a tint index 0x1000000 + n.
    COLORREF GetColorValue() const { return m_clrItem; }
    void Select();
    void Remove();

    HWND GetHandle() const { return m_hWnd; }
    void SetHandle(HWND hWnd) { m_hWnd = hWnd; }
    void* GetData() const { return m_pData; }
    void SetData(void* pData) { m_pData = pData; }
    UINT_PTR GetImage() const { return m_nImage; }
    void SetImage(UINT_PTR nImage) { m_nImage = nImage; }
    BOOL IsVisible() const { return m_bVisible; }
    BOOL IsEnabled() const { return m_bEnabled; }
    void SetEnabled(BOOL bEnabled);
    BOOL IsClosable() const { return m_bClosable; }
    void SetClosable(BOOL bClosable) { m_bClosable = bClosable; }
    // -1 while the item belongs to no manager.
    int GetIndex() const { return m_nIndex; }
    CRect GetRect() const { return m_rcItem; }
    // Stores the rectangle and empties those of the item's buttons.
    void SetRect(CRect rc);
    int GetRow() const { return m_nRow; }
    void SetRow(int nRow) { m_nRow = nRow; }
    int GetLength() const { return m_nLength; }
    void SetLength(int nLength) { m_nLength = nLength; }
    int GetContentLength() const { return m_nContentLength; }
    void SetContentLength(int nLength) { m_nContentLength = nLength; }
    CXTPTabManager* GetTabManager() const { return m_pOwner; }
    BOOL IsSelected() const;
    BOOL IsHighlighted() const;
    BOOL IsPressed() const;
    BOOL IsFound() const { return m_bFound; }
    void SetFound(BOOL bFound) { m_bFound = bFound; }
    const std::vector<CXTPTabNavigateButton*>& GetButtons() const { return m_arrButtons; }

    // Draws the icon in the item's state; a square icon on a side strip is
    // turned a quarter when the paint manager rotates side icons.
    void DrawImage(CDC* pDC, CRect rc, CXTPImageManagerIcon* pIcon);
    // The quarter turn clockwise through two DIB sections; FALSE when they
    // cannot be made.
    BOOL DrawRotatedImage(CDC* pDC, CRect rc, CXTPImageManagerIcon* pIcon);

private:
    friend class CXTPTabManager;

    int m_nLength = 0;
    int m_nContentLength = 0;
    int m_nIndex = -1;
    BOOL m_bEnabled = TRUE;
    BOOL m_bVisible = TRUE;
    HWND m_hWnd = nullptr;
    UINT_PTR m_nImage = 0;
    void* m_pData = nullptr;
    CRect m_rcItem;
    CString m_strCaption;
    CString m_strToolTip;
    COLORREF m_clrItem = 0;
    CXTPTabManager* m_pOwner = nullptr;
    int m_nRow = 0;
    BOOL m_bClosable = TRUE;
    std::vector<CXTPTabNavigateButton*> m_arrButtons;  // owned
    BOOL m_bFound = FALSE;
};
