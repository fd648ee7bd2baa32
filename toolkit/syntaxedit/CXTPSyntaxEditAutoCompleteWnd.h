#pragma once

#include "CImageList.h"
#include "CRect.h"
#include "CString.h"
#include "CWnd.h"
#include "CXTPSyntaxEditAutoComplete.h"

#include <memory>
#include <vector>

class CScrollBar;
class CXTPSyntaxEditCtrl;

// One word of the auto-complete list and its image.
struct XTP_EDIT_ACDATA
{
    int m_nIcon = 0;  // index into bitmap 9701's images; 0 for the scheme's words
    CString m_strText;
};

// The pop-up list from which the user picks a word to complete the one
// being typed in an edit control. The control creates it hidden, shows it
// under the caret with the typed prefix and forwards its keys and
// characters to it while it is visible (the focus stays in the control,
// whose WM_KILLFOCUS hides the list); the list narrows its selection as
// letters come and writes the chosen word into the control's text.
class CXTPSyntaxEditAutoCompleteWnd : public CWnd, public CXTPSyntaxEditAutoCompleteTarget
{
public:
    CXTPSyntaxEditAutoCompleteWnd();
    ~CXTPSyntaxEditAutoCompleteWnd() override;

    // Hidden and disabled, a child of the desktop, 160 x 160 pixels.
    BOOL Create(CXTPSyntaxEditCtrl* pEditCtrl);
    // Takes the entries, sorted by text without regard to case.
    void SetEntries(std::vector<XTP_EDIT_ACDATA> entries);
    // Shows the entries that begin with the prefix (all for an empty one),
    // the first selected; stays hidden when none does.
    void Show(int x, int y, const CString& strPrefix);
    void Accept(BOOL bLastCharPending);
    BOOL IsCloseTag(const CString& strText) const;

    // What the edit control asks of it. Show hands the words the control
    // gathered from its scheme over first (a control without words keeps
    // the entries given by SetEntries).
    BOOL IsVisible() const override { return m_bVisible; }
    void Show(CPoint ptScreen, const CString& strPrefix) override;
    void Hide() override;
    const CString& GetDelimiters() const override;
    BOOL IsOpenTag(const CString& strText) const override;
    void OnKeyMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL HitTest(CPoint ptScreen) const override;

    const std::vector<XTP_EDIT_ACDATA>& GetEntries() const { return m_entries; }
    // Texts of the shown entries, in order.
    std::vector<CString> GetShownTexts() const;
    int GetSelectedIndex() const { return m_nSelected; }
    int GetTopIndex() const { return m_nTopIndex; }
    int GetVisibleRows() const { return m_nVisibleRows; }
    int GetRowHeight() const { return m_nRowHeight; }
    BOOL IsHighlighted() const { return m_bHighlight; }
    const CString& GetPrefix() const { return m_strPrefix; }
    CString m_strDelims;

protected:
    // void OnPaint()
    void OnPaint();
    // BOOL OnSetCursor(CWnd*, UINT, UINT)
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    // int OnMouseActivate(CWnd*, UINT, UINT): a click leaves the focus in
    // the control, whose WM_KILLFOCUS would hide the list.
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    // void OnLButtonDown(UINT, CPoint)
    void OnLButtonDown(UINT nFlags, CPoint point);
    // void OnRButtonDown(UINT, CPoint)
    void OnRButtonDown(UINT nFlags, CPoint point);
    // void OnLButtonDblClk(UINT, CPoint)
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    // void OnVScroll(UINT, UINT, CScrollBar*)
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    LRESULT OnKeyDownMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnCharMessage(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void OnKeyDown(UINT nChar, UINT nRepCnt);
    void OnChar(char ch);
    void Layout();
    int RowFromPoint(CPoint point) const;
    // Makes the index the top row when a full page still follows it (else
    // the last full page), and moves the scroll box.
    void ScrollTo(int nIndex);
    void UpdateScrollBar();
    int ShownCount() const { return static_cast<int>(m_shown.size()); }

    CString m_strPrefix;
    CXTPSyntaxEditCtrl* m_pEditCtrl = nullptr;
    HFONT m_hFont = nullptr;  // the stock GUI font, not owned
    COLORREF m_clrBack = 0;
    COLORREF m_clrText = 0;
    COLORREF m_clrHiliteBack = 0;
    COLORREF m_clrHiliteText = 0;
    std::vector<XTP_EDIT_ACDATA> m_entries;
    std::vector<const XTP_EDIT_ACDATA*> m_shown;  // into m_entries
    std::vector<CRect> m_rcRows;
    int m_nNonClientHeight = 0;
    int m_nRowHeight = 0;
    int m_nVisibleRows = 0;
    int m_nWndHeight = 0;
    int m_nSelected = -1;  // -1 if none
    int m_nTopIndex = 0;
    BOOL m_bVisible = FALSE;
    BOOL m_bAutoClose = FALSE;
    BOOL m_bHighlight = FALSE;
    int m_nStartCol = 0;
    int m_nEndCol = 0;
    CImageList m_images;
    // Trigger texts that open or close the list: nothing fills them.
    std::vector<CString> m_openTags;
    std::vector<CString> m_closeTags;
};
