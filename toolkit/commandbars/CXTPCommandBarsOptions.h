#pragma once

#include "CCmdTarget.h"
#include "CMap.h"
#include "CRect.h"

class CArchive;
class CXTPCommandBars;
class CXTPPropExchange;

// A set of command ids (hidden or used commands, a control's document
// menus).
typedef CMap<UINT, UINT, BOOL, BOOL> CXTPCommandIdMap;

// Exchanges a set of command ids under its name. In an archive: the count in
// the archive's count form, then per entry the id and its BOOL, 4 bytes each,
// in map order; elsewhere a child section with the count and "Item%i" ids.
// Loading replaces the content; a damaged archive raises its exception and
// leaves the map as it was.
void PX_CommandIdMap(CXTPPropExchange* pPX, LPCTSTR pszName, CXTPCommandIdMap& map);

// The user-visible settings of one command-bars container. Every bar reads
// them through its container; they persist through property exchange in a
// fixed order, which is also the archive format.
class CXTPCommandBarsOptions : public CCmdTarget
{
    DECLARE_DYNAMIC(CXTPCommandBarsOptions)

public:
    CXTPCommandBarsOptions() = default;

    // With bUserOptionsOnly only the values of the customize dialog's
    // options page are exchanged (up to "Animation").
    void DoPropExchange(CXTPPropExchange* pPX, BOOL bUserOptionsOnly = FALSE);
    // Property exchange over the archive; a short or damaged stream raises
    // the archive's exception.
    void Serialize(CArchive& ar) override;

    void SetKeyboardCuesShow(int nMode);

    BOOL bAlwaysShowFullMenus = TRUE;
    BOOL bShowFullAfterDelay = TRUE;
    BOOL bToolBarScreenTips = TRUE;
    BOOL bToolBarAccelTips = FALSE;
    BOOL bLargeIcons = FALSE;
    BOOL bSyncFloatingBars = TRUE;
    BOOL bShowExpandButtonAlways = TRUE;
    BOOL bDblClickFloat = FALSE;
    BOOL bShowTextBelowIcons = FALSE;
    BOOL bAltDragCustomization = TRUE;
    BOOL bAutoHideUnusedPopups = TRUE;
    // Set whenever bar visibility, used commands or customization change;
    // nothing in the program clears it.
    BOOL bDirtyState = FALSE;
    BOOL bShowPopupBarToolTips = FALSE;
    int nAnimationType = 0;
    BOOL bAutoUpdateShortcuts = TRUE;
    int keyboardCuesUse = 1;
    BOOL bShowStatusBarDescriptions = TRUE;  // the selected control's description goes to the status bar
    CSize szIcons;          // 0,0: not set, the next source is asked
    CSize szLargeIcons;
    CSize szPopupIcons;
    BOOL bUseNumericKeyPadAccessKeys = FALSE;
    BOOL bUseSystemSaveBitsStyle = TRUE;
    BOOL bDisableCommandIfNoHandler = TRUE;
    BOOL bNoPopupScrolling = FALSE;
    CXTPCommandIdMap m_mapHiddenCommands;
    CXTPCommandIdMap m_mapUsedCommands;
    BOOL bKeyboardTipsEnabled = FALSE;
    CXTPCommandBars* m_pCommandBars = nullptr;  // the container, set by it
    int keyboardCuesShow = 0;

    // The three image settings of the container's theme, stored among the
    // options. They belong to the theme: the container copies them in before
    // an exchange and back into the theme after a load
    // (CXTPCommandBars::ExchangeOptions); options used alone keep them here.
    BOOL bIconsWithShadow = FALSE;
    BOOL bUseDisabledIcons = TRUE;
    BOOL bUseFadedIcons = TRUE;
};
