#pragma once

#include "CEdit.h"

class CCmdUI;
class CXTPControl;

// The toolkit's edit window for controls hosted in command bars: a rich
// edit of the loaded rich-edit library in plain-text mode, else a plain
// edit. It handles Cut, Copy and Paste as commands, tracks input-method
// composition, and lets a bar that owns the keyboard pass editing keys on.
class CXTPEdit : public CEdit
{
    DECLARE_DYNCREATE(CXTPEdit)

public:
    enum
    {
        ID_EDIT_COPY = 57634,
        ID_EDIT_CUT = 57635,
        ID_EDIT_PASTE = 57637
    };

    CXTPEdit() = default;

    // A rich edit ("RichEdit20A", or "RICHEDIT" of the old library) told to
    // report changes and keep plain text with one level of undo; a plain
    // edit without the library.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
    BOOL IsRichEdit() const { return m_bRich; }
    BOOL IsComposing() const { return m_bComposing; }

    // Text and background colours as the default character format; without
    // effect on a plain edit.
    void ApplyCharFormat(COLORREF clrText, COLORREF clrBack);

    // The toolkit's Cut / Copy / Paste menu; FALSE when none ran (then the
    // window's own menu is shown).
    virtual BOOL ShowContextMenu(CXTPControl* pOwner, CPoint point);

    // Ctrl+C, V, X, Z, Backspace and the keys Page Up to Delete go to the
    // window as WM_KEYDOWN through the dialog-message path; TRUE when taken.
    BOOL TranslateEditKey(UINT nChar, UINT nFlags);

    // Test seam: FALSE makes plain edits although a library is loaded.
    static void SetRichEditAllowed(BOOL bAllowed);

    // Drawn on a glass caption: the client area is made opaque after
    // painting.
    BOOL m_bOnGlass = FALSE;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // void OnCommand()
    void OnEditCopy() { Copy(); }
    void OnEditCut() { Cut(); }
    void OnEditPaste() { Paste(); }
    // void OnUpdate(CCmdUI*)
    void OnUpdateEditCopyCut(CCmdUI* pCmdUI);
    void OnUpdateEditPaste(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

    BOOL m_bComposing = FALSE;
    BOOL m_bRich = FALSE;
    BOOL m_bRichVersion2 = FALSE;
};
