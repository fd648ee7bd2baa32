/*
 * Turns accelerator entries into the text menus show, and moves shortcut tables to and from
 * property storage. FormatAcceleratorText builds one entry's text and takes every key name from a
 * caller's callback, which may look up a map filled by FillKeyNameTable or pass system names
 * through CapitalizeKeyName. FindBestShortcutText runs a caller's format callback over the entries
 * of one command to pick a single text. ExchangeAccelerators uses the record form for sequential
 * storages and the section form otherwise; both forms replace the entries when loading.
 */
#include "XTPAcceleratorText.h"

#include "CException.h"
#include "CXTPPropExchange.h"

#include <memory>

namespace {

// Virtual key codes that also appear in kNamedKeys; kRecordSize is the byte length of one entry in
// the record form.
const UINT kKeyCtrlBreak = 3;
const UINT kKeyTab = 9;
const UINT kKeyEscape = 27;
const UINT kKeyShift = 16;
const UINT kKeyCtrl = 17;
const UINT kKeyAlt = 18;
const UINT kRecordSize = 6;

struct KeyName
{
    UINT nKey;
    const char* lpszName;
};

// 50 entries; with F1 to F12 and Num 0 to Num 9, added in FillKeyNameTable, they make 72 names.
const KeyName kNamedKeys[] = {
    {1, "Left Button"}, {2, "Right Button"}, {3, "Ctrl+Break"}, {4, "Middle Button"}, {8, "Backspace"},
    {9, "Tab"}, {12, "Clear"}, {13, "Enter"}, {16, "Shift"}, {17, "Ctrl"}, {18, "Alt"}, {19, "Pause"},
    {20, "Caps Lock"}, {27, "Esc"}, {32, "Space"}, {33, "Page Up"}, {34, "Page Down"}, {35, "End"},
    {36, "Home"}, {37, "Left Arrow"}, {38, "Up Arrow"}, {39, "Right Arrow"}, {40, "Down Arrow"},
    {41, "Select"}, {42, "Print"}, {43, "Execute"}, {44, "Snapshot"}, {45, "Ins"}, {46, "Del"}, {47, "Help"},
    {91, "Left Windows"}, {92, "Right Windows"}, {93, "Application"}, {106, "Num *"}, {107, "Num +"},
    {108, "Separator"}, {109, "Num -"}, {110, "Num ."}, {111, "Num /"}, {144, "Num Lock"}, {145, "Scrl Lock"},
    {246, "Attn"}, {247, "Crsel"}, {248, "Exsel"}, {249, "Ereof"}, {250, "Play"}, {251, "Zoom"},
    {252, "No Name"}, {253, "Pa1"}, {254, "Oem Clear"},
};

// F1 is 112, so F12 is 123; Num 0 is 96 and Num 9 is 105.
const UINT kFirstFunctionKey = 112;  // F1 to F12
const UINT kFirstNumPadKey = 96;     // Num 0 to Num 9

// One entry's 6 bytes: the padding byte is written as 0, never copied.
void PackRecord(const ACCEL& accel, BYTE* pRecord)
{
    // Key and command are written low byte first, so command 1000 becomes the bytes 232 and 3.
    pRecord[0] = accel.fVirt;
    pRecord[1] = 0;
    pRecord[2] = static_cast<BYTE>(accel.key);
    pRecord[3] = static_cast<BYTE>(accel.key >> 8);
    pRecord[4] = static_cast<BYTE>(accel.cmd);
    pRecord[5] = static_cast<BYTE>(accel.cmd >> 8);
}

ACCEL UnpackRecord(const BYTE* pRecord)
{
    // Zeroed first, so any ACCEL field not set here starts at 0; byte 1 is skipped.
    ACCEL accel = {};
    accel.fVirt = pRecord[0];
    accel.key = static_cast<WORD>(pRecord[2] | (pRecord[3] << 8));
    accel.cmd = static_cast<WORD>(pRecord[4] | (pRecord[5] << 8));
    return accel;
}

void ExchangeRecords(CXTPPropExchange* pPX, CXTPAccelArray& entries)
{
    BYTE record[kRecordSize];
    if (pPX->IsStoring())
    {
        // The count comes first, then one 6-byte "Data" block for each entry in array order.
        pPX->WriteCount(static_cast<DWORD>(entries.GetSize()));
        for (INT_PTR i = 0; i < entries.GetSize(); ++i)
        {
            PackRecord(entries[i], record);
            pPX->Write("Data", record, kRecordSize);
        }
        return;
    }
    // Records are read one by one, so the stored count allocates nothing
    // the stream does not hold.
    DWORD nCount = pPX->ReadCount();
    // Entries are cleared only after the count has been read; a throw partway through leaves the
    // entries read so far.
    entries.RemoveAll();
    for (DWORD i = 0; i < nCount; ++i)
    {
        if (pPX->Read("Data", record, kRecordSize) != kRecordSize)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        entries.Add(UnpackRecord(record));
    }
}

void ExchangeSections(CXTPPropExchange* pPX, CXTPAccelArray& entries)
{
    std::unique_ptr<CXTPPropExchangeEnumerator> pEnumerator(pPX->GetEnumerator("Accel"));
    POSITION pos = pEnumerator->GetPosition(static_cast<DWORD>(entries.GetSize()), TRUE);
    if (pPX->IsLoading())
        entries.RemoveAll();
    // One section per entry; the loop stops when the enumerator's position runs out, and i indexes
    // entries only when storing.
    for (INT_PTR i = 0; pos; ++i)
    {
        CXTPPropExchangeSection section(pEnumerator->GetNext(pos));
        // Loading starts from a zeroed entry, so fields the storage lacks end up 0.
        ACCEL accel = pPX->IsStoring() ? entries[i] : ACCEL{};
        // Id and key pass through short for PX_Short, and casting back to WORD restores the bits,
        // so command 40000 is stored as -25536 and loads as 40000.
        short nId = static_cast<short>(accel.cmd);
        short nKey = static_cast<short>(accel.key);
        PX_Short(section, "Id", nId, 0);
        PX_Byte(section, "virt", accel.fVirt, 0);
        PX_Short(section, "key", nKey, 0);
        if (pPX->IsLoading())
        {
            accel.cmd = static_cast<WORD>(nId);
            accel.key = static_cast<WORD>(nKey);
            entries.Add(accel);
        }
    }
}

} // namespace

// Only sets entries and never clears the map; digits and letters are named by their own character,
// so code 65 gets "A".
void FillKeyNameTable(CXTPKeyNameMap& keyNames)
{
    for (char ch = '0'; ch <= '9'; ++ch)
        keyNames[static_cast<UINT>(ch)] = CString(ch);
    for (char ch = 'A'; ch <= 'Z'; ++ch)
        keyNames[static_cast<UINT>(ch)] = CString(ch);
    for (const KeyName& key : kNamedKeys)
        keyNames[key.nKey] = key.lpszName;
    for (UINT n = 0; n < 12; ++n)
    {
        CString strName;
        strName.Format("F%u", n + 1);
        keyNames[kFirstFunctionKey + n] = strName;
    }
    for (UINT n = 0; n < 10; ++n)
    {
        CString strName;
        strName.Format("Num %u", n);
        keyNames[kFirstNumPadKey + n] = strName;
    }
}

CString CapitalizeKeyName(const CString& strName)
{
    CString strResult(strName);
    strResult.MakeLower();
    // Only the first letter a to z is raised, after any leading digits or signs, so "PAGE UP"
    // gives "Page up".
    for (int i = 0; i < strResult.GetLength(); ++i)
    {
        char ch = strResult[i];
        if (ch >= 'a' && ch <= 'z')
        {
            strResult.SetAt(i, static_cast<char>(ch - 'a' + 'A'));
            break;
        }
    }
    return strResult;
}

CString FormatAcceleratorText(const ACCEL* pAccel, int* pPriority, const CXTPKeyNameFunc& getKeyName)
{
    if (!pAccel)
    {
        if (pPriority)
            *pPriority = 0;
        return CString();
    }
    CString strText;
    // Ctrl+Break takes no modifier names, so a Ctrl flag does not give "Ctrl+Ctrl+Break".
    if (pAccel->key != kKeyCtrlBreak)
    {
        const struct
        {
            BYTE fFlag;
            UINT nKey;
        } modifiers[] = {{FCONTROL, kKeyCtrl}, {FSHIFT, kKeyShift}, {FALT, kKeyAlt}};
        for (const auto& modifier : modifiers)
        {
            if (!(pAccel->fVirt & modifier.fFlag))
                continue;
            CString strName = getKeyName(modifier.nKey);
            if (!strName.IsEmpty())
                strText += strName + "+";
        }
    }
    // Key 0 with Ctrl and Shift builds "Ctrl+Shift+", which is cut to "Ctrl+Shift".
    if (pAccel->key == 0)
    {
        // Modifiers alone: drop the trailing "+".
        if (!strText.IsEmpty())
            strText.Delete(strText.GetLength() - 1);
    }
    else if (pAccel->fVirt & FVIRTKEY)
    {
        strText += getKeyName(pAccel->key);
    }
    else if (pAccel->key != kKeyEscape && pAccel->key != kKeyTab)
    {
        // Without FVIRTKEY the code is the character itself, so key 'P' with FCONTROL gives
        // "Ctrl+P".
        strText += static_cast<char>(pAccel->key);
    }

    // Ctrl outranks Alt and Alt outranks Shift, so Ctrl+Alt+X gives 3; an entry with no modifier
    // gets 4, the highest.
    if (pPriority)
    {
        *pPriority = (pAccel->fVirt & FCONTROL) ? 3 : (pAccel->fVirt & FALT) ? 2 : (pAccel->fVirt & FSHIFT) ? 1 : 4;
    }
    return strText;
}

BOOL FindBestShortcutText(const CXTPAccelArray& entries, UINT nCommand, CString& strText,
                          const CXTPAccelFormatFunc& format)
{
    CString strBest;
    int nBestPriority = 0;
    BOOL bFound = FALSE;
    for (INT_PTR i = 0; i < entries.GetSize(); ++i)
    {
        if (entries[i].cmd != nCommand)
            continue;
        int nPriority = 0;
        CString strEntry = format(&entries[i], &nPriority);
        // An entry that gives the caller's current text ends the search at once and leaves strText
        // as it was.
        if (strEntry == strText)
            return TRUE;
        // bFound lets the first entry win even at priority 0, and the strict > keeps the earlier
        // one on ties; Shift+F1 (1) followed by F1 (4) yields "F1".
        if (!bFound || nPriority > nBestPriority)
        {
            strBest = strEntry;
            nBestPriority = nPriority;
        }
        bFound = TRUE;
    }
    strText = strBest;
    return bFound;
}

void ExchangeAccelerators(CXTPPropExchange* pPX, CXTPAccelArray& entries)
{
    if (pPX->IsSequential())
        ExchangeRecords(pPX, entries);
    else
        ExchangeSections(pPX, entries);
}
