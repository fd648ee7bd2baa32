/*
 * Exposes tooltip messages as methods that hand their arguments straight to SendMessage. Param
 * turns any pointer into the LPARAM those messages take.
 */
#pragma once

#include "CWnd.h"

// The system's tooltip control.
class CToolTipCtrl : public CWnd
{
    DECLARE_DYNAMIC(CToolTipCtrl)

public:
    CToolTipCtrl() = default;

    // A popup tooltip window owned by pParentWnd, with TTS_ styles.
    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);

    void Activate(BOOL bActivate) { SendMessage(TTM_ACTIVATE, bActivate); }
    BOOL AddTool(TTTOOLINFOA* pToolInfo) { return static_cast<BOOL>(SendMessage(TTM_ADDTOOLA, 0, Param(pToolInfo))); }
    void DelTool(TTTOOLINFOA* pToolInfo) { SendMessage(TTM_DELTOOLA, 0, Param(pToolInfo)); }
    // Mouse messages of the tools are passed on here, so that the tooltip can time showing and
    // hiding its tip.
    void RelayEvent(MSG* pMsg) { SendMessage(TTM_RELAYEVENT, 0, Param(pMsg)); }
    // dwDuration picks which delay, a TTDT_ value, is set. The time in milliseconds goes in the
    // low word of the LPARAM.
    void SetDelayTime(DWORD dwDuration, int iTime) { SendMessage(TTM_SETDELAYTIME, dwDuration, MAKELPARAM(iTime, 0)); }
    int SetMaxTipWidth(int iWidth) { return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, iWidth)); }

private:
    template <class T>
    static LPARAM Param(T* p)
    {
        return reinterpret_cast<LPARAM>(p);
    }
};
