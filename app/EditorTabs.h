#pragma once

#include <string>
#include <string_view>

// The edit control of an editor tab, as far as the generation commands change
// it. Rows and columns count from 1.
class EditorText
{
public:
    virtual ~EditorText() = default;

    virtual void SelectAll() = 0;
    virtual void DeleteSelection() = 0;
    // Inserts at the position without deleting a selection first, redrawing.
    virtual void InsertString(std::string_view text, int row, int column) = 0;
    virtual void SetCurPos(int row, int column) = 0;
    // Holds painting off (false) while a text is put in, then lets the
    // control paint again and repaints it once (true).
    virtual void SetRedraw(bool redraw) = 0;
};

// The editor tabs of the main frame (the MDI tab client's items), in tab order.
class EditorTabs
{
public:
    virtual ~EditorTabs() = default;

    virtual int GetItemCount() const = 0;
    virtual std::string GetItemCaption(int index) const = 0;
    virtual void SelectItem(int index) = 0;
    // The edit control of the item's active view; nullptr when it has none.
    virtual EditorText* GetItemEditor(int index) = 0;
    // Lets the tab client refresh its items after their documents changed.
    virtual void RefreshItems() = 0;
};

// The file name a caption stands for: a caption that contains an asterisk
// carries the document's two-character modified marker at its end, which is
// dropped.
std::string CaptionFileName(std::string_view caption);

// The index of the first of the first `count` tabs whose caption names the
// file (byte for byte, with case); -1 if none.
int FindTabOfFile(const EditorTabs& tabs, int count, std::string_view fileName);

// Replaces the control's whole text as one insertion (one undo step) and puts
// the caret at row 1, column 1, with painting held off until the text is in
// place and then one repaint.
void ReplaceWholeText(EditorText& editor, std::string_view text);
