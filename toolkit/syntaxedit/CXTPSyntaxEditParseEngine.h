#pragma once

#include "CCmdTarget.h"
#include "CString.h"
#include "CXTPNotificationSource.h"
#include "CXTPReferenceGuard.h"
#include "CXTPSyntaxEditRowCol.h"

#include <vector>

class CXTPSyntaxEditBufferManager;
class CXTPSyntaxEditScreenSchema;
class CXTPSyntaxEditTheme;

// A colouring schema as the text core sees it: counted, named, and able to
// say whether it colours a file name (its extension, dot included). The
// lexer's schema is one.
class CXTPSyntaxEditTextSchema : public CCmdTarget
{
public:
    virtual CString GetName() const = 0;
    virtual BOOL IsFileServed(LPCTSTR lpszFileName) = 0;
};

// Events the engine publishes on its connection (on the GUI thread).
enum XTPSyntaxEditParseEvent
{
    xtpEditOnParserStarted = 1,
    xtpEditOnTextBlockParsed = 2,   // wParam: the parsed block (a counted CCmdTarget), or null
    xtpEditOnParserEnded = 3
};

// One token definition of a schema: its tags and the separators that may
// stand before and after them (the auto-complete list is made of them).
struct XTP_EDIT_TOKEN_DEFINITION
{
    std::vector<CString> tags;
    std::vector<CString> startSeparators;
    std::vector<CString> endSeparators;
};

// The parse engine of a buffer, as the text core calls it. This one parses
// nothing: it keeps the schema it is given, publishes nothing of its own on
// its connection and answers the options' defaults, until the lexer's
// engine takes its place behind the same operations.
class CXTPSyntaxEditParseEngine : public CCmdTarget
{
public:
    CXTPSyntaxEditParseEngine();
    ~CXTPSyntaxEditParseEngine() override;

    virtual void Close();
    virtual void BreakCurrentParse() {}
    // Before a change of the text, and its end on every path out of it,
    // whether the text changed or not: CXTPSyntaxEditTextEditHold pairs them.
    // OnTextEdited (or OnTextReplaced) reports the change in between.
    virtual void OnBeforeTextEdit() {}
    virtual void EndTextEdit() {}
    // After the whole text was replaced (a load): what was parsed is dropped.
    virtual void OnTextReplaced() {}
    // Between OnBeforeTextEdit and its end (the stand-in never holds).
    virtual BOOL IsEditHoldingQueue() const { return FALSE; }
    // After every change of the text: action 1 inserted, 2 deleted.
    virtual void OnTextEdited(const CXTPSyntaxEditRowCol& start, const CXTPSyntaxEditRowCol& end, int nAction,
                              CXTPSyntaxEditBufferManager* pBuffer);
    virtual void RequestParse(CXTPSyntaxEditBufferManager* pBuffer, const CXTPSyntaxEditRowCol* pStart,
                              const CXTPSyntaxEditRowCol* pEnd, int nAction, BOOL bImmediate);
    virtual CXTPSyntaxEditTextSchema* GetTextSchema() const { return m_pSchema; }
    // The engine colours with this schema (a real engine with its own copy
    // of it); null: none.
    virtual void SetTextSchema(CXTPSyntaxEditTextSchema* pSchema) { m_pSchema = pSchema; }
    // The registry's theme changed: the schema takes its colours.
    virtual void ApplyTheme(const CXTPSyntaxEditTheme*) {}
    CXTPNotificationSource* GetConnection() const { return m_pConnection; }
    // Stops the background parser thread, waiting for it.
    virtual void StopParseThread() {}
    // The background parser thread's priority (THREAD_PRIORITY_* values);
    // a thread made later starts with it.
    virtual void SetThreadPriority(int nPriority) { m_nThreadPriority = nPriority; }
    int GetThreadPriority() const { return m_nThreadPriority; }
    // The schema's drawing side, or null when nothing colours the text.
    virtual CXTPSyntaxEditScreenSchema* GetScreenSchema() const { return m_pScreenSchema; }
    void SetScreenSchema(CXTPSyntaxEditScreenSchema* pSchema) { m_pScreenSchema = pSchema; }
    virtual void GetTokenDefinitions(std::vector<XTP_EDIT_TOKEN_DEFINITION>& definitions) const;

    // The parser options a file name selects that the text core reads.
    virtual int GetMaxBackParseOffset(LPCTSTR lpszFileName) const;
    virtual BOOL IsConfigChangedReparseInSeparateThread(LPCTSTR lpszFileName) const;
    // "OnScreenSchCacheLifeTime_sec" (0 or -1: never expires).
    virtual int GetOnScreenCacheLifeTime(LPCTSTR lpszFileName) const;
    virtual BOOL IsFirstParseInSeparateThread(LPCTSTR lpszFileName) const;

    // The engine a new buffer gets: the lexer's when it is linked (it sets
    // the factory), else this stand-in. One reference for the caller.
    static CXTPSyntaxEditParseEngine* CreateEngine();
    typedef CXTPSyntaxEditParseEngine* (*PFN_CREATE_ENGINE)();
    static void SetEngineFactory(PFN_CREATE_ENGINE pfnCreate);

private:
    CXTPNotificationSource* m_pConnection;
    CXTPSyntaxEditTextSchema* m_pSchema = nullptr;  // not owned by the stand-in
    CXTPSyntaxEditScreenSchema* m_pScreenSchema = nullptr;  // not owned
    int m_nThreadPriority = 0;  // THREAD_PRIORITY_NORMAL
};

// The scope of one change of the text, or of the changes that form one step:
// no parse reads the text while it lives, and it ends on every path out of
// the scope. A null engine (colouring off) holds nothing.
class CXTPSyntaxEditTextEditHold
{
public:
    explicit CXTPSyntaxEditTextEditHold(CXTPSyntaxEditParseEngine* pEngine) : m_ref(pEngine), m_pEngine(pEngine)
    {
        if (m_pEngine)
            m_pEngine->OnBeforeTextEdit();
    }
    // The hold ends before the reference goes.
    ~CXTPSyntaxEditTextEditHold()
    {
        if (m_pEngine)
            m_pEngine->EndTextEdit();
    }
    CXTPSyntaxEditTextEditHold(const CXTPSyntaxEditTextEditHold&) = delete;
    CXTPSyntaxEditTextEditHold& operator=(const CXTPSyntaxEditTextEditHold&) = delete;

private:
    CXTPReferenceGuard m_ref;
    CXTPSyntaxEditParseEngine* m_pEngine;
};
