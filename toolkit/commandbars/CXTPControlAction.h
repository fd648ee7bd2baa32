#pragma once

#include "CArray.h"
#include "CCmdTarget.h"
#include "CString.h"

class CXTPCommandBars;
class CXTPControl;
class CXTPControlActions;

// The state and texts that all controls of one command id share. Controls
// attach through CXTPControl::SetAction; the action lists them without
// holding references.
class CXTPControlAction : public CCmdTarget
{
    DECLARE_DYNAMIC(CXTPControlAction)

public:
    // Property codes passed to the controls' OnActionChanging and
    // OnActionChanged.
    enum Property
    {
        xtpActionEnabled = 0,
        xtpActionVisible = 2,
        xtpActionCaption = 3,
        xtpActionEditHint = 4
    };

    CXTPControlAction(CXTPControlActions* pActions, int nId);
    ~CXTPControlAction() override;

    int GetID() const { return m_nId; }
    int GetIconId() const { return m_nIconId; }
    void SetIconId(int nIconId) { m_nIconId = nIconId; }
    int GetHelpId() const { return m_nHelpId > 0 ? m_nHelpId : m_nId; }
    // TRUE while the command bars are in customise mode.
    BOOL GetEnabled() const;
    void SetEnabled(BOOL bEnabled) { m_bEnabled = bEnabled; }
    BOOL GetChecked() const { return m_bChecked; }
    void SetChecked(BOOL bChecked) { m_bChecked = bChecked; }
    BOOL IsVisible() const { return m_bVisible; }
    void SetVisible(BOOL bVisible) { m_bVisible = bVisible; }

    // Caption, else TooltipText.
    CString GetCaption() const { return m_strCaption.IsEmpty() ? m_strTooltipText : m_strCaption; }
    const CString& GetTooltip() const { return m_strTooltipText; }
    const CString& GetDescription() const { return m_strDescriptionText; }
    const CString& GetShortcutText() const { return m_strShortcutText; }
    const CString& GetEditHint() const { return m_strEditHint; }
    void SetTooltip(LPCTSTR lpszTooltip) { m_strTooltipText = lpszTooltip; }
    void SetDescription(LPCTSTR lpszDescription) { m_strDescriptionText = lpszDescription; }
    void SetShortcutText(LPCTSTR lpszShortcut) { m_strShortcutText = lpszShortcut; }
    void SetEditHint(LPCTSTR lpszEditHint) { m_strEditHint = lpszEditHint; }
    void SetPrompt(LPCTSTR lpszPrompt);
    // Cut at the first TAB; the attached controls are told and their bars
    // lay out again.
    void SetCaption(LPCTSTR lpszCaption);

    int GetCount() const { return static_cast<int>(m_arrControls.GetSize()); }
    CXTPControl* GetControl(int nIndex) const;
    CXTPCommandBars* GetCommandBars() const;

private:
    friend class CXTPControl;
    void AddControl(CXTPControl* pControl);
    void RemoveControl(CXTPControl* pControl);

    CCmdTarget* m_pGalleryItems = nullptr;  // reference held; released with the action
    int m_nReserved = 0;
    int m_nId;
    int m_nIconId = 0;
    int m_nHelpId = 0;
    BOOL m_bEnabled = TRUE;
    BOOL m_bChecked = FALSE;
    BOOL m_bVisible = TRUE;
    CString m_strCaption;
    CString m_strTooltipText;
    CString m_strDescriptionText;
    CString m_strReserved;
    CString m_strShortcutText;
    CString m_strEditHint;
    CString m_strReserved2;
    CArray<CXTPControl*, CXTPControl*> m_arrControls;
    CXTPControlActions* m_pActions;
};

// The actions of one command-bars container, sorted by ascending id; one
// reference held on each.
class CXTPControlActions : public CCmdTarget
{
    DECLARE_DYNAMIC(CXTPControlActions)

public:
    explicit CXTPControlActions(CXTPCommandBars* pCommandBars);
    ~CXTPControlActions() override;

    // Null for ids outside 1..0xFFFFFFE and for ids without an action.
    CXTPControlAction* FindAction(int nId) const;
    // The action of the id, created when missing (texts from the id's
    // string resource); null for ids outside 1..0xFFFFFFE.
    CXTPControlAction* Add(int nId);
    // Detaches every control of every action, then releases the actions.
    void RemoveAll();

    int GetCount() const { return static_cast<int>(m_arrActions.GetSize()); }
    CXTPControlAction* GetAt(int nIndex) const;
    CXTPCommandBars* GetCommandBars() const { return m_pCommandBars; }

private:
    CArray<CXTPControlAction*, CXTPControlAction*> m_arrActions;
    CXTPCommandBars* m_pCommandBars;
};
