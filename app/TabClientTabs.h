#pragma once

#include "EditorTabs.h"
#include "SolutionSelection.h"

#include <windows.h>

class CMainFrame;
class CXTPSyntaxEditCtrl;

// The edit control of an editor tab, as the generation commands change it.
class CEditCtrlText : public EditorText
{
public:
    void SelectAll() override;
    void DeleteSelection() override;
    void InsertString(std::string_view text, int row, int column) override;
    void SetCurPos(int row, int column) override;
    void SetRedraw(bool redraw) override;

    CXTPSyntaxEditCtrl* m_pCtrl = nullptr;
};

// The main frame's MDI tab client as the commands and the solution tree use
// it: items in tab order (hidden ones included), their captions, showing
// and selecting them, their edit controls, and opening a generated file in
// a new tab through the application's kept template.
class CTabClientTabs : public EditorTabs, public ProjectTabs
{
public:
    explicit CTabClientTabs(CMainFrame& frame) : m_frame(frame) {}

    int GetItemCount() const override;
    std::string GetItemCaption(int index) const override;
    void SelectItem(int index) override;
    void ShowItem(int index, bool visible) override;
    EditorText* GetItemEditor(int index) override;
    void RefreshItems() override;
    void OpenGeneratedFile(const std::string& path) override;

private:
    CMainFrame& m_frame;
    CEditCtrlText m_editor;
};

// The edit control of the editor view in an MDI child frame; nullptr when
// the window is no editor.
CXTPSyntaxEditCtrl* ChildEditCtrl(HWND hChild);
