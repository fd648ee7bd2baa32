#pragma once

// The images of the ribbon skin: name, the size of one part, the number of
// parts stacked vertically, the sizing margins the themes draw them with,
// and how the generator paints them. The test skin paints part k of image i
// (i its place in this table) flat RGB(i, k, 0x5A) inside a magenta rim, so
// a test reads from a pixel which image and part the theme chose.

namespace skin
{
enum Kind
{
    kButton,     // rounded gradient frames; arg: one state letter per part
    kPanel,      // square gradient panels; arg: one state letter per part
    kGlyph,      // a pixel map (arg) tinted per part by state letter (arg2)
    kContext,    // a context-coloured piece; arg: the colour name
    kCustom,     // painted by code of its own, by name
};

struct Image
{
    const char* name;
    int cx, cy;   // one part
    int parts;
    int left, top, right, bottom;  // sizing margins
    Kind kind;
    const char* arg;
    const char* arg2;
};

// State letters: n nothing, N idle frame, h hot, p pressed, o open, c checked,
// C checked and hot, d disabled (keyboard), g highlighted group, s selected
// tab, S selected and hot tab, F selected tab with focus, i inactive frame,
// x disabled glyph.
#define SKIN_CONTEXT(c)                                                        \
    {"CONTEXTTAB" c, 40, 24, 5, 5, 5, 5, 5, kContext, c, "tab"},               \
    {"CONTEXTTAB" c "CLIENT", 30, 30, 1, 8, 8, 8, 8, kContext, c, "client"},   \
    {"CONTEXTTAB" c "GROUPBUTTON", 42, 66, 3, 5, 5, 5, 5, kContext, c, "button"}, \
    {"ContextTab" c "Header", 20, 24, 1, 1, 1, 1, 1, kContext, c, "header"}

inline const Image kImages[] = {
    // The skinned frame.
    {"FRAMETOPLEFT", 10, 30, 2, 0, 5, 0, 3, kCustom, "", ""},
    {"FRAMETOPCENTER", 10, 30, 2, 0, 5, 0, 3, kCustom, "", ""},
    {"FRAMETOPRIGHT", 10, 30, 2, 0, 5, 0, 3, kCustom, "", ""},
    {"FRAMEBOTTOMLEFT", 4, 4, 2, 0, 0, 0, 0, kCustom, "", ""},
    {"FRAMEBOTTOMRIGHT", 4, 4, 2, 0, 0, 0, 0, kCustom, "", ""},
    {"FRAMECAPTIONBUTTON", 20, 20, 2, 3, 3, 3, 3, kButton, "hp", ""},
    {"FRAMECAPTIONCLOSE13", 13, 13, 5, 0, 0, 0, 0, kCustom, "", ""},
    {"FRAMECAPTIONCLOSE17", 17, 17, 5, 0, 0, 0, 0, kCustom, "", ""},
    {"FRAMECAPTIONCLOSE23", 23, 23, 5, 0, 0, 0, 0, kCustom, "", ""},
    {"FRAMECAPTIONMINIMIZE13", 13, 13, 5, 0, 0, 0, 0, kCustom, "", ""},
    {"FRAMECAPTIONMINIMIZE17", 17, 17, 5, 0, 0, 0, 0, kCustom, "", ""},
    {"FRAMECAPTIONMINIMIZE23", 23, 23, 5, 0, 0, 0, 0, kCustom, "", ""},
    {"FRAMECAPTIONMAXIMIZE13", 13, 13, 5, 0, 0, 0, 0, kCustom, "", ""},
    {"FRAMECAPTIONMAXIMIZE17", 17, 17, 5, 0, 0, 0, 0, kCustom, "", ""},
    {"FRAMECAPTIONMAXIMIZE23", 23, 23, 5, 0, 0, 0, 0, kCustom, "", ""},
    {"FRAMECAPTIONRESTORE13", 13, 13, 5, 0, 0, 0, 0, kCustom, "", ""},
    {"FRAMECAPTIONRESTORE17", 17, 17, 5, 0, 0, 0, 0, kCustom, "", ""},
    {"FRAMECAPTIONRESTORE23", 23, 23, 5, 0, 0, 0, 0, kCustom, "", ""},
    {"FRAMESYSTEMBUTTON", 40, 40, 3, 0, 0, 0, 0, kCustom, "", ""},
    {"FRAMESYSTEMBUTTON52", 52, 52, 3, 0, 0, 0, 0, kCustom, "", ""},
    {"WORKSPACETOPLEFT", 40, 40, 1, 0, 0, 0, 0, kCustom, "", ""},
    // Status bar.
    {"STATUSBARLIGHT", 4, 22, 1, 0, 0, 0, 0, kCustom, "", ""},
    {"STATUSBARDEVIDER", 4, 22, 1, 0, 0, 0, 0, kCustom, "", ""},
    {"STATUSBARDARK", 4, 22, 1, 0, 0, 0, 0, kCustom, "", ""},
    {"STATUSBARGRIPPER", 12, 12, 1, 0, 0, 0, 0, kGlyph, "STATUSGRIP", "N"},
    // Galleries.
    {"CONTROLGALLERYUP", 15, 20, 5, 2, 2, 2, 2, kCustom, "", ""},
    {"CONTROLGALLERYDOWN", 15, 20, 5, 2, 2, 2, 2, kCustom, "", ""},
    {"CONTROLGALLERYPOPUP", 15, 20, 5, 2, 2, 2, 2, kCustom, "", ""},
    {"CONTROLGALLERYSCROLLVERTICALLIGHT", 17, 40, 2, 1, 1, 1, 1, kPanel, "Np", ""},
    {"CONTROLGALLERYSCROLLVERTICALDARK", 17, 40, 2, 1, 1, 1, 1, kPanel, "Np", ""},
    {"CONTROLGALLERYSCROLLHORIZONTALLIGHT", 40, 17, 2, 1, 1, 1, 1, kPanel, "Np", ""},
    {"CONTROLGALLERYSCROLLHORIZONTALDARK", 40, 17, 2, 1, 1, 1, 1, kPanel, "Np", ""},
    {"CONTROLGALLERYSCROLLARROWSVERTICALLIGHT", 17, 17, 4, 3, 3, 3, 3, kButton, "nNhp", ""},
    {"CONTROLGALLERYSCROLLARROWSVERTICALDARK", 17, 17, 4, 3, 3, 3, 3, kButton, "nNhp", ""},
    {"CONTROLGALLERYSCROLLARROWSHORIZONTALLIGHT", 17, 17, 4, 3, 3, 3, 3, kButton, "nNhp", ""},
    {"CONTROLGALLERYSCROLLARROWSHORIZONTALDARK", 17, 17, 4, 3, 3, 3, 3, kButton, "nNhp", ""},
    {"CONTROLGALLERYSCROLLARROWGLYPHS", 9, 9, 16, 0, 0, 0, 0, kCustom, "", ""},
    {"CONTROLGALLERYSCROLLTHUMBVERTICAL", 15, 30, 3, 3, 3, 3, 3, kButton, "Nhp", ""},
    {"CONTROLGALLERYSCROLLTHUMBHORIZONTAL", 30, 15, 3, 3, 3, 3, 3, kButton, "Nhp", ""},
    {"CONTROLGALLERYSCROLLTHUMBGRIPPERVERTICAL", 8, 8, 1, 0, 0, 0, 0, kGlyph, "GRIPPER", "N"},
    {"CONTROLGALLERYSCROLLTHUMBGRIPPERHORIZONTAL", 8, 8, 1, 0, 0, 0, 0, kGlyph, "GRIPPER", "N"},
    // The system menu.
    {"RIBBONSYSTEMMENU", 40, 60, 1, 6, 18, 6, 29, kCustom, "", ""},
    {"RIBBONSYSTEMMENUBUTTON", 30, 22, 2, 2, 2, 2, 2, kButton, "Nh", ""},
    // The ribbon.
    {"RIBBONQUICKACCESSFRAME", 20, 26, 1, 3, 3, 3, 3, kPanel, "N", ""},
    {"RIBBONQUICKACCESSAREA", 40, 22, 1, 16, 3, 16, 3, kCustom, "", ""},
    {"RIBBONQUICKACCESSAREADWM", 40, 22, 1, 16, 3, 16, 3, kCustom, "", ""},
    {"RIBBONQUICKACCESSBUTTON", 13, 22, 4, 2, 2, 2, 2, kCustom, "CUSTOMIZE", ""},
    {"RIBBONQUICKACCESSMORE", 13, 22, 4, 2, 2, 2, 2, kCustom, "MORE", ""},
    {"RIBBONGROUPS", 30, 30, 1, 8, 8, 8, 8, kCustom, "", ""},
    {"RIBBONGROUPCLIENT", 20, 20, 2, 5, 5, 5, 5, kCustom, "", ""},
    {"RIBBONGROUPCAPTION", 20, 17, 2, 5, 5, 5, 5, kCustom, "", ""},
    {"CONTEXTTABGROUPCLIENT", 20, 20, 2, 5, 5, 5, 5, kCustom, "", ""},
    {"CONTEXTTABGROUPCAPTION", 20, 17, 2, 5, 5, 5, 5, kCustom, "", ""},
    {"RIBBONOPTIONBUTTON", 15, 14, 4, 3, 2, 2, 2, kButton, "Nhpx", ""},
    {"RIBBONGROUPBUTTON", 42, 66, 3, 5, 5, 5, 5, kButton, "Nho", ""},
    {"RIBBONGROUPBUTTONICON", 32, 32, 1, 0, 0, 0, 0, kButton, "N", ""},
    {"RIBBONGROUPQUICKACCESS", 22, 22, 3, 2, 2, 2, 2, kButton, "Nho", ""},
    {"RIBBONTAB", 40, 24, 6, 5, 5, 5, 5, kCustom, "nhpsSF", ""},
    {"RIBBONTABSEPARATOR", 1, 24, 1, 0, 0, 0, 0, kCustom, "", ""},
    {"CONTEXTTABSEPARATOR", 1, 24, 1, 0, 0, 0, 0, kCustom, "", ""},
    {"RIBBONGROUPSSCROLLLEFT", 12, 30, 3, 4, 6, 3, 6, kButton, "Nhp", ""},
    {"RIBBONGROUPSSCROLLRIGHT", 12, 30, 3, 4, 6, 3, 6, kButton, "Nhp", ""},
    {"RIBBONGROUPSSCROLLLEFTGLYPH", 4, 7, 3, 0, 0, 0, 0, kGlyph, "SCROLLARROW", "Nhp"},
    {"RIBBONGROUPSSCROLLRIGHTGLYPH", 4, 7, 3, 0, 0, 0, 0, kCustom, "SCROLLARROW", "Nhp"},
    {"POPUPBARFRAME", 20, 20, 1, 4, 4, 4, 4, kCustom, "", ""},
    {"MOREPOPUPBARFRAME", 20, 20, 1, 4, 4, 4, 4, kCustom, "", ""},
    SKIN_CONTEXT("BLUE"),
    SKIN_CONTEXT("YELLOW"),
    SKIN_CONTEXT("GREEN"),
    SKIN_CONTEXT("RED"),
    SKIN_CONTEXT("PURPLE"),
    SKIN_CONTEXT("CYAN"),
    SKIN_CONTEXT("ORANGE"),
    SKIN_CONTEXT(""),
    // Controls and bars.
    {"TOOLBARBUTTONS22", 22, 22, 4, 8, 8, 8, 8, kButton, "hpcC", ""},
    {"TOOLBARBUTTONS50", 50, 50, 4, 8, 8, 8, 8, kButton, "hpcC", ""},
    {"MENUCHECKEDITEM", 22, 22, 2, 4, 4, 4, 4, kButton, "cd", ""},
    {"MENUSELECTEDITEM22", 22, 22, 1, 4, 4, 4, 4, kButton, "h", ""},
    {"MENUSELECTEDITEM54", 54, 54, 1, 4, 4, 4, 4, kButton, "h", ""},
    {"MENUSELECTEDDISABLEDITEM22", 22, 22, 1, 4, 4, 4, 4, kButton, "d", ""},
    {"MENUSELECTEDDISABLEDITEM54", 54, 54, 1, 4, 4, 4, 4, kButton, "d", ""},
    {"TOOLBARBUTTONSSPECIALSINGLE", 22, 22, 5, 2, 2, 2, 2, kCustom, "NhpcC", "LR"},
    {"TOOLBARBUTTONSSPECIALLEFT", 22, 22, 5, 2, 2, 2, 2, kCustom, "NhpcC", "L"},
    {"TOOLBARBUTTONSSPECIALCENTER", 22, 22, 5, 2, 2, 2, 2, kCustom, "NhpcC", ""},
    {"TOOLBARBUTTONSSPECIALRIGHT", 22, 22, 5, 2, 2, 2, 2, kCustom, "NhpcC", "R"},
    {"TOOLBARBUTTONSSPECIALSPLITLEFT", 22, 22, 7, 2, 2, 2, 2, kCustom, "NhpocCd", "L"},
    {"TOOLBARBUTTONSSPECIALSPLITCENTER", 22, 22, 7, 2, 2, 2, 2, kCustom, "NhpocCd", ""},
    {"TOOLBARBUTTONSSPECIALSPLITDROPDOWNRIGHT", 12, 22, 6, 2, 2, 2, 2, kCustom, "NhpocC", "R"},
    {"TOOLBARBUTTONSSPECIALSPLITDROPDOWNCENTER", 12, 22, 6, 2, 2, 2, 2, kCustom, "NhpocC", ""},
    {"TOOLBARBUTTONSSPLIT22", 22, 22, 6, 2, 2, 2, 2, kButton, "hpcCod", ""},
    {"TOOLBARBUTTONSSPLIT50", 50, 40, 6, 2, 2, 2, 2, kButton, "hpcCod", ""},
    {"TOOLBARBUTTONSSPLITDROPDOWN22", 12, 22, 5, 2, 2, 2, 2, kButton, "hpcCo", ""},
    {"TOOLBARBUTTONSSPLITDROPDOWN50", 50, 26, 5, 2, 2, 2, 2, kButton, "hpcCo", ""},
    {"TOOLBARBUTTONSCOMBODROPDOWN", 14, 20, 5, 2, 2, 2, 2, kButton, "Nhpox", ""},
    {"TOOLBARBUTTONSPIN", 17, 10, 10, 2, 2, 2, 2, kButton, "Nhpoxnhpox", ""},
    {"TOOLBARBUTTONCHECKBOX", 13, 13, 12, 0, 0, 0, 0, kCustom, "", ""},
    {"TOOLBARBUTTONRADIOBUTTON", 13, 13, 8, 0, 0, 0, 0, kCustom, "", ""},
    {"TOOLBARBUTTONDROPDOWNGLYPH", 5, 4, 4, 0, 0, 0, 0, kGlyph, "DROPDOWN", "Nhpx"},
    {"MENUSPLITDROPDOWN", 26, 22, 3, 2, 2, 2, 2, kButton, "nho", ""},
    {"MENUPOPUPGLYPH", 4, 7, 2, 0, 0, 0, 0, kGlyph, "POPUP", "Nx"},
    {"TOOLBAREXPANDBUTTONVERTICAL", 22, 13, 3, 3, 3, 3, 3, kButton, "Nho", ""},
    {"TOOLBAREXPANDBUTTONHORIZONTAL", 13, 22, 3, 3, 3, 3, 3, kButton, "Nho", ""},
    {"TOOLBARFACEHORIZONTAL", 20, 26, 1, 5, 5, 5, 5, kPanel, "N", ""},
    {"TOOLBARFACEVERTICAL", 26, 20, 1, 5, 5, 5, 5, kPanel, "N", ""},
};

#undef SKIN_CONTEXT

inline constexpr int kImageCount = static_cast<int>(sizeof(kImages) / sizeof(kImages[0]));

// The place of a name in the table (exact case), -1 when absent.
inline int FindImage(const char* name)
{
    for (int i = 0; i < kImageCount; ++i)
    {
        const char* a = kImages[i].name;
        const char* b = name;
        while (*a && *a == *b)
            ++a, ++b;
        if (!*a && !*b)
            return i;
    }
    return -1;
}

// The test skin's colour of part k of image i.
inline unsigned TestColor(int i, int k)
{
    return static_cast<unsigned>(i) | (static_cast<unsigned>(k) << 8) | (0x5Au << 16);
}

// Names the test skin's second INI ("PARTIAL_INI") maps to no resource, and
// it has no "Ribbon" section: a skin missing images and keys.
inline const char* const kPartialMissing[] = {"FRAMESYSTEMBUTTON52", "MOREPOPUPBARFRAME", "RIBBONGROUPCAPTION",
                                              "TOOLBARBUTTONS50"};
}  // namespace skin
