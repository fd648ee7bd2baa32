#pragma once

#include "CCmdTarget.h"
#include "CException.h"
#include "CString.h"
#include "CXTPNotificationSource.h"
#include "CXTPSyntaxEditLineArray.h"
#include "CXTPSyntaxEditLineMarksManager.h"
#include "CXTPSyntaxEditLineReader.h"
#include "CXTPSyntaxEditRowCol.h"
#include "CXTPSyntaxEditUndoHistory.h"

#include <utility>
#include <vector>

#ifdef _WIN32
#include "CXTPNotificationSinkMT.h"
#endif

class CArchive;
class CFile;
class CXTPSyntaxEditParseEngine;
class CXTPSyntaxEditSchemeRegistry;
class CXTPSyntaxEditTextSchema;

#ifdef _WIN32
// Registry events reach the buffer on the thread that built it.
typedef CXTPNotificationSinkMT CXTPSyntaxEditRegistrySink;
#else
// The portable build has no windows: registry events arrive directly.
typedef CXTPNotificationSinkImpl CXTPSyntaxEditRegistrySink;
#endif

// Thrown by the save when the text cannot be written without loss: it was
// read from a UTF-16 file and held characters that the ANSI code page cannot
// represent, which reading replaced by the default character.
class CXTPSyntaxEditEncodingException : public CException
{
    DECLARE_DYNAMIC(CXTPSyntaxEditEncodingException)

public:
    explicit CXTPSyntaxEditEncodingException(LPCTSTR lpszMessage) : m_strMessage(lpszMessage) {}
    CString GetReasonText() const override { return m_strMessage; }
    CString m_strMessage;
};

// The text of one editor document: rows with their line-end convention, the
// tab size and code page, the undo history, the line marks, and the link to
// the colouring machinery (the buffer's parse engine and the process-wide
// scheme registry). Every edit of the text goes through it. Reference
// counted: shared by the controls that show it; the last release deletes it.
// Positions are 1-based; a position past a row's end pads the row with
// spaces on insert and reads as empty text.
class CXTPSyntaxEditBufferManager : public CCmdTarget
{
    DECLARE_DYNCREATE(CXTPSyntaxEditBufferManager)

public:
    CXTPSyntaxEditBufferManager();
    ~CXTPSyntaxEditBufferManager() override;

    // Empties rows, history and file name; the marks stay.
    void Close();

    // Text access.
    int GetRowCount() const { return m_lines.GetRowCount(); }
    // eolKind outside 0..2: the buffer's kind.
    CString GetLineText(int nRow, BOOL bAddEOL = FALSE, int nEOLKind = -1) const;
    void GetLineText(int nRow, CString& strText, BOOL bAddEOL = FALSE, int nEOLKind = -1) const;
    int GetLineTextLength(int nRow) const { return m_lines.GetRowText(nRow).GetLength(); }
    // The row's text without its line break, read in place: valid until the
    // row changes.
    const CString& GetRowText(int nRow) const { return m_lines.GetRowText(nRow); }
    // Writes the text between two display columns of two rows into the file.
    BOOL GetText(int nStartRow, int nStartColumn, int nEndRow, int nEndColumn, CFile* pFile, BOOL bColumnMode = FALSE,
                 BOOL bForceCRLF = FALSE) const;
    // Byte offset (from 0) of a display column, and the display column
    // (from 1) of a byte offset.
    virtual int ColumnToOffset(int nRow, int nColumn) const;
    virtual int OffsetToColumn(int nRow, int nOffset) const;
    // The growth step in bytes of a memory file that receives rows A to B.
    virtual int EstimateTextSize(int nRowA, int nRowB) const;
    LPCTSTR GetEOLText() const { return XTPSyntaxEditEOLText(m_nEOLKind); }
    int GetEOLKind() const { return m_nEOLKind; }
    void SetEOLKind(int nKind) { m_nEOLKind = (nKind >= 0 && nKind <= 2) ? nKind : 0; }
    BOOL IsEOLAt(LPCTSTR lpszText, BOOL bBackward) const;

    // Editing; each returns TRUE on success. Char positions are 1-based byte
    // indexes; pEnd receives the position just after the inserted text.
    BOOL InsertText(LPCTSTR lpszText, int nRow, int nCharPos, BOOL bAddUndo = TRUE,
                    CXTPSyntaxEditRowCol* pEnd = nullptr);
    // The whole string, a NUL included.
    BOOL InsertText(const CString& strText, int nRow, int nCharPos, BOOL bAddUndo = TRUE,
                    CXTPSyntaxEditRowCol* pEnd = nullptr);
    // pPieces receives each insert the block made, start and end in order:
    // a line break that added a row past the end, or one line's piece.
    BOOL InsertTextBlock(const CString& strText, int nRow, int nCharPos, BOOL bAddUndo = TRUE,
                         CXTPSyntaxEditRowCol* pEnd = nullptr,
                         std::vector<std::pair<CXTPSyntaxEditRowCol, CXTPSyntaxEditRowCol>>* pPieces = nullptr);
    BOOL DeleteText(int nStartRow, int nStartPos, int nEndRow, int nEndPos, BOOL bAddUndo = TRUE,
                    BOOL bDisplayColumns = FALSE);
    BOOL ChangeCase(int nRow, int nStartColumn, int nEndColumn, BOOL bUpper, BOOL bAddUndo = TRUE);

    CXTPSyntaxEditUndoHistory* GetUndoHistory() { return &m_undo; }
    BOOL IsModified() const { return m_undo.IsModified(); }
    CXTPSyntaxEditLineMarksManager* GetLineMarksManager() { return &m_marks; }

    // Settings. The tab sizes the options allow; a size outside them, set
    // or read from the profile, is not taken.
    static constexpr int kMinTabSize = 1;
    static constexpr int kMaxTabSize = 64;
    int GetTabSize() const { return m_nTabSize; }
    // With bSaveToProfile also writes "Settings"/"TabSize"; FALSE when that
    // fails (the new size is in force all the same) or the size is refused.
    BOOL SetTabSize(int nTabSize, BOOL bSaveToProfile = FALSE);
    BOOL GetOverwriteFlag() const { return m_bOverwrite; }
    void SetOverwriteFlag(BOOL bOverwrite) { m_bOverwrite = bOverwrite; }
    UINT GetCodePage() const { return m_nCodePage; }
    void SetCodePage(UINT nCodePage) { m_nCodePage = nCodePage; }
    BOOL IsUnicode() const { return m_bUnicode; }
    void SetUnicode(BOOL bUnicode) { m_bUnicode = bUnicode; }
    BOOL IsSyntaxColor() const { return m_bSyntaxColor; }
    void SetSyntaxColor(BOOL bSyntaxColor);
    CString GetFileName() const { return m_strFileName; }
    void SetFileName(LPCTSTR lpszFileName);
    CXTPSyntaxEditTextSchema* FindSchemeForFile() const;
    void SetSchemeRegistry(CXTPSyntaxEditSchemeRegistry* pRegistry);
    CXTPSyntaxEditSchemeRegistry* GetSchemeRegistry() const { return m_pRegistry; }
    CString GetConfigFile() const;
    BOOL SetConfigFile(LPCTSTR lpszPath);

    // A check for tests: called with the buffer when its text changes while
    // its engine colours it and the change does not hold the engine's
    // queue (OnBeforeTextEdit ... OnTextEdited). None by default.
    typedef void (*PFN_EDIT_CHECK)(CXTPSyntaxEditBufferManager* pBuffer);
    static void SetEditCheck(PFN_EDIT_CHECK pfnCheck);

    CXTPNotificationSource* GetConnection() const { return m_pConnection; }
    CXTPSyntaxEditParseEngine* GetParseEngine() const { return m_pParseEngine; }
    // Puts another engine behind the buffer, taking over the caller's
    // reference; the old one is closed and released. Controls subscribe to
    // the engine's events when they attach the buffer: set it before.
    void SetParseEngine(CXTPSyntaxEditParseEngine* pEngine);

    // Text files: ANSI or UTF-16 little-endian with FF FE.
    void Serialize(CArchive& ar) override;
    // Reads the text from the file's current position; without a name the
    // file name becomes the file's extension.
    void Load(CFile* pFile, LPCTSTR lpszFileName = nullptr);
    static BOOL IsUnicodeFile(CFile* pFile);
    // Writes the text as Serialize does while storing, but leaves the save
    // point and the file name alone: a document writes into a temporary file
    // and calls MarkSaved once the file is in its place.
    void WriteText(CArchive& ar);
    // The text now equals the file at the path: save point, and the file
    // name from the path's extension.
    void MarkSaved(LPCTSTR lpszPathName);
    // TRUE when the last load replaced characters that the code page cannot
    // hold; such a text is refused by the save.
    BOOL HasLostCharacters() const { return m_bLostCharacters; }

protected:
    // Scheme registry events 10, 11 and 12, on the thread that built the buffer.
    virtual void OnRegistryEvent(XTP_NOTIFY_CODE code, WPARAM wParam, LPARAM lParam);

private:
    void Store(CArchive& ar);
    void LoadRows(CFile* pFile, LPCTSTR lpszFileName);
    void CheckEditHold();
    void ReparseAll();
    void SetEngineSchema(CXTPSyntaxEditTextSchema* pSchema);
    // Creates the rows up to nRow (empty) when the text is shorter.
    void EnsureRow(int nRow);
    static CString FileExtension(const CString& strPath);

    int m_nTextSizeFactor = 30;  // bytes reckoned per row
    CXTPNotificationSource* m_pConnection = nullptr;
    int m_nTabSize = 4;
    int m_nEOLKind = xtpEditEOLCrLf;
    UINT m_nCodePage = 0;
    BOOL m_bUnicode = FALSE;
    BOOL m_bOverwrite = FALSE;
    BOOL m_bLostCharacters = FALSE;
    CXTPSyntaxEditUndoHistory m_undo;
    CXTPSyntaxEditLineMarksManager m_marks;
    CXTPSyntaxEditParseEngine* m_pParseEngine = nullptr;
    CXTPSyntaxEditSchemeRegistry* m_pRegistry = nullptr;
    CString m_strFileName;
    BOOL m_bSyntaxColor = TRUE;
    CXTPSyntaxEditRegistrySink m_registrySink;
    CXTPSyntaxEditLineArray m_lines;
};
