// Resource ids of the toolkit tests: the application's resources (the test
// program) and those of the resource module beside it.
#define IDS_BOTH 9000          // in both: the module's text wins
#define IDS_APP_ONLY 9001      // only in the application
#define IDS_LONG 9002          // longer than any fixed buffer
#define IDS_MODULE_ONLY 9016   // only in the module, in a block of its own
#define IDR_MENU_BOTH 9100
#define IDB_BITMAP_BOTH 9200
#define IDB_BITMAP_APP_ONLY 9201
#define IDC_CURSOR_APP 9300
#define IDI_ICON_BOTH 9400
#define IDD_DIALOG_BOTH 9500
#define IDR_HTML_BOTH 9600
#define IDR_HTML_EMPTY 9601
#define IDR_PNG_ALPHA 9700
#define IDR_PNG_NINE_BYTES 9701
#define IDB_STRIP32 9800       // three 16 x 16 images with alpha
#define IDB_SHORT32 9801       // a 32-bit header without all of its pixels
