/*
 * Checks that CXTPCommandBarsOptions::Serialize writes and reads a fixed little-endian byte
 * layout. The expected bytes are built from helpers that encode LONGs, WORD counts and sizes, and
 * are compared with what StoreBytes captures or fed to LoadBytes. The cases cover defaults, round
 * trips, the command maps, an older schema 7 stream, the repeated floating pair, an exchange that
 * stops at the animation value, and cut-short streams that raise endOfFile. A CNamedExchange that
 * records property names checks which names DoPropExchange emits for name-keyed storages, and
 * whether empty maps are left out when defaults may be omitted.
 */
#include "CXTPCommandBarsOptions.h"

#include "CXTPPropExchangeArchive.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

Bytes L(LONG value)
{
    // The cast to DWORD keeps the shifts well defined for negative values; bytes go least
    // significant first, so 23 gives 17 00 00 00 in hex.
    const DWORD v = static_cast<DWORD>(value);
    return {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)};
}

Bytes Count(WORD n)
{
    // A map count is two bytes, low byte first, so Count(0xFFFF) is FF FF.
    return {BYTE(n), BYTE(n >> 8)};
}

Bytes Size(LONG cx, LONG cy)
{
    // Width comes before height, eight bytes in all.
    return Concat({L(cx), L(cy)});
}

// The stored form of options at their defaults, in the stored order, with
// the given used-commands entries (id, value) in map order.
Bytes DefaultOptionsBytes(const Bytes& usedCommands = Count(0))
{
    return Concat({L(23),
                   L(1), L(1), L(1), L(0), L(0),          // full menus, after delay, tips, accel tips, large icons
                   usedCommands,
                   L(0),                                  // animation
                   L(1), L(1), Size(0, 0), Size(0, 0),    // sync, expand button, icon sizes
                   Count(0),                              // hidden commands
                   L(0), L(1), L(1),                      // the theme's image settings
                   L(1), L(1), L(0), L(0), L(1), L(1),    // second pair, dbl-click, text below, alt-drag, auto-hide
                   Size(0, 0),                            // popup icons
                   L(1), L(0)});                          // keyboard cues use and show
}

Bytes Store(CXTPCommandBarsOptions& options)
{
    // The bytes are whatever Serialize writes into a storing archive.
    return StoreBytes([&](CArchive& ar) { options.Serialize(ar); });
}

int Load(CXTPCommandBarsOptions& options, const Bytes& bytes)
{
    // The result is compared with CArchiveException causes: none on success, endOfFile when the
    // stream runs out.
    return LoadBytes(bytes, [&](CArchive& ar) { options.Serialize(ar); });
}

TEST(CXTPCommandBarsOptions, DefaultsStoreInTheFixedOrder)
{
    CXTPCommandBarsOptions options;
    // A freshly constructed object must match the default layout byte for byte, so any change to a
    // default or to the field order fails here.
    EXPECT_EQ(Store(options), DefaultOptionsBytes());
}

TEST(CXTPCommandBarsOptions, RoundTripKeepsEveryStoredValue)
{
    CXTPCommandBarsOptions options;
    options.bAlwaysShowFullMenus = FALSE;
    options.bLargeIcons = TRUE;
    options.nAnimationType = 3;
    options.szIcons = CSize(24, 24);
    options.szPopupIcons = CSize(20, 18);
    options.bDblClickFloat = TRUE;
    options.bAutoHideUnusedPopups = FALSE;
    options.bIconsWithShadow = TRUE;
    options.keyboardCuesUse = 2;
    options.keyboardCuesShow = 1;
    options.m_mapUsedCommands[100] = TRUE;
    options.m_mapHiddenCommands[57600] = TRUE;
    options.m_mapHiddenCommands[57601] = TRUE;

    const Bytes stored = Store(options);
    CXTPCommandBarsOptions loaded;
    ASSERT_EQ(Load(loaded, stored), CArchiveException::none);
    EXPECT_FALSE(loaded.bAlwaysShowFullMenus);
    EXPECT_TRUE(loaded.bLargeIcons);
    EXPECT_EQ(loaded.nAnimationType, 3);
    EXPECT_EQ(loaded.szIcons, CSize(24, 24));
    EXPECT_EQ(loaded.szPopupIcons, CSize(20, 18));
    EXPECT_TRUE(loaded.bDblClickFloat);
    EXPECT_FALSE(loaded.bAutoHideUnusedPopups);
    EXPECT_TRUE(loaded.bIconsWithShadow);
    EXPECT_EQ(loaded.keyboardCuesUse, 2);
    EXPECT_EQ(loaded.keyboardCuesShow, 1);
    BOOL bValue = FALSE;
    EXPECT_TRUE(loaded.m_mapUsedCommands.Lookup(100, bValue));
    EXPECT_EQ(loaded.m_mapHiddenCommands.GetCount(), 2);
    EXPECT_TRUE(loaded.m_mapHiddenCommands.Lookup(57601, bValue));
    // Storing the loaded copy must give identical bytes, so no stored value is lost or reordered
    // on the way back.
    EXPECT_EQ(Store(loaded), stored);
}

TEST(CXTPCommandBarsOptions, CommandMapStoresCountThenIdAndValue)
{
    CXTPCommandBarsOptions options;
    options.m_mapUsedCommands[100] = TRUE;
    // One entry turns Count(0) into Count(1) followed by the id 100 and the value 1, eight more
    // bytes before the animation value.
    EXPECT_EQ(Store(options), DefaultOptionsBytes(Concat({Count(1), L(100), L(1)})));
}

TEST(CXTPCommandBarsOptions, LoadingAMapReplacesItsContent)
{
    CXTPCommandBarsOptions options;
    options.m_mapUsedCommands[7] = TRUE;
    options.m_mapUsedCommands[8] = TRUE;
    // The stream holds only id 100, so entries 7 and 8 set beforehand must be gone afterwards.
    ASSERT_EQ(Load(options, DefaultOptionsBytes(Concat({Count(1), L(100), L(1)}))), CArchiveException::none);
    BOOL bValue = FALSE;
    EXPECT_EQ(options.m_mapUsedCommands.GetCount(), 1);
    EXPECT_FALSE(options.m_mapUsedCommands.Lookup(7, bValue));
}

TEST(CXTPCommandBarsOptions, SchemaSevenKeepsTheLaterValues)
{
    // A schema 7 stream has no used-commands map and no animation value: the five flags are
    // followed directly by the floating pair, the two sizes, the hidden-commands count and three
    // image values.
    const Bytes schema7 = Concat({L(7), L(0), L(0), L(0), L(1), L(1),  // five flags, changed
                                  L(0), L(0), Size(16, 15), Size(0, 0), Count(0), L(1), L(0), L(0)});
    CXTPCommandBarsOptions options;
    // Fields that schema 7 does not carry are left untouched by the load, so this 2 must survive,
    // while later fields keep their defaults.
    options.nAnimationType = 2;  // values of the later steps stay as they are
    ASSERT_EQ(Load(options, schema7), CArchiveException::none);
    EXPECT_FALSE(options.bAlwaysShowFullMenus);
    EXPECT_TRUE(options.bLargeIcons);
    EXPECT_FALSE(options.bSyncFloatingBars);
    EXPECT_EQ(options.szIcons, CSize(16, 15));
    EXPECT_TRUE(options.bIconsWithShadow);
    EXPECT_FALSE(options.bUseFadedIcons);
    EXPECT_EQ(options.nAnimationType, 2);
    EXPECT_FALSE(options.bDblClickFloat);
    EXPECT_TRUE(options.bAltDragCustomization);
    EXPECT_TRUE(options.bAutoHideUnusedPopups);
    EXPECT_EQ(options.szPopupIcons, CSize(0, 0));
    EXPECT_EQ(options.keyboardCuesUse, 1);
    EXPECT_EQ(options.keyboardCuesShow, 0);
    EXPECT_TRUE(options.m_mapUsedCommands.IsEmpty());
}

TEST(CXTPCommandBarsOptions, TheSecondFloatingPairWins)
{
    struct Case
    {
        LONG first;
        LONG second;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 0}})
    {
        SCOPED_TRACE(c.first);
        Bytes bytes = DefaultOptionsBytes();
        // Offsets: schema and five flags (24), used commands (2), animation (4).
        const size_t nFirst = 30;
        // The second pair starts at 30 + 8 (first pair) + 16 (two sizes) + 2 (hidden count) + 12
        // (three image values) = 68.
        const size_t nSecond = nFirst + 8 + 16 + 2 + 12;
        for (size_t i = 0; i < 2; ++i)
        {
            const Bytes a = L(c.first), b = L(c.second);
            // Each pair is two LONGs, so i selects the sync value at +0 or the expand-button value
            // at +4.
            std::copy(a.begin(), a.end(), bytes.begin() + nFirst + 4 * i);
            std::copy(b.begin(), b.end(), bytes.begin() + nSecond + 4 * i);
        }
        CXTPCommandBarsOptions options;
        ASSERT_EQ(Load(options, bytes), CArchiveException::none);
        // For Case{0, 1}, bytes 30 to 37 hold zeros and 68 to 75 hold ones, and the loaded flags
        // are 1, so the later pair overrides the earlier one.
        EXPECT_EQ(options.bSyncFloatingBars, c.second);
        EXPECT_EQ(options.bShowExpandButtonAlways, c.second);
    }
}

TEST(CXTPCommandBarsOptions, UserOptionsOnlyEndAtTheAnimation)
{
    CXTPCommandBarsOptions options;
    options.nAnimationType = 1;
    const Bytes stored = StoreBytes([&](CArchive& ar) {
        CXTPPropExchangeArchive px(ar);
        // With TRUE as the second argument, the archive gets only the schema, the five flags, the
        // empty used-commands count and the animation value 1, and nothing after it.
        options.DoPropExchange(&px, TRUE);
    });
    EXPECT_EQ(stored, Concat({L(23), L(1), L(1), L(1), L(0), L(0), Count(0), L(1)}));
}

// A stream cut short, or a count larger than what follows, raises the
// archive's end-of-file error before anything is allocated for the count;
// the commands loaded before stay.
TEST(CXTPCommandBarsOptions, DamagedStreamsRaiseTheArchiveError)
{
    const Bytes full = DefaultOptionsBytes();
    struct Case
    {
        const char* name;
        Bytes bytes;
        LONG nUsedCommandsAfter;  // the stored map is empty: a map read whole replaces the old one
    };
    // The first four cases break off before or inside the used-commands map, so entry 42 is still
    // counted; only the last case reads the whole empty map first.
    const Case cases[] = {
        {"empty", Bytes(), 1},
        {"cut in a flag", Bytes(full.begin(), full.begin() + 10), 1},
        {"huge count, no entries", Concat({L(23), L(1), L(1), L(1), L(0), L(0), Count(0xFFFF), L(0x7FFFFFFF)}), 1},
        {"count of 3, one entry", Concat({L(23), L(1), L(1), L(1), L(0), L(0), Count(3), L(5), L(1)}), 1},
        {"cut before the last value", Bytes(full.begin(), full.end() - 1), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CXTPCommandBarsOptions options;
        options.m_mapUsedCommands[42] = TRUE;
        EXPECT_EQ(Load(options, c.bytes), CArchiveException::endOfFile);
        // For the last case the complete empty map has already replaced entry 42 when the final
        // byte is found missing, leaving a count of 0.
        EXPECT_EQ(options.m_mapUsedCommands.GetCount(), c.nUsedCommandsAfter);
    }
}

// A storing exchange that keeps values by name, as the registry and XML
// storages do: it records the names it is given, sections as "Section/".
class CNamedExchange : public CXTPPropExchange
{
public:
    CNamedExchange(std::vector<std::string>* pNames, std::string strPrefix, BOOL bCanOmitDefaults)
        : m_pNames(pNames), m_strPrefix(std::move(strPrefix)), m_bCanOmitDefaults(bCanOmitDefaults)
    {
    }
    // Only the prefixed name is recorded; the type and value pointers are ignored and every
    // exchange reports success.
    BOOL ExchangeProp(LPCTSTR pszPropName, VARTYPE, void*, const void*) override
    {
        m_pNames->push_back(m_strPrefix + pszPropName);
        return TRUE;
    }
    CXTPPropExchange* GetSection(LPCTSTR pszSection) override
    {
        // The child shares the same name list and adds the section name plus a slash to its
        // prefix, so nested names read like "HiddenCommands/Item0".
        return new CNamedExchange(m_pNames, m_strPrefix + pszSection + "/", m_bCanOmitDefaults);
    }
    // DoPropExchange can read this flag to decide whether to write a map that is still at its
    // empty default.
    BOOL CanOmitDefaults() const override { return m_bCanOmitDefaults; }

private:
    std::vector<std::string>* m_pNames;
    std::string m_strPrefix;
    BOOL m_bCanOmitDefaults;
};

TEST(CXTPCommandBarsOptions, NamedStoragesMayLeaveEmptyMapsOut)
{
    auto count = [](const std::vector<std::string>& names, const std::string& prefix) {
        // rfind from position 0 only matches at the start, so this counts the names that begin
        // with the prefix.
        return std::count_if(names.begin(), names.end(),
                             [&](const std::string& name) { return name.rfind(prefix, 0) == 0; });
    };
    CXTPCommandBarsOptions options;
    {
        std::vector<std::string> names;
        CNamedExchange px(&names, "", TRUE);
        options.DoPropExchange(&px);
        EXPECT_EQ(count(names, "UsedCommands/"), 0);
        EXPECT_EQ(count(names, "HiddenCommands/"), 0);
        EXPECT_EQ(count(names, "Animation"), 1);
    }
    {
        std::vector<std::string> names;
        CNamedExchange px(&names, "", FALSE);
        options.DoPropExchange(&px);
        // Without permission to omit defaults, each map writes its count even when it is empty.
        EXPECT_EQ(count(names, "UsedCommands/Count"), 1);
        EXPECT_EQ(count(names, "HiddenCommands/Count"), 1);
    }
    options.m_mapHiddenCommands[10] = TRUE;
    options.m_mapHiddenCommands[11] = TRUE;
    std::vector<std::string> names;
    CNamedExchange px(&names, "", TRUE);
    options.DoPropExchange(&px);
    EXPECT_EQ(count(names, "UsedCommands/"), 0);
    // Two hidden commands give exactly two item names, numbered from 0, while the still-empty
    // used-commands map is still left out.
    EXPECT_EQ(count(names, "HiddenCommands/Item"), 2);
    EXPECT_EQ(count(names, "HiddenCommands/Item0"), 1);
    EXPECT_EQ(count(names, "HiddenCommands/Item1"), 1);
}

} // namespace
