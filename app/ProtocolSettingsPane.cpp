#include "ProtocolSettingsPane.h"

#include "AfxWindowMessages.h"
#include "AppResourceIds.h"
#include "CXTPPropertyGridItem.h"
#include "CXTPPropertyGridView.h"
#include "ProtocolCodes.h"

#include <initializer_list>

IMPLEMENT_DYNAMIC(CProtocolSettingsPane, CWnd)

namespace {

const DWORD kToolTips = 0x0010;  // the bar shows its buttons' tooltips
const UINT kEditableList = 5;  // the value is typed or picked from the choices
const int kGridTheme = 6;
const char* const kNameMask = "LAAAAAAAAAAAAAAAAAAAAAAAA";
const char* const kNameLiteral = "_________________________";
const char* const kHexMask = "0xHHHHHHHH";
const char* const kHexLiteral = "0x________";

CXTPPropertyGridItem* AddItem(CXTPPropertyGridItem* pCategory, UINT nID, LPCTSTR lpszValue = "")
{
    return pCategory->AddChildItem(new CXTPPropertyGridItem(nID, lpszValue));
}

CXTPPropertyGridItem* AddList(CXTPPropertyGridItem* pCategory, UINT nID, LPCTSTR lpszValue,
                              std::initializer_list<const char*> choices)
{
    CXTPPropertyGridItem* pItem = AddItem(pCategory, nID, lpszValue);
    for (const char* choice : choices)
        pItem->GetConstraints()->AddConstraint(choice, 0, -1);
    pItem->SetFlags(kEditableList);
    return pItem;
}

} // namespace

BEGIN_MESSAGE_MAP(CProtocolSettingsPane, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

int CProtocolSettingsPane::OnCreate(LPCREATESTRUCTA lpcs)
{
    (void)lpcs;
    if (Default() == -1)
        return -1;
    if (!m_wndToolBar.CreateToolBar(WS_CHILD | WS_VISIBLE | kToolTips, this, IDC_PANE_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(IDR_PANE_PROPERTIES))
        return -1;
    if (!CreateGrids())
        return -1;
    ShowGrid(GridEmpty);
    return 0;
}

BOOL CProtocolSettingsPane::CreateGrids()
{
    for (CXTPPropertyGrid& grid : m_grids)
    {
        if (!grid.Create(CRect(0, 0, 0, 0), this, 0))
            return FALSE;
        grid.SetTheme(kGridTheme);
        grid.SetOwner(this);
    }
    FillProjectGrid();
    FillPacketGrid();
    FillFieldGrid();
    m_grids[GridEmpty].GetGridView().AddCategory("")->Expand();
    return TRUE;
}

void CProtocolSettingsPane::FillProjectGrid()
{
    CXTPPropertyGridItem* pCategory = m_grids[GridProject].GetGridView().AddCategory("Protocol Settings");
    AddItem(pCategory, IDS_GRID_PROJECT_NAME);
    AddList(pCategory, IDS_GRID_BASED_PROTOCOL, "TCP", {"TCP", "UDP"});
    AddList(pCategory, IDS_GRID_TARGET_PLATFORM, "Windows", {"Windows", "Unix(Linux)"});
    AddList(pCategory, IDS_GRID_LIBRARY_TYPE, "dll library", {"dll library", "static library"});
    AddItem(pCategory, IDS_GRID_LOCATION);
    pCategory->Expand();
}

void CProtocolSettingsPane::FillPacketGrid()
{
    CXTPPropertyGridItem* pCategory = m_grids[GridPacket].AddCategory(IDS_GRID_PACKET_SETTINGS);
    AddItem(pCategory, IDS_GRID_PACKET_NAME)->SetMask(kNameMask, kNameLiteral, '_');
    AddItem(pCategory, IDS_GRID_PACKET_TYPE)->SetMask(kHexMask, kHexLiteral, '_');
    pCategory->Expand();
}

void CProtocolSettingsPane::FillFieldGrid()
{
    CXTPPropertyGridItem* pCategory = m_grids[GridField].AddCategory(IDS_GRID_FIELD_SETTINGS);
    AddItem(pCategory, IDS_GRID_FIELD_NAME)->SetMask(kNameMask, kNameLiteral, '_');
    AddList(pCategory, IDS_GRID_UNIT, "byte", {"byte", "bit", "TLV"});
    AddList(pCategory, IDS_GRID_DATA_TYPE, "unsigned int",
            {"unsigned int", "signed int", "signed char", "unsigned char", "signed short int", "unsigned short int",
             "signed int64", "unsigned int64", "char []", "char *"});
    AddItem(pCategory, IDS_GRID_MAX_LENGTH);
    AddItem(pCategory, IDS_GRID_MAX_COUNT);
    AddList(pCategory, IDS_GRID_RELATED_COUNT, "", {});
    AddList(pCategory, IDS_GRID_ATTRIBUTE, "fix length", {"fix length", "variant length"});
    AddList(pCategory, IDS_GRID_VARIANT, "separated by binary 0",
            {"separated by binary 0", "select a related field", "select a related field,additional binary 0 at end"});
    AddList(pCategory, IDS_GRID_RELATED_LENGTH, "", {});
    AddList(pCategory, IDS_GRID_TYPE, "normal data",
            {"normal data", "header length", "body length", "total length", "packet type"});
    AddItem(pCategory, IDS_GRID_TAG)->SetMask(kHexMask, kHexLiteral, '_');
    pCategory->Expand();
}

void CProtocolSettingsPane::ShowGrid(Grid grid)
{
    for (int i = 0; i < GridCount; ++i)
        m_grids[i].ShowWindow(i == grid ? SW_SHOW : SW_HIDE);
}

void CProtocolSettingsPane::OnSize(UINT nType, int cx, int cy)
{
    (void)nType;
    if (!m_wndToolBar.GetSafeHwnd())
        return;
    const int toolBarHeight = m_wndToolBar.CalcDockingLayout(cx, LM_HORZ | LM_HORZDOCK | LM_COMMIT).cy;
    m_wndToolBar.MoveWindow(CRect(0, 0, cx, toolBarHeight));
    for (CXTPPropertyGrid& grid : m_grids)
    {
        grid.MoveWindow(CRect(0, toolBarHeight, cx, cy > toolBarHeight ? cy : toolBarHeight));
        grid.Invalidate();
    }
}

void CProtocolSettingsPane::OnSetFocus(CWnd* pOldWnd)
{
    (void)pOldWnd;
    for (CXTPPropertyGrid& grid : m_grids)
        if (grid.GetSafeHwnd())
            grid.SetFocus();
}
