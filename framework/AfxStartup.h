#pragma once

#include "CString.h"
#include "FrameworkTypes.h"

#include <functional>

class CWinApp;

// What a program's start-up needs of the framework beyond the application
// object: OLE, the shell, the command line and the entry point. The OLE
// start and the shell call are replaceable, as the message box is, so that
// tests can make them fail or watch them.

// OLE for the GUI thread; FALSE when it cannot start.
BOOL AfxOleInit();
typedef std::function<BOOL()> AfxOleInitFunc;
// Null returns to the system's OleInitialize. Returns the previous one.
AfxOleInitFunc AfxSetOleInit(AfxOleInitFunc func);

// Windows may host controls; nothing to do in this framework.
void AfxEnableControlContainer();

// The shell's open call: the result as ShellExecute gives it (above 32 is success).
HINSTANCE AfxShellExecute(HWND hWnd, LPCTSTR lpszOperation, LPCTSTR lpszFile, LPCTSTR lpszParameters,
                          LPCTSTR lpszDirectory, int nShowCmd);
typedef std::function<HINSTANCE(HWND, LPCTSTR, LPCTSTR, LPCTSTR, LPCTSTR, int)> AfxShellExecuteFunc;
// Null returns to the system's ShellExecute. Returns the previous one.
AfxShellExecuteFunc AfxSetShellExecute(AfxShellExecuteFunc func);

// What the standard command line asks for: nothing (a new document), or a
// file to open.
class CCommandLineInfo
{
public:
    enum Shell { FileNew, FileOpen, FileNothing };
    Shell m_nShellCommand = FileNew;
    CString m_strFileName;
};

// Reads the command line: the first argument that is not a switch ('/' or
// '-') is a file to open; quotes group an argument.
void AfxParseCommandLine(LPCTSTR lpszCommandLine, CCommandLineInfo& rCmdInfo);
// Carries out the command: FileNew and FileNothing succeed; FileOpen opens
// the file through the application's templates, FALSE when that fails.
BOOL AfxProcessShellCommand(CWinApp* pApp, const CCommandLineInfo& rCmdInfo);

// Sets the command line and the show command as AfxWinMain does (tests
// that run InitInstance themselves).
void AfxSetStartupArguments(LPCTSTR lpszCmdLine, int nCmdShow);
// The show command the process was started with (SW_SHOWDEFAULT before AfxWinMain).
int AfxGetCmdShow();
// The command line of the process after the program's name.
LPCTSTR AfxGetCmdLine();

// The first part of the entry point's work: keeps the arguments and the
// instance, and takes the application's name from string 57344 when the
// application was constructed without one (the name it then took is the
// program's file name). FALSE without an application object.
BOOL AfxWinInit(HINSTANCE hInstance, LPTSTR lpCmdLine, int nCmdShow);

// The entry point's work: AfxWinInit, InitInstance, the message loop when
// it succeeded, and ExitInstance; OLE started by AfxOleInit is ended last.
// The result is the process's exit code.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
