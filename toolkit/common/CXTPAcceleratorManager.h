#pragma once

#include "CCmdTarget.h"
#include "XTPAcceleratorText.h"

#include <memory>

class CWnd;
class CXTPCommandBars;
class CXTPPropExchange;

// The keyboard shortcut table of one command-bars object: the current
// (customised) table that the frame translates, the original one to reset
// to, the display text of a command's shortcut (Ctrl+Shift+S), and the
// table's persistence. Both tables are owned.
class CXTPAcceleratorManager : public CCmdTarget
{
public:
    explicit CXTPAcceleratorManager(CXTPCommandBars* pCommandBars = nullptr);
    ~CXTPAcceleratorManager() override;

    // Adds one lock (TRUE) or takes one away; no shortcut is translated
    // while a lock is held.
    void LockShortcuts(BOOL bLock);
    BOOL TranslateAccelerator(HWND hWnd, MSG* pMsg);
    // Take ownership of the table handed in, destroying the one held.
    void SetAcceleratorTable(HACCEL hAccelTable);
    void SetOriginalAcceleratorTable(HACCEL hAccelTable);
    HACCEL GetOriginalAcceleratorTable() const { return m_hOriginalAccelTable; }
    // The command bars' frame window, whose own table gives the shortcut
    // texts while no table was taken over.
    void SetFrame(CWnd* pFrame) { m_pFrame = pFrame; }

    // The best shortcut text of the command; keeps strText when one of the
    // command's shortcuts reads exactly so. FALSE and an empty text when the
    // command has none.
    virtual BOOL FindShortcutText(UINT nCommand, CString& strText);
    virtual CString FormatAccelerator(const ACCEL* pAccel, int* pPriority);
    // The toolkit's names first, or the system's with m_bUseSystemKeyNames.
    virtual CString GetKeyName(UINT nKey);
    // Plain Escape is kept for closing things unless m_bAllowEscape.
    virtual BOOL IsAssignable(ACCEL accel);
    // Stores or loads the current table; a stored empty table leaves no
    // current table (the original stays).
    virtual void DoPropExchange(CXTPPropExchange* pPX);
    virtual HACCEL GetAcceleratorTable() const;
    // The current table becomes a copy of the original (none without one).
    virtual void ResetToOriginal();

    // The entries of a table (none for null).
    static void GetEntries(HACCEL hAccelTable, CXTPAccelArray& entries);

    BOOL m_bAllowEscape = FALSE;
    BOOL m_bUseSystemKeyNames = FALSE;

private:
    CString GetSystemKeyName(UINT nKey) const;
    // The frame's own table for commands when no table was taken over; none
    // without a frame window.
    HACCEL GetFrameAcceleratorTable() const;

    int m_nLock = 0;
    CXTPCommandBars* m_pCommandBars = nullptr;
    CWnd* m_pFrame = nullptr;
    HACCEL m_hAccelTable = nullptr;
    HACCEL m_hOriginalAccelTable = nullptr;
    std::unique_ptr<CXTPKeyNameMap> m_pKeyNames;
};

// TRUE when the mnemonic character ch is produced by the virtual key, as it
// stands, ignoring case, or through any installed keyboard layout (with or
// without Shift).
BOOL CharMatchesVirtualKey(char ch, UINT nKey);
