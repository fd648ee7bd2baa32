#pragma once

// Resource ids of the toolkit's own resources (XTPResources.rc).
#define XTP_IDC_DRAGCOPY 9308
#define XTP_IDC_DRAGMOVE 9309
#define XTP_IDC_DRAGNONE 9311
#define XTP_IDC_SPLITH 9970
#define XTP_IDC_SPLITV 9971
#define XTP_IDC_HAND 9973
// Docking panes: caption-button tooltips (the buttons' ids) and the window
// switcher's headings.
#define XTP_IDS_DOCKINGPANE_AUTOHIDE 9456
#define XTP_IDS_DOCKINGPANE_CLOSE 9457
#define XTP_IDS_DOCKINGPANE_MAXIMIZE 9458
#define XTP_IDS_DOCKINGPANE_RESTORE 9459
#define XTP_IDS_DOCKINGPANE_MENU 9460
#define XTP_IDS_DOCKINGPANE_ACTIVE_TOOLWINDOWS 9461
#define XTP_IDS_DOCKINGPANE_ACTIVE_FILES 9462
