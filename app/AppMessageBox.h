#pragma once

#include <windows.h>

#include <functional>
#include <string>

// The application's message boxes, with their own captions ("ERROR!",
// "WARNING!"). Tests answer them instead of a person.

// A modal message box owned by the window; the button pressed.
int AppMessageBox(HWND hWndOwner, const std::string& text, const char* caption, UINT type);
// "ERROR!" with the error icon and an OK button.
void ShowErrorBox(HWND hWndOwner, const std::string& text);

using AppMessageBoxAnswer = std::function<int(const std::string& text, const std::string& caption, UINT type)>;
// Null shows the boxes again; returns the previous answerer.
AppMessageBoxAnswer AppSetMessageBoxAnswer(AppMessageBoxAnswer answer);
