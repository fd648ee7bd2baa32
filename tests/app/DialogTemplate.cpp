/*
 * Builds dialog templates in memory so the tests can create the design dialogs without resources.
 * Builder calls append Items and return the template so they can be chained. Get serialises the
 * header, caption and font, then each item on a DWORD boundary, into a WORD buffer. Each text char
 * is widened byte for byte to one WORD.
 */
#include "DialogTemplate.h"

namespace {

// The predefined class atoms for button, edit, static and combo box, written after a 0xFFFF in
// each item.
constexpr WORD kButton = 0x0080;
constexpr WORD kEdit = 0x0081;
constexpr WORD kStatic = 0x0082;
constexpr WORD kComboBox = 0x0085;

// Low word first, matching the little-endian DWORD in memory.
void PutDword(std::vector<WORD>& words, DWORD value)
{
    words.push_back(LOWORD(value));
    words.push_back(HIWORD(value));
}

// Each string ends with a zero WORD, so "OK" takes three words.
void PutText(std::vector<WORD>& words, const std::string& text)
{
    for (char c : text)
        words.push_back(static_cast<WORD>(static_cast<unsigned char>(c)));
    words.push_back(0);
}

// Combo items are sorted drop-down lists; their height of 80 in Combo includes the dropped list.
constexpr DWORD kDropList = CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kEditStyle = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

} // namespace

DialogTemplate::DialogTemplate(const char* caption, short cx, short cy) : m_caption(caption), m_cx(cx), m_cy(cy) {}

DialogTemplate& DialogTemplate::Add(Item item)
{
    m_items.push_back(std::move(item));
    return *this;
}

DialogTemplate& DialogTemplate::Label(const char* text, short x, short y, short cx)
{
    // Labels sit 2 units lower so their 8-high text lines up with the 14-high controls beside
    // them. The id 0xFFFF gives the label no usable id.
    return Add({SS_LEFT, x, static_cast<short>(y + 2), cx, 8, static_cast<WORD>(-1), kStatic, text});
}

DialogTemplate& DialogTemplate::Button(WORD id, const char* text, DWORD style, short x, short y, short cx)
{
    return Add({style | WS_TABSTOP, x, y, cx, 14, id, kButton, text});
}

DialogTemplate& DialogTemplate::Edit(WORD id, DWORD style, short x, short y, short cx)
{
    return Add({style | kEditStyle, x, y, cx, 14, id, kEdit, ""});
}

DialogTemplate& DialogTemplate::Combo(WORD id, DWORD style, short x, short y, short cx)
{
    return Add({style | kDropList, x, y, cx, 80, id, kComboBox, ""});
}

DialogTemplate& DialogTemplate::OkCancel(short y)
{
    // OK and CANCEL are 50 wide with 20 units between them around the middle. For m_cx 319 the
    // middle is 159, so OK spans 99 to 149 and CANCEL spans 169 to 219.
    short middle = static_cast<short>(m_cx / 2);
    Button(IDOK, "OK", BS_DEFPUSHBUTTON, static_cast<short>(middle - 60), y, 50);
    return Button(IDCANCEL, "CANCEL", BS_PUSHBUTTON, static_cast<short>(middle + 10), y, 50);
}

LPCDLGTEMPLATEA DialogTemplate::Get()
{
    // Each call rebuilds the whole buffer from m_items, and the buffer may reallocate, so only the
    // latest returned pointer is meant to be used.
    m_words.clear();
    // The header holds the style, extended style, item count, x, y, cx and cy.
    PutDword(m_words, DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    PutDword(m_words, 0);
    m_words.push_back(static_cast<WORD>(m_items.size()));
    for (short value : {short(0), short(0), m_cx, m_cy})
        m_words.push_back(static_cast<WORD>(value));
    m_words.push_back(0);  // no menu
    m_words.push_back(0);  // the dialog class
    PutText(m_words, m_caption);
    // DS_SETFONT makes the point size and face name follow the caption.
    m_words.push_back(8);
    PutText(m_words, "MS Shell Dlg");
    for (const Item& item : m_items)
    {
        // An odd word count means the byte offset is not a multiple of four.
        if (m_words.size() % 2)
            m_words.push_back(0);  // items start on a DWORD boundary
        // Every item is a visible child window, whatever style its builder gave.
        PutDword(m_words, item.style | WS_CHILD | WS_VISIBLE);
        PutDword(m_words, 0);
        for (short value : {item.x, item.y, item.cx, item.cy})
            m_words.push_back(static_cast<WORD>(value));
        m_words.push_back(item.id);
        // 0xFFFF marks the next word as a class atom rather than a class name.
        m_words.push_back(0xFFFF);
        m_words.push_back(item.atom);
        PutText(m_words, item.text);
        m_words.push_back(0);  // no creation data
    }
    return reinterpret_cast<LPCDLGTEMPLATEA>(m_words.data());
}

DialogTemplate NewProjectTemplate()
{
    DialogTemplate t("New Project", 319, 183);
    // WS_GROUP on the first radio starts a group, so the auto radio buttons TCP and UDP exclude
    // each other.
    t.Label("Based Protocol: ", 14, 15, 70)
        .Button(1000, "TCP", BS_AUTORADIOBUTTON | WS_GROUP, 90, 15, 50)
        .Button(1001, "UDP", BS_AUTORADIOBUTTON, 150, 15, 50)
        .Label("Target Platform: ", 14, 40, 70)
        .Combo(1002, 0, 90, 40, 120)
        .Label("Library Type: ", 14, 64, 70)
        .Combo(1006, 0, 90, 64, 120)
        .Label("Name: ", 14, 88, 70)
        .Edit(1003, 0, 90, 88, 140)
        .Label("for example:smpp33", 236, 88, 76)
        .Label("Location: ", 14, 114, 70)
        .Edit(1004, ES_READONLY, 90, 114, 170)
        .Button(1005, "explore", BS_PUSHBUTTON, 266, 114, 40)
        .OkCancel(156);
    return t;
}

DialogTemplate ProjectPropertiesTemplate()
{
    DialogTemplate t("Project Properties", 314, 166);
    t.Label("Based Protocol: ", 14, 15, 70)
        .Button(1000, "TCP", BS_AUTORADIOBUTTON | WS_GROUP, 90, 15, 50)
        .Button(1001, "UDP", BS_AUTORADIOBUTTON, 150, 15, 50)
        .Label("Target Platform: ", 14, 40, 70)
        .Combo(1002, 0, 90, 40, 120)
        .Label("Library Type:", 14, 64, 70)
        .Combo(1006, 0, 90, 64, 120)
        .Label("Name:", 14, 88, 70)
        .Edit(1003, ES_READONLY, 90, 88, 200)
        .Label("Location: ", 14, 112, 70)
        .Edit(1004, ES_READONLY, 90, 112, 200)
        .OkCancel(140);
    return t;
}

DialogTemplate TlvTemplate()
{
    DialogTemplate t("TLV Setting", 262, 105);
    // The check box is an ordinary button item whose style is BS_AUTOCHECKBOX.
    t.Button(1013, "This protocol have TLV fields.", BS_AUTOCHECKBOX, 14, 10, 200)
        .Label("Tag Datatype:", 14, 34, 70)
        .Combo(1002, 0, 90, 34, 120)
        .Label("Value Datatype:", 14, 56, 70)
        .Combo(1006, 0, 90, 56, 120)
        .OkCancel(82);
    return t;
}

DialogTemplate AddPacketTemplate()
{
    DialogTemplate t("Add Packet", 211, 164);
    t.Label("Please Input the Packet Name: ", 7, 14, 116)
        .Edit(1003, 0, 7, 28, 188)
        .Label("For Example:Submit", 91, 50, 79)
        .Label("Please Input the Packet Type: ", 7, 74, 110)
        .Edit(1004, 0, 7, 90, 188)
        .Label("For Example:0x00000001", 93, 115, 92)
        .OkCancel(143);
    return t;
}

DialogTemplate AddFieldTemplate()
{
    DialogTemplate t("Add Field", 288, 284);
    // Most entry controls start disabled, with only name, unit, data type and type enabled.
    t.Label("Field Name: ", 7, 18, 120)
        .Edit(1003, 0, 7, 30, 265)
        .Label("Unit: ", 7, 60, 100)
        .Combo(1002, 0, 7, 72, 119)
        .Label("Data Type: ", 152, 60, 100)
        .Combo(1006, 0, 152, 72, 120)
        .Label("Max Length: ", 7, 100, 60)
        .Edit(1004, WS_DISABLED, 7, 112, 52)
        .Label("Max Count: ", 71, 100, 60)
        .Edit(1007, WS_DISABLED, 71, 112, 56)
        .Label("Related Field(Count): ", 151, 100, 120)
        .Combo(1009, WS_DISABLED, 151, 112, 120)
        .Label("Attribute:", 7, 147, 60)
        .Combo(1014, WS_DISABLED, 7, 159, 54)
        .Label("Variant:", 71, 147, 60)
        .Combo(1015, WS_DISABLED, 71, 159, 56)
        .Label("Related Field(Length): ", 151, 147, 120)
        .Combo(1016, WS_DISABLED, 151, 159, 121)
        .Label("Tag: ", 7, 184, 60)
        .Edit(1023, WS_DISABLED, 7, 196, 263)
        .Label("Type: ", 7, 221, 60)
        .Combo(1010, 0, 7, 233, 265)
        .OkCancel(263);
    return t;
}
