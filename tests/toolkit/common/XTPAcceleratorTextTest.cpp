/*
 * Tests the accelerator-text helpers: the toolkit's key name table, turning one ACCEL into display
 * text and a priority, picking the best shortcut text for a command, capitalising system key
 * names, and storing accelerator arrays in a binary archive and in a named store. Formatting goes
 * through TableNames, so only the toolkit's table supplies names. FindBestShortcutText gets its
 * formatter as a lambda that wraps FormatAcceleratorText, so both tests share one naming source.
 */
#include "CArchive.h"
#include "CXTPPropExchangeArchive.h"
#include "CommonTestHelpers.h"
#include "FrameworkTestHelpers.h"
#include "XTPAcceleratorText.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// With FVIRTKEY set, key is a virtual-key code looked up in the table; without it, key is written
// as the character itself, as the 'a' case shows.
const BYTE kVirt = FVIRTKEY;

// cmd defaults to 100 so cases that only check the text need not name a command.
ACCEL Accel(BYTE fVirt, WORD key, WORD cmd = 100)
{
    ACCEL accel = {};
    accel.fVirt = fVirt;
    accel.key = key;
    accel.cmd = cmd;
    return accel;
}

// Key names from the toolkit's table only.
struct TableNames
{
    // The table is filled once per object; operator() leaves strName empty when Lookup fails, so
    // keys missing from the table format as "".
    TableNames() { FillKeyNameTable(names); }
    CString operator()(UINT nKey) const
    {
        CString strName;
        names.Lookup(nKey, strName);
        return strName;
    }
    CXTPKeyNameMap names;
};

} // namespace

TEST(XTPAcceleratorText, KeyNameTable)
{
    TableNames names;
    // 124 is not among the 108 entries, so it looks up as "".
    EXPECT_EQ(names.names.GetCount(), 108);
    struct Case
    {
        UINT nKey;
        const char* name;
    };
    const Case cases[] = {{'0', "0"}, {'Z', "Z"}, {3, "Ctrl+Break"}, {27, "Esc"}, {46, "Del"},
                          {112, "F1"}, {123, "F12"}, {96, "Num 0"}, {105, "Num 9"}, {106, "Num *"},
                          {145, "Scrl Lock"}, {254, "Oem Clear"}, {124, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(names(c.nKey), c.name) << c.nKey;
}

TEST(XTPAcceleratorText, FormatsModifiersKeysAndPriorities)
{
    TableNames names;
    struct Case
    {
        ACCEL accel;
        const char* text;
        int nPriority;
    };
    // These cases give a priority of 4 with no modifier, 3 whenever Ctrl is held, 2 for Alt
    // without Ctrl and 1 for Shift alone. Modifiers are always written Ctrl, Shift, Alt, whatever
    // order the flags come in.
    const Case cases[] = {
        {Accel(kVirt | FCONTROL | FSHIFT, 'S'), "Ctrl+Shift+S", 3},
        {Accel(kVirt | FALT | FSHIFT | FCONTROL, 46), "Ctrl+Shift+Alt+Del", 3},
        {Accel(kVirt | FALT, 115), "Alt+F4", 2},
        {Accel(kVirt | FSHIFT, 45), "Shift+Ins", 1},
        {Accel(kVirt, 116), "F5", 4},
        {Accel(FCONTROL, 'a'), "Ctrl+a", 3},          // not a virtual key: the character
        {Accel(FCONTROL | FSHIFT, 27), "Ctrl+Shift+", 3},  // Esc and Tab add nothing
        {Accel(kVirt | FCONTROL, 0), "Ctrl", 3},      // no key: the trailing "+" goes
        {Accel(kVirt, 0), "", 4},
        {Accel(kVirt | FCONTROL, 3), "Ctrl+Break", 3},  // modifiers not repeated
    };
    for (const Case& c : cases)
    {
        int nPriority = -1;
        // std::cref hands the function a reference to names instead of a copy of its table.
        EXPECT_EQ(FormatAcceleratorText(&c.accel, &nPriority, std::cref(names)), c.text);
        EXPECT_EQ(nPriority, c.nPriority) << c.text;
    }
    int nPriority = -1;
    // A null entry yields empty text and priority 0, below every real entry.
    EXPECT_EQ(FormatAcceleratorText(nullptr, &nPriority, std::cref(names)), "");
    EXPECT_EQ(nPriority, 0);

    // A modifier without a name is left out with its "+".
    auto noCtrlName = [&](UINT nKey) { return nKey == 17 ? CString() : names(nKey); };
    ACCEL accel = Accel(kVirt | FCONTROL | FSHIFT, 'S');
    // 17 is VK_CONTROL, so only the Ctrl part and its "+" drop out. Passing a null priority
    // pointer is allowed.
    EXPECT_EQ(FormatAcceleratorText(&accel, nullptr, noCtrlName), "Shift+S");
}

TEST(XTPAcceleratorText, BestShortcutByPriority)
{
    TableNames names;
    CXTPAccelArray entries;
    entries.Add(Accel(kVirt | FCONTROL, 'R', 7));
    entries.Add(Accel(kVirt, 116, 7));
    entries.Add(Accel(kVirt | FSHIFT, 'X', 8));
    entries.Add(Accel(kVirt | FALT, 'Y', 8));
    entries.Add(Accel(kVirt | FALT, 'Z', 8));
    auto format = [&](const ACCEL* pAccel, int* pPriority) {
        return FormatAcceleratorText(pAccel, pPriority, std::cref(names));
    };

    struct Case
    {
        UINT nCommand;
        const char* callerText;
        BOOL bFound;
        const char* text;
    };
    // Command 7 has Ctrl+R (3) and F5 (4), so F5 wins. Command 8 has Shift+X (1), Alt+Y (2) and
    // Alt+Z (2), so Alt+Y, the first at 2, wins. An unknown command returns FALSE and clears the
    // caller's text.
    const Case cases[] = {
        {7, "", TRUE, "F5"},            // plain keys beat Ctrl
        {8, "", TRUE, "Alt+Y"},         // Alt beats Shift; the first on ties
        {7, "Ctrl+R", TRUE, "Ctrl+R"},  // the caller's text is one of them: kept
        {7, "Ctrl+Q", TRUE, "F5"},
        {9, "Ctrl+Q", FALSE, ""},
    };
    for (const Case& c : cases)
    {
        CString strText = c.callerText;
        EXPECT_EQ(FindBestShortcutText(entries, c.nCommand, strText, format), c.bFound) << c.nCommand;
        EXPECT_EQ(strText, c.text) << c.nCommand;
    }
}

// A letter is lowered only after another letter, so "CTRL" becomes "Ctrl" while the letter after a
// digit in "1A" stays as it is.
TEST(XTPAcceleratorText, CapitalizesSystemNames)
{
    EXPECT_EQ(CapitalizeKeyName("CTRL"), "Ctrl");
    EXPECT_EQ(CapitalizeKeyName("NUM 5"), "Num 5");
    EXPECT_EQ(CapitalizeKeyName("+5"), "+5");
    EXPECT_EQ(CapitalizeKeyName("1A"), "1A");
    EXPECT_EQ(CapitalizeKeyName(""), "");
}

TEST(XTPAcceleratorText, StoredAsZeroPaddedRecords)
{
    CXTPAccelArray entries;
    ACCEL accel = Accel(kVirt | FCONTROL, 'S', 0xE103);
    reinterpret_cast<BYTE*>(&accel)[1] = 0xCC;  // whatever lay in the padding
    entries.Add(accel);
    entries.Add(Accel(kVirt, 116, 7));
    Bytes bytes = StoreBytes([&](CArchive& ar) {
        CXTPPropExchangeArchive px(ar);
        ExchangeAccelerators(&px, entries);
    });
    // Each record takes 6 bytes: fVirt, a zero padding byte, key and cmd as little-endian words,
    // so 0xE103 is stored as 03 E1. FVIRTKEY|FCONTROL is 0x09. The 0xCC put into the padding is
    // not written.
    EXPECT_EQ(bytes, (Bytes{2, 0, 0x09, 0, 'S', 0, 0x03, 0xE1, 0x01, 0, 116, 0, 7, 0}));

    CXTPAccelArray loaded;
    // The stale entry does not survive: the load replaces the array, leaving exactly the two
    // stored records.
    loaded.Add(Accel(0, 1, 1));
    EXPECT_EQ(LoadBytes(bytes,
                        [&](CArchive& ar) {
                            CXTPPropExchangeArchive px(ar);
                            ExchangeAccelerators(&px, loaded);
                        }),
              CArchiveException::none);
    ASSERT_EQ(loaded.GetSize(), 2);
    EXPECT_EQ(loaded[0].cmd, 0xE103);
    EXPECT_EQ(loaded[1].key, 116);

    // A count the records do not follow fails the load.
    EXPECT_EQ(LoadBytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 1, 0, 'S', 0, 1, 0},
                        [&](CArchive& ar) {
                            CXTPPropExchangeArchive px(ar);
                            ExchangeAccelerators(&px, loaded);
                        }),
              CArchiveException::endOfFile);
}

TEST(XTPAcceleratorText, NamedStoragesHoldOneSectionPerEntry)
{
    CXTPAccelArray entries;
    entries.Add(Accel(kVirt | FALT, 'Q', 300));
    CTestNamedExchange::CValueTable values;
    CTestNamedExchange store(&values, FALSE);
    ExchangeAccelerators(&store, entries);
    CString strValue;
    // Each entry gets a section named Accel<index> holding Id (the command) and virt;
    // FVIRTKEY|FALT gives 17.
    EXPECT_TRUE(values.Lookup("Accel0\\Id", strValue));
    EXPECT_EQ(strValue, "300");
    EXPECT_TRUE(values.Lookup("Accel0\\virt", strValue));
    EXPECT_EQ(strValue, "17");

    CXTPAccelArray loaded;
    CTestNamedExchange load(&values, TRUE);
    ExchangeAccelerators(&load, loaded);
    ASSERT_EQ(loaded.GetSize(), 1);
    EXPECT_EQ(loaded[0].key, 'Q');
    EXPECT_EQ(loaded[0].cmd, 300);
}
