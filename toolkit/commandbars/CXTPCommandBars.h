#pragma once

#include "CArray.h"
#include "CCmdTarget.h"

class CArchive;
class CWnd;
class CXTPPropExchange;
class CXTPCommandBar;
class CXTPCommandBars;
class CXTPCommandBarsOptions;
class CXTPControl;
class CXTPControlAction;
class CXTPControlActions;
class CXTPImageManager;
class CXTPPaintManager;
class CXTPToolBar;

// The context record of a layout being saved or loaded: the exchange's
// owner parameter points to it, and bars and controls take the command bars
// from it when loading.
struct XTP_COMMANDBARS_PROPEXCHANGE_PARAM
{
    BOOL bSaveOnlyCustomized = TRUE;   // save only the bars that changed
    BOOL bSaveOriginalControls = TRUE;
    CXTPCommandBars* pCommandBars = nullptr;
};

// The per-frame container of the command bars of one site window: the
// toolbars with the menu bar, the options, the actions, customize mode and
// the hidden and used commands. Bars find it by walking up their parent
// chain.
class CXTPCommandBars : public CCmdTarget
{
    DECLARE_DYNCREATE(CXTPCommandBars)

public:
    CXTPCommandBars();
    ~CXTPCommandBars() override;

    // The site frame (null when none).
    CWnd* GetSite() const { return m_pFrame; }
    void SetSite(CWnd* pFrame) { m_pFrame = pFrame; }

    CXTPCommandBarsOptions* GetOptions() const { return m_pOptions; }
    // Saves or loads the options together with the theme's three image
    // settings, which are stored among them; a failed load leaves the
    // theme as it was.
    void ExchangeOptions(CXTPPropExchange* pPX, BOOL bUserOptionsOnly = FALSE);
    void SerializeOptions(CArchive& ar);
    CXTPControlActions* GetActions() const { return m_pActions; }
    // The action of the id, or null.
    CXTPControlAction* FindAction(int nID) const;
    // The action of the id, created when missing.
    CXTPControlAction* CreateAction(int nID);
    BOOL IsActionsEnabled() const { return m_bEnableActions; }
    void EnableActions(BOOL bEnable = TRUE) { m_bEnableActions = bEnable; }

    // The container's own theme, else the process-wide one.
    CXTPPaintManager* GetPaintManager() const;
    // Takes a theme of the container's own (its reference passes to the
    // container; null returns to the process-wide theme).
    void SetPaintManager(CXTPPaintManager* pPaintManager);
    CXTPPaintManager* GetOwnPaintManager() const { return m_pPaintManager; }
    CXTPImageManager* GetImageManager() const;

    BOOL IsCustomizeMode() const { return m_bCustomizeMode; }
    void SetCustomizeMode(BOOL bMode) { m_bCustomizeMode = bMode; }
    BOOL IsCustomizeAvail() const { return m_bCustomizeAvail; }
    // The program's switch that makes controls of non-customisable bars
    // customisable all the same; 0 unless set.
    BOOL m_bCustomizeControlsOfLockedBars = FALSE;

    // Records a control's command as used when it is a hidden one.
    void MarkCommandUsed(CXTPControl* pControl);
    virtual BOOL IsCommandHidden(UINT nID) const;
    // The control that customize mode has selected (a reference is held).
    CXTPControl* GetDragControl() const { return m_pDragSelected; }
    void SetDragControl(CXTPControl* pControl);

    // The frame's bars; index accessors give null out of range.
    int GetCount() const;
    CXTPToolBar* GetAt(int nIndex) const;

private:
    CCmdTarget* m_pAttached = nullptr;
    CXTPControl* m_pDragSelected = nullptr;
    BOOL m_bCustomizeMode = FALSE;
    BOOL m_bCustomizeAvail = FALSE;
    WORD m_nDefaultMenuID = 0;
    BOOL m_bEnableActions = FALSE;
    CXTPPaintManager* m_pPaintManager = nullptr;
    CXTPImageManager* m_pImageManager = nullptr;
    CXTPCommandBarsOptions* m_pOptions = nullptr;  // owned
    CWnd* m_pFrame = nullptr;
    CXTPControlActions* m_pActions = nullptr;      // owned reference
    CArray<CXTPToolBar*, CXTPToolBar*> m_arrBars;  // a reference held on each
};
