#pragma once

#include "CMDIFrameWnd.h"
#include "CXTPSyntaxEditDoc.h"
#include "CXTPSyntaxEditGoToLineDlg.h"
#include "CXTPSyntaxEditView.h"

#include <functional>

class CCmdUI;
class CMenu;

#include "XTPSyntaxEditProfile.h"

// The editor's settings in the application's registry profile.
class CAppSyntaxEditProfile : public CXTPSyntaxEditProfile
{
public:
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) override;
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) override;
    BOOL GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, std::vector<BYTE>& data) override;
    BOOL WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, const BYTE* pData, UINT nBytes) override;
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) override;
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) override;
};

// The document of a generated file's editor tab: the editor's document as it is.
class CtesselDoc : public CXTPSyntaxEditDoc
{
    DECLARE_DYNCREATE(CtesselDoc)
};

// The MDI child frame of a generated file's editor tab.
class CChildFrame : public CMDIChildWnd
{
    DECLARE_DYNCREATE(CChildFrame)
};

// The editor view of a generated file: the editor's view with the
// application's editing commands, its Edit menu as context menu and the
// colouring configuration "config\SyntaxEdit.ini" of the program folder.
class CtesselView : public CXTPSyntaxEditView
{
    DECLARE_DYNCREATE(CtesselView)

public:
    CtesselView();
    ~CtesselView() override;

    // Shows a popup menu at a screen point for its owner; replaceable so
    // that a test can see where the context menu opens without a modal loop.
    using TrackMenuFunc = std::function<void(CMenu* pPopup, int x, int y, CWnd* pOwner)>;
    static void SetTrackContextMenu(TrackMenuFunc func);

    CXTPSyntaxEditGoToLineDlg m_dlgGoToLine;

protected:
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnEditGoTo();
    void OnEditUppercase();
    void OnEditLowercase();
    void OnEditCollapseAll();
    void OnEditExpandAll();
    void OnEditToggleBookmark();
    void OnEditNextBookmark();
    void OnEditPrevBookmark();
    void OnUpdateBookmarkMove(CCmdUI* pCmdUI);
    void OnToolsSyntaxOption();
    DECLARE_MESSAGE_MAP()
};
