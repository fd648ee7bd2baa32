/*
 * Wraps the Win32 accelerator API around two owned table handles: the current one, which
 * TranslateAccelerator uses and DoPropExchange stores and loads, and the original one, which
 * ResetToOriginal copies. Tables are read out as entry arrays by GetEntries and rebuilt by
 * CreateTable, so each change yields a new handle for SetAcceleratorTable, which destroys the one
 * it replaces. Shortcut texts are formatted with key names from the toolkit's map or from the
 * system.
 */
#include "CXTPAcceleratorManager.h"

#include "CFrameWnd.h"
#include "CXTPPropExchange.h"

#include <vector>

namespace {

const UINT kKeyCtrlBreak = 3;
const UINT kKeyEscape = 27;
// Keys 33 to 47 (Page Up to Help) sit on the extended part of the keyboard.
const UINT kFirstExtendedKey = 33;
const UINT kLastExtendedKey = 47;

// The system refuses a table of no entries: no table stands for it.
HACCEL CreateTable(CXTPAccelArray& entries)
{
    if (entries.IsEmpty())
        return nullptr;
    return ::CreateAcceleratorTableA(entries.GetData(), static_cast<int>(entries.GetSize()));
}

char UpperChar(char ch)
{
    // Given a pointer whose high bits are zero, CharUpper converts the one
    // character it carries and hands it back the same way.
    LPSTR lpResult = ::CharUpperA(reinterpret_cast<LPSTR>(static_cast<UINT_PTR>(static_cast<BYTE>(ch))));
    return static_cast<char>(reinterpret_cast<UINT_PTR>(lpResult));
}

// The single character the key gives under a layout and keyboard state.
bool KeyGives(UINT nKey, const BYTE* pState, HKL hLayout, char ch, char chUpper)
{
    WORD chars[2] = {};
    // A result other than 1 (none, or two characters after a dead key) counts as no match.
    if (::ToAsciiEx(nKey, 0, pState, chars, 0, hLayout) != 1)
        return false;
    char chKey = static_cast<char>(chars[0]);
    return chKey == ch || UpperChar(chKey) == chUpper;
}

} // namespace

CXTPAcceleratorManager::CXTPAcceleratorManager(CXTPCommandBars* pCommandBars)
    : m_pCommandBars(pCommandBars), m_pKeyNames(new CXTPKeyNameMap)
{
    FillKeyNameTable(*m_pKeyNames);
}

CXTPAcceleratorManager::~CXTPAcceleratorManager()
{
    SetAcceleratorTable(nullptr);
    SetOriginalAcceleratorTable(nullptr);
}

void CXTPAcceleratorManager::LockShortcuts(BOOL bLock)
{
    // A counter: nested locks need as many unlocks before translation resumes.
    m_nLock += bLock ? 1 : -1;
}

BOOL CXTPAcceleratorManager::TranslateAccelerator(HWND hWnd, MSG* pMsg)
{
    HACCEL hAccelTable = GetAcceleratorTable();
    if (m_nLock >= 1 || !hAccelTable)
        return FALSE;
    return ::TranslateAcceleratorA(hWnd, hAccelTable, pMsg) != 0;
}

void CXTPAcceleratorManager::SetAcceleratorTable(HACCEL hAccelTable)
{
    // Setting the handle already held keeps it rather than destroying it; the destructor passes
    // null to free both tables.
    if (m_hAccelTable && m_hAccelTable != hAccelTable)
        ::DestroyAcceleratorTable(m_hAccelTable);
    m_hAccelTable = hAccelTable;
}

void CXTPAcceleratorManager::SetOriginalAcceleratorTable(HACCEL hAccelTable)
{
    if (m_hOriginalAccelTable && m_hOriginalAccelTable != hAccelTable)
        ::DestroyAcceleratorTable(m_hOriginalAccelTable);
    m_hOriginalAccelTable = hAccelTable;
}

BOOL CXTPAcceleratorManager::FindShortcutText(UINT nCommand, CString& strText)
{
    HACCEL hAccelTable = m_hAccelTable;
    // The frame's table serves only while neither table is set; with an original but no current
    // table the text comes from a null table, so the command has none.
    if (!hAccelTable && !m_hOriginalAccelTable)
        hAccelTable = GetFrameAcceleratorTable();
    CXTPAccelArray entries;
    GetEntries(hAccelTable, entries);
    if (entries.IsEmpty())
    {
        strText.Empty();
        return FALSE;
    }
    // Formatting goes through the virtual FormatAccelerator, so overrides take part in choosing
    // the best text.
    auto format = [this](const ACCEL* pAccel, int* pPriority) { return FormatAccelerator(pAccel, pPriority); };
    return FindBestShortcutText(entries, nCommand, strText, format);
}

CString CXTPAcceleratorManager::FormatAccelerator(const ACCEL* pAccel, int* pPriority)
{
    return FormatAcceleratorText(pAccel, pPriority, [this](UINT nKey) { return GetKeyName(nKey); });
}

CString CXTPAcceleratorManager::GetKeyName(UINT nKey)
{
    CString strName;
    // With system names the system is asked first and the map second; without them, the map first
    // and the system only for keys it lacks.
    if (m_bUseSystemKeyNames)
        strName = GetSystemKeyName(nKey);
    if (strName.IsEmpty())
        m_pKeyNames->Lookup(nKey, strName);
    if (strName.IsEmpty() && !m_bUseSystemKeyNames)
        strName = GetSystemKeyName(nKey);
    return strName;
}

CString CXTPAcceleratorManager::GetSystemKeyName(UINT nKey) const
{
    if (nKey == kKeyCtrlBreak)
        return CString();
    UINT nScanCode = ::MapVirtualKeyExA(nKey, MAPVK_VK_TO_VSC, ::GetKeyboardLayout(0));
    // Builds a key-message lParam: scan code in bits 16 to 23 and repeat count 1; bit 24 marks the
    // extended keys, so they are named apart from the numeric keypad keys sharing their scan
    // codes.
    LONG lParam = static_cast<LONG>((nScanCode & 0xFF) << 16) + 1;
    if (nKey >= kFirstExtendedKey && nKey <= kLastExtendedKey)
        lParam |= 1 << 24;
    char szName[50] = {};
    if (::GetKeyNameTextA(lParam, szName, sizeof(szName)) <= 0)
        return CString();
    return CapitalizeKeyName(szName);
}

BOOL CXTPAcceleratorManager::IsAssignable(ACCEL accel)
{
    bool bPlainEscape = accel.key == kKeyEscape && (accel.fVirt & FVIRTKEY) &&
                        !(accel.fVirt & (FSHIFT | FCONTROL | FALT));
    return !(bPlainEscape && !m_bAllowEscape);
}

void CXTPAcceleratorManager::DoPropExchange(CXTPPropExchange* pPX)
{
    CXTPAccelArray entries;
    if (pPX->IsStoring())
        GetEntries(m_hAccelTable, entries);
    ExchangeAccelerators(pPX, entries);
    if (pPX->IsLoading())
        SetAcceleratorTable(CreateTable(entries));
}

HACCEL CXTPAcceleratorManager::GetAcceleratorTable() const
{
    return m_hAccelTable;
}

void CXTPAcceleratorManager::ResetToOriginal()
{
    CXTPAccelArray entries;
    GetEntries(m_hOriginalAccelTable, entries);
    SetAcceleratorTable(CreateTable(entries));
}

void CXTPAcceleratorManager::GetEntries(HACCEL hAccelTable, CXTPAccelArray& entries)
{
    entries.RemoveAll();
    // A first call with no buffer returns the entry count.
    int nCount = hAccelTable ? ::CopyAcceleratorTableA(hAccelTable, nullptr, 0) : 0;
    if (nCount <= 0)
        return;
    entries.SetSize(nCount);
    ::CopyAcceleratorTableA(hAccelTable, entries.GetData(), nCount);
}

HACCEL CXTPAcceleratorManager::GetFrameAcceleratorTable() const
{
    const CFrameWnd* pFrame = dynamic_cast<const CFrameWnd*>(m_pFrame);
    return pFrame ? pFrame->m_hAccelTable : nullptr;
}

BOOL CharMatchesVirtualKey(char ch, UINT nKey)
{
    if (LOBYTE(::MapVirtualKeyA(nKey, MAPVK_VK_TO_CHAR)) == 0)
        return FALSE;
    char chUpper = UpperChar(ch);
    // Letter and digit virtual keys equal their uppercase character codes, so 'a' matches key 65
    // here.
    char chKey = static_cast<char>(LOBYTE(nKey));
    if (ch == chKey || chKey == chUpper)
        return TRUE;

    int nLayouts = ::GetKeyboardLayoutList(0, nullptr);
    // With a single layout, no layout search is made.
    if (nLayouts < 2)
        return FALSE;
    std::vector<HKL> layouts(static_cast<size_t>(nLayouts));
    nLayouts = ::GetKeyboardLayoutList(nLayouts, layouts.data());
    BYTE state[256] = {};
    ::GetKeyboardState(state);
    for (int i = 0; i < nLayouts; ++i)
    {
        if (KeyGives(nKey, state, layouts[i], ch, chUpper))
            return TRUE;
        // Tries the key again with Shift down (high bit set), then restores the real state before
        // the next layout.
        BYTE bShift = state[VK_SHIFT];
        state[VK_SHIFT] = 0x81;
        bool bMatch = KeyGives(nKey, state, layouts[i], ch, chUpper);
        state[VK_SHIFT] = bShift;
        if (bMatch)
            return TRUE;
    }
    return FALSE;
}
