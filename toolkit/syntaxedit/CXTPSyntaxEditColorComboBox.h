#pragma once

#include "CComboBox.h"
#include "CString.h"

class CDataExchange;

// An owner-drawn drop-down list of colours: the 16 standard colours with
// their names, an optional "Automatic Color" entry at the top for a default
// colour and an optional "Custom" entry at the end for any other colour.
// Each item's data is its colour. The keyboard opens the list with the
// arrows instead of changing the colour; Enter takes the highlighted entry
// and Escape keeps the colour.
class CXTPSyntaxEditColorComboBox : public CComboBox
{
    DECLARE_DYNAMIC(CXTPSyntaxEditColorComboBox)

public:
    CXTPSyntaxEditColorComboBox() = default;

    // -1 when nothing is selected.
    COLORREF GetSelectedColor() const;
    // The first item of the colour, -1 when none.
    int FindColor(COLORREF clr) const;
    // Colour -1 removes the entry; the label defaults to "Automatic Color"
    // (to "Custom"). The entry's index, -1 when the label is not found.
    int SetAutomaticColorEntry(COLORREF clr, LPCTSTR lpszLabel = nullptr);
    int SetCustomColorEntry(COLORREF clr, LPCTSTR lpszLabel = nullptr);
    COLORREF GetAutomaticColor() const { return m_clrAutomatic; }
    COLORREF GetCustomColor() const { return m_clrCustom; }
    // Selects the colour's item, adding the custom entry when needed.
    int SelectColor(COLORREF clr);
    // The system colour dialog on the selection's colour; -1 when cancelled,
    // else the chosen colour's item, which becomes the selection.
    int ChooseMoreColors();

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    virtual void InitColorList();
    virtual int AddColor(COLORREF clr, UINT nID);
    virtual void NotifyOwner(UINT nCode);
    // The highlighted item of the open list, -1 when closed.
    virtual int GetDroppedSelection() const;

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void PreSubclassWindow() override;
    // Runs the system colour dialog; FALSE when cancelled. Tests replace it.
    virtual BOOL RunColorDialog(COLORREF& clr);

    // int OnCreate(LPCREATESTRUCTA)
    int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    // BOOL OnMouseWheel(UINT, short, CPoint)
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint point);
    void OnCloseUp();

    DECLARE_MESSAGE_MAP()

private:
    int SetEntry(COLORREF clr, COLORREF& clrRemembered, const CString& strLabel, BOOL bAtTop);
    int FindLabel(const CString& strLabel) const;
    // The combo box's own drop-down list (never another combo's).
    HWND GetListWindow() const;
    int ItemHeight() const;

    int m_nRememberedSel = -1;  // -1 if none
    COLORREF m_clrAutomatic = static_cast<COLORREF>(-1);
    COLORREF m_clrCustom = static_cast<COLORREF>(-1);
    BOOL m_bCreatedBySubclassing = TRUE;
};

// Moves a colour between a member and a colour combo box of the dialog:
// saving takes the selected colour, loading selects it.
void DDX_SyntaxEditColorCombo(CDataExchange* pDX, int nIDC, COLORREF& clr);
