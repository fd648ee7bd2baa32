/*
 * Drives real dialogs through the modal loop, modeless creation, data exchange and in-memory
 * templates. CScriptedDialog runs a test's action from the first WM_KICKIDLE, which is how a test
 * gets control while DoModal is still running. The fixture makes a visible owner window the
 * thread's main window and fails the test on any message box it did not ask for. The data exchange
 * test loads values into the controls through Create, then reads edited texts back with
 * UpdateData, checking each validation prompt and where the focus lands.
 */
#include "AfxWindowMessages.h"
#include "CComboBox.h"
#include "CDialog.h"
#include "CEdit.h"
#include "FrameworkTestHelpers.h"
#include "resources/FrameworkTestIds.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A dialog that runs an action once its modal loop first idles.
class CScriptedDialog : public CDialog
{
public:
    explicit CScriptedDialog(CWnd* pParent) : CDialog(IDD_TEST_DIALOG, pParent) {}

    std::function<void(CScriptedDialog&)> m_onIdle;
    int m_nKickIdle = 0;

protected:
    // Counts every kick so a test can see that the modal loop reached idle. The action is moved
    // out and cleared before it runs, so it runs only once even if it pumps messages, and an
    // action it sets for later is not wiped.
    LRESULT OnKickIdle(WPARAM, LPARAM)
    {
        ++m_nKickIdle;
        if (m_onIdle)
        {
            auto action = std::move(m_onIdle);
            m_onIdle = nullptr;
            action(*this);
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CScriptedDialog, CDialog)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

class DialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The owner is shown and brought to the front, so tests can expect it to be active again
        // once a modal dialog ends.
        ASSERT_TRUE(m_owner.CreateEx(0, TestWindowClass(), "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                                     nullptr, nullptr));
        ::SetForegroundWindow(m_owner);
        // Any message box a test has not planned for counts as a failure and is answered with
        // IDOK.
        AfxSetMessageBoxAnswer([](LPCTSTR lpszText, UINT) {
            ADD_FAILURE() << "message box: " << lpszText;
            return IDOK;
        });
        GetTestThread()->m_pMainWnd = &m_owner;
        PumpUntilIdle();
    }
    void TearDown() override
    {
        // Teardown undoes the setup in reverse: the hook and the main window are cleared before
        // the owner is destroyed.
        AfxSetMessageBoxAnswer(nullptr);
        GetTestThread()->m_pMainWnd = nullptr;
        m_owner.DestroyWindow();
        PumpUntilIdle();
    }

    CWnd m_owner;
};

} // namespace

TEST_F(DialogTest, DoModalEndsWithTheResultOfEachWayOut)
{
    struct Case
    {
        const char* name;
        std::function<void(CScriptedDialog&)> action;
        INT_PTR nResult;
    };
    const Case cases[] = {
        {"OK button", [](CScriptedDialog& dlg) { dlg.GetDlgItem(IDOK)->SendMessage(BM_CLICK); }, IDOK},
        {"Cancel button", [](CScriptedDialog& dlg) { dlg.GetDlgItem(IDCANCEL)->SendMessage(BM_CLICK); }, IDCANCEL},
        {"Esc", [](CScriptedDialog&) { TypeKeys({VK_ESCAPE}); }, IDCANCEL},
        {"Enter", [](CScriptedDialog&) { TypeKeys({VK_RETURN}); }, IDOK},
        {"WM_CLOSE", [](CScriptedDialog& dlg) { dlg.PostMessage(WM_CLOSE); }, IDCANCEL},
        {"EndModalLoop(2)", [](CScriptedDialog& dlg) { dlg.EndModalLoop(2); }, 2},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        CScriptedDialog dlg(nullptr);
        HWND hWndDuring = nullptr;
        HWND hWndOwnerDuring = nullptr;
        BOOL bOwnerEnabledDuring = TRUE;
        // Records the state while the dialog runs, to be checked after DoModal returns, when the
        // window no longer exists; the dialog is brought to the front so that typed keys reach it.
        dlg.m_onIdle = [&](CScriptedDialog& running) {
            hWndDuring = running.m_hWnd;
            hWndOwnerDuring = ::GetWindow(running, GW_OWNER);
            bOwnerEnabledDuring = m_owner.IsWindowEnabled();
            ::SetForegroundWindow(running);
            test.action(running);
        };
        EXPECT_EQ(dlg.DoModal(), test.nResult);
        EXPECT_NE(hWndDuring, nullptr);
        EXPECT_EQ(hWndOwnerDuring, m_owner.m_hWnd);  // the main window, though none was given
        // The owner is disabled during the modal loop; afterwards it is enabled again and active,
        // and the dialog's handle is gone.
        EXPECT_FALSE(bOwnerEnabledDuring);
        EXPECT_TRUE(m_owner.IsWindowEnabled());
        EXPECT_EQ(::GetActiveWindow(), m_owner.m_hWnd);
        EXPECT_EQ(dlg.m_hWnd, nullptr);
        EXPECT_GT(dlg.m_nKickIdle, 0);
    }
}

TEST_F(DialogTest, AQuitPostedInsideADialogEndsItAndStillReachesTheProgramsLoop)
{
    CScriptedDialog dlg(&m_owner);
    dlg.m_onIdle = [](CScriptedDialog&) { ::PostQuitMessage(7); };
    // DoModal returns -1 on the quit, yet WM_QUIT with its code 7 must still be in the queue
    // afterwards.
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_TRUE(m_owner.IsWindowEnabled());
    MSG msg;
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
}

namespace {

// Every kind of exchange, with a number limited to 1..99 and a name of at
// most 8 characters.
class CExchangeDialog : public CDialog
{
public:
    CExchangeDialog() : CDialog(IDD_TEST_DDX) {}

    CString m_strName;
    int m_nNumber = 0;
    int m_nCheck = 0;
    CString m_strChoice;
    CEdit m_edit;
    int m_nEditCreates = 0;

protected:
    // Each DDV follows the DDX of the same field, and DDX_Control comes first, attaching m_edit to
    // the existing control before the text calls.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_TEST_EDIT, m_edit);
        DDX_Text(pDX, IDC_TEST_EDIT, m_strName);
        DDV_MaxChars(pDX, m_strName, 8);
        DDX_Text(pDX, IDC_TEST_NUMBER, m_nNumber);
        DDV_MinMaxInt(pDX, m_nNumber, 1, 99);
        DDX_Check(pDX, IDC_TEST_CHECK, m_nCheck);
        DDX_CBString(pDX, IDC_TEST_COMBO, m_strChoice);
    }
    BOOL OnInitDialog() override
    {
        // The combo's strings are added before the base class runs, because the test expects that
        // call to have loaded the data and selected beta.
        CComboBox* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_TEST_COMBO));
        pCombo->AddString("alpha");
        pCombo->AddString("beta");
        return CDialog::OnInitDialog();
    }
};

} // namespace

TEST_F(DialogTest, DataExchangeRoundTripsAndAFailedCheckKeepsTheDialogOpen)
{
    CExchangeDialog dlg;
    dlg.m_strName = "Lantrove";
    dlg.m_nNumber = 42;
    dlg.m_nCheck = 1;
    dlg.m_strChoice = "beta";
    ASSERT_TRUE(dlg.Create(IDD_TEST_DDX, &m_owner));
    // Loaded into the controls by OnInitDialog; the edit was attached after it was made.
    EXPECT_EQ(CWnd::FromHandlePermanent(::GetDlgItem(dlg, IDC_TEST_EDIT)), &dlg.m_edit);
    struct Text
    {
        int nID;
        const char* text;
    };
    for (const Text& expected : {Text{IDC_TEST_EDIT, "Lantrove"}, Text{IDC_TEST_NUMBER, "42"}, Text{IDC_TEST_COMBO, "beta"}})
    {
        CString text;
        dlg.GetDlgItem(expected.nID)->GetWindowText(text);
        EXPECT_STREQ(text, expected.text);
    }
    EXPECT_EQ(dlg.GetDlgItem(IDC_TEST_CHECK)->SendMessage(BM_GETCHECK), BST_CHECKED);
    // The test expects the edit's typing limit to equal the 8 given to DDV_MaxChars once the data
    // are loaded.
    EXPECT_EQ(dlg.m_edit.GetLimitText(), 8u);
    dlg.ShowWindow(SW_SHOW);
    dlg.UpdateWindow();
    WriteWindowPng(dlg, "dialog-data-exchange.png");

    std::vector<std::string> prompts;
    AfxSetMessageBoxAnswer([&](LPCTSTR lpszText, UINT) {
        prompts.push_back(lpszText);
        return IDOK;
    });
    struct Case
    {
        const char* name;
        const char* name_text;
        const char* number_text;
        BOOL bValid;
        int nFocus;  // the control that gets the focus after a failed check
        const char* prompt;
    };
    const Case cases[] = {
        {"valid", "Wendrel", " 7 ", TRUE, 0, nullptr},
        {"number too large", "Wendrel", "100", FALSE, IDC_TEST_NUMBER, "Please enter an integer between 1 and 99."},
        {"not a number", "Wendrel", "7x", FALSE, IDC_TEST_NUMBER, "Please enter an integer."},
        {"number out of int range", "Wendrel", "99999999999", FALSE, IDC_TEST_NUMBER, "Please enter an integer."},
        {"name too long", "Morvane-W", "7", FALSE, IDC_TEST_EDIT, "Enter no more than 8 characters."},
    };
    // Each case starts from an unchecked box and the first combo entry, so the valid case must
    // read 0 and alpha. Spaces around 7 are accepted, while 100, text after the digits and a value
    // beyond int each give a single prompt.
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        prompts.clear();
        // The limit only stops typing; a text set directly may be longer.
        dlg.m_edit.LimitText(0);
        dlg.GetDlgItem(IDC_TEST_EDIT)->SetWindowText(test.name_text);
        dlg.GetDlgItem(IDC_TEST_NUMBER)->SetWindowText(test.number_text);
        dlg.GetDlgItem(IDC_TEST_CHECK)->SendMessage(BM_SETCHECK, BST_UNCHECKED);
        static_cast<CComboBox*>(dlg.GetDlgItem(IDC_TEST_COMBO))->SetCurSel(0);
        EXPECT_EQ(dlg.UpdateData(TRUE), test.bValid);
        if (test.bValid)
        {
            EXPECT_TRUE(prompts.empty());
            EXPECT_STREQ(dlg.m_strName, "Wendrel");
            EXPECT_EQ(dlg.m_nNumber, 7);
            EXPECT_EQ(dlg.m_nCheck, 0);
            EXPECT_STREQ(dlg.m_strChoice, "alpha");
            continue;
        }
        ASSERT_EQ(prompts.size(), 1u);
        EXPECT_EQ(prompts[0], test.prompt);
        // After a failed check, the focus goes to the control whose value failed.
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(dlg, test.nFocus));
    }
    // A failed check on OK keeps the dialog.
    dlg.GetDlgItem(IDC_TEST_NUMBER)->SetWindowText("0");
    // 0 is below the minimum of 1, so the exchange on OK fails and the dialog stays open.
    dlg.SendMessage(WM_COMMAND, IDOK);
    EXPECT_TRUE(dlg.IsWindow());
    dlg.DestroyWindow();
}

TEST_F(DialogTest, AModelessDialogGetsItsKeysThroughPreTranslation)
{
    CScriptedDialog dlg(&m_owner);
    ASSERT_TRUE(dlg.Create(IDD_TEST_DIALOG, &m_owner));
    dlg.ShowWindow(SW_SHOW);
    ::SetForegroundWindow(dlg);
    // The focus starts in the edit, so where Tab moves it shows whether the key went to the dialog
    // manager.
    dlg.GetDlgItem(IDC_TEST_EDIT)->SetFocus();
    PumpUntilIdle();
    // Tab moves the focus through the dialog manager, not into the edit.
    TypeKeys({VK_TAB});
    PumpUntilIdle();
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(dlg, IDOK));
    // Esc is the dialog's Cancel: a modeless dialog ends hidden.
    TypeKeys({VK_ESCAPE});
    PumpUntilIdle();
    EXPECT_FALSE(dlg.IsWindowVisible());
    dlg.DestroyWindow();
}

TEST_F(DialogTest, InMemoryTemplatesWorkModally)
{
    // The same layout as the resource, built in memory: one OK button.
    std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
    auto* pTemplate = reinterpret_cast<DLGTEMPLATE*>(words.data());
    pTemplate->style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    pTemplate->cdit = 1;
    pTemplate->cx = 100;
    pTemplate->cy = 50;
    // The fixed header is followed by the menu, class and title arrays, each given as a single
    // zero word.
    words.insert(words.end(), {0, 0, 0});
    // Items start on a 4-byte boundary; an odd word count would leave the item 2 bytes off.
    if (words.size() % 2)
        words.push_back(0);
    std::vector<WORD> item(sizeof(DLGITEMTEMPLATE) / sizeof(WORD), 0);
    auto* pItem = reinterpret_cast<DLGITEMTEMPLATE*>(item.data());
    pItem->style = WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP;
    pItem->cx = 40;
    pItem->cy = 14;
    pItem->id = IDOK;
    words.insert(words.end(), item.begin(), item.end());
    words.insert(words.end(), {0xFFFF, 0x0080, 'O', 'K', 0, 0});  // class "Button" by atom, text, no data

    CScriptedDialog dlg(nullptr);
    ASSERT_TRUE(dlg.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATEA>(words.data())));
    dlg.m_onIdle = [](CScriptedDialog& running) {
        ::SetForegroundWindow(running);
        TypeKeys({VK_RETURN});
    };
    // Enter presses the default push button, whose ID is IDOK.
    EXPECT_EQ(dlg.DoModal(), IDOK);
}
