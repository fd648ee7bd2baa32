#pragma once

#include "CDC.h"
#include "CWnd.h"
#include "CXTPTabAppearanceSet.h"
#include "CXTPTabManager.h"
#include "CXTPTabPaintManager.h"

#include <functional>
#include <string>
#include <vector>

// A 32-bit top-down DIB section selected into a memory DC.
class CTabCanvas
{
public:
    CTabCanvas(int cx, int cy, COLORREF clrFill = RGB(0xFF, 0xFF, 0xFF));
    ~CTabCanvas();
    CTabCanvas(const CTabCanvas&) = delete;
    CTabCanvas& operator=(const CTabCanvas&) = delete;

    CDC* GetDC() { return &m_dc; }
    COLORREF Pixel(int x, int y);
    // An RGB PNG of the canvas.
    bool SavePng(const char* lpszPath);

private:
    CDC m_dc;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;
    DWORD* m_pBits = nullptr;
    int m_cx;
    int m_cy;
};

// Makes the window the foreground window and waits (a generous bound) until
// it is active; false when it did not become active.
bool MakeForeground(HWND hWnd);

// A top-level window whose WM_APP runs the test's action, for changes made
// while a tracking loop dispatches messages. A visible one is made the
// foreground window.
class CTabTestWnd : public CWnd
{
public:
    BOOL CreateTestWindow(BOOL bVisible, DWORD dwExStyle = 0);

    std::function<void()> m_onApp;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// A strip host that lays the strip out at once in its control rectangle on
// every Reposition and records what the strip asks of it.
class CTestTabHost : public CXTPTabManager
{
public:
    explicit CTestTabHost(CXTPTabPaintManager* pPaintManager, CRect rcControl = CRect(0, 0, 300, 60));

    CXTPTabPaintManager* GetPaintManager() const override { return m_pPaintManager; }
    void Reposition() override;
    void RedrawControl(const RECT* lpRect, BOOL bAnimate) override;
    // With m_bIcons every item has a 16 x 16 icon, drawn as a filled square.
    BOOL DrawIcon(CDC* pDC, CPoint pt, CXTPTabManagerItem* pItem, BOOL bDraw, CSize& szIcon) override;
    void OnItemClick(CXTPTabManagerItem* pItem) override;
    void ExecuteNavigateButton(CXTPTabNavigateButton* pButton) override;

    CXTPTabManagerItem* Add(LPCTSTR lpszCaption, int nLength = 0);
    void Layout();
    // Captions in array order, joined by spaces.
    std::string Order() const;

    CRect m_rcControl;
    int m_nRepositions = 0;
    int m_nRedraws = 0;
    BOOL m_bIcons = FALSE;
    COLORREF m_clrIcon = RGB(0x10, 0x80, 0x10);
    // "click <caption>" and "execute <id>", in order.
    std::vector<std::string> m_events;
    std::function<void()> m_onReposition;

private:
    CXTPTabPaintManager* m_pPaintManager;
};

// An appearance whose items are as long as their data says.
class CFixedLengthAppearance : public CXTPTabAppearanceStyle0
{
public:
    int GetItemLength(CDC* pDC, CXTPTabManagerItem* pItem) override;
};

// An item that counts the living items of its class.
class CCountedItem : public CXTPTabManagerItem
{
public:
    CCountedItem() { s_nLive++; }
    ~CCountedItem() override { s_nLive--; }
    static int s_nLive;
};

// The client point of the centre of a rectangle, as mouse-message lParam.
LPARAM PointParam(CPoint pt);
CPoint Centre(const CRect& rc);
// Removes a waiting WM_QUIT; its exit code, or -1 when none waits.
int TakeQuitMessage();
// Channel-wise distance of two colours.
int ColorDistance(COLORREF a, COLORREF b);
// Whether each channel of c lies between those of a and b (slack 2).
bool IsBetween(COLORREF c, COLORREF a, COLORREF b);

// Loads the Office 2007 look of the test module into the process-wide look
// resources; the destructor leaves them without a look again.
class COffice2007LookScope
{
public:
    COffice2007LookScope();
    ~COffice2007LookScope();
    COffice2007LookScope(const COffice2007LookScope&) = delete;
    COffice2007LookScope& operator=(const COffice2007LookScope&) = delete;
    bool IsLoaded() const;
};
