// Every resource and command id of the application, shared by its resource
// script and its code. Preprocessor definitions only, so that windres reads
// the header as well as the compilers do.
#pragma once

// The frame's resources: menu, accelerators, toolbar, icon, title string.
#define IDR_MAINFRAME 128
#define IDR_PANE_PROPERTIES 4001
#define IDD_ABOUTBOX 102

// Strings of the application.
#define IDS_APP_NAME 57344      // the framework's application name, "tessel"
#define IDS_OLE_INIT_FAILED 100
#define IDS_PANE_SOLUTION 701
#define IDS_PANE_PROPERTIES 702
#define IDS_PANE_OUTPUT 703

// Docking panes: their ids are their titles' string ids.
#define IDP_PANE_SOLUTION 701
#define IDP_PANE_PROPERTIES 702
#define IDP_PANE_OUTPUT 703

// Bitmaps of the solution tree (in the frame's image list order), the tree's
// own list, the About banner, the docking panes' icons (4000 and 4001).
#define IDB_TREE_ROOT 154
#define IDB_TREE_PROJECT 153
#define IDB_TREE_HEAD 150
#define IDB_TREE_PACKET_FOLDER 152
#define IDB_TREE_PACKET 151
#define IDB_TREE_FIELD 549
#define IDB_TREE_LIST 131
#define IDB_ABOUT_BANNER 155
#define IDB_PANE_ICONS 130

// Dialog templates of the application's dialogs.
#define IDD_NEW_PROJECT 149
#define IDD_PROJECT_PROPERTIES 145
#define IDD_TLV_SETTING 157
#define IDD_ADD_FIELD 144
#define IDD_ADD_PACKET 143
#define IDD_OPTIONS 146
#define IDD_GLOBAL_OPTIONS 101

// Controls of the dialogs, by the ids they share.
#define IDC_TCP 1000
#define IDC_UDP 1001
#define IDC_LIST_1002 1002
#define IDC_NAME 1003
#define IDC_EDIT_1004 1004
#define IDC_BUTTON_1005 1005
#define IDC_LIST_1006 1006
#define IDC_MAX_COUNT 1007
#define IDC_RELATED_COUNT 1009
#define IDC_FIELD_TYPE 1010
#define IDC_OPTIONS_TAB 1012
#define IDC_CHECK_1013 1013
#define IDC_ATTRIBUTE 1014
#define IDC_VARIANT 1015
#define IDC_RELATED_LENGTH 1016
#define IDC_TAG 1023

// Controls.
#define IDC_TREE_SOLUTION 255
#define IDC_ABOUT_MAIL 1017
#define IDC_ABOUT_WEB 1018
#define IDC_PANE_TOOLBAR 0xE800
#define IDC_STATUS_BAR 0xE801

// Framework strings and commands the application uses.
#define IDS_INDICATOR_CAPS 59137
#define IDS_INDICATOR_NUM 59138
#define IDS_INDICATOR_SCRL 59139
#define ID_SEPARATOR_PROMPT 57345  // "Ready", the message pane's idle text
#define IDM_RECENT_FILE_FIRST 57616
#define IDM_RECENT_FILE_LAST 57631
#define ID_APP_EXIT 57665
#define ID_EDIT_CLEAR 57632
#define ID_EDIT_COPY 57634
#define ID_EDIT_CUT 57635
#define ID_EDIT_FIND 57636
#define ID_EDIT_PASTE 57637
#define ID_EDIT_REPLACE 57641
#define ID_EDIT_SELECT_ALL 57642
#define ID_EDIT_UNDO 57643
#define ID_EDIT_REDO 57644
#define ID_NEXT_PANE 57680
#define ID_PREV_PANE 57681

// The application's commands.
#define ID_FILE_NEW_SOLUTION 32795
#define ID_FILE_OPEN_SOLUTION 32796
#define ID_FILE_LOAD_EXAMPLE 32820
#define ID_FILE_SAVE_PROJECT 32813
#define ID_FILE_SAVE_ALL 32815
#define ID_FILE_CLOSE_PROJECT 32812
#define ID_FILE_CLOSE_ALL 32816
#define ID_EDIT_GOTO 32798
#define ID_EDIT_UPPERCASE 32800
#define ID_EDIT_LOWERCASE 32801
#define ID_EDIT_COLLAPSE_ALL 32802
#define ID_EDIT_EXPAND_ALL 32803
#define ID_EDIT_TOGGLE_BOOKMARK 32804
#define ID_EDIT_NEXT_BOOKMARK 32805
#define ID_EDIT_PREV_BOOKMARK 32806
#define ID_PACKET_ADD 32774
#define ID_PACKET_DELETE 32776
#define ID_FIELD_ADD 32777
#define ID_FIELD_DELETE 32779
#define ID_PROJECT_PROPERTIES 32794
#define ID_PROJECT_TLV_SETTING 32821
#define ID_BUILD_DIAGRAM 32810
#define ID_BUILD_MAKEFILE 32817
#define ID_BUILD_GENERATE_CODE 32782
#define ID_BUILD_COMPILE 32783
#define ID_BUILD_COMPILE_DEMO 32819
#define ID_BUILD_RUN_DEMO 32818
#define ID_TOOLS_OPTION 32784
#define ID_TOOLS_SYNTAX_OPTION 32808
#define ID_HELP_TOPICS 32786
#define ID_HELP_WEBPAGE 32787
#define ID_HELP_ABOUT 32790

// The property pane's toolbar buttons (no handler serves them).
#define ID_PANE_BUTTON_1 32771
#define ID_PANE_BUTTON_2 32772
#define ID_PANE_BUTTON_3 32773

// Property grid items and categories.
#define IDS_GRID_PROJECT_NAME 704
#define IDS_GRID_BASED_PROTOCOL 705
#define IDS_GRID_TARGET_PLATFORM 706
#define IDS_GRID_LOCATION 707
#define IDS_GRID_LIBRARY_TYPE 708
#define IDS_GRID_PACKET_SETTINGS 709
#define IDS_GRID_PACKET_NAME 710
#define IDS_GRID_PACKET_TYPE 711
#define IDS_GRID_FIELD_SETTINGS 712
#define IDS_GRID_FIELD_NAME 713
#define IDS_GRID_UNIT 714
#define IDS_GRID_DATA_TYPE 715
#define IDS_GRID_MAX_LENGTH 716
#define IDS_GRID_MAX_COUNT 717
#define IDS_GRID_RELATED_COUNT 718
#define IDS_GRID_TYPE 719
#define IDS_GRID_ATTRIBUTE 721
#define IDS_GRID_VARIANT 722
#define IDS_GRID_RELATED_LENGTH 723
#define IDS_GRID_TAG 724
