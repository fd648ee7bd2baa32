#pragma once

#include "CObject.h"

// Holds one menu handle and destroys the menu with itself.
class CMenu : public CObject
{
    DECLARE_DYNAMIC(CMenu)

public:
    CMenu() = default;
    ~CMenu() override;

    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return m_hMenu; }  // NOLINT: implicit by design
    // The menu must hold nothing; FALSE for a null handle.
    BOOL Attach(HMENU hMenu);
    HMENU Detach();
    BOOL DestroyMenu();
    int GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }

    HMENU m_hMenu = nullptr;
};
