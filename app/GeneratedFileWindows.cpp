/*
 * Implements the document, child frame and view of a generated file's editor tab, plus a profile
 * that keeps the editor's settings through the application object. The view's message map sends
 * the Edit commands to its syntax edit control. The context menu loads the main menu and shows its
 * Edit submenu through a replaceable tracking function, by default the main frame's command bars.
 * Profile reads fall back to the caller's default when no application object exists, and writes
 * then report FALSE.
 */
#include "GeneratedFileWindows.h"

#include "AfxWindowMessages.h"
#include "AppResourceIds.h"
#include "CCmdUI.h"
#include "CMenu.h"
#include "CXTPCommandBars.h"
#include "CXTPMDIFrameWnd.h"
#include "CXTPSyntaxEditCtrl.h"
#include "CXTPSyntaxEditPropertiesDlg.h"
#include "CWinThread.h"
#include "TesselApp.h"

IMPLEMENT_DYNCREATE(CtesselDoc, CXTPSyntaxEditDoc)
IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)
IMPLEMENT_DYNCREATE(CtesselView, CXTPSyntaxEditView)

namespace {

// The "&Edit" menu of the main menu.
const int kEditMenuIndex = 1;
// A menu asked for from the keyboard opens this far inside the view.
const int kKeyboardMenuOffset = 5;

// Through the main frame's command bars, tracked with the right button.
void TrackThroughCommandBars(CMenu* pPopup, int x, int y, CWnd* pOwner)
{
    // When the main window is not a command-bar MDI frame, the view itself owns the menu and no
    // command bars are passed.
    CXTPMDIFrameWnd* pFrame = dynamic_cast<CXTPMDIFrameWnd*>(AfxGetMainWnd());
    CXTPCommandBars* pBars = pFrame ? pFrame->GetCommandBars() : nullptr;
    CXTPCommandBars::TrackPopupMenu(pPopup, TPM_RIGHTBUTTON, x, y, pFrame ? pFrame : pOwner, nullptr, pBars);
}

CtesselView::TrackMenuFunc& TrackContextMenu()
{
    // A function-local static shared by every view: it holds the command-bar tracker until
    // SetTrackContextMenu replaces it.
    static CtesselView::TrackMenuFunc s_func = TrackThroughCommandBars;
    return s_func;
}

} // namespace

UINT CAppSyntaxEditProfile::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    CWinApp* pApp = AfxGetApp();
    // Without an application object the default comes back converted to UINT, so a default of -1
    // yields 4294967295.
    return pApp ? pApp->GetProfileInt(lpszSection, lpszEntry, nDefault) : static_cast<UINT>(nDefault);
}

BOOL CAppSyntaxEditProfile::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->WriteProfileInt(lpszSection, lpszEntry, nValue);
}

BOOL CAppSyntaxEditProfile::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, std::vector<BYTE>& data)
{
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->GetProfileBinary(lpszSection, lpszEntry, data);
}

BOOL CAppSyntaxEditProfile::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, const BYTE* pData,
                                               UINT nBytes)
{
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->WriteProfileBinary(lpszSection, lpszEntry, pData, nBytes);
}

CString CAppSyntaxEditProfile::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    CWinApp* pApp = AfxGetApp();
    return pApp ? pApp->GetProfileString(lpszSection, lpszEntry, lpszDefault) : CString(lpszDefault);
}

BOOL CAppSyntaxEditProfile::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->WriteProfileString(lpszSection, lpszEntry, lpszValue);
}

// Handler signatures: void () for commands, void (CCmdUI*) for updates,
// void (CWnd*, CPoint) for the context menu.
BEGIN_MESSAGE_MAP(CtesselView, CXTPSyntaxEditView)
    ON_WM_CONTEXTMENU()
    ON_COMMAND(ID_EDIT_GOTO, OnEditGoTo)
    ON_COMMAND(ID_EDIT_UPPERCASE, OnEditUppercase)
    ON_COMMAND(ID_EDIT_LOWERCASE, OnEditLowercase)
    ON_COMMAND(ID_EDIT_COLLAPSE_ALL, OnEditCollapseAll)
    ON_COMMAND(ID_EDIT_EXPAND_ALL, OnEditExpandAll)
    ON_COMMAND(ID_EDIT_TOGGLE_BOOKMARK, OnEditToggleBookmark)
    ON_COMMAND(ID_EDIT_NEXT_BOOKMARK, OnEditNextBookmark)
    ON_COMMAND(ID_EDIT_PREV_BOOKMARK, OnEditPrevBookmark)
    ON_UPDATE_COMMAND_UI(ID_EDIT_NEXT_BOOKMARK, OnUpdateBookmarkMove)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PREV_BOOKMARK, OnUpdateBookmarkMove)
    ON_COMMAND(ID_TOOLS_SYNTAX_OPTION, OnToolsSyntaxOption)
END_MESSAGE_MAP()

CtesselView::CtesselView()
{
    // The program folder ends in a backslash: the path holds two, which
    // the file system accepts.
    GetEditCtrl().SetConfigFile(GetModuleDirectory() + "\\config\\SyntaxEdit.ini");
}

CtesselView::~CtesselView()
{
    // The Go To Line dialog has a window only once shown; a never-shown dialog is skipped.
    if (m_dlgGoToLine.GetSafeHwnd())
        m_dlgGoToLine.DestroyWindow();
}

void CtesselView::SetTrackContextMenu(TrackMenuFunc func)
{
    // An empty function restores the command-bar tracker instead of storing a callable that would
    // throw when invoked.
    TrackContextMenu() = func ? std::move(func) : TrackMenuFunc(TrackThroughCommandBars);
}

void CtesselView::OnContextMenu(CWnd* pWnd, CPoint point)
{
    (void)pWnd;
    // (-1, -1) marks a menu asked for from the keyboard; it then opens 5 pixels inside the client
    // origin, e.g. an origin at screen (100, 200) gives (105, 205).
    if (point == CPoint(-1, -1))
    {
        point = CPoint(0, 0);
        ClientToScreen(&point);
        point.Offset(kKeyboardMenuOffset, kKeyboardMenuOffset);
    }
    CMenu menu;
    // The whole main menu is loaded so that its Edit submenu, index 1, serves as the context menu;
    // a failed load shows nothing.
    if (!menu.LoadMenu(IDR_MAINFRAME))
        return;
    if (CMenu* pEdit = menu.GetSubMenu(kEditMenuIndex))
        TrackContextMenu()(pEdit, point.x, point.y, this);
    // The submenu belongs to this loaded menu, so the menu is destroyed only after tracking
    // returns.
    menu.DestroyMenu();
}

void CtesselView::OnEditGoTo()
{
    m_dlgGoToLine.ShowDialog(&GetEditCtrl(), FALSE, TRUE);
}

void CtesselView::OnEditUppercase()
{
    GetEditCtrl().UppercaseSelection();
}

void CtesselView::OnEditLowercase()
{
    GetEditCtrl().LowercaseSelection();
}

void CtesselView::OnEditCollapseAll()
{
    GetEditCtrl().CollapseAll();
}

void CtesselView::OnEditExpandAll()
{
    GetEditCtrl().ExpandAll();
}

void CtesselView::OnEditToggleBookmark()
{
    CXTPSyntaxEditCtrl& edit = GetEditCtrl();
    // Toggles the bookmark on the caret's row, then invalidates the control and the view and
    // paints at once so the change shows immediately.
    edit.ToggleBookmark(edit.GetCurRow());
    edit.Invalidate(FALSE);
    Invalidate(FALSE);
    UpdateWindow();
}

void CtesselView::OnEditNextBookmark()
{
    GetEditCtrl().NextBookmark();
}

void CtesselView::OnEditPrevBookmark()
{
    GetEditCtrl().PrevBookmark();
}

void CtesselView::OnUpdateBookmarkMove(CCmdUI* pCmdUI)
{
    // Next and Previous Bookmark share this handler: both stay disabled while the control has no
    // bookmarks.
    pCmdUI->Enable(GetEditCtrl().HasBookmarks());
}

void CtesselView::OnToolsSyntaxOption()
{
    CXTPSyntaxEditPropertiesDlg sheet(this);
    // Only an OK close passes the changed options on, naming this view as their source.
    if (sheet.DoModal() == IDOK)
        theApp.NotifyEditorOptionsChanged(this);
}
