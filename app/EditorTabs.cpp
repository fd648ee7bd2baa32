/*
 * Recovers file names from tab captions by dropping the modified marker, finds a file's tab by
 * exact caption match, and replaces an editor's text.
 */
#include "EditorTabs.h"

std::string CaptionFileName(std::string_view caption)
{
    if (caption.find('*') != std::string_view::npos)
        caption.remove_suffix(caption.size() < 2 ? caption.size() : 2);
    return std::string(caption);
}

int FindTabOfFile(const EditorTabs& tabs, int count, std::string_view fileName)
{
    for (int index = 0; index < count; ++index)
        if (CaptionFileName(tabs.GetItemCaption(index)) == fileName)
            return index;
    return -1;
}

void ReplaceWholeText(EditorText& editor, std::string_view text)
{
    editor.SetRedraw(false);
    editor.SelectAll();
    editor.DeleteSelection();
    editor.InsertString(text, 1, 1);
    editor.SetCurPos(1, 1);
    editor.SetRedraw(true);
}
