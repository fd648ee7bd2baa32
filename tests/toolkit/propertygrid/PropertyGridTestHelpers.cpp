/*
 * Supplies the fixture's host window, two row builders and the input helpers for the property grid
 * tests. CTestGridHost records every grid notification in arrival order and can refuse or rewrite
 * edits on request, and Codes filters that record. The input helpers inject real mouse and key
 * events with SendInput and then call Pump, so that each step's messages, and any they post, are
 * handled before the next step. DragQueued sends its later input from a second thread for presses
 * that enter a loop of their own. The point helpers turn an item's row into screen coordinates for
 * those events, and the last two read back screen pixels.
 */
#include "PropertyGridTestHelpers.h"

#include "AfxWindowMessages.h"
#include "CXTPPropertyGridView.h"
#include "FrameworkTestHelpers.h"
#include "PropertyGridTestIds.h"

#include <png.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <cstdio>
#include <memory>

BEGIN_MESSAGE_MAP(CTestGridHost, CWnd)
    ON_MESSAGE(XTPWM_PROPERTYGRID_NOTIFY, OnGridNotify)
END_MESSAGE_MAP()

BOOL CTestGridHost::CreateHost(int x, int y, int cx, int cy)
{
    // WS_EX_CONTROLPARENT makes the host a container whose children take part in dialog-style Tab
    // navigation; WS_CLIPCHILDREN keeps its painting off them.
    return CreateEx(WS_EX_CONTROLPARENT, TestWindowClass(), "grid host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, x, y,
                    cx, cy, nullptr, nullptr);
}

// Returns the recorded codes in arrival order, keeping only those in filter; an empty filter keeps
// them all. Duplicates are kept so a test can count them; filter {3} after two commits gives {3,
// 3}.
std::vector<WPARAM> CTestGridHost::Codes(std::initializer_list<WPARAM> filter) const
{
    std::vector<WPARAM> codes;
    for (const Notification& n : m_notifications)
    {
        if (filter.size() == 0 || std::find(filter.begin(), filter.end(), n.nCode) != filter.end())
            codes.push_back(n.nCode);
    }
    return codes;
}

// The code is in wParam. lParam is the item itself for the simple codes, and a
// PropertyGridEditNotify for the three edit codes, whose bCancel and strValue the host may set
// before returning. Other codes are recorded with no item.
LRESULT CTestGridHost::OnGridNotify(WPARAM wParam, LPARAM lParam)
{
    Notification n = {wParam, lParam, nullptr, CString()};
    // The cast is dereferenced only in the edit cases.
    auto* pEdit = reinterpret_cast<PropertyGridEditNotify*>(lParam);
    switch (wParam)
    {
    case XTP_PGN_SELECTION_CHANGED:
    case XTP_PGN_ITEMVALUE_CHANGED:
    case XTP_PGN_ITEMEXPANDCHANGED:
    case XTP_PGN_DBLCLICK:
    case XTP_PGN_RCLICK:
        n.pItem = reinterpret_cast<CXTPPropertyGridItem*>(lParam);
        break;
    case XTP_PGN_REQUESTEDIT:
        n.pItem = pEdit->pItem;
        // Setting bCancel here refuses to start the edit.
        pEdit->bCancel = m_bRefuseRequest;
        break;
    case XTP_PGN_AFTEREDIT:
        n.pItem = pEdit->pItem;
        // The value is recorded before any replacement, so the record shows what the user
        // committed.
        n.strValue = pEdit->strValue;
        pEdit->bCancel = m_bRefuseCommit;
        if (!m_strReplaceCommit.IsEmpty())
            pEdit->strValue = m_strReplaceCommit;
        break;
    case XTP_PGN_CANCELEDIT:
        n.pItem = pEdit->pItem;
        break;
    default:
        break;
    }
    // Recorded before the callback runs, so a callback finds its own notification already in the
    // list.
    m_notifications.push_back(n);
    if (wParam == XTP_PGN_ITEMVALUE_CHANGED && m_onValueChanged)
        m_onValueChanged(n);
    return 0;
}

namespace {

// Adds an item with both an edit and a combo button, and adds each choice as a constraint; an
// empty list still gives it the button.
CXTPPropertyGridItem* AddChoiceItem(CXTPPropertyGridItem* pCategory, UINT nID, LPCTSTR lpszValue,
                                    std::initializer_list<LPCTSTR> choices)
{
    CXTPPropertyGridItem* pItem = pCategory->AddChildItem(new CXTPPropertyGridItem(nID, lpszValue));
    for (LPCTSTR lpszChoice : choices)
        pItem->GetConstraints()->AddConstraint(lpszChoice, 0, -1);
    pItem->SetFlags(xtpGridItemHasEdit | xtpGridItemHasComboButton);
    return pItem;
}

// Mask and literal for the field name; the literal's underscores match the prompt character passed
// with them.
const char kNameMask[] = "LAAAAAAAAAAAAAAAAAAAAAAAA";
const char kNameLiteral[] = "_________________________";

} // namespace

// Builds one expanded category of five items: three choice items and two text items. The text
// items are filled and made read-only after the category is expanded.
void BuildProjectGrid(CXTPPropertyGrid& grid)
{
    CXTPPropertyGridItem* pCategory = grid.GetGridView().AddCategory("Protocol Settings");
    CXTPPropertyGridItem* pName = pCategory->AddChildItem(new CXTPPropertyGridItem(IDS_PROJECT_NAME, ""));
    AddChoiceItem(pCategory, IDS_BASED_PROTOCOL, "TCP", {"TCP", "UDP"});
    AddChoiceItem(pCategory, IDS_TARGET_PLATFORM, "Windows", {"Windows", "Unix(Linux)"});
    AddChoiceItem(pCategory, IDS_LIBRARY_TYPE, "dll library", {"dll library", "static library"});
    CXTPPropertyGridItem* pLocation = pCategory->AddChildItem(new CXTPPropertyGridItem(IDS_LOCATION, ""));
    pCategory->Expand();
    pName->SetValue("demo");
    pName->SetReadOnly(TRUE);
    pLocation->SetValue("C:\\protocols\\demo");
    pLocation->SetReadOnly(TRUE);
}

// Builds one expanded category of eleven items: a masked name, choice items, two plain items and a
// masked tag. Read-only is applied at the end, with four choice items found again by id, so each
// of those ids must be among the items added above.
void BuildFieldGrid(CXTPPropertyGrid& grid)
{
    // The category is added by id through the grid, not by caption through the view.
    CXTPPropertyGridItem* pCategory = grid.AddCategory(IDS_FIELD_SETTINGS);
    CXTPPropertyGridItem* pName = pCategory->AddChildItem(new CXTPPropertyGridItem(IDS_FIELD_NAME, ""));
    pName->SetMask(kNameMask, kNameLiteral, '_');
    AddChoiceItem(pCategory, IDS_FIELD_UNIT, "byte", {"byte", "bit", "TLV"});
    AddChoiceItem(pCategory, IDS_FIELD_DATATYPE, "unsigned int",
                  {"unsigned int", "signed int", "signed char", "unsigned char", "signed short int",
                   "unsigned short int", "signed int64", "unsigned int64", "char []", "char *"});
    CXTPPropertyGridItem* pMaxLength = pCategory->AddChildItem(new CXTPPropertyGridItem(IDS_FIELD_MAXLENGTH, ""));
    CXTPPropertyGridItem* pMaxCount = pCategory->AddChildItem(new CXTPPropertyGridItem(IDS_FIELD_MAXCOUNT, ""));
    AddChoiceItem(pCategory, IDS_FIELD_RELATEDCOUNT, "", {});
    AddChoiceItem(pCategory, IDS_FIELD_ATTRIBUTE, "fix length", {"fix length", "variant length"});
    AddChoiceItem(pCategory, IDS_FIELD_VARIANT, "separated by binary 0",
                  {"separated by binary 0", "select a related field",
                   "select a related field,additional binary 0 at end"});
    AddChoiceItem(pCategory, IDS_FIELD_RELATEDLENGTH, "", {});
    AddChoiceItem(pCategory, IDS_FIELD_TYPE, "normal data",
                  {"normal data", "header length", "body length", "total length", "packet type"});
    CXTPPropertyGridItem* pTag = pCategory->AddChildItem(new CXTPPropertyGridItem(IDS_FIELD_TAG, ""));
    pTag->SetMask("0xHHHHHHHH", "0x________", '_');
    pCategory->Expand();
    // A "byte" field of type "unsigned int": its size is fixed and it has no tag.
    pMaxLength->SetValue("4");
    for (CXTPPropertyGridItem* pItem : {pMaxLength, pMaxCount})
        pItem->SetReadOnly(TRUE);
    for (UINT nID : {IDS_FIELD_RELATEDCOUNT, IDS_FIELD_ATTRIBUTE, IDS_FIELD_VARIANT, IDS_FIELD_RELATEDLENGTH})
        grid.GetGridView().GetCategories()->FindItemById(nID)->SetReadOnly(TRUE);
}

// Drains the queue three times with short sleeps in between, then once more, so that messages
// posted while handling others, and input SendInput has not yet delivered, are handled before the
// caller checks any state.
void Pump()
{
    for (int i = 0; i < 3; ++i)
    {
        PumpUntilIdle();
        ::Sleep(5);
    }
    PumpUntilIdle();
}

namespace {

void SendMouse(DWORD dwFlags)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = dwFlags;
    ::SendInput(1, &input, sizeof(input));
}

void SendKey(WORD vk, BOOL bDown)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = bDown ? 0 : KEYEVENTF_KEYUP;
    ::SendInput(1, &input, sizeof(input));
}

} // namespace

namespace {

// MOUSEEVENTF_ABSOLUTE takes 0..65535 across the primary screen, so each coordinate is scaled by
// 65536 over the screen size and raised by one. On a 1920-pixel-wide screen x = 960 gives 32768 +
// 1 = 32769. Negative coordinates are clamped to 0.
INPUT MoveInput(CPoint ptScreen)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(std::max(0, static_cast<int>(ptScreen.x)), 65536, ::GetSystemMetrics(SM_CXSCREEN)) + 1;
    input.mi.dy = MulDiv(std::max(0, static_cast<int>(ptScreen.y)), 65536, ::GetSystemMetrics(SM_CYSCREEN)) + 1;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return input;
}

} // namespace

void MoveCursorTo(CPoint ptScreen)
{
    INPUT input = MoveInput(ptScreen);
    ::SendInput(1, &input, sizeof(input));
    Pump();
}

// Presses the left button at ptFrom, then lets a second thread send the moves, an optional Escape
// press and release, and finally the release, 40 ms apart. This thread keeps pumping until the
// sender is done, so whichever loop the press enters here keeps receiving that input.
void DragQueued(CPoint ptFrom, std::initializer_list<CPoint> moves, BOOL bEscape)
{
    MoveCursorTo(ptFrom);
    std::vector<INPUT> inputs;
    for (CPoint pt : moves)
        inputs.push_back(MoveInput(pt));
    if (bEscape)
    {
        INPUT key = {};
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = VK_ESCAPE;
        inputs.push_back(key);
        key.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(key);
    }
    INPUT button = {};
    button.type = INPUT_MOUSE;
    button.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    inputs.push_back(button);
    // The press may start a loop of its own on this thread: the rest of the
    // input comes from another thread, a step at a time, while this one pumps.
    std::atomic<bool> bDone{false};
    // The lambda captures inputs and bDone by reference; the join below keeps both alive while it
    // runs.
    std::thread sender([&]() {
        for (INPUT& input : inputs)
        {
            ::Sleep(40);
            ::SendInput(1, &input, sizeof(INPUT));
        }
        ::Sleep(40);
        // Set after one more pause, so the final release has been delivered before the pumping
        // loop stops.
        bDone = true;
    });
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    while (!bDone)
        Pump();
    sender.join();
    Pump();
}

void ClickAt(CPoint ptScreen)
{
    MoveCursorTo(ptScreen);
    // The press is handled before the release arrives, as with a hand on the mouse.
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    Pump();
    SendMouse(MOUSEEVENTF_LEFTUP);
    Pump();
}

void ClickThenMoveAwayQueued(CPoint ptClick, CPoint ptAway)
{
    // All four inputs go in one SendInput call and are queued together, so by the time the grid
    // handles the press the cursor has already moved to ptAway.
    INPUT inputs[4] = {MoveInput(ptClick), {}, {}, MoveInput(ptAway)};
    for (DWORD dwFlags : {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP})
    {
        // Slots 1 and 2 take the press and the release, between the two moves.
        INPUT& button = inputs[dwFlags == MOUSEEVENTF_LEFTDOWN ? 1 : 2];
        button.type = INPUT_MOUSE;
        button.mi.dwFlags = dwFlags;
    }
    ::SendInput(4, inputs, sizeof(INPUT));
    Pump();
}

// Two press and release pairs at one point, pumping after each; they count as a double-click only
// if they arrive within the system's double-click time.
void DoubleClickAt(CPoint ptScreen)
{
    MoveCursorTo(ptScreen);
    for (int i = 0; i < 2; ++i)
    {
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        Pump();
        SendMouse(MOUSEEVENTF_LEFTUP);
        Pump();
    }
}

// Modifiers go down before the key and come up in reverse order, so the key is seen with them
// held.
void PressKey(WORD vk, BOOL bShift, BOOL bAlt)
{
    if (bShift)
        SendKey(VK_SHIFT, TRUE);
    if (bAlt)
        SendKey(VK_MENU, TRUE);
    SendKey(vk, TRUE);
    SendKey(vk, FALSE);
    if (bAlt)
        SendKey(VK_MENU, FALSE);
    if (bShift)
        SendKey(VK_SHIFT, FALSE);
    Pump();
}

void TypeText(const char* lpszText)
{
    for (; *lpszText; ++lpszText)
    {
        // VkKeyScanA gives the key in the low byte and the shift state in the high byte; only the
        // Shift bit is used, so 'A' sends Shift+A while digits and lowercase letters go unshifted.
        SHORT scan = ::VkKeyScanA(*lpszText);
        PressKey(static_cast<WORD>(LOBYTE(scan)), (HIBYTE(scan) & 1) != 0);
    }
}

CPoint NamePoint(CXTPPropertyGridItem* pItem)
{
    CXTPPropertyGridView* pView = pItem->GetGridView();
    CRect rc = pItem->GetItemRect();
    // The x is half the divider position plus 10, inside the name column; the y is the row's
    // vertical center.
    CPoint pt(pView->GetDividerPos() / 2 + 10, rc.CenterPoint().y);
    pView->ClientToScreen(&pt);
    return pt;
}

CPoint ValuePoint(CXTPPropertyGridItem* pItem)
{
    CXTPPropertyGridView* pView = pItem->GetGridView();
    CRect rc = pItem->GetItemRect();
    // 40 pixels right of the divider, inside the value column.
    CPoint pt(pView->GetDividerPos() + 40, rc.CenterPoint().y);
    pView->ClientToScreen(&pt);
    return pt;
}

// Reads one pixel through the whole screen's DC.
COLORREF ScreenPixel(CPoint ptScreen)
{
    HDC hDC = ::GetDC(nullptr);
    COLORREF clr = ::GetPixel(hDC, ptScreen.x, ptScreen.y);
    ::ReleaseDC(nullptr, hDC);
    return clr;
}

// Copies the window's area of the screen, pixel by pixel, into 8-bit RGB rows and writes them as a
// PNG. Returns FALSE for an empty rectangle, a file that can't be opened or a libpng error.
BOOL SaveWindowPng(HWND hWnd, const char* lpszFileName)
{
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    int cx = rc.right - rc.left;
    int cy = rc.bottom - rc.top;
    if (cx <= 0 || cy <= 0)
        return FALSE;
    HDC hScreen = ::GetDC(nullptr);
    std::vector<png_byte> rows(static_cast<size_t>(cx) * cy * 3);
    for (int y = 0; y < cy; ++y)
    {
        for (int x = 0; x < cx; ++x)
        {
            COLORREF clr = ::GetPixel(hScreen, rc.left + x, rc.top + y);
            // Rows are packed with no padding: pixel (x, y) starts at byte (y * cx + x) * 3.
            png_byte* p = &rows[(static_cast<size_t>(y) * cx + x) * 3];
            p[0] = GetRValue(clr);
            p[1] = GetGValue(clr);
            p[2] = GetBValue(clr);
        }
    }
    ::ReleaseDC(nullptr, hScreen);

    FILE* pFile = std::fopen(lpszFileName, "wb");
    if (!pFile)
        return FALSE;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    BOOL bResult = FALSE;
    // libpng reports errors by longjmp back to this setjmp, which then returns nonzero and leaves
    // bResult FALSE.
    if (png && info && !setjmp(png_jmpbuf(png)))
    {
        png_init_io(png, pFile);
        png_set_IHDR(png, info, static_cast<png_uint_32>(cx), static_cast<png_uint_32>(cy), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < cy; ++y)
            png_write_row(png, &rows[static_cast<size_t>(y) * cx * 3]);
        png_write_end(png, nullptr);
        bResult = TRUE;
    }
    // Frees whichever of the two structures was created.
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    std::fclose(pFile);
    return bResult;
}
