/*
 * Builds a toolbar and four property grids, fills the project, packet and field grids once at
 * creation with their items, masks and drop-down choices, and keeps one grid visible: the one
 * matching the settings model's Visible(). ShowModel, RefreshProject and ForgetProject each end in
 * SyncVisibleGrid, which copies the model's item states into that grid and shows it. Grid edits
 * arrive in OnGridNotify; the model decides what changes, and the pane puts back refused values,
 * relabels the remembered tree item and shows any message. m_hShownItem is cleared when the model
 * falls back to the empty grid or the tree deletes that item.
 */
#include "ProtocolSettingsPane.h"

#include "AfxWindowMessages.h"
#include "AppMessageBox.h"
#include "AppResourceIds.h"
#include "CTreeCtrl.h"
#include "CXTPPropertyGridInplaceEdit.h"
#include "CXTPPropertyGridItem.h"
#include "CXTPPropertyGridView.h"
#include "ProtocolCodes.h"
#include "SettingsGridSync.h"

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

// The category takes the new item; the item is returned so callers can set a mask on it.
CXTPPropertyGridItem* AddItem(CXTPPropertyGridItem* pCategory, UINT nID, LPCTSTR lpszValue = "")
{
    return pCategory->AddChildItem(new CXTPPropertyGridItem(nID, lpszValue));
}

// Each choice becomes a constraint of the item, and the editable-list flag lets a value be typed
// as well as picked, so an edit can arrive that is none of the choices.
CXTPPropertyGridItem* AddList(CXTPPropertyGridItem* pCategory, UINT nID, LPCTSTR lpszValue,
                              std::initializer_list<const char*> choices)
{
    CXTPPropertyGridItem* pItem = AddItem(pCategory, nID, lpszValue);
    for (const char* choice : choices)
        pItem->GetConstraints()->AddConstraint(choice, 0, -1);
    pItem->SetFlags(kEditableList);
    return pItem;
}

// Empty and any value not listed fall through to GridEmpty, so the result always indexes m_grids
// within GridCount.
CProtocolSettingsPane::Grid GridOf(SettingsGrid grid)
{
    switch (grid)
    {
    case SettingsGrid::Project: return CProtocolSettingsPane::GridProject;
    case SettingsGrid::Packet: return CProtocolSettingsPane::GridPacket;
    case SettingsGrid::Field: return CProtocolSettingsPane::GridField;
    case SettingsGrid::Empty: break;
    }
    return CProtocolSettingsPane::GridEmpty;
}

} // namespace

BEGIN_MESSAGE_MAP(CProtocolSettingsPane, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_MESSAGE(XTPWM_PROPERTYGRID_NOTIFY, OnGridNotify)
END_MESSAGE_MAP()

int CProtocolSettingsPane::OnCreate(LPCREATESTRUCTA lpcs)
{
    (void)lpcs;
    // The window is created normally first; returning -1 from here aborts the creation.
    if (Default() == -1)
        return -1;
    if (!m_wndToolBar.CreateToolBar(WS_CHILD | WS_VISIBLE | kToolTips, this, IDC_PANE_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(IDR_PANE_PROPERTIES))
        return -1;
    // A failure in any grid's creation fails the whole pane's creation.
    if (!CreateGrids())
        return -1;
    // A record shown before the window existed shows now.
    SyncVisibleGrid();
    return 0;
}

BOOL CProtocolSettingsPane::CreateGrids()
{
    // Grids start with an empty rectangle; OnSize places them under the toolbar. SetOwner makes
    // this pane the window their notifications go to.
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
    // The empty grid gets one blank category so every grid has an entry in m_categories.
    m_categories[GridEmpty] = m_grids[GridEmpty].GetGridView().AddCategory("");
    m_categories[GridEmpty]->Expand();
    return TRUE;
}

void CProtocolSettingsPane::FillProjectGrid()
{
    // Only this category's caption is a literal; the packet and field captions come from string
    // resources.
    CXTPPropertyGridItem* pCategory = m_grids[GridProject].GetGridView().AddCategory("Protocol Settings");
    m_categories[GridProject] = pCategory;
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
    m_categories[GridPacket] = pCategory;
    // The masked items take '_' as the placeholder character, matching the underscores of their
    // literal strings.
    AddItem(pCategory, IDS_GRID_PACKET_NAME)->SetMask(kNameMask, kNameLiteral, '_');
    AddItem(pCategory, IDS_GRID_PACKET_TYPE)->SetMask(kHexMask, kHexLiteral, '_');
    pCategory->Expand();
}

void CProtocolSettingsPane::FillFieldGrid()
{
    CXTPPropertyGridItem* pCategory = m_grids[GridField].AddCategory(IDS_GRID_FIELD_SETTINGS);
    m_categories[GridField] = pCategory;
    AddItem(pCategory, IDS_GRID_FIELD_NAME)->SetMask(kNameMask, kNameLiteral, '_');
    AddList(pCategory, IDS_GRID_UNIT, "byte", {"byte", "bit", "TLV"});
    AddList(pCategory, IDS_GRID_DATA_TYPE, "unsigned int",
            {"unsigned int", "signed int", "signed char", "unsigned char", "signed short int", "unsigned short int",
             "signed int64", "unsigned int64", "char []", "char *"});
    AddItem(pCategory, IDS_GRID_MAX_LENGTH);
    AddItem(pCategory, IDS_GRID_MAX_COUNT);
    // The related count and related length lists start with no value and no choices here.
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
    // Exactly one grid ends up shown; all the others are hidden.
    for (int i = 0; i < GridCount; ++i)
        m_grids[i].ShowWindow(i == grid ? SW_SHOW : SW_HIDE);
}

void CProtocolSettingsPane::SyncVisibleGrid()
{
    const Grid grid = GridOf(m_model.Visible());
    // Before OnCreate the grids have no windows; OnCreate calls this again once they exist, so a
    // record shown earlier still appears.
    if (!m_grids[grid].GetSafeHwnd())
        return;
    // A null category means that grid was never filled, so its items are not synced.
    if (m_categories[grid])
        SyncGridItems(*m_categories[grid], m_model, m_model.Visible());
    ShowGrid(grid);
}

void CProtocolSettingsPane::ShowModel(CTreeCtrl* pTree, HTREEITEM hItem)
{
    m_pTree = pTree;
    // A tree item is remembered only while the model shows a record, so the empty grid never
    // relabels anything.
    m_hShownItem = m_model.Visible() == SettingsGrid::Empty ? nullptr : hItem;
    SyncVisibleGrid();
}

void CProtocolSettingsPane::RefreshProject(ProjectRecord& project)
{
    // Only the project the project grid shows is refreshed; for any other project the grids are
    // left as they are.
    if (m_model.Visible() != SettingsGrid::Project || m_model.ShownProject() != &project)
        return;
    m_model.ShowProject(project);
    SyncVisibleGrid();
}

void CProtocolSettingsPane::ForgetProject(const ProjectRecord* pProject)
{
    m_model.ForgetProject(pProject);
    // The model falls back to the empty grid only when the forgotten project was the one shown, so
    // only then is the tree item dropped.
    if (m_model.Visible() == SettingsGrid::Empty)
        m_hShownItem = nullptr;
    SyncVisibleGrid();
}

void CProtocolSettingsPane::OnTreeItemDeleted(HTREEITEM hItem)
{
    // A null handle never matches, so it cannot clear the shown item.
    if (hItem && hItem == m_hShownItem)
        m_hShownItem = nullptr;
}

void CProtocolSettingsPane::CommitPendingEdit()
{
    for (CXTPPropertyGrid& grid : m_grids)
    {
        if (!grid.GetSafeHwnd())
            continue;
        CXTPPropertyGridInplaceEdit& edit = grid.GetInplaceEdit();
        // A grid counts only when its in-place edit window exists and belongs to an item; that
        // item validates its current edit text.
        if (CXTPPropertyGridItem* pItem = edit.GetSafeHwnd() ? edit.GetItem() : nullptr)
            pItem->OnValidateEdit();
    }
}

// Code 3: the user changed an item's value. The model writes it into the
// record it shows, or refuses it; the item, the grid's other items and the
// tree item's label follow. Other codes get the model's answer.
LRESULT CProtocolSettingsPane::OnGridNotify(WPARAM wParam, LPARAM lParam)
{
    const int code = static_cast<int>(wParam);
    auto* pItem = reinterpret_cast<CXTPPropertyGridItem*>(lParam);
    // Any code other than a value change goes to the model with item id 0 and no value, and its
    // answer is returned as is.
    if (code != kGridValueChanged)
        return m_model.OnGridNotify(code, 0, {}).result;
    // A value of a grid that is no longer shown has no record to go to.
    const Grid grid = GridOf(m_model.Visible());
    // The item must belong to the grid matching the model's visible grid; otherwise the
    // notification is answered with 0.
    if (!pItem || !pItem->GetGridView() || pItem->GetGridView()->GetPropertyGrid() != &m_grids[grid])
        return 0;
    const std::string value = static_cast<LPCTSTR>(pItem->GetValue());
    const GridNotifyResult result = m_model.OnGridNotify(code, static_cast<int>(pItem->GetID()), value);
    // The put-back value and the new label go in first, then the whole grid is synced so dependent
    // items follow, and the error box comes last, over an already updated grid.
    if (result.putBack)
        pItem->SetValue(result.putBackValue.c_str());
    if (result.relabel && m_pTree && m_pTree->GetSafeHwnd() && m_hShownItem)
        m_pTree->SetItemText(m_hShownItem, result.newLabel.c_str());
    SyncVisibleGrid();
    if (!result.message.empty())
    {
        CWnd* pOwner = GetTopLevelParent();
        // Without a top-level parent, the pane itself owns the error box.
        ShowErrorBox(pOwner ? pOwner->GetSafeHwnd() : GetSafeHwnd(), result.message);
    }
    return result.result;
}

void CProtocolSettingsPane::OnSize(UINT nType, int cx, int cy)
{
    (void)nType;
    if (!m_wndToolBar.GetSafeHwnd())
        return;
    // The toolbar's height comes from its layout at the pane's full width; the grids fill the rest
    // below it.
    const int toolBarHeight = m_wndToolBar.CalcDockingLayout(cx, LM_HORZ | LM_HORZDOCK | LM_COMMIT).cy;
    m_wndToolBar.MoveWindow(CRect(0, 0, cx, toolBarHeight));
    for (CXTPPropertyGrid& grid : m_grids)
    {
        // The bottom edge never rises above the toolbar's, so a pane shorter than the toolbar
        // gives the grids zero height, e.g. cy 10 with a toolbar 24 high gives 24 to 24.
        grid.MoveWindow(CRect(0, toolBarHeight, cx, cy > toolBarHeight ? cy : toolBarHeight));
        grid.Invalidate();
    }
}

void CProtocolSettingsPane::OnSetFocus(CWnd* pOldWnd)
{
    (void)pOldWnd;
    // Focus is set on each grid that has a window, in array order.
    for (CXTPPropertyGrid& grid : m_grids)
        if (grid.GetSafeHwnd())
            grid.SetFocus();
}
