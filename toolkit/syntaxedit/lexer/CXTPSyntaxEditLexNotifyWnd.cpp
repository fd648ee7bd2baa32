/*
 * Ends the sink's post retries once the engine's parse is asked to stop or break.
 */
#include "CXTPSyntaxEditLexNotifyWnd.h"

#include "CXTPSyntaxEditLexParseEngine.h"

// The engine reports a stop in progress first, otherwise whether the schema's break event is
// signalled.
BOOL CXTPSyntaxEditLexNotifyWnd::IsPostRetryCancelled() { return m_pEngine->IsStopOrBreakAsked(); }
