#include "GeneratedFileWindows.h"

IMPLEMENT_DYNCREATE(CtesselDoc, CXTPSyntaxEditDoc)
IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)
IMPLEMENT_DYNCREATE(CtesselView, CXTPSyntaxEditView)
