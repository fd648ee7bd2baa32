#pragma once

#include "CCmdTarget.h"
#include "CString.h"
#include "CXTPNotificationSource.h"
#include "CXTPSyntaxEditRowCol.h"

class CXTPSyntaxEditBufferManager;
class CXTPSyntaxEditTextSchema;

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
    virtual void OnBeforeTextEdit() {}
    // After every change of the text: action 1 inserted, 2 deleted.
    virtual void OnTextEdited(const CXTPSyntaxEditRowCol& start, const CXTPSyntaxEditRowCol& end, int nAction,
                              CXTPSyntaxEditBufferManager* pBuffer);
    virtual void RequestParse(CXTPSyntaxEditBufferManager* pBuffer, const CXTPSyntaxEditRowCol* pStart,
                              const CXTPSyntaxEditRowCol* pEnd, int nAction, BOOL bImmediate);
    virtual CXTPSyntaxEditTextSchema* GetTextSchema() const { return m_pSchema; }
    virtual void SetTextSchema(CXTPSyntaxEditTextSchema* pSchema) { m_pSchema = pSchema; }
    CXTPNotificationSource* GetConnection() const { return m_pConnection; }

    // The parser options a file name selects that the text core reads.
    virtual int GetMaxBackParseOffset(LPCTSTR lpszFileName) const;
    virtual BOOL IsConfigChangedReparseInSeparateThread(LPCTSTR lpszFileName) const;

    // What the stand-in saw, for the text core's tests.
    int m_nTextEditedCount = 0;
    int m_nParseRequestCount = 0;

private:
    CXTPNotificationSource* m_pConnection;
    CXTPSyntaxEditTextSchema* m_pSchema = nullptr;  // not owned by the stand-in
};
