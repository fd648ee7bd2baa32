#pragma once

#include "CXTPCommandBar.h"
#include "CXTPControl.h"
#include "CXTPControls.h"

#include <string>
#include <vector>

// A control of a fixed measured size, for layouts without a theme.
class CSizedControl : public CXTPControl
{
    DECLARE_DYNCREATE(CSizedControl)

public:
    CSizedControl() { m_controlType = xtpControlButton; }
    CSize GetSize(CDC*) override { return m_szFixed; }

    CSize m_szFixed{23, 22};
};

// A bar object without a window, for the state that controls read.
class CTestBar : public CXTPCommandBar
{
public:
    CTestBar() = default;
    void SetOwnerSite(CWnd* pOwner) { m_pOwner = pOwner; }
    void SetCustomizable(BOOL bCustomizable) { m_bCustomizable = bCustomizable; }
    void ClearIdleFlags() { m_nIdleFlags = 0; }
};

// A hidden top-level window that records the messages a control sends to
// its site and answers 0x2862 with a chosen value.
class CRecordingSite
{
public:
    struct Message
    {
        UINT message;
        WPARAM wParam;
        UINT nCode;  // the notification code of 0x2862, else 0
        bool operator==(const Message& other) const
        {
            return message == other.message && wParam == other.wParam && nCode == other.nCode;
        }
    };

    CRecordingSite();
    ~CRecordingSite();
    CRecordingSite(const CRecordingSite&) = delete;
    CRecordingSite& operator=(const CRecordingSite&) = delete;

    CWnd* Wnd() const { return CWnd::FromHandle(m_hWnd); }

    std::vector<Message> m_messages;
    LRESULT m_lNotifyAnswer = 0;

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND m_hWnd = nullptr;
};

// The number of references an object holds now.
LONG RefCount(CCmdTarget* pTarget);

// A new button with the id and caption (one reference, the caller's).
CXTPControl* NewButton(int nId, const char* lpszCaption = "");

// The ids of the controls in order.
std::vector<int> Ids(const CXTPControls* pControls);

// Checks that every control's index, collection and parent bar match the
// collection; returns a description of the first mismatch, empty when none.
std::string InvariantFault(const CXTPControls* pControls);
