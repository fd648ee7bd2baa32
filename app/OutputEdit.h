#pragma once

#include "FlatBorderControls.h"
#include "OutputPane.h"

#include <string_view>

// The output window: a read-only flat-border edit in the "OutPut" pane into
// which the commands write their progress and errors.
class COutputEdit : public CFlatEdit, public OutputPane
{
    DECLARE_DYNCREATE(COutputEdit)

public:
    // The window's styles beyond the child style: visible, a vertical scroll
    // bar, automatic vertical scrolling, multi-line. Without horizontal
    // scrolling the edit wraps its lines, so a long message shows whole in
    // the pane. The vertical styles are given at creation: the system's edit
    // reads them there, and without them it drops appended lines that do not fit.
    static constexpr DWORD kStyle = WS_VISIBLE | WS_VSCROLL | ES_AUTOVSCROLL | ES_MULTILINE;

    // Creates the window as a child of the frame, with an empty rectangle and id 0.
    BOOL CreateOutput(CWnd* pParent);

    // Sets the whole text.
    void Replace(std::string_view text);
    // Adds the text at the end and scrolls the caret into view.
    void Append(std::string_view text);

    // OutputPane: the commands' progress and errors. Nothing shows while
    // the window does not exist yet.
    void SetText(std::string_view text) override { Replace(text); }
    void AppendText(std::string_view text) override { Append(text); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnCreated();
};
