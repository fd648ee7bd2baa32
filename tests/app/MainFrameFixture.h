// The application's main frame under Wine for tests that drive it from the
// inside: started as the program starts it (hidden, then shown), its message
// boxes answered and recorded, and torn down as the program exits.
#pragma once

#include "AfxStartup.h"
#include "AppMessageBox.h"
#include "MainFrame.h"
#include "ModelFixtures.h"
#include "TesselApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The test program's one application object.
extern CtesselApp theApp;

// A message box the frame showed: its caption (empty for the framework's
// boxes), text and style (buttons, icon, default button).
struct Box
{
    std::string caption;
    std::string text;
    UINT type = 0;
};

inline void Press(HWND hDlg, int id)
{
    ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, id)));
}

class MainFrameFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AfxSetMessageBoxAnswer([this](LPCTSTR text, UINT type) {
            m_boxes.push_back({"", text, type});
            return IDOK;
        });
        AppSetMessageBoxAnswer([this](const std::string& text, const std::string& caption, UINT type) {
            m_boxes.push_back({caption, text, type});
            return m_answer;
        });
        AfxSetStartupArguments("", SW_HIDE);
        ASSERT_TRUE(theApp.InitInstance());
        m_frame = static_cast<CMainFrame*>(theApp.m_pMainWnd);
        m_frame->ShowWindow(SW_SHOW);
        m_frame->UpdateWindow();
        ASSERT_TRUE(PumpUntil([this] {
            return m_frame->m_paneSolution.m_wndTree.GetSafeHwnd() && m_frame->m_paneProperties.GetSafeHwnd() &&
                   m_frame->m_wndOutput.GetSafeHwnd();
        }));
    }

    void TearDown() override
    {
        if (theApp.m_pMainWnd && ::IsWindow(theApp.m_pMainWnd->GetSafeHwnd()))
            theApp.m_pMainWnd->DestroyWindow();
        theApp.m_pMainWnd = nullptr;
        theApp.ExitInstance();
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        {
        }
        AppSetMessageBoxAnswer(nullptr);
        AfxSetMessageBoxAnswer(nullptr);
    }

    // Runs the loop's work until the condition holds, for up to 20 s.
    template <typename Condition>
    bool PumpUntil(Condition condition)
    {
        const DWORD start = ::GetTickCount();
        while (!condition())
        {
            if (::GetTickCount() - start > 20000)
                return false;
            theApp.PumpUntilIdle();
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        return true;
    }

    COfficeTreeCtrl& Tree() { return m_frame->m_paneSolution.m_wndTree; }
    HTREEITEM Root() { return m_frame->m_paneSolution.m_hRoot; }

    void Select(HTREEITEM hItem)
    {
        ASSERT_NE(hItem, nullptr);
        Tree().SelectItem(hItem);
        theApp.PumpUntilIdle();
    }

    std::vector<Box> TakeBoxes()
    {
        std::vector<Box> boxes = std::move(m_boxes);
        m_boxes.clear();
        return boxes;
    }

    CMainFrame* m_frame = nullptr;
    TempFolder m_folder;
    std::vector<Box> m_boxes;
    int m_answer = IDOK;
};
