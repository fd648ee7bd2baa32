/*
 * Persists a command-bars container's options through property exchange and exchanges sets of
 * command ids. DoPropExchange reads the stored schema first, then exchanges the values in a fixed
 * order, with later groups depending on the schema so that older sources load and keep current
 * values for what they lack. Serialize runs that exchange over an archive. Command-id sets go
 * through PX_CommandIdMap, which uses the binary archive form for sequential exchanges and
 * numbered items in a child section otherwise.
 */
#include "CXTPCommandBarsOptions.h"

#include "CArchive.h"
#include "CXTPPropExchange.h"
#include "CXTPPropExchangeArchive.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(CXTPCommandBarsOptions, CCmdTarget)

namespace
{
// Written as "Schema" when storing, and used as the default when a loaded source has no schema, so
// such a source is read with every group.
const LONG kOptionsSchema = 23;
// The first schema that stores the used commands, the animation and the
// later floating-bar settings; the next one adds the keyboard cues.
const LONG kSchemaUsedCommands = 8;
const LONG kSchemaKeyboardCues = 9;
}

namespace
{

// Empties the target, then copies in every entry of the source with its BOOL.
void CopyMap(const CXTPCommandIdMap& from, CXTPCommandIdMap& to)
{
    to.RemoveAll();
    POSITION pos = from.GetStartPosition();
    while (pos)
    {
        UINT nID = 0;
        BOOL bValue = FALSE;
        from.GetNextAssoc(pos, nID, bValue);
        to[nID] = bValue;
    }
}

// The entries are read one at a time into an empty map: the stored count
// never sizes anything, and a stream cut short raises the archive's
// end-of-file error.
void SerializeMap(CArchive& ar, CXTPCommandIdMap& map)
{
    if (ar.IsStoring())
    {
        ar.WriteCount(static_cast<DWORD>(map.GetCount()));
        POSITION pos = map.GetStartPosition();
        while (pos)
        {
            UINT nID = 0;
            BOOL bValue = FALSE;
            map.GetNextAssoc(pos, nID, bValue);
            ar << static_cast<DWORD>(nID) << static_cast<LONG>(bValue);
        }
        return;
    }

    // The stored count only sets how many times the loop runs; an entry whose id is already loaded
    // overwrites the earlier one.
    const DWORD nCount = ar.ReadCount();
    for (DWORD i = 0; i < nCount; ++i)
    {
        DWORD nID = 0;
        LONG bValue = 0;
        ar >> nID >> bValue;
        map[nID] = bValue;
    }
}

} // namespace

void PX_CommandIdMap(CXTPPropExchange* pPX, LPCTSTR pszName, CXTPCommandIdMap& map)
{
    if (pPX->IsSequential())
    {
        CArchive* pArchive = pPX->GetArchive(pszName);
        if (!pArchive)
            return;
        // Loading fills this empty map first, so an exception thrown partway through the stream
        // never touches the caller's map; the result is copied over only after a complete read.
        CXTPCommandIdMap loaded;
        try
        {
            SerializeMap(*pArchive, pPX->IsLoading() ? loaded : map);
        }
        catch (...)
        {
            // The archive goes back to the exchange before the exception leaves, just as it does
            // on the normal path below.
            pPX->ReleaseArchive(pszName, pArchive);
            throw;
        }
        pPX->ReleaseArchive(pszName, pArchive);
        if (pPX->IsLoading())
            CopyMap(loaded, map);
        return;
    }

    CXTPPropExchangeSection section(pPX->GetSection(pszName));
    if (!section)
        return;
    char szItem[32];
    if (pPX->IsStoring())
    {
        section->WriteCount(static_cast<DWORD>(map.GetCount()));
        POSITION pos = map.GetStartPosition();
        for (int i = 0; pos; ++i)
        {
            UINT nID = 0;
            BOOL bValue = FALSE;
            map.GetNextAssoc(pos, nID, bValue);
            // Only the id is written; its BOOL is not stored in this form.
            LONG nValue = static_cast<LONG>(nID);
            // The running index names each entry, so the third one written is stored as "Item2".
            std::snprintf(szItem, sizeof(szItem), "Item%i", i);
            PX_Long(section, szItem, nValue, 0);
        }
        return;
    }

    const DWORD nCount = section->ReadCount();
    map.RemoveAll();
    for (DWORD i = 0; i < nCount; ++i)
    {
        LONG nValue = 0;
        std::snprintf(szItem, sizeof(szItem), "Item%lu", static_cast<unsigned long>(i));
        // A missing item ends the read; ids found before it are kept, and each loaded id maps to
        // TRUE.
        if (!PX_Long(section, szItem, nValue, 0))
            break;
        map[static_cast<UINT>(nValue)] = TRUE;
    }
}

void CXTPCommandBarsOptions::DoPropExchange(CXTPPropExchange* pPX, BOOL bUserOptionsOnly)
{
    LONG nSchema = kOptionsSchema;
    // With a stored schema below 8, the used-command set and the later floating-bar group are
    // skipped; below 9, the keyboard cues keep their current values.
    PX_Long(pPX, "Schema", nSchema, kOptionsSchema);

    PX_Bool(pPX, "AlwaysShowFullMenus", bAlwaysShowFullMenus, TRUE);
    PX_Bool(pPX, "ShowFullAfterDelay", bShowFullAfterDelay, TRUE);
    PX_Bool(pPX, "ToolBarScreenTips", bToolBarScreenTips, TRUE);
    PX_Bool(pPX, "ToolBarAccelTips", bToolBarAccelTips, FALSE);
    PX_Bool(pPX, "LargeIcons", bLargeIcons, FALSE);

    auto exchangeMap = [&](LPCTSTR pszName, CXTPCommandIdMap& map) {
        // When storing may omit defaults, an empty set is skipped; loading always tries, since the
        // set may have been stored.
        if (pPX->IsLoading() || !pPX->CanOmitDefaults() || !map.IsEmpty())
            PX_CommandIdMap(pPX, pszName, map);
    };

    if (nSchema >= kSchemaUsedCommands)
        exchangeMap("UsedCommands", m_mapUsedCommands);
    // The options-page exchange always includes the animation, whatever the schema.
    if (nSchema >= kSchemaUsedCommands || bUserOptionsOnly)
    {
        // The value passes through a LONG because PX_Long works on LONG values; the keyboard cues
        // below do the same.
        LONG nAnimation = nAnimationType;
        PX_Long(pPX, "Animation", nAnimation, 0);
        nAnimationType = nAnimation;
    }
    if (bUserOptionsOnly)
        return;

    PX_Bool(pPX, "SyncFloatingBars", bSyncFloatingBars, TRUE);
    PX_Bool(pPX, "ShowExpandButtonAlways", bShowExpandButtonAlways, TRUE);
    PX_Size(pPX, "IconsSize", szIcons, CSize(0, 0));
    PX_Size(pPX, "LargeIconsSize", szLargeIcons, CSize(0, 0));

    exchangeMap("HiddenCommands", m_mapHiddenCommands);

    PX_Bool(pPX, "IconsWithShadow", bIconsWithShadow, FALSE);
    PX_Bool(pPX, "UseDisabledIcons", bUseDisabledIcons, TRUE);
    PX_Bool(pPX, "UseFadedIcons", bUseFadedIcons, TRUE);

    if (nSchema >= kSchemaUsedCommands)
    {
        // Stored a second time; on loading the second pair wins.
        PX_Bool(pPX, "SyncFloatingBars", bSyncFloatingBars, TRUE);
        PX_Bool(pPX, "ShowExpandButtonAlways", bShowExpandButtonAlways, TRUE);
        PX_Bool(pPX, "DblClickFloat", bDblClickFloat, FALSE);
        PX_Bool(pPX, "ShowTextBelowIcons", bShowTextBelowIcons, FALSE);
        PX_Bool(pPX, "AltDragCustomization", bAltDragCustomization, TRUE);
        PX_Bool(pPX, "AutoHideUnusedPopups", bAutoHideUnusedPopups, TRUE);
        PX_Size(pPX, "PopupIconsSize", szPopupIcons, CSize(0, 0));
    }

    if (nSchema >= kSchemaKeyboardCues)
    {
        LONG nUse = keyboardCuesUse;
        LONG nShow = keyboardCuesShow;
        PX_Long(pPX, "KeyboardCuesUse", nUse, 1);
        PX_Long(pPX, "KeyboardCuesShow", nShow, 0);
        keyboardCuesUse = nUse;
        // On loading, the show mode goes through its setter; storing only writes the value.
        if (pPX->IsLoading())
            SetKeyboardCuesShow(nShow);
    }
}

void CXTPCommandBarsOptions::Serialize(CArchive& ar)
{
    // Runs a full exchange, not the user options only.
    CXTPPropExchangeArchive px(ar);
    DoPropExchange(&px, FALSE);
}

// The container shows or hides the cues of its bars when the keyboard
// access keys come in; the options keep the mode.
void CXTPCommandBarsOptions::SetKeyboardCuesShow(int nMode)
{
    keyboardCuesShow = nMode;
}
