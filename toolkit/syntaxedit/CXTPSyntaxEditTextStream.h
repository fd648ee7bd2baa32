#pragma once

#include "CCmdTarget.h"
#include "CString.h"
#include "CXTPSyntaxEditRowCol.h"

#include <functional>
#include <string>
#include <vector>

class CXTPSyntaxEditBufferManager;

// Reads a buffer's text character by character, as the lexer does, with a
// look-behind and without copying the whole text: a window of consecutive
// rows, each followed by the buffer's line break, slides over the text.
// Before the first row the window holds "\r\n"; after the last row it holds
// one more "\r\n". Positions are (row, 0-based character), the line break
// counting as characters. Used by one thread at a time.
class CXTPSyntaxEditTextStream : public CCmdTarget
{
public:
    // TRUE when a long seek must stop (the parser was asked to break off).
    typedef std::function<BOOL()> BreakTest;

    explicit CXTPSyntaxEditTextStream(CXTPSyntaxEditBufferManager* pBuffer);
    // Without bHoldBuffer the stream holds no reference: for a parser thread,
    // whose last release of the buffer would destroy the buffer, and with it
    // the engine that waits for that thread, on the thread itself. The
    // buffer's end stops that thread first.
    CXTPSyntaxEditTextStream(CXTPSyntaxEditBufferManager* pBuffer, BOOL bHoldBuffer);
    ~CXTPSyntaxEditTextStream() override;

    virtual CString GetEOLText() const;
    // Back to (1, 0) with nothing loaded.
    virtual void Reset();
    // FALSE at the end of the text, when the position lies past its row's
    // end or the text's, or when the break test fires.
    virtual BOOL SeekTo(const CXTPSyntaxEditRowCol& pos, const BreakTest& isBreak = nullptr);
    // Loads rows until nBytes follow the current character (or the text is
    // all loaded); the current character plus the peek offset.
    virtual const char* EnsureBuffered(int nBytes);
    // What EnsureBuffered does, without a virtual call, for the lexer's
    // loops.
    const char* Peek(int nBytes)
    {
        if (m_nBytesLoaded < nBytes)
            LoadRows(nBytes);
        return m_window.data() + m_nStartOffset + m_nPeekBytes;
    }
    // The byte at the current character plus the peek offset, with nBytes
    // loaded from there as EnsureBuffered loads them; -1 when nothing is
    // loaded there (the end of the text).
    int PeekByte(int nBytes)
    {
        if (m_nBytesLoaded < nBytes)
            LoadRows(nBytes);
        return m_nBytesLoaded > m_nPeekBytes
                   ? static_cast<unsigned char>(m_window[static_cast<size_t>(m_nStartOffset + m_nPeekBytes)])
                   : -1;
    }
    // Moves nChars characters on, first loading nChars + nPreload bytes (at
    // least one more than the step); null when nothing is loaded.
    virtual const char* Advance(int nChars, int nPreload = 0);
    virtual BOOL IsEOF() const { return m_bEOF; }
    virtual CXTPSyntaxEditRowCol GetCurPos() const { return m_curPos; }
    // One character back / nChars characters on, through the row lengths
    // read so far.
    virtual void PrevPos(CXTPSyntaxEditRowCol& pos) const;
    virtual void NextPos(CXTPSyntaxEditRowCol& pos, int nChars) const;
    // Characters (bytes) of a row, with its line break when asked; 0 outside the text.
    virtual int GetRowLength(int nRow, BOOL bWithEOL) const;
    virtual int GetRowLengthBytes(int nRow, BOOL bWithEOL) const;
    // Sets the peek offset in characters from the current one (negative:
    // back, not before the window's start); returns it in bytes.
    virtual int SetOffset(int nChars);
    // Bytes loaded from the current character plus the peek offset on, and
    // before that point back to the window's start: what may be read there.
    int GetBufferedBytes() const { return m_nBytesLoaded > m_nPeekBytes ? m_nBytesLoaded - m_nPeekBytes : 0; }
    int GetBufferedBackBytes() const { return m_nStartOffset + m_nPeekBytes; }
    virtual CString GetFileName() const;
    virtual int GetMaxBackOffset() const { return m_nMaxBackOffset; }

private:
    // Appends rows to the window until nBytes follow the current character
    // or the text is all loaded.
    void LoadRows(int nBytes);
    // Length in characters of a row read so far, -1 when not read yet.
    int KnownRowLength(int nRow) const;
    int CharCount(const char* p, int nBytes) const;

    CXTPSyntaxEditBufferManager* m_pBuffer;  // a counted reference when m_bHoldBuffer
    BOOL m_bHoldBuffer = TRUE;
    CXTPSyntaxEditRowCol m_curPos{1, 0};
    BOOL m_bEOF = FALSE;
    // Lengths of the rows loaded since the last reset, consecutive from
    // m_nFirstKnownRow: a reset or seek costs nothing per row of the text.
    std::vector<int> m_rowLengths;
    int m_nFirstKnownRow = 1;
    std::string m_window;
    int m_nBytesLoaded = 0;  // after the current character
    int m_nNextRow = 1;
    int m_nStartOffset = 0;  // window offset of the current character
    int m_nMaxBackOffset = 20;
    int m_nReadStep = 512;
    int m_nPeekOffset = 0;  // characters
    int m_nPeekBytes = 0;
};
