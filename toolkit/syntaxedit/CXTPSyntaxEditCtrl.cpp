/*
 * Provides an edit window for syntax-colored text that works over a shared buffer manager. It
 * keeps the caret, the selection, the top row and the horizontal offset, and turns window messages
 * into buffer edits. Each edit goes to the buffer first. OnEditRange then cuts the screen cache
 * and tells the parse engine, the widest-row record and the scroll bars are updated, and the owner
 * window is told through WM_NOTIFY records. Painting goes row by row through the draw manager into
 * two off-screen bitmaps, one for the margin and one for the text. Parse and buffer events arrive
 * through the sink set up in Create, and redraws during a parse are throttled by recent paint
 * times.
 */
#include "CXTPSyntaxEditCtrl.h"

#include "AfxWindowMessages.h"
#include "CDC.h"
#include "CMemFile.h"
#include "CSplitterWnd.h"
#include "CView.h"
#include "CWaitCursor.h"
#include "CXTPSyntaxEditBufferManager.h"
#include "CXTPSyntaxEditDrawManager.h"
#include "CXTPSyntaxEditParseEngine.h"
#include "CXTPSyntaxEditScreenSchema.h"
#include "CXTPSyntaxEditTextStream.h"
#include "XTPSyntaxEditCodePage.h"
#include "XTPSyntaxEditProfile.h"

#include <algorithm>
#include <climits>
#include <cstring>

IMPLEMENT_DYNCREATE(CXTPSyntaxEditCtrl, CWnd)

namespace
{
// The constructor registers the window class under this name and Create passes the same name to
// CreateEx, so the two must stay equal.
const char s_szClassName[] = "ZelkorSyntaxEditor";
// Profile section that ReadBool and WriteBool use for every setting.
const char s_szSettings[] = "Settings";
// Timer IDs that OnTimer tells apart. GoToLine starts kTimerSelect, and OnParseEvent starts
// kTimerParseRedraw for a delayed repaint during a parse.
const UINT_PTR kTimerSelect = 100;
const UINT_PTR kTimerParseRedraw = 200;
// Bytes that end a word for whole-word search in MatchInRow. Any byte not listed, letters and
// digits among them, counts as part of a word.
const char s_szWordDelimiters[] = "() \t<>{}:;,.=%\"'!@#$^&*-\\|[]/?";

// The profile's "Settings" value of the key, or the default.
BOOL ReadBool(LPCTSTR lpszKey, BOOL bDefault)
{
    // Without a profile the default comes back unchanged. With one, the default is stored as 1 or
    // 0, and any nonzero value read back gives TRUE.
    CXTPSyntaxEditProfile* pProfile = XTPGetSyntaxEditProfile();
    return pProfile ? (pProfile->GetProfileInt(s_szSettings, lpszKey, bDefault ? 1 : 0) != 0) : bDefault;
}

// Returns TRUE when bSave is FALSE, so a setter called without saving reports success. When
// saving, it returns FALSE if there is no profile or the write fails.
BOOL WriteBool(LPCTSTR lpszKey, BOOL bValue, BOOL bSave)
{
    if (!bSave)
        return TRUE;
    CXTPSyntaxEditProfile* pProfile = XTPGetSyntaxEditProfile();
    return pProfile && pProfile->WriteProfileInt(s_szSettings, lpszKey, bValue ? 1 : 0);
}

// The '\0' test is needed because strchr also finds the string's terminating NUL. Without it,
// every NUL byte would count as a delimiter.
BOOL IsWordDelimiter(char ch) { return ch != '\0' && std::strchr(s_szWordDelimiters, ch) != nullptr; }

// The characters of a and b (one character each, of equal byte length)
// compare equal; single-byte letters without regard to case when asked.
BOOL SameChar(const char* a, const char* b, int nBytes, BOOL bMatchCase)
{
    // A multi-byte character is compared byte for byte, so case folding applies only to
    // single-byte characters.
    if (nBytes != 1)
        return std::memcmp(a, b, static_cast<size_t>(nBytes)) == 0;
    if (*a == *b)
        return TRUE;
    if (bMatchCase)
        return FALSE;
    // Case is folded on one-character copies, so the row and search text are never changed. For
    // example 'q' and 'Q' both become 'Q' and compare equal.
    char ca[2] = {*a, 0}, cb[2] = {*b, 0};
    ::CharUpperBuffA(ca, 1);
    ::CharUpperBuffA(cb, 1);
    return ca[0] == cb[0];
}
}  // namespace

// Returns the running executable's directory with its trailing backslash, so a file name can be
// appended directly. It returns an empty string when the path holds no backslash.
CString GetModuleDirectory()
{
    char szPath[MAX_PATH] = {};
    DWORD nLength = ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    // GetModuleFileNameA returns the buffer size when it truncates, and the min keeps the length
    // inside the buffer in that case.
    CString strPath(szPath, static_cast<int>(std::min<DWORD>(nLength, MAX_PATH)));
    int nSlash = strPath.ReverseFind('\\');
    return nSlash >= 0 ? strPath.Left(nSlash + 1) : CString();
}

// Most handlers are bound with ON_MESSAGE and read WPARAM and LPARAM themselves. Only the handlers
// above WM_CHAR use the typed MFC macros.
BEGIN_MESSAGE_MAP(CXTPSyntaxEditCtrl, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_CHAR, OnChar)
    ON_MESSAGE(WM_VSCROLL, OnVScroll)
    ON_MESSAGE(WM_HSCROLL, OnHScroll)
    ON_MESSAGE(WM_MOUSEWHEEL, OnMouseWheel)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
    ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
    ON_MESSAGE(WM_LBUTTONDOWN, OnLButtonDown)
    ON_MESSAGE(WM_MOUSEMOVE, OnMouseMove)
    ON_MESSAGE(WM_LBUTTONUP, OnLButtonUp)
    ON_MESSAGE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
    ON_MESSAGE(WM_RBUTTONDOWN, OnRButtonDown)
    ON_MESSAGE(WM_RBUTTONDBLCLK, OnRButtonDown)  // a quick second press is still a press
    ON_MESSAGE(WM_CONTEXTMENU, OnContextMenu)
    ON_MESSAGE(WM_SETCURSOR, OnSetCursor)
    ON_MESSAGE(WM_CAPTURECHANGED, OnCaptureChanged)
    ON_MESSAGE(WM_COMMAND, OnDropCommand)
    ON_MESSAGE(WM_KEYUP, OnKeyUp)
    ON_MESSAGE(WM_SYSKEYDOWN, OnSysKeyDown)
    ON_MESSAGE(WM_ACTIVATE, OnActivate)
    ON_MESSAGE(WM_SHOWWINDOW, OnShowWindow)
END_MESSAGE_MAP()

CXTPSyntaxEditCtrl::CXTPSyntaxEditCtrl()
{
    // Profile values replace the member defaults before any window exists. Create later overwrites
    // the two scroll-bar flags with its own arguments.
    ReadSettings();
    WNDCLASSA wc = {};
    // CS_DBLCLKS is needed for the double-click messages in the message map to arrive at all.
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursorA(nullptr, IDC_IBEAM);
    wc.lpszClassName = s_szClassName;
    AfxRegisterClass(&wc);
    // Default configuration path: SyntaxEdit.ini beside the executable. Create applies it only
    // when the buffer has no configuration file yet.
    m_strConfigFile = GetModuleDirectory() + "SyntaxEdit.ini";
}

// Teardown order matters. The parse thread stops first so no more parse events fire, then the sink
// is unadvised so no callback reaches a dying object. Cached screen blocks are released, the
// window is destroyed, and the buffer reference goes last because the earlier steps still use the
// buffer.
CXTPSyntaxEditCtrl::~CXTPSyntaxEditCtrl()
{
    if (m_pBuffer && m_pBuffer->GetParseEngine())
        m_pBuffer->GetParseEngine()->StopParseThread();
    m_sink.UnadviseAll();
    EmptyScreenCache();
    if (GetSafeHwnd())
        DestroyWindow();
    if (m_pBuffer)
        m_pBuffer->InternalRelease();
    m_pBuffer = nullptr;
}

BOOL CXTPSyntaxEditCtrl::Create(CWnd* pParent, BOOL bHorzScroll, BOOL bVertScroll,
                                CXTPSyntaxEditBufferManager* pBuffer, UINT nID)
{
    // A buffer supplied by the caller gets one more reference, so the destructor's InternalRelease
    // leaves the caller's own reference intact.
    if (pBuffer)
    {
        pBuffer->InternalAddRef();
    }
    else
    {
        pBuffer = new CXTPSyntaxEditBufferManager;
    }
    // A buffer left from an earlier Create is released before it is replaced, so calling Create
    // again does not leak it.
    if (m_pBuffer)
        m_pBuffer->InternalRelease();
    m_pBuffer = pBuffer;
    // An empty configuration on the buffer gets the control's default path. A buffer that already
    // has one keeps it.
    if (m_pBuffer->GetConfigFile().IsEmpty())
        SetConfigFile(m_strConfigFile);
    m_bVertScrollBar = bVertScroll;
    m_bHorzScrollBar = bHorzScroll;
    m_pOwner = pParent;

    DWORD dwStyle = WS_CHILD | WS_VISIBLE | (bVertScroll ? WS_VSCROLL : 0) | (bHorzScroll ? WS_HSCROLL : 0);
    // The window starts with an empty rectangle and is sized later by its parent. On failure
    // m_pBuffer stays set and no sink is advised.
    if (!CreateEx(WS_EX_ACCEPTFILES, s_szClassName, nullptr, dwStyle, CRect(0, 0, 0, 0), pParent, nID))
        return FALSE;
    // With a null LOGFONT the font is not changed. The call only measures the current text font
    // into m_tm now that a window exists.
    SetFont(nullptr, FALSE);
    m_bCaretCreated = TRUE;
    // The auto-complete window object is made once and reused across Create calls. m_pAutoComplete
    // points at it only when creation succeeds and no other auto-complete target was already set.
    if (!m_pAutoCompleteWnd)
        m_pAutoCompleteWnd = std::make_unique<CXTPSyntaxEditAutoCompleteWnd>();
    if (m_pAutoCompleteWnd->Create(this) && !m_pAutoComplete)
        m_pAutoComplete = m_pAutoCompleteWnd.get();

    // Clearing the sink first keeps a repeated Create from subscribing each handler twice.
    m_sink.UnadviseAll();
    if (CXTPSyntaxEditParseEngine* pEngine = m_pBuffer->GetParseEngine())
    {
        // The three parse-engine notifications all go to OnParseEvent, which throttles the redraws
        // they cause.
        for (XTP_NOTIFY_CODE code : {xtpEditOnParserStarted, xtpEditOnTextBlockParsed, xtpEditOnParserEnded})
            m_sink.Advise(pEngine->GetConnection(), code, this, &CXTPSyntaxEditCtrl::OnParseEvent);
    }
    // Buffer notifications 10, 11 and 12 all go to OnSchemeEvent, which drops the screen cache and
    // repaints.
    for (XTP_NOTIFY_CODE code : {10, 11, 12})
        m_sink.Advise(m_pBuffer->GetConnection(), code, this, &CXTPSyntaxEditCtrl::OnSchemeEvent);
    // The widest row is unknown for the new buffer, so the next GetMaxRowWidth scans every row.
    m_bMaxWidthStale = TRUE;
    return TRUE;
}

int CXTPSyntaxEditCtrl::OnCreate(LPCREATESTRUCTA)
{
    // Default processing runs first so the window is fully created before the tooltip is attached
    // to it.
    Default();
    m_tooltip.Create(this);
    return 0;
}

// Settings.

BOOL CXTPSyntaxEditCtrl::ReadSettings()
{
    // Without a profile nothing changes and FALSE comes back. Otherwise each setting falls back to
    // its current member value when the key is missing.
    if (!XTPGetSyntaxEditProfile())
        return FALSE;
    m_bVertScrollBar = ReadBool("VScrollBar", m_bVertScrollBar);
    m_bHorzScrollBar = ReadBool("HScrollBar", m_bHorzScrollBar);
    m_bSyntaxColor = ReadBool("SyntaxColor", m_bSyntaxColor);
    m_bAutoIndent = ReadBool("AutoIndent", m_bAutoIndent);
    m_bSelMargin = ReadBool("SelMargin", m_bSelMargin);
    m_bLineNumbers = ReadBool("LineNumbers", m_bLineNumbers);
    m_bWideCaret = ReadBool("WideCaret", m_bWideCaret);
    m_bTabWithSpace = ReadBool("TabWithSpace", m_bTabWithSpace);
    return TRUE;
}

// The flags are always stored. The window style changes only for the control's own bars, and the
// profile is written only when bSave is set.
BOOL CXTPSyntaxEditCtrl::SetScrollBars(BOOL bHorz, BOOL bVert, BOOL bSave)
{
    m_bHorzScrollBar = bHorz;
    m_bVertScrollBar = bVert;
    // The owner's bars are the owner's to show: the control grows none.
    if (GetSafeHwnd() && !UsesOwnerScrollBars())
    {
        // ModifyStyle removes the style when the bar is off and adds it when on. SWP_FRAMECHANGED
        // makes the non-client area be laid out again, so the bar appears or goes at once.
        ModifyStyle(bHorz ? 0 : WS_HSCROLL, bHorz ? WS_HSCROLL : 0, SWP_FRAMECHANGED);
        ModifyStyle(bVert ? 0 : WS_VSCROLL, bVert ? WS_VSCROLL : 0, SWP_FRAMECHANGED);
    }
    // Both writes are attempted even when the first fails, and the result is TRUE only if both
    // succeed.
    BOOL bHorzSaved = WriteBool("HScrollBar", bHorz, bSave);
    BOOL bVertSaved = WriteBool("VScrollBar", bVert, bSave);
    return bHorzSaved && bVertSaved;
}

// Only the flag is stored. It takes effect through m_nFillTabs and m_nFillSpaces when InsertString
// writes the pending indent.
BOOL CXTPSyntaxEditCtrl::SetAutoIndent(BOOL bAutoIndent, BOOL bSave)
{
    m_bAutoIndent = bAutoIndent;
    return WriteBool("AutoIndent", bAutoIndent, bSave);
}

BOOL CXTPSyntaxEditCtrl::SetTabWithSpace(BOOL bTabWithSpace, BOOL bSave)
{
    m_bTabWithSpace = bTabWithSpace;
    return WriteBool("TabWithSpace", bTabWithSpace, bSave);
}

// The caret is rebuilt only when the flag really changes and the control has focus. PlaceCaret
// recreates it at the width UpdateCaret chooses.
BOOL CXTPSyntaxEditCtrl::SetWideCaret(BOOL bWideCaret, BOOL bSave)
{
    if (m_bWideCaret != bWideCaret)
    {
        m_bWideCaret = bWideCaret;
        if (m_bFocused)
            PlaceCaret();
    }
    return WriteBool("WideCaret", bWideCaret, bSave);
}

BOOL CXTPSyntaxEditCtrl::SetSelMargin(BOOL bSelMargin, BOOL bSave)
{
    // The margin width changes where the text starts. RecalcLeftMargin moves m_nTextLeft, and the
    // whole window repaints with erase.
    m_bSelMargin = bSelMargin;
    RecalcLeftMargin();
    m_nRedrawRow = -1;
    if (GetSafeHwnd())
    {
        PlaceCaret();
        Invalidate(TRUE);
    }
    return WriteBool("SelMargin", bSelMargin, bSave);
}

BOOL CXTPSyntaxEditCtrl::SetLineNumbers(BOOL bLineNumbers, BOOL bSave)
{
    // A new line-number column shifts the text, so EnsureVisible is used here. It can also scroll
    // horizontally to keep the caret column on screen.
    m_bLineNumbers = bLineNumbers;
    RecalcLeftMargin();
    if (GetSafeHwnd())
        EnsureVisible(m_nCurRow, m_nCurCol, TRUE, FALSE);
    return WriteBool("LineNumbers", bLineNumbers, bSave);
}

BOOL CXTPSyntaxEditCtrl::SetSyntaxColor(BOOL bSyntaxColor, BOOL bSave)
{
    m_bSyntaxColor = bSyntaxColor;
    // Cached screen blocks were parsed under the old mode, so they are dropped before the buffer
    // is switched.
    EmptyScreenCache();
    if (m_pBuffer)
        m_pBuffer->SetSyntaxColor(bSyntaxColor);
    if (GetSafeHwnd())
        Invalidate(FALSE);
    return WriteBool("SyntaxColor", bSyntaxColor, bSave);
}

// Without a buffer the tab size is 4.
int CXTPSyntaxEditCtrl::GetTabSize() const { return m_pBuffer ? m_pBuffer->GetTabSize() : 4; }

// A size below 1 is refused. The buffer decides whether the new size is stored and saved.
BOOL CXTPSyntaxEditCtrl::SetTabSize(int nTabSize, BOOL bSave)
{
    if (!m_pBuffer || nTabSize < 1)
        return FALSE;
    BOOL bResult = m_pBuffer->SetTabSize(nTabSize, bSave);
    // The caret keeps its character position and its column is recomputed, because tabs now expand
    // to another width. The widest row in columns changes for the same reason.
    m_nCurCol = CharPosToColumn(m_nCurRow, m_nCurCharPos);
    m_nPreferredCol = m_nCurCol;
    m_bMaxWidthStale = TRUE;
    if (GetSafeHwnd())
    {
        PlaceCaret();
        Invalidate(FALSE);
    }
    return bResult;
}

// With pLogFont null the font stays as it is. The call then only re-sends WM_SETFONT and measures
// the font again. Before the window exists, only the draw manager's font changes.
BOOL CXTPSyntaxEditCtrl::SetFont(const LOGFONTA* pLogFont, BOOL bSave)
{
    CXTPSyntaxEditDrawManager* pManager = GetSyntaxEditDrawManager();
    BOOL bResult = TRUE;
    if (pLogFont)
        bResult = pManager->SetFont(pLogFont, bSave);
    if (!GetSafeHwnd())
        return bResult;
    // WM_SETFONT is sent with FALSE, so the window does not repaint before the metrics below are
    // updated.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pManager->GetTextFont()->GetSafeHandle()), FALSE);
    {
        CClientDC dc(this);
        CFont* pOldFont = dc.SelectObject(pManager->GetTextFont());
        // The font is selected only long enough to read its metrics, and the DC's old font is
        // restored before the DC goes out of scope.
        dc.GetTextMetrics(&m_tm);
        dc.SelectObject(pOldFont);
    }
    // Row height is one pixel more than the font height. DrawPrintPage and GetPrintPageCount apply
    // the same rule.
    m_tm.tmHeight += 1;
    RecalcLeftMargin();
    m_nRedrawRow = -1;
    Invalidate(FALSE);
    return bResult;
}

LRESULT CXTPSyntaxEditCtrl::OnGetFont(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(GetSyntaxEditDrawManager()->GetTextFont()->GetSafeHandle());
}

// The path is stored even when it is rejected, and a null path is stored as empty. The buffer only
// sees a path that names an existing file, not a directory.
BOOL CXTPSyntaxEditCtrl::SetConfigFile(LPCTSTR lpszPath)
{
    m_strConfigFile = lpszPath ? lpszPath : "";
    if (!m_pBuffer || m_strConfigFile.IsEmpty())
        return FALSE;
    DWORD dwAttributes = ::GetFileAttributesA(m_strConfigFile);
    if (dwAttributes == INVALID_FILE_ATTRIBUTES || (dwAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return FALSE;
    return m_pBuffer->SetConfigFile(m_strConfigFile);
}

void CXTPSyntaxEditCtrl::CopySettingsFrom(CXTPSyntaxEditCtrl* pOther)
{
    // Nothing is copied from a control whose window does not exist.
    if (!pOther || !pOther->GetSafeHwnd())
        return;
    m_nCurRow = pOther->m_nCurRow;
    m_nCurCharPos = pOther->m_nCurCharPos;
    m_nCurCol = pOther->m_nCurCol;
    m_bSelMargin = pOther->m_bSelMargin;
    m_bLineNumbers = pOther->m_bLineNumbers;
    // The setter runs only on a real change, because it empties the screen cache and repaints.
    if (m_bSyntaxColor != pOther->m_bSyntaxColor)
        SetSyntaxColor(pOther->m_bSyntaxColor);
    m_bTabWithSpace = pOther->m_bTabWithSpace;
    m_bAutoIndent = pOther->m_bAutoIndent;
    RecalcLeftMargin();
    // The horizontal offset is reset rather than copied, and the scroll bars are then rebuilt for
    // this window's size.
    m_nHorzPos = 0;
    UpdateScrollBars();
}

// Rows, caret and selection.

int CXTPSyntaxEditCtrl::GetRowCount() const { return m_pBuffer ? m_pBuffer->GetRowCount() : 0; }

BOOL CXTPSyntaxEditCtrl::SetTopRow(int nRow)
{
    // Rows run from 1 to the row count. Only m_nTopRow is set here, with no repaint and no
    // scroll-bar update.
    if (nRow > GetRowCount() || nRow < 1)
        return FALSE;
    m_nTopRow = nRow;
    return TRUE;
}

void CXTPSyntaxEditCtrl::SetCurRow(int nRow)
{
    // The row is clamped to at least 1 and at most the row count, so an empty buffer gives row 1.
    // The scroll bars, which also refresh m_nFirstVisibleRow and m_nLastVisibleRow, are updated
    // only when the new row lies outside the last visible range.
    m_nCurRow = std::clamp(nRow, 1, std::max(1, GetRowCount()));
    if (m_nCurRow < m_nFirstVisibleRow || m_nCurRow > m_nLastVisibleRow)
        UpdateScrollBars();
}

void CXTPSyntaxEditCtrl::SetCaretCharPos(int nRow, int nCharPos)
{
    // There is no upper bound, so a position past the row's end is allowed. CharPosToColumn gives
    // each such position one column. Resetting m_nPreferredCol makes the next vertical move start
    // from this column.
    m_nCurRow = std::max(1, nRow);
    m_nCurCharPos = std::max(1, nCharPos);
    m_nCurCol = CharPosToColumn(m_nCurRow, m_nCurCharPos);
    m_nPreferredCol = m_nCurCol;
}

// CXTPSyntaxEditCaretTarget entry point: commands run by Undo and Redo place the caret through it.
void CXTPSyntaxEditCtrl::SetCaretPos(int nRow, int nCharPos) { SetCaretCharPos(nRow, nCharPos); }

void CXTPSyntaxEditCtrl::SetCurPos(int nRow, int nColumn, BOOL bCaretOnly, BOOL bUpdate)
{
    // The column is first snapped to a column the buffer maps back from a character offset. The
    // caret's character position is then derived from that snapped column.
    SetCurRow(nRow);
    m_nCurCol = SnapColumn(m_nCurRow, nColumn);
    m_nPreferredCol = m_nCurCol;
    m_nCurCharPos = ColumnToCharPos(m_nCurRow, m_nCurCol);
    // In caret-only mode with bUpdate FALSE the method returns before any scrolling, repainting or
    // notifying.
    if (bCaretOnly)
    {
        if (!bUpdate)
            return;
        EnsureVisible(m_nCurRow, m_nCurCol, FALSE, FALSE);
    }
    else
    {
        // Moving the caret this way ends any selection. The view is told to repaint only when a
        // selection was actually cleared.
        BOOL bCleared = m_bSelectionExist;
        if (bCleared)
            ClearSelection(TRUE);
        EnsureVisible(m_nCurRow, m_nCurCol, bCleared, bUpdate);
    }
    if (GetSafeHwnd())
        UpdateWindow();
    NotifyParentUpdate(3);
}

BOOL CXTPSyntaxEditCtrl::GetSelection(CXTPSyntaxEditRowCol& start, CXTPSyntaxEditRowCol& end) const
{
    if (!m_bSelectionExist)
        return FALSE;
    // Ordered copies: the anchor stays where the selection began, so that
    // extending it after a paint keeps the characters already selected.
    start = CXTPSyntaxEditRowCol(m_nSelStartRow, m_nSelStartCol);
    // The two ends are ordered by row, and by column only when they share a row. A column
    // selection spanning rows can therefore have a start column greater than its end column.
    // DeleteRange orders those columns itself in column mode.
    end = CXTPSyntaxEditRowCol(m_nSelEndRow, m_nSelEndCol);
    if (start.nLine > end.nLine)
        std::swap(start, end);
    if (start.nLine == end.nLine && start.nCol > end.nCol)
        std::swap(start.nCol, end.nCol);
    return TRUE;
}

BOOL CXTPSyntaxEditCtrl::SetSelection(int nStartRow, int nStartCol, int nEndRow, int nEndCol, BOOL bUpdate)
{
    int nRows = GetRowCount();
    // Both rows must lie in 1 through the row count, so a selection on an empty buffer always
    // fails.
    if (nStartRow < 1 || nEndRow < 1 || nStartRow > nRows || nEndRow > nRows)
        return FALSE;
    m_nSelStartRow = nStartRow;
    m_nSelStartCol = SnapColumn(nStartRow, nStartCol);
    m_nSelEndRow = nEndRow;
    m_nSelEndCol = SnapColumn(nEndRow, nEndCol);
    m_bSelectionExist = TRUE;
    // The caret goes to the later end.
    BOOL bEndLater = nEndRow > nStartRow || (nEndRow == nStartRow && m_nSelEndCol >= m_nSelStartCol);
    int nRow = bEndLater ? m_nSelEndRow : m_nSelStartRow;
    int nCol = bEndLater ? m_nSelEndCol : m_nSelStartCol;
    m_nCurRow = nRow;
    m_nCurCol = nCol;
    m_nPreferredCol = nCol;
    m_nCurCharPos = ColumnToCharPos(nRow, nCol);
    // The whole view is repainted since the old and new selections can cover any rows.
    m_nRedrawRow = -1;
    if (bUpdate && GetSafeHwnd())
    {
        EnsureVisible(m_nCurRow, m_nCurCol, TRUE, TRUE);
        UpdateWindow();
        NotifyParentUpdate(1);
    }
    return TRUE;
}

void CXTPSyntaxEditCtrl::RedrawAllRows()
{
    // Invalidate(FALSE) skips erasing. OnEraseBkgnd does nothing anyway, because DrawScreen covers
    // the whole client area.
    m_nRedrawRow = -1;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CXTPSyntaxEditCtrl::ClearSelection(BOOL bRedraw)
{
    m_bSelectionExist = FALSE;
    if (bRedraw && GetSafeHwnd())
    {
        m_nRedrawRow = -1;
        Invalidate(FALSE);
    }
}

BOOL CXTPSyntaxEditCtrl::IsInSelection(int nRow, int nColumn) const
{
    // Columns are 1-based, so column 0 or less is never selected.
    if (!m_bSelectionExist || nColumn <= 0)
        return FALSE;
    int nStartRow = m_nSelStartRow, nStartCol = m_nSelStartCol;
    int nEndRow = m_nSelEndRow, nEndCol = m_nSelEndCol;
    if (nStartRow > nEndRow)
    {
        std::swap(nStartRow, nEndRow);
        std::swap(nStartCol, nEndCol);
    }
    // A column block, or a selection on one row, is a half-open rectangle. For example, columns 3
    // to 6 select columns 3, 4 and 5.
    if (m_bColumnSelect || nStartRow == nEndRow)
    {
        if (nStartCol > nEndCol)
            std::swap(nStartCol, nEndCol);
        return nRow >= nStartRow && nRow <= nEndRow && nColumn >= nStartCol && nColumn < nEndCol;
    }
    // A selection over several rows takes the first row from the start column on, the last row up
    // to the end column, and every row in between whole.
    if (nRow == nStartRow)
        return nColumn >= nStartCol;
    if (nRow == nEndRow)
        return nColumn <= nEndCol;
    return nRow > nStartRow && nRow < nEndRow;
}

void CXTPSyntaxEditCtrl::SelectAll()
{
    // An empty buffer still selects from (1,1) to row 1's end.
    int nLastRow = std::max(1, GetRowCount());
    int nEndCol = LineEndColumn(nLastRow);
    m_nCurRow = nLastRow;
    m_nCurCol = nEndCol;
    m_nPreferredCol = nEndCol;
    m_nCurCharPos = ColumnToCharPos(nLastRow, nEndCol);
    m_nSelStartRow = 1;
    m_nSelStartCol = 1;
    m_nSelEndRow = nLastRow;
    m_nSelEndCol = nEndCol;
    m_bSelectionExist = TRUE;
    m_bColumnSelect = FALSE;
    m_nRedrawRow = -1;
    // Pending indentation is dropped here, because EnsureVisible would otherwise place the caret
    // at m_nFillColumn.
    m_nFillTabs = m_nFillSpaces = m_nFillColumn = 0;
    EnsureVisible(m_nCurRow, m_nCurCol, TRUE, TRUE);
}

void CXTPSyntaxEditCtrl::GoToLine(int nRow, BOOL bSelectRow)
{
    // Without bSelectRow this only moves the caret to column 1 of the row, clearing any selection.
    if (!bSelectRow)
    {
        SetCurPos(nRow, 1, FALSE, TRUE);
        return;
    }
    nRow = std::clamp(nRow, 1, std::max(1, GetRowCount()));
    m_nSelStartRow = nRow;
    m_nSelStartCol = 1;
    // The row is selected with its line break by ending at column 1 of the next row. The last row
    // has no following row, so it ends at its own end. With 10 rows, row 4 gives (4,1)-(5,1) and
    // row 10 gives (10,1)-(10,end).
    m_nSelEndRow = nRow < GetRowCount() ? nRow + 1 : nRow;
    m_nSelEndCol = nRow < GetRowCount() ? 1 : LineEndColumn(nRow);
    m_bSelectionExist = TRUE;
    m_bRowSelection = TRUE;
    m_nCurRow = nRow;
    m_nCurCharPos = 1;
    m_nCurCol = LineEndColumn(nRow);
    m_nRedrawRow = -1;
    EnsureVisible(m_nCurRow, m_nCurCol, TRUE, TRUE);
    // kTimerSelect fires every 100 ms, and OnTimer hands each tick to OnSelectTimer.
    if (GetSafeHwnd())
        SetTimer(kTimerSelect, 100);
}

int CXTPSyntaxEditCtrl::GetSelectionText(CString& strText, BOOL bForceCRLF)
{
    strText.Empty();
    CXTPSyntaxEditRowCol start, end;
    if (!m_pBuffer || !GetSelection(start, end))
        return 0;
    // The memory file's starting size comes from EstimateTextSize. The buffer writes the range in
    // block mode when m_bColumnSelect is set.
    CMemFile file(static_cast<UINT>(EstimateTextSize(start.nLine, end.nLine)));
    m_pBuffer->GetText(start.nLine, start.nCol, end.nLine, end.nCol, &file, m_bColumnSelect, bForceCRLF);
    ULONGLONG nLength = file.GetLength();
    if (nLength == 0)
        return 0;
    file.SeekToBegin();
    // The whole file is read straight into the string's buffer. The return value is the text
    // length, and 0 means no selection or no text.
    LPTSTR pBuffer = strText.GetBufferSetLength(static_cast<int>(nLength));
    file.Read(pBuffer, static_cast<UINT>(nLength));
    strText.ReleaseBuffer(static_cast<int>(nLength));
    return strText.GetLength();
}

HGLOBAL CXTPSyntaxEditCtrl::CopySelectionToGlobal(UINT nFormat)
{
    // Only CF_TEXT and CF_UNICODETEXT are produced. Any other format, or an empty selection, gives
    // nullptr.
    if (nFormat != CF_TEXT && nFormat != CF_UNICODETEXT)
        return nullptr;
    CString strText;
    if (!GetSelectionText(strText))
        return nullptr;
    if (nFormat == CF_TEXT)
    {
        HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(strText.GetLength()) + 1);
        if (!hMem)
            return nullptr;
        // The terminating NUL is copied along with the text, which is why one extra byte was
        // allocated.
        std::memcpy(::GlobalLock(hMem), static_cast<LPCTSTR>(strText), static_cast<size_t>(strText.GetLength()) + 1);
        ::GlobalUnlock(hMem);
        return hMem;
    }
    // The first call only counts the wide characters. The input length is given explicitly, so the
    // converted text carries no terminator and one is written at pWide[nChars]. The caller owns
    // the returned handle.
    int nChars = ::MultiByteToWideChar(CP_ACP, 0, strText, strText.GetLength(), nullptr, 0);
    HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE, (static_cast<SIZE_T>(nChars) + 1) * sizeof(WCHAR));
    if (!hMem)
        return nullptr;
    auto* pWide = static_cast<WCHAR*>(::GlobalLock(hMem));
    ::MultiByteToWideChar(CP_ACP, 0, strText, strText.GetLength(), pWide, nChars);
    pWide[nChars] = 0;
    ::GlobalUnlock(hMem);
    return hMem;
}

// Column conversions.

int CXTPSyntaxEditCtrl::CharPosToColumn(int nRow, int nCharPos) const
{
    // Without a buffer, character positions and columns are the same.
    if (!m_pBuffer)
        return nCharPos;
    int nLength = m_pBuffer->GetLineTextLength(nRow);
    // Character positions are 1-based and buffer offsets are 0-based. For example, on a
    // 2-character row, position 6 lies three past the end and maps to the row's end column plus 3.
    if (nCharPos - 1 <= nLength)
        return m_pBuffer->OffsetToColumn(nRow, nCharPos - 1);
    // Past the row's end every position is one column.
    return m_pBuffer->OffsetToColumn(nRow, nLength) + (nCharPos - 1 - nLength);
}

int CXTPSyntaxEditCtrl::ColumnToCharPos(int nRow, int nColumn) const
{
    if (!m_pBuffer)
        return nColumn;
    // This is the inverse of CharPosToColumn. A column past the row's end maps to one character
    // position per column, so the end column plus 3 on a 2-character row gives 2 + 1 + 3 = 6.
    int nEndColumn = LineEndColumn(nRow);
    if (nColumn > nEndColumn)
        return m_pBuffer->GetLineTextLength(nRow) + 1 + (nColumn - nEndColumn);
    return m_pBuffer->ColumnToOffset(nRow, nColumn) + 1;
}

int CXTPSyntaxEditCtrl::SnapColumn(int nRow, int nColumn) const
{
    // Columns of 1 or less, or no buffer, give column 1. Otherwise the column goes to an offset
    // and back, which lands on a column where a character of the row begins as the buffer counts
    // it.
    if (!m_pBuffer || nColumn <= 1)
        return 1;
    int nOffset = m_pBuffer->ColumnToOffset(nRow, nColumn);
    return m_pBuffer->OffsetToColumn(nRow, nOffset);
}

int CXTPSyntaxEditCtrl::LineEndColumn(int nRow) const
{
    if (!m_pBuffer)
        return 1;
    // The column right after the row's last character, reached through the offset equal to the
    // row's length.
    return m_pBuffer->OffsetToColumn(nRow, m_pBuffer->GetLineTextLength(nRow));
}

// The owner.

LRESULT CXTPSyntaxEditCtrl::SendNotifyRecord(NMHDR* pHeader, int nCode)
{
    // Gives -1 when there is no owner or either window is gone. Otherwise it fills the common
    // header fields and returns the owner's WM_NOTIFY result synchronously.
    if (!m_pOwner || !::IsWindow(m_pOwner->GetSafeHwnd()) || !GetSafeHwnd())
        return -1;
    pHeader->hwndFrom = GetSafeHwnd();
    pHeader->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    pHeader->code = static_cast<UINT>(nCode);
    return m_pOwner->SendMessage(WM_NOTIFY, pHeader->idFrom, reinterpret_cast<LPARAM>(pHeader));
}

LRESULT CXTPSyntaxEditCtrl::SendNotify(int nCode)
{
    // Only these four codes are sent with a bare NMHDR. Every other code gives -1 here, because
    // its record carries more fields and has its own helper.
    switch (nCode)
    {
    case XTP_EDIT_NM_EDITCHANGING:
    case XTP_EDIT_NM_INSERTKEY:
    case XTP_EDIT_NM_SELINIT:
    case XTP_EDIT_NM_STARTOLEDRAG:
        break;
    default:
        return -1;
    }
    NMHDR nm{};
    return SendNotifyRecord(&nm, nCode);
}

// Editing goes ahead only when the owner answers 0. With no live owner window, SendNotifyRecord
// gives -1, so every edit is refused.
BOOL CXTPSyntaxEditCtrl::CanEditText() { return SendNotify(XTP_EDIT_NM_EDITCHANGING) == 0; }

int CXTPSyntaxEditCtrl::EstimateTextSize(int nRowA, int nRowB) const
{
    // The row span times m_nTextSizeFactor, computed in 64 bits so a large span cannot overflow.
    // The result is rounded up past the next 1024-byte boundary and capped at 1 << 30. For
    // example, 2500 bytes gives 3072, and 2048 also gives 3072.
    long long nBytes = (static_cast<long long>(std::abs(static_cast<long long>(nRowA) - nRowB)) * m_nTextSizeFactor);
    return static_cast<int>(std::min<long long>(((nBytes >> 10) + 1) << 10, 1 << 30));
}

void CXTPSyntaxEditCtrl::NotifyParentUpdate(int nFlags)
{
    // nFlags travels to the owner unchanged in the XTP_EDIT_NM_UPDATESCROLLPOS record.
    XTP_EDIT_NMHDR_UPDATE nm{};
    nm.nFlags = nFlags;
    SendNotifyRecord(&nm.nmhdr, XTP_EDIT_NM_UPDATESCROLLPOS);
}

void CXTPSyntaxEditCtrl::NotifyEditChanged(int nRowFrom, int nRowTo, int nAction, int nFromPos, BOOL bShiftMarks)
{
    // Line marks move only when rows were really added or removed, which means the range spans
    // more than one row.
    if (bShiftMarks && m_pBuffer && (nAction & (xtpEditChangeRowsInserted | xtpEditChangeRowsRemoved)) &&
        nRowTo != nRowFrom)
    {
        // A change after the first row's start leaves that row its start and
        // its marks: the rows after it are the ones added, or removed with
        // their rest joined onto it. From the row's start, the row's text
        // itself moved down, or went and the last row's rest took its place.
        int nFirst = nFromPos == 1 ? nRowFrom : nRowFrom + 1;
        // For example, an insertion at row 5, position 3, that ends on row 7 moves the marks of
        // rows 6 to 8. From position 1 it moves rows 5 to 7 instead.
        m_pBuffer->GetLineMarksManager()->AdjustRows(nFirst, nFirst + nRowTo - nRowFrom,
                                                     (nAction & xtpEditChangeRowsInserted) ? xtpEditLMA_RowsInserted
                                                                                           : xtpEditLMA_RowsRemoved);
        m_nRedrawRow = -1;
        if (GetSafeHwnd())
            Invalidate(FALSE);
    }
    // The owner hears of every change, whether or not any marks moved.
    XTP_EDIT_NMHDR_EDITCHANGED nm{};
    nm.nRowFrom = nRowFrom;
    nm.nRowTo = nRowTo;
    nm.nAction = nAction;
    SendNotifyRecord(&nm.nmhdr, XTP_EDIT_NM_EDITCHANGED);
}

void CXTPSyntaxEditCtrl::NotifyModified(BOOL bModified)
{
    XTP_EDIT_NMHDR_DOCMODIFIED nm{};
    nm.bModified = bModified ? 1 : 0;
    SendNotifyRecord(&nm.nmhdr, XTP_EDIT_NM_SETDOCMODIFIED);
}

void CXTPSyntaxEditCtrl::SetActive(BOOL bActive)
{
    m_bActive = bActive;
    if (GetSafeHwnd())
        RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Text operations.

CXTPSyntaxEditParseEngine* CXTPSyntaxEditCtrl::EditEngine() const
{
    // No engine when syntax coloring is off. CXTPSyntaxEditTextEditHold then gets nullptr, and
    // edits are not reported to the parser.
    return m_bSyntaxColor && m_pBuffer ? m_pBuffer->GetParseEngine() : nullptr;
}

void CXTPSyntaxEditCtrl::OnEditRange(int nRow1, int nPos1, int nRow2, int nPos2, int nAction)
{
    // A row of 0 or less drops the whole screen cache and does not tell the parser.
    if (nRow1 <= 0)
    {
        EmptyScreenCache();
        return;
    }
    // Cached screen blocks from the first changed row on may be wrong, so they go. Blocks ending
    // above that row stay.
    CutScreenCache(nRow1);
    if (!m_bSyntaxColor || !m_pBuffer)
        return;
    // Character positions are 1-based and the parser's columns are 0-based offsets. Position 1
    // becomes offset 0, and values below 1 also become 0.
    CXTPSyntaxEditRowCol start(nRow1, std::max(0, nPos1 - 1));
    CXTPSyntaxEditRowCol end(nRow2, std::max(0, nPos2 - 1));
    m_pBuffer->GetParseEngine()->OnTextEdited(start, end, nAction, m_pBuffer);
}

void CXTPSyntaxEditCtrl::OnEditPieces(const TextPieces& pieces)
{
    // Each piece is reported with action 1, the same action InsertString uses for inserted text.
    for (const auto& piece : pieces)
        OnEditRange(piece.first.nLine, piece.first.nCol, piece.second.nLine, piece.second.nCol, 1);
}

int CXTPSyntaxEditCtrl::InsertString(LPCTSTR lpszText, int nRow, int nCharPos, BOOL bDeleteSelection, BOOL bUpdate)
{
    if (!m_pBuffer || !CanEditText())
        return 0;
    // The caret moves to the insertion point before any selection is deleted.
    if (nRow != m_nCurRow)
        m_nCurRow = std::max(1, nRow);
    m_nCurCharPos = std::max(1, nCharPos);
    BOOL bDeleted = FALSE;
    if (bDeleteSelection && m_bSelectionExist)
    {
        // The selection is deleted as its own history step. JoinLastCommand below merges it with
        // the insertion, so one undo reverts both. An empty lpszText still deletes the selection
        // and returns 0.
        DeleteSelection(bUpdate);
        bDeleted = TRUE;
    }
    if (!lpszText || !*lpszText)
        return 0;
    // The parse engine is held for the rest of this method, and the hold ends when the method
    // returns.
    CXTPSyntaxEditTextEditHold hold(EditEngine());
    int nRowsBefore = GetRowCount();
    // Pending indentation is written before the text as its own buffer insertion, and the caret
    // moves past it. The pending values are cleared even if that insertion fails.
    if (m_bAutoIndent && (m_nFillTabs || m_nFillSpaces))
    {
        CString strFill = CString('\t', m_nFillTabs) + CString(' ', m_nFillSpaces);
        if (m_pBuffer->InsertText(strFill, m_nCurRow, m_nCurCharPos, TRUE))
            m_nCurCharPos += m_nFillTabs + m_nFillSpaces;
        m_nFillTabs = m_nFillSpaces = m_nFillColumn = 0;
    }
    int nInsertRow = m_nCurRow;
    int nInsertPos = m_nCurCharPos;
    CXTPSyntaxEditRowCol end;
    // The buffer returns in end the position right after the inserted text, and the caret goes
    // there.
    if (!m_pBuffer->InsertText(lpszText, nInsertRow, nInsertPos, TRUE, &end))
        return 0;
    if (bDeleted)
        m_pBuffer->GetUndoHistory()->JoinLastCommand();
    SetCaretCharPos(end.nLine, end.nCol);
    // The row delta lets UpdateMaxRowWidth move the recorded widest row when rows were added above
    // it.
    UpdateMaxRowWidth(nInsertRow, end.nLine, GetRowCount() - nRowsBefore);
    UpdateScrollBars();
    OnEditRange(nInsertRow, nInsertPos, end.nLine, end.nCol, 1);
    // The rows-inserted flag is set only when the text ends on a later row than it started.
    NotifyEditChanged(nInsertRow, end.nLine, xtpEditChangeText | (end.nLine > nInsertRow ? xtpEditChangeRowsInserted : 0),
                      nInsertPos);
    // The owner learns that the text differs from the file, as after a deletion.
    NotifyModified(TRUE);
    if (bUpdate && GetSafeHwnd())
    {
        EnsureVisible(m_nCurRow, m_nCurCol, TRUE, FALSE);
        UpdateWindow();
    }
    return 1;
}

BOOL CXTPSyntaxEditCtrl::DeleteRange(int nRowA, int nColA, int nRowB, int nColB, int nFlags)
{
    if (!m_pBuffer || !CanEditText())
        return FALSE;
    // nFlags bits: 1 scrolls to the caret and repaints at the end, 2 marks all rows for redraw, 4
    // deletes a column block, and 8 means the columns are display columns rather than character
    // positions.
    BOOL bColumn = (nFlags & 4) != 0;
    BOOL bDisplay = (nFlags & 8) != 0;
    // A column block orders rows and columns separately, as the corners of a rectangle. A stream
    // orders the two ends by position.
    if (bColumn)
    {
        if (nRowA > nRowB)
            std::swap(nRowA, nRowB);
        if (nColA > nColB)
            std::swap(nColA, nColB);
    }
    else if (nRowA > nRowB || (nRowA == nRowB && nColA > nColB))
    {
        std::swap(nRowA, nRowB);
        std::swap(nColA, nColB);
    }
    // The start and end are also kept as character positions, for the caret and for the parser.
    int nStartPos = bDisplay ? ColumnToCharPos(nRowA, nColA) : nColA;
    int nEndPos = bDisplay ? ColumnToCharPos(nRowB, nColB) : nColB;
    CXTPSyntaxEditTextEditHold hold(EditEngine());
    int nRowsBefore = GetRowCount();
    CXTPSyntaxEditUndoHistory* pHistory = m_pBuffer->GetUndoHistory();
    BOOL bBlock = bColumn && nRowB > nRowA;
    if (bBlock)
    {
        // Each row loses its own piece, and the engine hears of each: no
        // row goes, so no block below moves.
        pHistory->SetGroupMode(TRUE);
        for (int nRow = nRowA; nRow <= nRowB; ++nRow)
        {
            // With tabs the same display column maps to different offsets on each row, so each
            // row's character positions are computed on their own.
            int nFrom = bDisplay ? m_pBuffer->ColumnToOffset(nRow, nColA) + 1 : nColA;
            int nTo = bDisplay ? m_pBuffer->ColumnToOffset(nRow, nColB) + 1 : nColB;
            if (m_pBuffer->DeleteText(nRow, nColA, nRow, nColB, TRUE, bDisplay))
                OnEditRange(nRow, nFrom, nRow, nTo, 2);
        }
        pHistory->SetGroupMode(FALSE);
        pHistory->SetLastCommandText(XTP_IDS_EDIT_DELETE_BLOCK);
    }
    else
    {
        // The other branch turns group mode on, so it is switched off here explicitly for the
        // single stream deletion.
        pHistory->SetGroupMode(FALSE);
        if (!m_pBuffer->DeleteText(nRowA, bDisplay ? nColA : nStartPos, nRowB, bDisplay ? nColB : nEndPos, TRUE, bDisplay))
            return FALSE;
    }
    // The caret goes to the start of the deleted range.
    SetCaretCharPos(nRowA, nStartPos);
    m_nRedrawRow = (nRowB > nRowA || (nFlags & 2)) ? -1 : nRowA;
    int nRowDelta = GetRowCount() - nRowsBefore;
    // A stream deletion joins its rows into row A, so only that row's width is new. A column block
    // leaves every row from A to B with a new width.
    UpdateMaxRowWidth(nRowA, bColumn ? nRowB : nRowA, nRowDelta);
    if (!bBlock)
        OnEditRange(nRowA, nStartPos, nRowB, nEndPos, 2);
    // A column block takes columns out of its rows and no row.
    NotifyEditChanged(nRowA, nRowB, bBlock ? xtpEditChangeText : xtpEditChangeText | xtpEditChangeRowsRemoved,
                      nStartPos);
    // The owner learns that the text differs from the file, as after an insertion.
    NotifyModified(TRUE);
    UpdateScrollBars();
    PlaceCaret();
    // With flag 1 the caret is scrolled into view and the window repaints now.
    if ((nFlags & 1) && GetSafeHwnd())
    {
        EnsureVisible(m_nCurRow, m_nCurCol, FALSE, FALSE);
        UpdateWindow();
    }
    return TRUE;
}

BOOL CXTPSyntaxEditCtrl::DeleteSelection(BOOL bUpdate)
{
    CXTPSyntaxEditRowCol start, end;
    // Without a selection there is nothing to delete, and the result is TRUE.
    if (!GetSelection(start, end))
        return TRUE;
    // Selections are stored in display columns, so flag 8 is always passed, with 4 added for a
    // column block (12). Flag 1 is not set, so the scrolling happens here only when bUpdate is
    // set.
    if (!DeleteRange(start.nLine, start.nCol, end.nLine, end.nCol, m_bColumnSelect ? 12 : 8))
        return FALSE;
    m_bSelectionExist = FALSE;
    if (bUpdate && GetSafeHwnd())
    {
        m_nRedrawRow = -1;
        EnsureVisible(m_nCurRow, m_nCurCol, TRUE, FALSE);
    }
    return TRUE;
}

BOOL CXTPSyntaxEditCtrl::ReplaceSelection(LPCTSTR lpszText, BOOL bUpdate)
{
    CXTPSyntaxEditRowCol start, end;
    if (!m_pBuffer || !GetSelection(start, end))
        return FALSE;
    m_nCurRow = start.nLine;
    m_nCurCharPos = ColumnToCharPos(start.nLine, start.nCol);
    // Overwrite mode is turned off during the insertion so the new text does not write over the
    // characters after the deleted selection. The flag is restored afterwards whatever the result.
    BOOL bOverwrite = m_pBuffer->GetOverwriteFlag();
    m_pBuffer->SetOverwriteFlag(FALSE);
    int nResult = InsertString(lpszText, m_nCurRow, m_nCurCharPos, TRUE, bUpdate);
    m_pBuffer->SetOverwriteFlag(bOverwrite);
    return nResult != 0;
}

LRESULT CXTPSyntaxEditCtrl::OnSetText(WPARAM, LPARAM lParam)
{
    if (!m_pBuffer)
        return FALSE;
    // A null or empty text clears the buffer and still returns TRUE.
    auto lpszText = reinterpret_cast<LPCTSTR>(lParam);
    {
        // As a load: the blocks of the old text go, the new one is parsed whole.
        CXTPSyntaxEditTextEditHold hold(EditEngine());
        int nRows = GetRowCount();
        if (nRows > 0)
            m_pBuffer->DeleteText(1, 1, nRows, m_pBuffer->GetLineTextLength(nRows) + 1, TRUE);
        if (lpszText && *lpszText)
            m_pBuffer->InsertText(lpszText, 1, 1, TRUE);
        m_pBuffer->GetParseEngine()->OnTextReplaced();
    }
    m_bSelectionExist = FALSE;
    // After the hold ends, the whole text is parsed again and every cached or derived view state
    // is rebuilt.
    m_bMaxWidthStale = TRUE;
    EmptyScreenCache();
    ParseWholeText();
    UpdateScrollBars();
    RedrawAllRows();
    return TRUE;
}

// The widest row.

int CXTPSyntaxEditCtrl::RowWidth(int nRow) const { return LineEndColumn(nRow) - 1; }

// Keeps the widest row up to date without scanning every row. When the record is already stale,
// nothing happens and the next GetMaxRowWidth does a full scan. m_nWidthRowCount records the row
// count for OnTextChangedElsewhere.
void CXTPSyntaxEditCtrl::UpdateMaxRowWidth(int nFirstRow, int nLastRow, int nRowDelta)
{
    if (m_bMaxWidthStale)
        return;
    int nRows = GetRowCount();
    nLastRow = std::min(nLastRow, nRows);
    int nOldLast = nLastRow - nRowDelta;  // the changed range's last row before the edit
    if (m_nMaxWidthRow > 0)
    {
        // For example, widest row 50 and an edit on rows 10 to 12 that added 2 rows gives nOldLast
        // 10, so row 50 moves to row 52. A widest row between 10 and the old last row was itself
        // edited, so its record is cleared.
        if (m_nMaxWidthRow > nOldLast && m_nMaxWidthRow > nFirstRow)
            m_nMaxWidthRow += nRowDelta;
        else if (m_nMaxWidthRow >= nFirstRow)
            m_nMaxWidthRow = 0;  // the widest row changed: it may be narrower now
    }
    int nWidest = -1, nWidestRow = 0;
    for (int nRow = std::max(1, nFirstRow); nRow <= nLastRow; ++nRow)
    {
        int nWidth = RowWidth(nRow);
        if (nWidth > nWidest)
        {
            nWidest = nWidth;
            nWidestRow = nRow;
        }
    }
    // A changed row at least as wide as the record takes over. If the record was cleared and no
    // changed row qualifies, the widest row is unknown, so a full scan is forced.
    if (nWidestRow && nWidest >= m_nMaxRowWidth)
    {
        m_nMaxRowWidth = nWidest;
        m_nMaxWidthRow = nWidestRow;
    }
    else if (m_nMaxWidthRow == 0)
    {
        m_bMaxWidthStale = TRUE;
    }
    m_nWidthRowCount = nRows;
}

void CXTPSyntaxEditCtrl::OnTextChangedElsewhere(int nRowFrom, int nRowTo)
{
    // The rows added or removed since this control last counted: the
    // changed range after the edit ends nRowTo (inserted) or the removed
    // rows earlier.
    int nRowDelta = GetRowCount() - m_nWidthRowCount;
    // For example, with 100 rows counted before and 97 now, a change reported on rows 20 to 25
    // gives nRowDelta -3 and a last changed row of 22.
    int nLastRow = nRowDelta >= 0 ? nRowTo : std::max(nRowFrom, nRowTo + nRowDelta);
    UpdateMaxRowWidth(std::max(1, nRowFrom), nLastRow, nRowDelta);
}

int CXTPSyntaxEditCtrl::GetMaxRowWidth()
{
    // A full scan runs only when the record is stale. Otherwise the kept width is returned.
    if (!m_bMaxWidthStale)
        return m_nMaxRowWidth;
    m_nMaxRowWidth = 0;
    m_nMaxWidthRow = 0;
    int nRows = GetRowCount();
    for (int nRow = 1; nRow <= nRows; ++nRow)
    {
        int nWidth = RowWidth(nRow);
        // Row 1 is always taken first, even at width 0, so m_nMaxWidthRow is nonzero whenever rows
        // exist. On a tie the earlier row is kept.
        if (nWidth > m_nMaxRowWidth || m_nMaxWidthRow == 0)
        {
            m_nMaxRowWidth = nWidth;
            m_nMaxWidthRow = nRow;
        }
    }
    m_bMaxWidthStale = FALSE;
    m_nWidthRowCount = nRows;
    return m_nMaxRowWidth;
}

// Geometry, caret and scrolling.

int CXTPSyntaxEditCtrl::GetRowsPerPage() const
{
    // Only full rows count, through integer division, and the result is 0 without a window or a
    // row height.
    if (!GetSafeHwnd() || GetRowHeight() <= 0)
        return 0;
    CRect rc;
    GetClientRect(rc);
    return rc.Height() / GetRowHeight();
}

BOOL CXTPSyntaxEditCtrl::IsRowVisible(int nRow) const
{
    // Counts buffer rows, not screen lines, so rows hidden by collapsed blocks are not skipped.
    // The partly shown row below the page counts as visible.
    return nRow >= m_nTopRow && nRow <= m_nTopRow + GetRowsPerPage();
}

void CXTPSyntaxEditCtrl::RecalcLeftMargin()
{
    CXTPSyntaxEditDrawManager* pManager = GetSyntaxEditDrawManager();
    // The text starts after the selection margin, the line-number column, the fold buttons and a
    // 4-pixel gap.
    int x = m_bSelMargin ? m_nSelMarginWidth : 0;
    if (m_bLineNumbers)
    {
        int nCharWidth = GetCharWidth();
        if (GetSafeHwnd())
        {
            CClientDC dc(this);
            CFont* pOldFont = dc.SelectObject(pManager->GetLineNumberFont());
            TEXTMETRICA tm{};
            dc.GetTextMetrics(&tm);
            dc.SelectObject(pOldFont);
            if (tm.tmAveCharWidth > 0)
                nCharWidth = tm.tmAveCharWidth;
        }
        // Room for one more digit than the row count has, plus 2 pixels, measured with the
        // line-number font when a window exists. For example, 1234 rows at 8 pixels per digit
        // gives (4 + 1) * 8 + 2 = 42.
        m_nLineNumberWidth = (CXTPSyntaxEditDrawManager::DigitCount(GetRowCount()) + 1) * nCharWidth + 2;
        x += m_nLineNumberWidth;
    }
    else
    {
        m_nLineNumberWidth = 0;
    }
    x += m_nFoldButtonSize + 4;
    // The view repaints only when the text's left edge really moves. UpdateScrollBars calls this
    // too, so the column widens as the row count gains a digit.
    if (x == m_nTextLeft)
        return;
    m_nTextLeft = x;
    m_nRedrawRow = -1;
    if (GetSafeHwnd())
    {
        PlaceCaret();
        Invalidate(TRUE);
    }
}

void CXTPSyntaxEditCtrl::UpdateScrollBars()
{
    if (!GetSafeHwnd() || GetRowHeight() <= 0)
        return;
    UpdateVertScrollBar();
    int nColumns = GetTextColumns();
    // The horizontal range runs half a page past the widest row, so 200 columns in an 80-column
    // view gives a maximum of 240. SIF_DISABLENOSCROLL keeps the bar shown but disabled when
    // everything fits.
    SetBarInfo(SB_HORZ, SIF_POS | SIF_DISABLENOSCROLL, 0, GetMaxRowWidth() + nColumns / 2, nColumns, m_nHorzPos);
    RecalcLeftMargin();
}

void CXTPSyntaxEditCtrl::SetBarInfo(int nBar, UINT nMask, int nMin, int nMax, int nPage, int nPos)
{
    // There is no bar window when the control's own bar is switched off or an owner pane has none.
    // The update is then skipped.
    CWnd* pBarWnd = GetScrollBarWindow(nBar);
    if (!pBarWnd)
        return;
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | nMask;
    si.nMin = nMin;
    si.nMax = nMax;
    // The page size is at least 1.
    si.nPage = static_cast<UINT>(std::max(1, nPage));
    si.nPos = nPos;
    pBarWnd->SetScrollInfo(nBar, &si, TRUE);
}

int CXTPSyntaxEditCtrl::GetTextColumns() const
{
    CRect rc;
    GetClientRect(rc);
    // Only full character cells right of the margin count, and the result is at least 1.
    return std::max(1, (rc.Width() - m_nTextLeft) / GetCharWidth());
}

void CXTPSyntaxEditCtrl::UpdateVertScrollBar()
{
    if (!GetSafeHwnd() || GetRowHeight() <= 0)
        return;
    int nPage = GetRowsPerPage();
    // These are the visible rows that SetCurRow compares against.
    m_nFirstVisibleRow = m_nTopRow;
    m_nLastVisibleRow = m_nTopRow + nPage;
    // Screen lines from 1; the bar goes when a page holds every row (a
    // shared bar is disabled instead).
    SetBarInfo(SB_VERT, SIF_POS, 1, std::max(1, GetVisibleRowCount(-1)), nPage, GetTopScreenLine());
}

void CXTPSyntaxEditCtrl::UpdateHorzScrollBar()
{
    if (!GetSafeHwnd() || GetRowHeight() <= 0 || !m_bHorzScrollBar)
        return;
    // Shown disabled when every column fits, as UpdateScrollBars keeps it.
    SetBarInfo(SB_HORZ, SIF_DISABLENOSCROLL, 0, GetMaxRowWidth(), GetTextColumns(), 0);
}

BOOL CXTPSyntaxEditCtrl::UsesOwnerScrollBars() const
{
    // The owner's bars are used only when the flag is set and the owner is a live CView.
    return m_bUseParentScrollBars && m_pOwner && m_pOwner->GetSafeHwnd() && m_pOwner->IsKindOf(RUNTIME_CLASS(CView));
}

CScrollBar* CXTPSyntaxEditCtrl::GetScrollBarCtrl(int nBar) const
{
    // Routed so that code asking this control for a bar control gets the owner's bar when the
    // owner's bars are in use.
    return UsesOwnerScrollBars() ? m_pOwner->GetScrollBarCtrl(nBar) : CWnd::GetScrollBarCtrl(nBar);
}

CWnd* CXTPSyntaxEditCtrl::GetScrollBarWindow(int nBar) const
{
    // The control's own bars are used only when the matching flag is on. Returning this window
    // means SetScrollInfo acts on its own bar.
    if (!UsesOwnerScrollBars())
    {
        BOOL bOn = nBar == SB_VERT ? m_bVertScrollBar : m_bHorzScrollBar;
        return bOn ? const_cast<CXTPSyntaxEditCtrl*>(this) : nullptr;
    }
    // An owner that has a bar control for this bar is the window to update.
    if (m_pOwner->GetScrollBarCtrl(nBar))
        return m_pOwner;
    // A pane of a splitter that shares no such bar has none; a view
    // elsewhere (in a frame) shows its own.
    DWORD dwOwn = nBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    CWnd* pParent = m_pOwner->GetParent();
    if (pParent && pParent->IsKindOf(RUNTIME_CLASS(CSplitterWnd)) && !(m_pOwner->GetStyle() & dwOwn))
        return nullptr;
    return m_pOwner;
}

void CXTPSyntaxEditCtrl::PlaceCaret()
{
    if (!GetSafeHwnd() || !m_bFocused || GetRowHeight() <= 0)
        return;
    int nLine = m_nCurRow < m_nTopRow ? 0 : GetVisibleRowNumber(m_nTopRow, m_nCurRow);
    UpdateCaret(nLine, m_nCurCol, FALSE);
}

void CXTPSyntaxEditCtrl::UpdateCaret(int nScreenLine, int nColumn, BOOL bEnsureVisible)
{
    if (bEnsureVisible)
    {
        // The screen line is turned back into a row and EnsureVisible scrolls to it and places the
        // caret.
        EnsureVisible(GetRowFromScreenLine(m_nTopRow, nScreenLine), nColumn, TRUE, TRUE);
        return;
    }
    if (!GetSafeHwnd() || !m_bFocused)
        return;
    // The caret is recreated on each call. It is one character wide in overwrite mode when the
    // wide caret is on, and 2 pixels wide otherwise.
    BOOL bWide = m_bWideCaret && m_pBuffer && m_pBuffer->GetOverwriteFlag();
    ::CreateCaret(GetSafeHwnd(), nullptr, bWide ? GetCharWidth() : 2, GetRowHeight());
    int x = m_nTextLeft + (nColumn - GetFirstVisibleColumn()) * GetCharWidth();
    int y = (nScreenLine - 1) * GetRowHeight();
    ::SetCaretPos(x, y);
    if (nColumn < GetFirstVisibleColumn() || nScreenLine < 1)
        ::HideCaret(GetSafeHwnd());
    else
        ::ShowCaret(GetSafeHwnd());
}

void CXTPSyntaxEditCtrl::EnsureVisible(int nRow, int nColumn, BOOL bRedraw, BOOL bNotify)
{
    // Pending indentation moves the visible caret to the fill column even though no text is there
    // yet.
    if (m_nFillColumn > 0)
        nColumn = m_nFillColumn;
    // A selection whose two ends coincide is treated as no selection.
    if (m_bSelectionExist && m_nSelStartRow == m_nSelEndRow && m_nSelStartCol == m_nSelEndCol)
        m_bSelectionExist = FALSE;
    if (!GetSafeHwnd() || GetRowHeight() <= 0)
        return;
    CRect rc;
    GetClientRect(rc);
    if (rc.IsRectEmpty())
        return;
    int nOldTop = m_nTopRow;
    int nOldHorz = m_nHorzPos;
    int nPage = std::max(1, GetRowsPerPage());
    // A row above the top becomes the new top. A row below the last full screen line becomes that
    // last line, with the hidden rows in between not counted.
    if (nRow < m_nTopRow)
    {
        m_nTopRow = std::max(1, nRow);
    }
    else
    {
        // Below the last full screen line: the top moves down by the
        // screen lines in between (hidden rows not counted).
        int nLine = GetVisibleRowNumber(m_nTopRow, nRow);
        if (nLine > nPage)
            m_nTopRow = GetRowFromScreenLine(m_nTopRow, nLine - nPage + 1);
    }
    int nColumns = GetTextColumns();
    // The view jumps rather than creeps. In an 80-column view at offset 0, column 95 sets the
    // offset to 35. Going left to column 30 from offset 40 sets it to 20, leaving 10 columns to
    // the left.
    if (nColumn > m_nHorzPos + nColumns)
        m_nHorzPos = nColumn - nColumns + 20;
    else if (nColumn > 0 && nColumn < m_nHorzPos + 1)
        m_nHorzPos = std::max(0, nColumn - 10);
    UpdateScrollBars();
    if (bNotify)
    {
        XTP_EDIT_NMHDR_ROWCOLCHANGED nm{};
        nm.nRow = nRow;
        nm.nCol = nColumn;
        SendNotifyRecord(&nm.nmhdr, XTP_EDIT_NM_ROWCOLCHANGED);
    }
    // A horizontal move shifts every row. A vertical move or bRedraw also repaints.
    if (m_nHorzPos != nOldHorz)
        m_nRedrawRow = -1;
    if (m_nTopRow != nOldTop || m_nHorzPos != nOldHorz || bRedraw)
        Invalidate(FALSE);
    PlaceCaret();
}

// The top row's screen line counted from row 1, with rows hidden by collapsed blocks skipped.
int CXTPSyntaxEditCtrl::GetTopScreenLine() const { return GetVisibleRowNumber(1, m_nTopRow); }

BOOL CXTPSyntaxEditCtrl::ScrollUp(int nLines, BOOL bKeepCaretInside)
{
    int nTopLine = GetTopScreenLine();
    int nNewLine = std::max(1, nTopLine - nLines);
    if (nNewLine == nTopLine)
        return FALSE;
    m_nTopRow = GetRowFromScreenLine(1, nNewLine);
    int nPage = std::max(1, GetRowsPerPage());
    // A caret that would fall below the last full line is pulled up to that line, at its preferred
    // column limited to the line's end.
    if (bKeepCaretInside && m_nCurRow >= m_nTopRow && GetVisibleRowNumber(m_nTopRow, m_nCurRow) > nPage)
    {
        int nRow = GetRowFromScreenLine(m_nTopRow, nPage);
        SetCaretCharPos(nRow, ColumnToCharPos(nRow, std::min(m_nPreferredCol, LineEndColumn(nRow))));
    }
    UpdateScrollBars();
    Invalidate(FALSE);
    PlaceCaret();
    return TRUE;
}

BOOL CXTPSyntaxEditCtrl::ScrollDown(int nLines, BOOL bKeepCaretInside)
{
    int nTopLine = GetTopScreenLine();
    // The top line never passes the point where the last page is full. For example, 100 screen
    // lines at 30 per page allow a top line of at most 71.
    int nMaxLine = std::max(1, GetVisibleRowCount(-1) - GetRowsPerPage() + 1);
    int nNewLine = std::min(nMaxLine, nTopLine + nLines);
    if (nNewLine <= nTopLine)
        return FALSE;
    // The step is taken from the current top row, and the count includes that top row, hence the +
    // 1.
    m_nTopRow = GetRowFromScreenLine(m_nTopRow, nNewLine - nTopLine + 1);
    // A caret left above the new top moves to the top row at its preferred column.
    if (bKeepCaretInside && m_nCurRow < m_nTopRow)
        SetCaretCharPos(m_nTopRow, ColumnToCharPos(m_nTopRow, std::min(m_nPreferredCol, LineEndColumn(m_nTopRow))));
    UpdateScrollBars();
    Invalidate(FALSE);
    PlaceCaret();
    return TRUE;
}

LRESULT CXTPSyntaxEditCtrl::OnVScroll(WPARAM wParam, LPARAM)
{
    int nPage = std::max(1, GetRowsPerPage());
    switch (LOWORD(wParam))
    {
    case SB_LINEUP:
        ScrollUp(1);
        break;
    case SB_LINEDOWN:
        ScrollDown(1);
        break;
    case SB_PAGEUP:
        ScrollUp(nPage);
        break;
    case SB_PAGEDOWN:
        ScrollDown(nPage);
        break;
    case SB_TOP:
    case SB_BOTTOM:
    {
        // The bar at its end; the caret at column 1 of the row shown first.
        int nTopLine = GetTopScreenLine();
        // SB_BOTTOM asks for the full remaining line count and ScrollDown clamps it to the last
        // full page.
        if (LOWORD(wParam) == SB_TOP)
            ScrollUp(nTopLine - 1);
        else
            ScrollDown(std::max(0, GetVisibleRowCount(-1) - nTopLine));
        // SetCaretCharPos already sets m_nPreferredCol, so the next line repeats it.
        SetCaretCharPos(m_nTopRow, 1);
        m_nPreferredCol = m_nCurCol;
        PlaceCaret();
        break;
    }
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
    {
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        // Without a bar window there is no tracking position to read, and nothing scrolls.
        if (CWnd* pBarWnd = GetScrollBarWindow(SB_VERT))
            pBarWnd->GetScrollInfo(SB_VERT, &si, SIF_TRACKPOS);
        else
            break;
        // The bar's 32-bit tracking position (a screen line): the
        // message's 16 bits end at 65535 screen lines.
        int nTarget = si.nTrackPos;
        int nTopLine = GetTopScreenLine();
        if (nTarget > nTopLine)
            ScrollDown(nTarget - nTopLine);
        else
            ScrollUp(nTopLine - nTarget);
        break;
    }
    default:
        break;
    }
    return 0;
}

LRESULT CXTPSyntaxEditCtrl::OnHScroll(WPARAM wParam, LPARAM)
{
    int nColumns = GetTextColumns();
    int nPos = m_nHorzPos;
    switch (LOWORD(wParam))
    {
    case SB_LINELEFT:
        --nPos;
        break;
    case SB_LINERIGHT:
        ++nPos;
        break;
    case SB_PAGELEFT:
        nPos -= nColumns;
        break;
    case SB_PAGERIGHT:
        nPos += nColumns;
        break;
    case SB_LEFT:
        nPos = 0;
        break;
    case SB_RIGHT:
        // The bar's last position: its maximum less a page.
        nPos = GetMaxRowWidth() + nColumns / 2 - nColumns + 1;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
    {
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        if (CWnd* pBarWnd = GetScrollBarWindow(SB_HORZ))
            pBarWnd->GetScrollInfo(SB_HORZ, &si, SIF_TRACKPOS);
        else
            return 0;
        nPos = si.nTrackPos;
        break;
    }
    default:
        return 0;
    }
    // The offset stays between 0 and the widest row's width, and the view changes only when it
    // really moves.
    nPos = std::clamp(nPos, 0, std::max(0, GetMaxRowWidth()));
    if (nPos != m_nHorzPos)
    {
        m_nHorzPos = nPos;
        UpdateScrollBars();
        Invalidate(FALSE);
        PlaceCaret();
    }
    return 0;
}

BOOL CXTPSyntaxEditCtrl::SetRedrawRow(int nRow)
{
    // Rows past the row count are refused. Values below 1, including -1, are accepted.
    if (nRow > GetRowCount())
        return FALSE;
    m_nRedrawRow = nRow;
    return TRUE;
}

// Painting.

BOOL CXTPSyntaxEditCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTPSyntaxEditCtrl::OnPaint()
{
    CPaintDC dc(this);
    // The paint's duration feeds GetParseRedrawThrottle, so slow paints space out the redraws
    // during a parse.
    DWORD dwStart = ::GetTickCount();
    Draw(&dc);
    RecordPaintTime(::GetTickCount() - dwStart);
}

void CXTPSyntaxEditCtrl::OnSize(UINT, int, int)
{
    Default();
    // Before a font and row height exist there is nothing to lay out.
    if (!GetSyntaxEditDrawManager()->GetTextFont()->GetSafeHandle() || GetRowHeight() <= 0)
        return;
    m_nRedrawRow = -1;
    UpdateVertScrollBar();
    UpdateHorzScrollBar();
    RecalcLeftMargin();
    UpdateWindow();
}

void CXTPSyntaxEditCtrl::Draw(CDC* pDC)
{
    if (!m_pBuffer || !pDC || GetRowHeight() <= 0)
        return;
    // A printing DC, or any raster printer, gets the current print page. Every other DC gets the
    // screen view.
    if (pDC->IsPrinting() || pDC->GetDeviceCaps(TECHNOLOGY) == DT_RASPRINTER)
        DrawPrintPage(pDC);
    else
        DrawScreen(pDC);
}

// Paints text and margin into separate memory bitmaps, then copies both to the window in one step
// each, so a row is never shown half drawn.
void CXTPSyntaxEditCtrl::DrawScreen(CDC* pDC)
{
    CRect rcClient;
    GetClientRect(rcClient);
    if (rcClient.IsRectEmpty())
        return;
    m_szDraw = rcClient.Size();
    CXTPSyntaxEditDrawManager* pManager = GetSyntaxEditDrawManager();

    CDC dcText, dcMargin;
    dcText.CreateCompatibleDC(pDC);
    dcMargin.CreateCompatibleDC(pDC);
    CBitmap bmText, bmMargin;
    bmText.CreateCompatibleBitmap(pDC, rcClient.Width(), rcClient.Height());
    // The margin bitmap is at least 1 pixel wide, so a zero-width margin still yields a valid
    // bitmap.
    bmMargin.CreateCompatibleBitmap(pDC, std::max(1, m_nTextLeft), rcClient.Height());
    CBitmap* pOldText = dcText.SelectObject(&bmText);
    CBitmap* pOldMargin = dcMargin.SelectObject(&bmMargin);
    CFont* pOldFont = dcText.SelectObject(pManager->GetTextFont());
    // The gap between the fold buttons and the text belongs to the margin bitmap.
    dcMargin.FillSolidRect(CRect(0, 0, m_nTextLeft, rcClient.Height()), pManager->GetColorBack());

    CXTPSyntaxEditScreenSchema* pSchema =
        m_bSyntaxColor ? m_pBuffer->GetParseEngine()->GetScreenSchema() : nullptr;
    // The look-up hints are blocks near the rows painted last: another top
    // row starts without them.
    if (pSchema && m_nTopRow != m_nPaintedTopRow)
        pSchema->ReleaseHints();
    m_nPaintedTopRow = m_nTopRow;
    CXTPSyntaxEditLineMarksManager* pMarks = m_pBuffer->GetLineMarksManager();
    std::vector<CXTPSyntaxEditFoldBlock> blocks;
    int nRowHeight = GetRowHeight();
    int nLines = rcClient.Height() / nRowHeight;
    CString strRow;
    m_arOnScreenCollapsed.clear();
    BOOL bRecordsChanged = FALSE;
    // One line more than fits is drawn so the partly shown bottom row is painted. A 100-pixel
    // client with 16-pixel rows gives nLines 6 and draws 7 lines.
    for (int nLine = 0; nLine <= nLines; ++nLine)
    {
        int nRow = GetRowFromScreenLine(m_nTopRow, nLine + 1);
        int nFoldFlags = 0;
        if (pSchema && nRow <= GetRowCount())
        {
            blocks.clear();
            pSchema->GetCollapsableBlocks(nRow, blocks);
            // Of the blocks that start on a row with a "Collapsed" mark, the
            // one its record holds (the first when none) is the collapsed
            // one: the record follows the schema's block.
            const CXTPSyntaxEditFoldBlock* pCollapsed = nullptr;
            if (pMarks->HasMark(nRow, xtpEditLMT_Collapsed))
            {
                const CXTPSyntaxEditCollapsedBlock* pRecord = GetCollapsedBlock(nRow);
                for (const CXTPSyntaxEditFoldBlock& block : blocks)
                {
                    if (block.nStartRow != nRow)
                        continue;
                    // The first block starting on the row is taken, and then replaced by the block
                    // whose start column matches the record, where one exists.
                    if (!pCollapsed || (pRecord && block.nStartCol == pRecord->block.nStartCol))
                        pCollapsed = &block;
                    if (pRecord && block.nStartCol == pRecord->block.nStartCol)
                        break;
                }
            }
            // RefreshCollapsedRecord returns TRUE when the record changed. Any such change makes
            // the scroll bars be recomputed once after the loop.
            if (pCollapsed)
                bRecordsChanged |= RefreshCollapsedRecord(*pCollapsed);
            // A collapsed row gets no "goes on" flag, because the rows its block hides are not
            // shown below it.
            BOOL bRowCollapsed = pCollapsed != nullptr;
            for (const CXTPSyntaxEditFoldBlock& block : blocks)
            {
                if (block.nStartRow == nRow)
                    nFoldFlags |= &block == pCollapsed ? xtpEditFoldCollapsedStart : xtpEditFoldOpenStart;
            }
            for (const CXTPSyntaxEditFoldBlock& block : blocks)
            {
                if (block.nEndRow == nRow)
                    nFoldFlags |= xtpEditFoldEnd;
                if (block.nStartRow < nRow)
                    nFoldFlags |= xtpEditFoldInside;
                if (block.nEndRow > nRow && !bRowCollapsed)
                    nFoldFlags |= xtpEditFoldGoesOn;
            }
        }
        // The per-row colors are reset before and after each row, so a color that the draw manager
        // sets for one row does not carry into the next.
        m_clrRowText = m_clrRowBack = static_cast<COLORREF>(-1);
        pManager->DrawMargin(this, &dcMargin, nLine, nRow);
        pManager->DrawLineNumber(this, &dcMargin, nLine, nRow);
        pManager->DrawFoldGlyph(this, &dcMargin, nLine, nFoldFlags);
        if (nRow <= GetRowCount())
            strRow = GetRowText(nRow);
        else
            strRow.Empty();
        pManager->DrawRowText(this, &dcText, strRow, nLine * nRowHeight, nRow, 0);
        // GetScreenBlock stops its parse at each collapsed row listed here.
        if (nRow <= GetRowCount() && GetCollapsedBlock(nRow))
            m_arOnScreenCollapsed.push_back(nRow);
        m_clrRowText = m_clrRowBack = static_cast<COLORREF>(-1);
    }
    pManager->DrawCollapsedBoxes(this, &dcText);
    // A block that grew or shrank hides another number of rows.
    if (bRecordsChanged)
        UpdateScrollBars();
    // The text bitmap was drawn from its own x of 0, so it is copied to start at the margin's
    // edge.
    pDC->BitBlt(m_nTextLeft, 0, rcClient.Width() - m_nTextLeft, rcClient.Height(), &dcText, 0, 0, SRCCOPY);
    pDC->BitBlt(0, 0, m_nTextLeft, rcClient.Height(), &dcMargin, 0, 0, SRCCOPY);
    dcText.SelectObject(pOldFont);
    dcText.SelectObject(pOldText);
    dcMargin.SelectObject(pOldMargin);
    // After a full paint no single row is pending.
    m_nRedrawRow = -1;
}

CString CXTPSyntaxEditCtrl::GetRowText(int nRow) const
{
    // Rows outside 1 to the row count give an empty string.
    if (!m_pBuffer || nRow < 1 || nRow > GetRowCount())
        return CString();
    CString strRow = m_pBuffer->GetLineText(nRow);
    if (CXTPSyntaxEditCollapsedBlock* pRecord = GetCollapsedBlock(nRow))
    {
        // A collapsed row keeps only its first nStartCol characters. For example, nStartCol 7 on a
        // 12-character row keeps 7. A start column outside the row leaves the row whole.
        if (pRecord->block.nStartCol >= 0 && pRecord->block.nStartCol < strRow.GetLength())
            strRow = strRow.Left(pRecord->block.nStartCol);
    }
    return strRow;
}

void CXTPSyntaxEditCtrl::DrawPrintPage(CDC* pDC)
{
    CXTPSyntaxEditDrawManager* pManager = GetSyntaxEditDrawManager();
    // The screen state is saved here and restored at the end, so printing leaves the view as it
    // was.
    TEXTMETRICA tmSaved = m_tm;
    BOOL bSelMarginSaved = m_bSelMargin;
    int nTopSaved = m_nTopRow;
    int nHorzSaved = m_nHorzPos;
    CSize szSaved = m_szDraw;
    CFont* pOldFont = pDC->SelectObject(pManager->GetTextFont());
    // Metrics come from the printer's DC, with the same one-pixel row spacing as the screen.
    pDC->GetTextMetrics(&m_tm);
    m_tm.tmHeight += 1;
    m_bSelMargin = FALSE;
    m_bPrinting = TRUE;
    m_nHorzPos = 0;
    RecalcLeftMargin();

    // A page holds the screen lines of its rows: the rows hidden by
    // collapsed blocks are not printed, a collapsed row is cut as shown.
    int nRowsPerPage = PrintRowsPerPage(GetRowHeight());
    m_nTopRow = GetRowFromScreenLine(1, nRowsPerPage * (std::max(1, m_nPrintPage) - 1) + 1);
    m_szDraw = CSize(m_nPrintPageWidth, m_nPrintPageHeight);
    pDC->FillSolidRect(CRect(0, 0, m_nPrintPageWidth, m_nPrintPageHeight), pManager->GetColorBack());
    CString strRow;
    for (int nLine = 0; nLine < nRowsPerPage; ++nLine)
    {
        int nRow = GetRowFromScreenLine(m_nTopRow, nLine + 1);
        if (nRow > GetRowCount())
            break;
        // DrawLineNumber returns the cells it used, and the text is shifted right by that many
        // character widths. SaveDC and RestoreDC undo the shift before the next row.
        int nCells = pManager->DrawLineNumber(this, pDC, nLine, nRow);
        strRow = GetRowText(nRow);
        int nSaved = pDC->SaveDC();
        pDC->OffsetViewportOrg(nCells * GetCharWidth(), 0);
        pManager->DrawRowText(this, pDC, strRow, nLine * GetRowHeight(), nRow, 0);
        pDC->RestoreDC(nSaved);
    }
    pDC->SelectObject(pOldFont);
    m_tm = tmSaved;
    m_bSelMargin = bSelMarginSaved;
    m_bPrinting = FALSE;
    m_nTopRow = nTopSaved;
    m_nHorzPos = nHorzSaved;
    m_szDraw = szSaved;
    RecalcLeftMargin();
    m_nRedrawRow = -1;
}

int CXTPSyntaxEditCtrl::PrintRowsPerPage(int nRowHeight) const
{
    // One row of the page is kept free, and the result is at least 1. For example, a 1000-pixel
    // page with 17-pixel rows gives 58 - 1 = 57.
    return std::max(1, m_nPrintPageHeight / std::max(1, nRowHeight) - 1);
}

int CXTPSyntaxEditCtrl::GetPrintPageCount(CDC* pPrinterDC)
{
    // The rule the printed pages follow: rows of the text font's height plus
    // one, measured on the printer's DC when there is one.
    TEXTMETRICA tm{};
    {
        // The screen DC stands in when no printer DC is given.
        CClientDC screen(nullptr);
        CDC* pDC = pPrinterDC ? pPrinterDC : &screen;
        CFont* pOldFont = pDC->SelectObject(GetSyntaxEditDrawManager()->GetTextFont());
        pDC->GetTextMetrics(&tm);
        pDC->SelectObject(pOldFont);
    }
    int nPerPage = PrintRowsPerPage(tm.tmHeight + 1);
    int nRows = GetVisibleRowCount(-1);
    // Rounded up: 120 screen lines at 57 per page gives 3 pages. An empty text still counts 1
    // page.
    int nPages = nRows / nPerPage + (nRows % nPerPage ? 1 : 0);
    m_nPrintPageCount = std::max(1, nPages);
    return m_nPrintPageCount;
}

// The screen cache.

void CXTPSyntaxEditCtrl::EmptyScreenCache()
{
    // Each entry holds a reference to its block, released here.
    for (ScreenCacheEntry& entry : m_screenCache)
    {
        if (entry.pBlock)
            entry.pBlock->InternalRelease();
    }
    m_screenCache.clear();
}

// Entries starting at or after nRow go. An entry that spans nRow is cut to end just before it, so
// rows 10 to 40 cut at 25 become rows 10 to 24 and keep their block reference.
void CXTPSyntaxEditCtrl::CutScreenCache(int nRow)
{
    std::vector<ScreenCacheEntry> kept;
    for (ScreenCacheEntry& entry : m_screenCache)
    {
        if (entry.nFirstRow >= nRow)
        {
            if (entry.pBlock)
                entry.pBlock->InternalRelease();
            continue;
        }
        if (entry.nLastRow >= nRow)
            entry.nLastRow = nRow - 1;
        kept.push_back(entry);
    }
    m_screenCache.swap(kept);
}

void CXTPSyntaxEditCtrl::ExpireScreenCache()
{
    // The lifetime is in seconds, and 0 or -1 turns expiry off.
    int nLifeTime = m_pBuffer->GetParseEngine()->GetOnScreenCacheLifeTime(m_pBuffer->GetFileName());
    if (nLifeTime == 0 || nLifeTime == -1)
        return;
    DWORD dwNow = ::GetTickCount();
    DWORD dwLifeMs = static_cast<DWORD>(nLifeTime) * 1000;
    // The scan runs at most once per lifetime, and at least every 10 seconds for long lifetimes.
    // Unsigned differences stay correct across the tick counter's wrap.
    if (dwNow - m_dwLastCacheExpiry < std::min<DWORD>(dwLifeMs, 10000))
        return;
    m_dwLastCacheExpiry = dwNow;
    std::vector<ScreenCacheEntry> kept;
    for (ScreenCacheEntry& entry : m_screenCache)
    {
        if (dwNow - entry.dwLastUse >= dwLifeMs)
        {
            if (entry.pBlock)
                entry.pBlock->InternalRelease();
            continue;
        }
        kept.push_back(entry);
    }
    m_screenCache.swap(kept);
}

CXTPSyntaxEditScreenBlock* CXTPSyntaxEditCtrl::GetScreenBlock(int nRow)
{
    if (!m_pBuffer)
        return nullptr;
    ExpireScreenCache();
    // A hit refreshes the entry's last-use time and returns the cached block without parsing.
    for (ScreenCacheEntry& entry : m_screenCache)
    {
        if (nRow >= entry.nFirstRow && nRow <= entry.nLastRow)
        {
            entry.dwLastUse = ::GetTickCount();
            return entry.pBlock;
        }
    }
    CXTPSyntaxEditScreenSchema* pSchema = m_pBuffer->GetParseEngine()->GetScreenSchema();
    if (!pSchema)
        return nullptr;
    int nPage = std::max(1, GetRowsPerPage());
    // On a miss the parse covers nRow to one row past the page. It is trimmed to end before the
    // next cached entry and at the first collapsed row shown at or after nRow.
    int nFirst = nRow;
    int nLast = nRow + nPage + 1;
    int nAfterPrev = 1;  // the row after the last entry that ends before nRow
    for (const ScreenCacheEntry& entry : m_screenCache)
    {
        if (entry.nFirstRow > nRow)
            nLast = std::min(nLast, entry.nFirstRow - 1);
        if (entry.nLastRow < nRow)
            nAfterPrev = std::max(nAfterPrev, entry.nLastRow + 1);
    }
    // The rows a collapsed block hides are not drawn: the parse stops at it.
    for (int nCollapsed : m_arOnScreenCollapsed)
    {
        if (nCollapsed >= nRow)
            nLast = std::min(nLast, nCollapsed);
    }
    // A range shorter than half a page also reaches back. For example, with a 30-row page, row 100
    // and the next entry at row 105, the range 100 to 104 starts instead at the largest of 1, the
    // row after the previous entry, and 69.
    if (nLast - nFirst + 1 < (nPage + 1) / 2)
        nFirst = std::max({1, nAfterPrev, nRow - (nPage + 1)});
    CXTPSyntaxEditTextStream stream(m_pBuffer);
    CCmdTarget* pParsed = pSchema->ParseScreen(&stream, nFirst, nLast);
    auto* pBlock = dynamic_cast<CXTPSyntaxEditScreenBlock*>(pParsed);
    // A result that is not a screen block is released and not cached.
    if (!pBlock)
    {
        if (pParsed)
            pParsed->InternalRelease();
        return nullptr;
    }
    // The cache keeps the reference ParseScreen handed over until the entry is cut, expired or
    // emptied.
    m_screenCache.push_back({nFirst, nLast, ::GetTickCount(), pBlock});
    return pBlock;
}

// Focus, keys and typing.

LRESULT CXTPSyntaxEditCtrl::OnGetDlgCode(WPARAM, LPARAM) { return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS; }

void CXTPSyntaxEditCtrl::OnSetFocus(CWnd*)
{
    // The flag must be set first, because PlaceCaret does nothing without focus.
    m_bFocused = TRUE;
    PlaceCaret();
    Invalidate(FALSE);
    NotifyCaretMoved();
}

void CXTPSyntaxEditCtrl::NotifyCaretMoved()
{
    XTP_EDIT_NMHDR_ROWCOLCHANGED nm{};
    nm.nRow = m_nCurRow;
    nm.nCol = m_nCurCol;
    SendNotifyRecord(&nm.nmhdr, XTP_EDIT_NM_ROWCOLCHANGED);
}

void CXTPSyntaxEditCtrl::OnKillFocus(CWnd*)
{
    m_bFocused = FALSE;
    // The auto-complete list closes with the focus. The caret is destroyed, and PlaceCaret creates
    // a new one when focus returns.
    if (m_pAutoComplete)
        m_pAutoComplete->Hide();
    ::DestroyCaret();
}

void CXTPSyntaxEditCtrl::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerParseRedraw)
    {
        // The parse-redraw timer is one-shot, killed before it repaints. The select timer keeps
        // running until OnSelectTimer decides otherwise.
        KillTimer(kTimerParseRedraw);
        m_bParseTimer = FALSE;
        RedrawParse();
        return;
    }
    if (nIDEvent == kTimerSelect)
    {
        OnSelectTimer();
        return;
    }
    // Any other timer ID goes to default processing.
    Default();
}

// Search.

BOOL CXTPSyntaxEditCtrl::MatchInRow(const CString& strRow, const CString& strText, int nStart, BOOL bForward,
                                    BOOL bWholeWord, BOOL bMatchCase, int& nFound) const
{
    // Offsets are 0-based byte offsets into the row, while nStart is a 1-based character position.
    // The match must start on a character boundary, and nFound receives its offset.
    int nRowLength = strRow.GetLength();
    int nTextLength = strText.GetLength();
    if (nTextLength == 0 || nTextLength > nRowLength)
        return FALSE;
    const char* pRow = strRow;
    const char* pRowEnd = pRow + nRowLength;
    const char* pText = strText;
    const char* pTextEnd = pText + nTextLength;

    auto matchesAt = [&](int nOffset) -> BOOL {
        const char* p = pRow + nOffset;
        const char* q = pText;
        while (q < pTextEnd)
        {
            int nTextBytes = XTPCharByteLength(q, pTextEnd);
            int nRowBytes = XTPCharByteLength(p, pRowEnd);
            // Every character of the text must match a row character of the same byte length. The
            // row may not end inside a character either.
            if (nTextBytes != nRowBytes || p + nRowBytes > pRowEnd || !SameChar(p, q, nRowBytes, bMatchCase))
                return FALSE;
            p += nRowBytes;
            q += nTextBytes;
        }
        if (!bWholeWord)
            return TRUE;
        // Whole-word mode also needs a delimiter byte, or the row's edge, on both sides of the
        // match.
        BOOL bBefore = nOffset == 0 || IsWordDelimiter(pRow[nOffset - 1]);
        BOOL bAfter = p >= pRowEnd || IsWordDelimiter(*p);
        return bBefore && bAfter;
    };

    // The character starts of the row, so that no match begins inside a
    // multi-byte character.
    std::vector<int> starts;
    for (const char* p = pRow; p < pRowEnd; p += XTPCharByteLength(p, pRowEnd))
        starts.push_back(static_cast<int>(p - pRow));
    if (bForward)
    {
        for (int nOffset : starts)
        {
            if (nOffset < nStart - 1)
                continue;
            // Forward search takes the first match starting at or after offset nStart - 1. It
            // stops once too few bytes remain for the text.
            if (nOffset > nRowLength - nTextLength)
                break;
            if (matchesAt(nOffset))
            {
                nFound = nOffset;
                return TRUE;
            }
        }
        return FALSE;
    }
    // Backward search takes the last match that ends at or before offset nStart - 1. In "abcabc"
    // searching "bc" from position 7, offsets up to 4 are tried and 4 matches. From position 5
    // only offsets up to 2 are tried, so 1 is found.
    int nFrom = nStart - 1 - nTextLength;
    for (auto it = starts.rbegin(); it != starts.rend(); ++it)
    {
        if (*it > nFrom)
            continue;
        if (matchesAt(*it))
        {
            nFound = *it;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CXTPSyntaxEditCtrl::Find(LPCTSTR lpszText, BOOL bWholeWord, BOOL bMatchCase, BOOL bForward, BOOL bUpdate)
{
    if (!m_pBuffer || !lpszText || !*lpszText)
        return FALSE;
    CString strText(lpszText);
    int nRow = m_nCurRow;
    int nStart = m_nCurCharPos;
    CXTPSyntaxEditRowCol start, end;
    // With a selection, a forward search starts after it and a backward search before it, so the
    // same match is not found again.
    if (GetSelection(start, end))
    {
        const CXTPSyntaxEditRowCol& from = bForward ? end : start;
        nRow = from.nLine;
        nStart = ColumnToCharPos(from.nLine, from.nCol);
    }
    int nRows = GetRowCount();
    int nFound = -1;
    CString strRow;
    BOOL bFound = FALSE;
    // Rows are scanned up to the buffer's first or last row with no wrap-around. Each following
    // row starts at its first position going forward, and past its end going backward.
    while (nRow >= 1 && nRow <= nRows)
    {
        m_pBuffer->GetLineText(nRow, strRow);
        if (MatchInRow(strRow, strText, nStart, bForward, bWholeWord, bMatchCase, nFound))
        {
            bFound = TRUE;
            break;
        }
        nRow += bForward ? 1 : -1;
        if (nRow >= 1 && nRow <= nRows)
            nStart = bForward ? 1 : m_pBuffer->GetLineTextLength(nRow) + 1;
    }
    if (!bFound)
        return FALSE;

    // The old visible range is taken before SetSelection can scroll the view.
    int nOldLast = m_nTopRow + std::max(1, GetRowsPerPage()) - 1;
    int nOldTop = m_nTopRow;
    int nFirstCol = CharPosToColumn(nRow, nFound + 1);
    int nAfterCol = CharPosToColumn(nRow, nFound + strText.GetLength() + 1);
    m_bColumnSelect = FALSE;
    // A backward match is selected from its end to its start.
    if (bForward)
        SetSelection(nRow, nFirstCol, nRow, nAfterCol, bUpdate);
    else
        SetSelection(nRow, nAfterCol, nRow, nFirstCol, bUpdate);
    // The caret stands at the match's end forward and at its start backward.
    if (!bForward)
    {
        m_nCurCol = nFirstCol;
        m_nPreferredCol = nFirstCol;
        m_nCurCharPos = nFound + 1;
    }
    int nPage = std::max(1, GetRowsPerPage());
    // A match found below the old page is scrolled further down by two thirds of a page. One above
    // is scrolled up by a third, which leaves rows around the match in view.
    if (nRow > nOldLast)
        ScrollDown(std::max(1, nPage * 2 / 3));
    else if (nRow < nOldTop)
        ScrollUp(std::max(1, nPage / 3));
    if (bUpdate)
        PlaceCaret();
    return TRUE;
}

// Undo and redo.

BOOL CXTPSyntaxEditCtrl::CanUndo() const { return m_pBuffer && m_pBuffer->GetUndoHistory()->CanUndo(); }

BOOL CXTPSyntaxEditCtrl::CanRedo() const { return m_pBuffer && m_pBuffer->GetUndoHistory()->CanRedo(); }

BOOL CXTPSyntaxEditCtrl::Undo(int nCount) { return RunHistorySteps(nCount, FALSE); }

BOOL CXTPSyntaxEditCtrl::Redo(int nCount) { return RunHistorySteps(nCount, TRUE); }

// Undo and Redo share one walk over the history: each step cuts the screen
// cache at its first row and reports itself, the caret and view follow once.
BOOL CXTPSyntaxEditCtrl::RunHistorySteps(int nCount, BOOL bRedo)
{
    // Fails when there is nothing to run or the owner refuses the edit.
    if (!(bRedo ? CanRedo() : CanUndo()) || !CanEditText())
        return FALSE;
    CWaitCursor wait;
    CXTPSyntaxEditUndoHistory* pHistory = m_pBuffer->GetUndoHistory();
    // Group mode ends here, so the next edit starts a new history step instead of joining the last
    // one.
    pHistory->SetGroupMode(FALSE);
    m_bSelectionExist = FALSE;
    m_nFillTabs = m_nFillSpaces = m_nFillColumn = 0;
    CXTPSyntaxEditRowCol minFirst = CXTPSyntaxEditRowCol::RangeStartValue();
    CXTPSyntaxEditRowCol maxLast = CXTPSyntaxEditRowCol::RangeEndValue();
    // The walk stops early when the history runs out before nCount steps.
    for (int i = 0; i < nCount && (bRedo ? pHistory->CanRedo() : pHistory->CanUndo()); ++i)
    {
        CXTPSyntaxEditRowCol first = CXTPSyntaxEditRowCol::RangeStartValue();
        CXTPSyntaxEditRowCol last = CXTPSyntaxEditRowCol::RangeEndValue();
        int nFlags = bRedo ? pHistory->Redo(first, last, this) : pHistory->Undo(first, last, this);
        CutScreenCache(first.nLine);
        NotifyEditChanged(first.nLine, last.nLine, nFlags, first.nCol);
        // minFirst and maxLast gather the earliest start and the latest end over all the steps.
        if (first < minFirst)
            minFirst = first;
        if (maxLast < last)
            maxLast = last;
    }
    AfterUndoSteps(minFirst.nLine, maxLast.nLine);
    m_nCurCol = CharPosToColumn(m_nCurRow, m_nCurCharPos);
    m_nPreferredCol = m_nCurCol;
    UpdateScrollBars();
    // A single step on one row repaints only the caret's row. Anything else repaints every row and
    // keeps the caret within the remaining rows.
    if (maxLast.nLine > minFirst.nLine || nCount != 1)
    {
        m_nRedrawRow = -1;
        if (m_nCurRow > GetRowCount())
            SetCaretCharPos(std::max(1, GetRowCount()), 1);
    }
    else
    {
        m_nRedrawRow = m_nCurRow;
    }
    if (GetSafeHwnd())
    {
        EnsureVisible(m_nCurRow, m_nCurCol, TRUE, FALSE);
        UpdateWindow();
    }
    NotifyParentUpdate(7);
    // The buffer's own modified state is reported, so undoing back to the saved text can clear it.
    NotifyModified(m_pBuffer->IsModified());
    if (GetSafeHwnd())
        Invalidate(FALSE);
    return TRUE;
}

void CXTPSyntaxEditCtrl::AfterUndoSteps(int nFirstRow, int nLastRow)
{
    // Rows above the steps kept their widths and numbers; the widest row
    // among or below them has to be found again.
    if (m_nMaxWidthRow == 0 || m_nMaxWidthRow >= nFirstRow)
        m_bMaxWidthStale = TRUE;
    else
        UpdateMaxRowWidth(nFirstRow, nLastRow, 0);
}

// Parse and scheme events.

void CXTPSyntaxEditCtrl::RecordPaintTime(DWORD dwMs)
{
    // A ring of the last 100 paint times. m_nPaintTimeCount stops at 100 and m_nPaintTimeNext
    // wraps.
    m_adwPaintTimes[m_nPaintTimeNext] = dwMs;
    m_nPaintTimeNext = (m_nPaintTimeNext + 1) % 100;
    m_nPaintTimeCount = std::min(100, m_nPaintTimeCount + 1);
}

int CXTPSyntaxEditCtrl::GetParseRedrawThrottle() const
{
    // The throttle is three times the average paint time and never below 1000 ms. With no paints
    // recorded, 333 ms gives 999, which becomes 1000. An average of 500 ms gives 1500.
    DWORD dwAverage = 333;
    if (m_nPaintTimeCount > 0)
    {
        DWORD dwSum = 0;
        for (int i = 0; i < m_nPaintTimeCount; ++i)
            dwSum += m_adwPaintTimes[i];
        dwAverage = dwSum / static_cast<DWORD>(m_nPaintTimeCount);
    }
    return static_cast<int>(std::max<DWORD>(dwAverage * 3, 1000));
}

void CXTPSyntaxEditCtrl::RedrawParse()
{
    // m_nParseRedraws counts every repaint triggered by parsing.
    ++m_nParseRedraws;
    m_nRedrawRow = -1;
    if (GetSafeHwnd())
    {
        Invalidate(FALSE);
        UpdateWindow();
    }
}

void CXTPSyntaxEditCtrl::OnParseEvent(XTP_NOTIFY_CODE code, WPARAM wParam, LPARAM lParam)
{
    XTP_EDIT_NMHDR_PARSEEVENT nm{};
    nm.nEvent = code;
    nm.wParam = wParam;
    nm.lParam = lParam;
    // Every parse event is passed to the owner first, whether or not it leads to a repaint.
    SendNotifyRecord(&nm.nmhdr, XTP_EDIT_NM_PARSEEVENT);

    int nThrottle = GetParseRedrawThrottle();
    DWORD dwNow = ::GetTickCount();
    BOOL bDue = FALSE;
    if (code == xtpEditOnParserStarted)
    {
        // A new parse restarts the throttle clock, and nothing is drawn yet.
        m_dwLastParseRedraw = dwNow;
        return;
    }
    if (code == xtpEditOnTextBlockParsed)
    {
        bDue = dwNow - m_dwLastParseRedraw >= static_cast<DWORD>(nThrottle);
        if (bDue)
            m_dwLastParseRedraw = dwNow;
        auto* pBlock = dynamic_cast<CXTPSyntaxEditScreenBlock*>(reinterpret_cast<CCmdTarget*>(wParam));
        if (!pBlock)
            return;
        // A parsed block makes the cache from its first row on stale, even when the block is off
        // screen.
        CutScreenCache(pBlock->GetStartRow());
        int nLastShown = m_nTopRow + GetRowsPerPage() + 4;
        // Blocks entirely above the top row, or starting more than 4 rows past the page, cause no
        // repaint.
        if (pBlock->GetEndRow() < m_nTopRow || pBlock->GetStartRow() > nLastShown)
            return;
    }
    else if (code == xtpEditOnParserEnded)
    {
        bDue = TRUE;
    }
    else
    {
        return;
    }
    // Any pending delayed repaint is dropped, and either an immediate repaint or a fresh timer
    // replaces it.
    if (m_bParseTimer && GetSafeHwnd())
        KillTimer(kTimerParseRedraw);
    m_bParseTimer = FALSE;
    if (bDue)
    {
        RedrawParse();
        return;
    }
    if (GetSafeHwnd())
    {
        // The delayed repaint comes after five throttle periods, so the last parsed blocks are
        // drawn even if no more events arrive.
        SetTimer(kTimerParseRedraw, static_cast<UINT>(5 * nThrottle));
        m_bParseTimer = TRUE;
    }
}

void CXTPSyntaxEditCtrl::OnSchemeEvent(XTP_NOTIFY_CODE, WPARAM, LPARAM)
{
    // The cached blocks were parsed under the old scheme, so they all go and the view repaints
    // with erase.
    EmptyScreenCache();
    m_nRedrawRow = -1;
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

void CXTPSyntaxEditCtrl::ParseWholeText()
{
    // Nothing is parsed while syntax coloring is off.
    CXTPSyntaxEditParseEngine* pEngine = EditEngine();
    if (!pEngine)
        return;
    // When the engine runs this file's first parse on a separate thread, a parse from row 1,
    // offset 0, is requested at once. Otherwise the screen schema parses the whole text here and
    // now.
    if (pEngine->IsFirstParseInSeparateThread(m_pBuffer->GetFileName()))
    {
        // At once: a text just opened does not wait for a typing pause.
        CXTPSyntaxEditRowCol start(1, 0);
        pEngine->RequestParse(m_pBuffer, &start, nullptr, 0, TRUE);
    }
    else if (CXTPSyntaxEditScreenSchema* pSchema = pEngine->GetScreenSchema())
    {
        CXTPSyntaxEditTextStream stream(m_pBuffer);
        pSchema->RunParse(&stream);
    }
}

void CXTPSyntaxEditCtrl::RefreshColors()
{
    // Drops cached blocks, parses the whole text again and reloads the auto-complete words, then
    // repaints with erase.
    EmptyScreenCache();
    ParseWholeText();
    FillAutoCompleteList();
    m_nRedrawRow = -1;
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

void CXTPSyntaxEditCtrl::FillAutoCompleteList()
{
    // The word list is rebuilt from the start, but m_strAutoCompleteDelims is not cleared.
    // Separators from earlier calls stay, and a separator already found inside that string is not
    // added again.
    m_arAutoComplete.clear();
    if (!m_pBuffer)
        return;
    std::vector<XTP_EDIT_TOKEN_DEFINITION> definitions;
    m_pBuffer->GetParseEngine()->GetTokenDefinitions(definitions);
    auto addDelimiters = [this](const std::vector<CString>& separators) {
        for (const CString& strSeparator : separators)
        {
            if (!strSeparator.IsEmpty() && m_strAutoCompleteDelims.Find(strSeparator) < 0)
                m_strAutoCompleteDelims += strSeparator;
        }
    };
    for (const XTP_EDIT_TOKEN_DEFINITION& definition : definitions)
    {
        // Each definition's tags are appended in order, with no check for duplicates.
        m_arAutoComplete.insert(m_arAutoComplete.end(), definition.tags.begin(), definition.tags.end());
        addDelimiters(definition.startSeparators);
        addDelimiters(definition.endSeparators);
    }
}
