#pragma once

#include "CMDIFrameWnd.h"
#include "CXTPSyntaxEditDoc.h"
#include "CXTPSyntaxEditView.h"

// The document, MDI child frame and view of a generated file's editor tab.
// Bare here; Application II and III give the view its commands.
class CtesselDoc : public CXTPSyntaxEditDoc
{
    DECLARE_DYNCREATE(CtesselDoc)
};

class CChildFrame : public CMDIChildWnd
{
    DECLARE_DYNCREATE(CChildFrame)
};

class CtesselView : public CXTPSyntaxEditView
{
    DECLARE_DYNCREATE(CtesselView)
};
