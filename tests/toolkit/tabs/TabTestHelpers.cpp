/*
 * Test support for the tab strip. It offers an off-screen 32-bit canvas whose pixels can be read
 * back or saved as an RGB PNG, and a popup test window that runs an injected action when it
 * receives WM_APP. It also offers a tab-manager host that lays itself out at once and records
 * repositions, redraws, clicks and navigate-button executions. Items added through the host carry
 * a length in their data pointer, which CFixedLengthAppearance returns as the item length. Small
 * helpers compare colours with a tolerance, pack mouse points and remove a waiting WM_QUIT, and a
 * scope object loads the Office 2007 look into the shared resource object and later clears it.
 */
#include "TabTestHelpers.h"

#include "CXTPDrawKit.h"
#include "CXTPOffice2007Resources.h"
#include "FrameworkTestHelpers.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// Defined at zero; each CCountedItem raises it on construction and lowers it on destruction, so a
// test can compare it before and after to see whether items were destroyed.
int CCountedItem::s_nLive = 0;

CTabCanvas::CTabCanvas(int cx, int cy, COLORREF clrFill) : m_cx(cx), m_cy(cy)
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = cx;
    // A negative height makes the DIB top-down, so row y starts at m_pBits[y * m_cx]; Pixel and
    // SavePng both index it that way.
    bmi.bmiHeader.biHeight = -cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    m_hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    m_pBits = static_cast<DWORD*>(pBits);
    m_dc.CreateCompatibleDC(nullptr);
    // The previous bitmap is kept so the destructor can select it back before deleting the DIB,
    // which must not be deleted while still selected into the DC.
    m_hOldBitmap = ::SelectObject(m_dc, m_hBitmap);
    m_dc.FillSolidRect(0, 0, cx, cy, clrFill);
}

CTabCanvas::~CTabCanvas()
{
    ::SelectObject(m_dc, m_hOldBitmap);
    ::DeleteObject(m_hBitmap);
}

// GdiFlush first, so drawing that GDI may still be batching has reached the bits before they are
// read.
COLORREF CTabCanvas::Pixel(int x, int y)
{
    ::GdiFlush();
    const DWORD dw = m_pBits[y * m_cx + x];
    // The DIB stores each pixel with blue in the low byte and red in bits 16 to 23, while a
    // COLORREF has red in the low byte. A stored 0x00112233 therefore becomes RGB(0x11, 0x22,
    // 0x33).
    return RGB((dw >> 16) & 0xFF, (dw >> 8) & 0xFF, dw & 0xFF);
}

bool CTabCanvas::SavePng(const char* lpszPath)
{
    ::GdiFlush();
    FILE* pFile = std::fopen(lpszPath, "wb");
    if (!pFile)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // One scan line of 3 bytes per pixel, refilled for each row; the DIB's alpha byte is dropped.
    std::vector<png_byte> row(static_cast<size_t>(m_cx) * 3);
    bool bOk = false;
    // If libpng hits an error after this, it jumps back to the setjmp, which then returns nonzero.
    // The block is skipped, bOk stays false, and the cleanup below still runs.
    if (png && info && !setjmp(png_jmpbuf(png)))
    {
        png_init_io(png, pFile);
        png_set_IHDR(png, info, static_cast<png_uint_32>(m_cx), static_cast<png_uint_32>(m_cy), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // Rows go out top to bottom, matching the top-down DIB, with each pixel reordered from
        // blue-green-red in memory to red-green-blue.
        for (int y = 0; y < m_cy; y++)
        {
            for (int x = 0; x < m_cx; x++)
            {
                const DWORD dw = m_pBits[y * m_cx + x];
                row[static_cast<size_t>(x) * 3] = static_cast<png_byte>((dw >> 16) & 0xFF);
                row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>((dw >> 8) & 0xFF);
                row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(dw & 0xFF);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        bOk = true;
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(pFile);
    return bOk;
}

// Gives up after 20000 ms by GetTickCount; the unsigned subtraction stays correct when the tick
// count wraps.
bool MakeForeground(HWND hWnd)
{
    const DWORD dwStart = ::GetTickCount();
    while (::GetTickCount() - dwStart < 20000)
    {
        if (IsTopLevelOwnerActive(hWnd))
            return true;
        ::SetForegroundWindow(hWnd);
        // Pumps messages so the activation that SetForegroundWindow triggers is processed before
        // checking again; it only sleeps 10 ms when the window is still not active.
        PumpUntilIdle();
        if (!IsTopLevelOwnerActive(hWnd))
            ::Sleep(10);
    }
    return false;
}

BOOL CTabTestWnd::CreateTestWindow(BOOL bVisible, DWORD dwExStyle)
{
    const DWORD dwStyle = WS_POPUP | (bVisible ? WS_VISIBLE : 0);
    // A 400 x 300 popup at (50, 50) with no parent and an empty title.
    if (!CreateEx(dwExStyle, TestWindowClass(), "", dwStyle, 50, 50, 400, 300, nullptr, nullptr))
        return FALSE;
    // A visible window that cannot become the foreground window fails creation, though the window
    // already exists.
    if (bVisible && !MakeForeground(m_hWnd))
        return FALSE;
    PumpUntilIdle();
    return TRUE;
}

LRESULT CTabTestWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // With no action set, WM_APP falls through to the default CWnd handling.
    if (message == WM_APP && m_onApp)
    {
        m_onApp();
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

CTestTabHost::CTestTabHost(CXTPTabPaintManager* pPaintManager, CRect rcControl)
    : m_rcControl(rcControl), m_pPaintManager(pPaintManager)
{
}

// Counts first, lays out at once rather than later, and only then runs the test's callback, so the
// callback sees the new layout.
void CTestTabHost::Reposition()
{
    m_nRepositions++;
    Layout();
    if (m_onReposition)
        m_onReposition();
}

void CTestTabHost::Layout()
{
    // A memory DC compatible with the screen serves as the measuring DC for the layout.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    m_pPaintManager->LayoutTabStrip(this, &dc, m_rcControl);
}

// Only counts; nothing is invalidated or painted.
void CTestTabHost::RedrawControl(const RECT*, BOOL)
{
    m_nRedraws++;
}

BOOL CTestTabHost::DrawIcon(CDC* pDC, CPoint pt, CXTPTabManagerItem* pItem, BOOL bDraw, CSize& szIcon)
{
    // Returning FALSE with m_bIcons off reports that the item has no icon.
    if (!m_bIcons)
        return FALSE;
    // Measuring calls (bDraw FALSE) only report that an icon exists; the square fills the full
    // szIcon size passed in.
    if (bDraw && pItem)
        pDC->FillSolidRect(pt.x, pt.y, szIcon.cx, szIcon.cy, m_clrIcon);
    return TRUE;
}

void CTestTabHost::OnItemClick(CXTPTabManagerItem* pItem)
{
    // Recorded before the base handling runs, so the event list keeps the order in which the calls
    // arrived.
    m_events.push_back(std::string("click ") + pItem->GetCaption().GetString());
    CXTPTabManager::OnItemClick(pItem);
}

void CTestTabHost::ExecuteNavigateButton(CXTPTabNavigateButton* pButton)
{
    m_events.push_back("execute " + std::to_string(pButton->GetId()));
    CXTPTabManager::ExecuteNavigateButton(pButton);
}

CXTPTabManagerItem* CTestTabHost::Add(LPCTSTR lpszCaption, int nLength)
{
    CXTPTabManagerItem* pItem = new CXTPTabManagerItem();
    pItem->SetCaption(lpszCaption);
    // The length rides in the data pointer as an integer; CFixedLengthAppearance::GetItemLength
    // casts it back. An item added with 80 is therefore laid out 80 long.
    pItem->SetData(reinterpret_cast<void*>(static_cast<INT_PTR>(nLength)));
    return AddItem(-1, pItem);
}

std::string CTestTabHost::Order() const
{
    std::string strOrder;
    for (CXTPTabManagerItem* pItem : GetItems())
    {
        // Captions A, B and C give "A B C"; an empty strip gives "".
        if (!strOrder.empty())
            strOrder += ' ';
        strOrder += pItem->GetCaption().GetString();
    }
    return strOrder;
}

int CFixedLengthAppearance::GetItemLength(CDC*, CXTPTabManagerItem* pItem)
{
    return static_cast<int>(reinterpret_cast<INT_PTR>(pItem->GetData()));
}

LPARAM PointParam(CPoint pt)
{
    // MAKELPARAM keeps only the low 16 bits of each coordinate, x in the low word and y in the
    // high word.
    return MAKELPARAM(pt.x, pt.y);
}

CPoint Centre(const CRect& rc)
{
    return rc.CenterPoint();
}

int TakeQuitMessage()
{
    MSG msg;
    // The WM_QUIT..WM_QUIT filter removes only a quit message and leaves every other waiting
    // message in the queue.
    if (::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        return static_cast<int>(msg.wParam);
    return -1;
}

int ColorDistance(COLORREF a, COLORREF b)
{
    // The largest single-channel difference: RGB(10, 20, 30) against RGB(13, 15, 30) gives max(3,
    // 5, 0) = 5.
    return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                     std::abs(GetBValue(a) - GetBValue(b))});
}

bool IsBetween(COLORREF c, COLORREF a, COLORREF b)
{
    // The range is widened by 2 on each side: a channel of 101 counts as between 103 and 200,
    // because the lower bound is 103 - 2 = 101.
    auto between = [](int v, int x, int y) { return v >= std::min(x, y) - 2 && v <= std::max(x, y) + 2; };
    return between(GetRValue(c), GetRValue(a), GetRValue(b)) && between(GetGValue(c), GetGValue(a), GetGValue(b)) &&
           between(GetBValue(c), GetBValue(a), GetBValue(b));
}

COffice2007LookScope::COffice2007LookScope()
{
    HMODULE hModule = ::LoadLibraryA("lantrove_tabs_look.dll");
    // If the module is not found, the resources are left as they were, and IsLoaded reports their
    // current state.
    if (hModule)
        GetOffice2007Resources()->SetHandle(hModule, "tablook.ini", TRUE);
}

COffice2007LookScope::~COffice2007LookScope()
{
    // A module without INI text: nothing is loaded.
    GetOffice2007Resources()->SetHandle(::GetModuleHandleA("kernel32.dll"));
}

bool COffice2007LookScope::IsLoaded() const
{
    // Converts the resource object's BOOL to bool; it reports the shared resources, not whether
    // this scope's own load succeeded.
    return GetOffice2007Resources()->IsLoaded() != FALSE;
}
