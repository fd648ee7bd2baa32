#pragma once

#include "CWnd.h"
#include "CXTPNotificationSource.h"
#include "CXTPSyntaxEditAutoComplete.h"
#include "CXTPSyntaxEditAutoCompleteWnd.h"
#include "CXTPSyntaxEditLineMarksManager.h"
#include "CXTPSyntaxEditToolTipWnd.h"
#include "CXTPSyntaxEditCommand.h"
#include "CXTPSyntaxEditRowCol.h"
#include "CXTPSyntaxEditScreenSchema.h"

#include <map>
#include <memory>
#include <vector>

class CDC;
class CXTPSyntaxEditBufferManager;
class CXTPSyntaxEditParseEngine;

// Notifications the control sends to its owner (WM_NOTIFY codes).
enum XTPSyntaxEditNotify : int
{
    XTP_EDIT_NM_EDITCHANGING = -951,    // before a change; 0 allows it
    XTP_EDIT_NM_EDITCHANGED = -950,     // XTP_EDIT_NMHDR_EDITCHANGED
    XTP_EDIT_NM_SETDOCMODIFIED = -949,  // XTP_EDIT_NMHDR_DOCMODIFIED
    XTP_EDIT_NM_DRAWBOOKMARK = -948,    // XTP_EDIT_NMHDR_DRAWBOOKMARK, to the parent
    XTP_EDIT_NM_ROWCOLCHANGED = -947,   // XTP_EDIT_NMHDR_ROWCOLCHANGED
    XTP_EDIT_NM_INSERTKEY = -943,
    XTP_EDIT_NM_SELINIT = -942,
    XTP_EDIT_NM_STARTOLEDRAG = -941,
    XTP_EDIT_NM_MARGINCLICKED = -940,   // XTP_EDIT_NMHDR_MARGINCLICKED
    XTP_EDIT_NM_UPDATESCROLLPOS = -939, // XTP_EDIT_NMHDR_UPDATE
    XTP_EDIT_NM_PARSEEVENT = -938       // XTP_EDIT_NMHDR_PARSEEVENT
};

// -950 change flags.
enum XTPSyntaxEditChange
{
    xtpEditChangeRowsInserted = 1,
    xtpEditChangeRowsRemoved = 2,
    xtpEditChangeText = 4
};

struct XTP_EDIT_NMHDR_EDITCHANGED
{
    NMHDR nmhdr;
    int nRowFrom;
    int nRowTo;
    int nAction;
};

struct XTP_EDIT_NMHDR_DOCMODIFIED
{
    NMHDR nmhdr;
    int bModified;
};

struct XTP_EDIT_NMHDR_DRAWBOOKMARK
{
    NMHDR nmhdr;
    CDC* pDC;
    RECT rcRect;
    int nRow;
};

struct XTP_EDIT_NMHDR_ROWCOLCHANGED
{
    NMHDR nmhdr;
    int nRow;
    int nCol;
};

struct XTP_EDIT_NMHDR_MARGINCLICKED
{
    NMHDR nmhdr;
    int nRow;
    int nDispRow;
};

struct XTP_EDIT_NMHDR_UPDATE
{
    NMHDR nmhdr;
    int nFlags;
};

// The parser's event, its object (a parsed block for event 2) and value,
// pointer-sized as they travel.
struct XTP_EDIT_NMHDR_PARSEEVENT
{
    NMHDR nmhdr;
    int nEvent;
    WPARAM wParam;
    LPARAM lParam;
};

// Commands of the right-button drag menu (also taken as WM_COMMAND).
enum : UINT
{
    XTP_ID_EDIT_MOVE_HERE = 57645,
    XTP_ID_EDIT_COPY_HERE = 57646
};

// The value of a "Collapsed" line mark: the block as the schema reported it
// and the box (text-area coordinates) its collapsed text was drawn in last.
class CXTPSyntaxEditCollapsedBlock
{
public:
    CXTPSyntaxEditFoldBlock block;
    CRect rcCollapsed;
};

// The folder of the program's executable, with its trailing backslash.
CString GetModuleDirectory();


// The window in which one text buffer is shown and edited with syntax
// colouring. It owns no text: it holds a counted reference to a buffer,
// which other controls may share, and keeps what belongs to one view: the
// top row, the caret, the selection, the display options, the margins and
// the drawing caches. It asks its owner before every change of the text
// (-951) and reports every change afterwards (-950, -949). Rows and columns
// are 1-based; the caret is kept as a char position (byte index) and as a
// display column (tabs expanded).
class CXTPSyntaxEditCtrl : public CWnd, public CXTPSyntaxEditCaretTarget
{
    DECLARE_DYNCREATE(CXTPSyntaxEditCtrl)

public:
    CXTPSyntaxEditCtrl();
    ~CXTPSyntaxEditCtrl() override;

    // Without a buffer the control makes its own. FALSE when the window
    // could not be made.
    BOOL Create(CWnd* pParent, BOOL bHorzScroll, BOOL bVertScroll, CXTPSyntaxEditBufferManager* pBuffer = nullptr,
                UINT nID = 0);
    CXTPSyntaxEditBufferManager* GetEditBuffer() const { return m_pBuffer; }

    // Settings, section "Settings" of the profile; setters with bSave also
    // write their key and return FALSE when that fails.
    BOOL ReadSettings();
    BOOL SetScrollBars(BOOL bHorz, BOOL bVert, BOOL bSave = FALSE);
    BOOL SetAutoIndent(BOOL bAutoIndent, BOOL bSave = FALSE);
    BOOL SetTabWithSpace(BOOL bTabWithSpace, BOOL bSave = FALSE);
    BOOL SetWideCaret(BOOL bWideCaret, BOOL bSave = FALSE);
    BOOL SetSelMargin(BOOL bSelMargin, BOOL bSave = FALSE);
    BOOL SetLineNumbers(BOOL bLineNumbers, BOOL bSave = FALSE);
    BOOL SetSyntaxColor(BOOL bSyntaxColor, BOOL bSave = FALSE);
    BOOL SetTabSize(int nTabSize, BOOL bSave = FALSE);
    BOOL GetAutoIndent() const { return m_bAutoIndent; }
    BOOL GetTabWithSpace() const { return m_bTabWithSpace; }
    BOOL GetWideCaret() const { return m_bWideCaret; }
    BOOL GetSelMargin() const { return m_bSelMargin; }
    BOOL GetLineNumbers() const { return m_bLineNumbers; }
    BOOL GetSyntaxColor() const { return m_bSyntaxColor; }
    BOOL GetVertScrollBar() const { return m_bVertScrollBar; }
    BOOL GetHorzScrollBar() const { return m_bHorzScrollBar; }
    int GetTabSize() const;
    // With a font record the draw manager takes it first.
    BOOL SetFont(const LOGFONTA* pLogFont = nullptr, BOOL bSave = FALSE);
    BOOL SetConfigFile(LPCTSTR lpszPath);
    CString GetConfigFile() const { return m_strConfigFile; }
    void CopySettingsFrom(CXTPSyntaxEditCtrl* pOther);

    // Rows, caret and selection.
    int GetRowCount() const;
    int GetTopRow() const { return m_nTopRow; }
    BOOL SetTopRow(int nRow);
    int GetCurRow() const { return m_nCurRow; }
    int GetCurCol() const { return m_nCurCol; }
    int GetCurCharPos() const { return m_nCurCharPos; }
    void SetCurRow(int nRow);
    void SetCurPos(int nRow, int nColumn, BOOL bCaretOnly = FALSE, BOOL bUpdate = TRUE);
    BOOL HasSelection() const { return m_bSelectionExist; }
    BOOL IsColumnSelection() const { return m_bColumnSelect; }
    // The selection's ends in order; FALSE without a selection.
    BOOL GetSelection(CXTPSyntaxEditRowCol& start, CXTPSyntaxEditRowCol& end) const;
    BOOL SetSelection(int nStartRow, int nStartCol, int nEndRow, int nEndCol, BOOL bUpdate = TRUE);
    void SetColumnSelection(BOOL bColumn) { m_bColumnSelect = bColumn; }
    void ClearSelection(BOOL bRedraw = FALSE);
    BOOL IsInSelection(int nRow, int nColumn) const;
    void SelectAll();
    void GoToLine(int nRow, BOOL bSelectRow = FALSE);
    // The selected text, its line breaks as the buffer's or, forced, "\r\n".
    int GetSelectionText(CString& strText, BOOL bForceCRLF = FALSE);
    HGLOBAL CopySelectionToGlobal(UINT nFormat);

    // Clipboard and block commands. The clipboard keeps its old content
    // when a copy fails; a refused edit changes nothing.
    BOOL Copy();
    BOOL Cut();
    BOOL Paste();
    BOOL InsertBlock(LPCTSTR lpszText, int nRow, int nCharPos, BOOL bDeleteSelection = FALSE, BOOL bUpdate = TRUE);
    void SetDragDropEnabled(BOOL bEnabled) { m_bDragDrop = bEnabled; }
    BOOL IsDragDropEnabled() const { return m_bDragDrop; }
    // A drag of the selection begun with the right button (the owner's OLE
    // drag reads and clears it).
    BOOL IsRightButtonDrag() const { return m_bRightDrag; }
    void SetRightButtonDrag(BOOL bRightDrag) { m_bRightDrag = bRightDrag; }
    // Row and display column where a dragged selection lands.
    void SetDropPosition(int nRow, int nColumn);
    BOOL DropSelection(BOOL bCopy);
    BOOL ChangeCase(BOOL bUpper);
    BOOL UppercaseSelection() { return ChangeCase(TRUE); }
    BOOL LowercaseSelection() { return ChangeCase(FALSE); }
    BOOL IndentSelection();
    BOOL OutdentSelection();
    BOOL DeleteRows(int nRow);

    // Collapsed blocks and line marks. Screen lines count from 1 and skip
    // the rows hidden by "Collapsed" marks.
    int GetRowFromScreenLine(int nTopRow, int nScreenLine) const;
    int GetVisibleRowNumber(int nTopRow, int nRow) const;
    // Rows among the first nCount (-1: all) that are not hidden.
    int GetVisibleRowCount(int nCount = -1) const;
    BOOL GetCollapsedRowCount(int nRow, int& nHidden) const;
    // Flags: 1 starts collapsed, 2 starts open, 4 ends here, 16 inside a
    // block begun earlier, 32 starts collapsed and ends later.
    BOOL GetRowFoldFlags(int nRow, int& nFlags) const;
    CXTPSyntaxEditCollapsedBlock* GetCollapsedBlock(int nRow) const;
    CXTPSyntaxEditCollapsedBlock* HitTestCollapsedBox(CPoint point) const;
    // The rows with a "Collapsed" mark that the last paint met.
    const std::vector<int>& GetOnScreenCollapsedRows() const { return m_arOnScreenCollapsed; }
    void ToggleCollapse(int nRow);
    void CollapseAll();
    void ExpandAll();
    void ToggleBookmark(int nRow);
    void ToggleBreakpoint(int nRow);
    void NextBookmark();
    void PrevBookmark();
    BOOL HasBookmarks() const;
    BOOL HasMark(int nRow, LPCTSTR lpszType, CXTPSyntaxEditLineMarkValue* pValue = nullptr) const;
    // The hidden text of a block, at most nMaxRows rows, without the last
    // row's indentation.
    CString GetCollapsedText(const CXTPSyntaxEditCollapsedBlock* pRecord, int nMaxRows) const;
    CXTPSyntaxEditToolTipWnd* GetToolTip() { return &m_tooltip; }
    // The row's text as shown: a collapsed row ends at its block's start.
    CString GetRowText(int nRow) const;

    // Mouse. HitTest: TRUE when the point had to be clamped; nCharPos is
    // the char position of the column in the row.
    BOOL HitTest(int x, int y, int& nRow, int& nCol, int& nDispRow, int& nCharPos) const;
    BOOL HitTest(CPoint point, int& nRow, int& nCol) const;
    void SelectWordAt(const CPoint& point);
    void ShowContextMenu();
    void ScrollBy(int nRows, int nColumns);
    HCURSOR CursorAt(CPoint point) const;
    BOOL IsMouseBusy() const;

    // Keyboard.
    void MoveWord(int nDirection);  // 1 left, 2 right
    BOOL MoveUp(int nLines);
    BOOL MoveDown(int nLines);
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void SetAutoCompleteWnd(CXTPSyntaxEditAutoCompleteTarget* pWnd) { m_pAutoComplete = pWnd; }
    CXTPSyntaxEditAutoCompleteTarget* GetAutoCompleteWnd() const { return m_pAutoComplete; }
    // Pending indentation of a caret past its row's end: tabs, spaces and
    // the target column (0 when none).
    int GetFillColumn() const { return m_nFillColumn; }

    // Text operations; each asks the owner first.
    int InsertString(LPCTSTR lpszText, int nRow, int nCharPos, BOOL bDeleteSelection = FALSE, BOOL bUpdate = TRUE);
    BOOL DeleteSelection(BOOL bUpdate = TRUE);
    // Flags: 1 caret visible afterwards, 2 redraw all rows, 4 column block,
    // 8 the columns are display columns (else char positions).
    BOOL DeleteRange(int nRowA, int nColA, int nRowB, int nColB, int nFlags = 0);
    BOOL ReplaceSelection(LPCTSTR lpszText, BOOL bUpdate = TRUE);

    // Search, undo, colours.
    BOOL Find(LPCTSTR lpszText, BOOL bWholeWord, BOOL bMatchCase, BOOL bForward, BOOL bUpdate = TRUE);
    BOOL Undo(int nCount = 1);
    BOOL Redo(int nCount = 1);
    BOOL CanUndo() const;
    BOOL CanRedo() const;
    virtual void RefreshColors();
    void FillAutoCompleteList();
    // What FillAutoCompleteList gathered for the auto-complete window.
    const std::vector<CString>& GetAutoCompleteList() const { return m_arAutoComplete; }
    const CString& GetAutoCompleteDelimiters() const { return m_strAutoCompleteDelims; }

    // Printing: page size in the printer DC's units, 1-based page.
    void SetPrintPageSize(int nWidth, int nHeight)
    {
        m_nPrintPageWidth = nWidth;
        m_nPrintPageHeight = nHeight;
    }
    void SetPrintPage(int nPage) { m_nPrintPage = nPage; }
    // The pages of the rows not hidden, with the metrics of the printer's DC
    // (in its mapping) or, without one, of the screen.
    int GetPrintPageCount(CDC* pPrinterDC = nullptr);

    // Drawing and scrolling.
    void Draw(CDC* pDC);
    void RecalcLeftMargin();
    BOOL SetRedrawRow(int nRow);
    // The row the next paint must redraw; -1 all rows.
    int GetRedrawRow() const { return m_nRedrawRow; }
    void UpdateCaret(int nScreenLine, int nColumn, BOOL bEnsureVisible = FALSE);
    void EnsureVisible(int nRow, int nColumn, BOOL bRedraw = FALSE, BOOL bNotify = TRUE);
    void UpdateScrollBars();
    // On WM_SIZE and the wheel. Vertical: screen lines 1 to the visible row
    // count, a page of rows, the top row's line. Horizontal (with
    // "HScrollBar" on): columns 0 to the widest row of the text, a page of
    // the text area's columns, the position kept.
    void UpdateVertScrollBar();
    void UpdateHorzScrollBar();
    // Whole character cells of the text area's width, at least 1.
    int GetTextColumns() const;
    // Range, page and the masked fields of a bar the control drives.
    void SetBarInfo(int nBar, UINT nMask, int nMin, int nMax, int nPage, int nPos);
    BOOL ScrollUp(int nLines, BOOL bKeepCaretInside = FALSE);
    BOOL ScrollDown(int nLines, BOOL bKeepCaretInside = FALSE);
    int GetRowsPerPage() const;
    BOOL IsRowVisible(int nRow) const;
    // The widest row in display columns, kept up to date by the edits.
    int GetMaxRowWidth();
    // Another control changed the shared buffer's rows nRowFrom to nRowTo
    // (-950): the widest row is kept up to date here too.
    void OnTextChangedElsewhere(int nRowFrom, int nRowTo);

    virtual BOOL IsActive() const { return m_bActive; }
    virtual void SetActive(BOOL bActive);
    // While set and the owner is a view, the control's scroll bars are the
    // owner's (its own, or the splitter's bars it shares).
    virtual BOOL GetUseParentScrollBars() const { return m_bUseParentScrollBars; }
    virtual void SetUseParentScrollBars(BOOL bUse) { m_bUseParentScrollBars = bUse; }
    BOOL UsesOwnerScrollBars() const;
    // The owner's shared bar while the control uses the owner's bars.
    CScrollBar* GetScrollBarCtrl(int nBar) const override;
    // The window whose bar nBar the control drives (itself or its owner),
    // or null when there is no such bar.
    CWnd* GetScrollBarWindow(int nBar) const;
    virtual BOOL CanEditText();
    virtual int EstimateTextSize(int nRowA, int nRowB) const;
    void NotifyParentUpdate(int nFlags);
    // -947 with the caret's row and column.
    void NotifyCaretMoved();
    // -949 with the state.
    void NotifyModified(BOOL bModified);
    // A notification that carries nothing after its header (-951, -943,
    // -942, -941); -1 when there is no owner window, and for a code whose
    // record carries fields: the owner would read them past the header.
    LRESULT SendNotify(int nCode);

    // What the drawing reads.
    int GetTextLeft() const { return m_nTextLeft; }
    int GetSelMarginWidth() const { return m_bSelMargin ? m_nSelMarginWidth : 0; }
    int GetLineNumberWidth() const { return m_nLineNumberWidth; }
    int GetFoldButtonSize() const { return m_nFoldButtonSize; }
    int GetRowHeight() const { return m_tm.tmHeight; }
    int GetCharWidth() const { return m_tm.tmAveCharWidth > 0 ? m_tm.tmAveCharWidth : 1; }
    int GetFirstVisibleColumn() const { return m_nHorzPos + 1; }
    BOOL IsPrinting() const { return m_bPrinting; }
    CSize GetDrawSize() const { return m_szDraw; }
    // Row colour overrides while the row is drawn (breakpoints); -1 none.
    COLORREF m_clrRowText = static_cast<COLORREF>(-1);
    COLORREF m_clrRowBack = static_cast<COLORREF>(-1);
    // The parsed block that covers the row: the screen cache's or a new
    // parse of the rows on screen; null without a schema.
    CXTPSyntaxEditScreenBlock* GetScreenBlock(int nRow);
    void CutScreenCache(int nRow);
    void EmptyScreenCache();
    int GetScreenCacheSize() const { return static_cast<int>(m_screenCache.size()); }
    // Display column of a char position in a row and back; the column
    // snapped to a character, at most the column after the row's end.
    int CharPosToColumn(int nRow, int nCharPos) const;
    int ColumnToCharPos(int nRow, int nColumn) const;
    int SnapColumn(int nRow, int nColumn) const;
    int LineEndColumn(int nRow) const;

    // The paint times recorded (ms) and the parse-event redraw throttle.
    int GetParseRedrawThrottle() const;
    void RecordPaintTime(DWORD dwMs);
    // Redraws made by the parse events (for the owner's statistics).
    int GetParseRedrawCount() const { return m_nParseRedraws; }

    // Caret target of the undo commands: row and char position.
    void SetCaretPos(int nRow, int nCharPos) override;

protected:
    // Parse engine events 1, 2, 3 and the buffer's scheme events 10, 11, 12.
    virtual void OnParseEvent(XTP_NOTIFY_CODE code, WPARAM wParam, LPARAM lParam);
    virtual void OnSchemeEvent(XTP_NOTIFY_CODE code, WPARAM wParam, LPARAM lParam);
    // After a change: cuts the screen cache and tells the engine (action 1
    // inserted, 2 deleted); row 0 or less empties the cache.
    void OnEditRange(int nRow1, int nPos1, int nRow2, int nPos2, int nAction);
    // The inserts of a block, each from its start to its end (char positions).
    typedef std::vector<std::pair<CXTPSyntaxEditRowCol, CXTPSyntaxEditRowCol>> TextPieces;
    void OnEditPieces(const TextPieces& pieces);
    // Shifts the line marks first when rows were inserted or removed: a mark
    // moves with its row's text. nFromPos is the char position where the
    // change began on nRowFrom; at 1 that row's text moved down or went, and
    // its marks with it (0: not known, the row keeps them).
    void NotifyEditChanged(int nRowFrom, int nRowTo, int nAction, int nFromPos = 0, BOOL bShiftMarks = TRUE);
    LRESULT SendNotifyRecord(NMHDR* pHeader, int nCode);

    // int OnCreate(LPCREATESTRUCTA)
    int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    // void OnPaint()
    void OnPaint();
    // BOOL OnEraseBkgnd(CDC*)
    BOOL OnEraseBkgnd(CDC* pDC);
    // void OnSize(UINT, int, int)
    void OnSize(UINT nType, int cx, int cy);
    // void OnTimer(UINT_PTR)
    void OnTimer(UINT_PTR nIDEvent);
    // void OnSetFocus(CWnd*), void OnKillFocus(CWnd*)
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    // void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    // LRESULT handlers of plain messages
    LRESULT OnChar(WPARAM wParam, LPARAM lParam);
    LRESULT OnVScroll(WPARAM wParam, LPARAM lParam);
    LRESULT OnHScroll(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseWheel(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDown(WPARAM wParam, LPARAM lParam);
    void OnLButtonDown(UINT nFlags, CPoint point);
    LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonUp(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDblClk(WPARAM wParam, LPARAM lParam);
    LRESULT OnRButtonDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnContextMenu(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetCursor(WPARAM wParam, LPARAM lParam);
    LRESULT OnCaptureChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnDropCommand(WPARAM wParam, LPARAM lParam);
    LRESULT OnKeyUp(WPARAM wParam, LPARAM lParam);
    // ALT with the movement keys (a column selection) arrives as a system key.
    LRESULT OnSysKeyDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnActivate(WPARAM wParam, LPARAM lParam);
    // Hiding marks all rows for redrawing.
    LRESULT OnShowWindow(WPARAM wParam, LPARAM lParam);
    // The Move/Copy/Cancel menu of a right-button drag; the command chosen
    // (0 or IDCANCEL when none).
    virtual UINT TrackDropMenu(CPoint ptScreen);

    DECLARE_MESSAGE_MAP()

private:
    // The outermost collapsed blocks in row order with the hidden rows
    // before each: screen lines from row 1 by binary search instead of a
    // walk over every "Collapsed" mark. Rebuilt when the marks or the row
    // count changed.
    struct HiddenBlock
    {
        int nStartRow;
        int nLastRow;       // last hidden row, at most the last row of the text
        int nHiddenBefore;  // hidden rows of the blocks before this one
    };

    struct ScreenCacheEntry
    {
        int nFirstRow;
        int nLastRow;
        DWORD dwLastUse;
        CXTPSyntaxEditScreenBlock* pBlock;  // one reference
    };

    void DrawScreen(CDC* pDC);
    void DrawPrintPage(CDC* pDC);
    // Rows a printed page holds: a row's height less than the page's, less one.
    int PrintRowsPerPage(int nRowHeight) const;
    void ExpireScreenCache();
    // FALSE when the owner refused the edit.
    BOOL TypeCharacter(char ch);
    void InsertTyped(const CString& strText, BOOL bEnter, BOOL bDeletedBefore);
    void TypeEnter(BOOL bDeletedBefore);
    void EnterInOverwrite();
    // The indentation width (display columns) of the nearest row at or
    // above nRow that holds a non-blank character; 0 when none.
    int IndentWidthFrom(int nRow) const;
    // A pending fill from the caret (at its row's end) to the column.
    void SetFillTo(int nTargetColumn);
    void TypeTab(BOOL bDeletedBefore);
    void OpenAutoComplete(const CString& strPrefix);
    void DeleteWord(BOOL bForward);
    BOOL GetIndentRows(int& nFirstRow, int& nLastRow) const;
    void WidenToRows(int nFirstRow, int nLastRow);
    void FinishBlockCommand(BOOL bChanged);
    CXTPSyntaxEditLineMarksManager* GetMarks() const;
    POSITION CollapsedMarkPosition(int nRow) const;
    const std::vector<HiddenBlock>& GetHiddenIndex() const;
    CXTPSyntaxEditScreenSchema* GetFoldSchema() const;
    BOOL CollapseBlock(const CXTPSyntaxEditFoldBlock& block);
    // The paint's refresh of a "Collapsed" mark's record from the schema's
    // block (made when missing); the mark is set again only when the
    // record changed. TRUE then.
    BOOL RefreshCollapsedRecord(const CXTPSyntaxEditFoldBlock& block);
    void AfterCollapseChange(int nRow);
    void ExpandCollapsedAt(int nRow);
    void ToggleMarkAt(int nRow, LPCTSTR lpszType);
    void GoToBookmark(BOOL bNext);
    void UpdateCollapsedTip(CPoint point);
    BOOL WordAt(int nRow, int nCol, int& nStartCol, int& nEndCol) const;
    void ExtendWordSelection(int nRow, int nCol);
    void ResetMouseState();
    BOOL PointInSelection(CPoint point) const;
    void MoveCaretToPoint(CPoint point, BOOL bColumnAsIs);
    void SelectRows(int nFirstRow, int nLastRow);
    void FollowPointer(CPoint point);
    void UpdateDropPoint(CPoint point);
    void OnSelectTimer();
    int GetTopScreenLine() const;
    void MoveCaretByKey(UINT nChar, BOOL bCtrl);
    void PlaceCaret();
    void SetCaretCharPos(int nRow, int nCharPos);
    void RedrawParse();
    // The whole text parsed from row 1 (in the engine's thread when its
    // options say so), while colouring is on.
    void ParseWholeText();
    // The engine a change of the text holds: the buffer's while colouring is on.
    CXTPSyntaxEditParseEngine* EditEngine() const;
    // Marks every row for drawing and invalidates the window.
    void RedrawAllRows();
    // Keeps the widest row up to date after rows [nFirstRow, nLastRow] of
    // the text changed and nRowDelta rows were added (negative: removed).
    void UpdateMaxRowWidth(int nFirstRow, int nLastRow, int nRowDelta);
    int RowWidth(int nRow) const;
    BOOL RunHistorySteps(int nCount, BOOL bRedo);
    void AfterUndoSteps(int nFirstRow, int nLastRow);
    BOOL MatchInRow(const CString& strRow, const CString& strText, int nStart, BOOL bForward, BOOL bWholeWord,
                    BOOL bMatchCase, int& nFound) const;

    CXTPNotificationSinkImpl m_sink;
    BOOL m_bLineNumbers = TRUE;
    BOOL m_bWordSelection = FALSE;
    BOOL m_bRowSelection = FALSE;
    BOOL m_bSelMargin = TRUE;
    BOOL m_bVertScrollBar = TRUE;
    BOOL m_bHorzScrollBar = TRUE;
    BOOL m_bSyntaxColor = TRUE;
    BOOL m_bDragDrop = FALSE;
    BOOL m_bAutoIndent = TRUE;
    BOOL m_bColumnSelect = FALSE;
    BOOL m_bSelectionExist = FALSE;
    BOOL m_bWideCaret = TRUE;
    BOOL m_bTabWithSpace = FALSE;
    BOOL m_bActive = FALSE;
    BOOL m_bCaretCreated = FALSE;
    BOOL m_bFocused = FALSE;
    BOOL m_bUseParentScrollBars = TRUE;
    BOOL m_bPrinting = FALSE;
    int m_nFirstVisibleRow = -1;
    int m_nLastVisibleRow = -1;
    int m_nTextLeft = 30;
    int m_nSelMarginWidth = 20;   // pixels
    int m_nLineNumberWidth = 0;   // pixels
    int m_nFoldButtonSize = 10;   // pixels
    int m_nPrintPageCount = 0;
    int m_nFillTabs = 0;          // pending virtual-space fill
    int m_nFillSpaces = 0;
    int m_nFillColumn = 0;
    int m_nPrintPage = 0;
    int m_nRedrawRow = -1;        // -1: all rows
    int m_nTopRow = 1;
    int m_nCurRow = 1;
    int m_nCurCharPos = 1;
    int m_nCurCol = 1;
    int m_nPreferredCol = 1;
    int m_nWheelStep = 4;         // rows per notch
    int m_nTextSizeFactor = 30;
    DWORD m_dwLastParseRedraw = 0;  // tick count, ms
    int m_nPrintPageWidth = 850;
    int m_nPrintPageHeight = 1100;
    int m_nSelEndCol = 0;
    int m_nSelEndRow = 0;
    int m_nSelStartCol = 0;
    int m_nSelStartRow = 0;
    int m_nHorzPos = 0;           // first visible column - 1
    int m_nPaintedTopRow = 0;
    CXTPSyntaxEditBufferManager* m_pBuffer = nullptr;  // one reference
    CWnd* m_pOwner = nullptr;
    TEXTMETRICA m_tm{};
    CSize m_szDraw;
    CString m_strConfigFile;
    std::vector<ScreenCacheEntry> m_screenCache;
    DWORD m_dwLastCacheExpiry = 0;
    DWORD m_adwPaintTimes[100] = {};  // ms
    int m_nPaintTimeNext = 0;
    int m_nPaintTimeCount = 0;
    int m_nParseRedraws = 0;
    BOOL m_bParseTimer = FALSE;
    int m_nMaxRowWidth = 0;      // display columns of the widest row
    int m_nMaxWidthRow = 0;      // a row that has it; 0: none
    BOOL m_bMaxWidthStale = TRUE;
    int m_nWidthRowCount = 0;    // the row count the widest row was kept for
    std::vector<CString> m_arAutoComplete;
    CString m_strAutoCompleteDelims;
    CXTPSyntaxEditAutoCompleteTarget* m_pAutoComplete = nullptr;
    // The control's own list, made by Create; m_pAutoComplete points to it
    // unless another window was given.
    std::unique_ptr<CXTPSyntaxEditAutoCompleteWnd> m_pAutoCompleteWnd;
    CXTPSyntaxEditToolTipWnd m_tooltip;
    std::vector<int> m_arOnScreenCollapsed;  // rows
    mutable std::vector<HiddenBlock> m_hiddenIndex;
    mutable UINT m_nHiddenIndexVersion = 0;
    mutable int m_nHiddenIndexRows = -1;
    CPoint m_ptHover{-1, -1};
    int m_nDropRow = 0;
    int m_nDropCol = 0;
    BOOL m_bMouseDownNoMove = FALSE;
    BOOL m_bSelecting = FALSE;
    BOOL m_bInternalDrag = FALSE;
    BOOL m_bRightDrag = FALSE;
    BOOL m_bDragCandidate = FALSE;
    BOOL m_bDropValid = FALSE;
    int m_nRowSelectionStart = 0;
    int m_nWordRow = 0;
    int m_nWordStartCol = 0;
    int m_nWordEndCol = 0;
};
