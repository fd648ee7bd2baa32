#pragma once

#include "CXTPNotificationSinkMT.h"

class CXTPSyntaxEditLexParseEngine;

// The parse engine's subscriber to its schema's events: they are raised on
// the parser thread and handled on the thread that made the engine, through
// the hidden window. Events 1 and 3 are posted until the post succeeds,
// except when the engine's parse is asked to stop or break: the parser
// thread holds the request queue meanwhile, and the thread asking may be the
// owner, which then does not empty its message queue.
class CXTPSyntaxEditLexNotifyWnd : public CXTPNotificationSinkMT
{
public:
    explicit CXTPSyntaxEditLexNotifyWnd(CXTPSyntaxEditLexParseEngine* pEngine)
        : CXTPNotificationSinkMT(TRUE), m_pEngine(pEngine)
    {
    }

protected:
    BOOL IsPostRetryCancelled() override;

private:
    CXTPSyntaxEditLexParseEngine* m_pEngine;  // the owner
};
