/*
 * Routes every message box through one process-wide answerer; when one is set, it answers in place
 * of the real box.
 */
#include "AppMessageBox.h"

namespace {

// A function-local static, so the answerer exists on first use whatever the order of static
// initialization.
AppMessageBoxAnswer& Answerer()
{
    static AppMessageBoxAnswer answer;
    return answer;
}

} // namespace

int AppMessageBox(HWND hWndOwner, const std::string& text, const char* caption, UINT type)
{
    if (Answerer())
        return Answerer()(text, caption, type);
    return ::MessageBoxA(hWndOwner, text.c_str(), caption, type);
}

void ShowErrorBox(HWND hWndOwner, const std::string& text)
{
    AppMessageBox(hWndOwner, text, "ERROR!", MB_OK | MB_ICONERROR);
}

AppMessageBoxAnswer AppSetMessageBoxAnswer(AppMessageBoxAnswer answer)
{
    AppMessageBoxAnswer previous = std::move(Answerer());
    Answerer() = std::move(answer);
    return previous;
}
