#pragma once

#include "CArray.h"
#include "CMap.h"
#include "CString.h"

#include <functional>

class CXTPPropExchange;

// The shortcut manager's texts and stored form, free of Win32 calls.

typedef CMap<UINT, UINT, CString, LPCTSTR> CXTPKeyNameMap;
typedef CArray<ACCEL, const ACCEL&> CXTPAccelArray;
typedef std::function<CString(UINT)> CXTPKeyNameFunc;
typedef std::function<CString(const ACCEL*, int*)> CXTPAccelFormatFunc;

// The toolkit's own English key names: digits, letters and 72 named keys.
void FillKeyNameTable(CXTPKeyNameMap& keyNames);

// A system key name as shown: lower case, its first letter upper case
// (CTRL becomes Ctrl).
CString CapitalizeKeyName(const CString& strName);

// The text of one entry (Ctrl+Shift+S) with key names from getKeyName: the
// modifiers in the order Ctrl, Shift, Alt (a modifier without a name is left
// out), then the key: its name for a virtual key, else the character itself
// (Esc and Tab add nothing). Ctrl+Break (key 3) shows only its name.
// *pPriority: 4 plain, 3 with Ctrl, 2 with Alt, 1 with Shift; 0 for null.
CString FormatAcceleratorText(const ACCEL* pAccel, int* pPriority, const CXTPKeyNameFunc& getKeyName);

// The best text among the entries of nCommand: highest priority, the first
// on ties. Keeps the caller's text when an entry gives exactly that text.
// FALSE, with an empty text, when no entry has the command.
BOOL FindBestShortcutText(const CXTPAccelArray& entries, UINT nCommand, CString& strText,
                          const CXTPAccelFormatFunc& format);

// Stores or loads a shortcut table. Sequential storages hold the count form
// and 6-byte records (flags, a zero byte, key, command); others an "Accel"
// list of sections with "Id", "virt" and "key". Loading replaces entries;
// records cut short throw CArchiveException endOfFile.
void ExchangeAccelerators(CXTPPropExchange* pPX, CXTPAccelArray& entries);
