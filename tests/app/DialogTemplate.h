#pragma once

#include <windows.h>

#include <string>
#include <vector>

// An in-memory dialog template for the tests of the design dialogs: the
// controls their code binds, by id, class and style, laid out simply.
class DialogTemplate
{
public:
    DialogTemplate(const char* caption, short cx, short cy);

    DialogTemplate& Label(const char* text, short x, short y, short cx);
    DialogTemplate& Button(WORD id, const char* text, DWORD style, short x, short y, short cx);
    DialogTemplate& Edit(WORD id, DWORD style, short x, short y, short cx);
    DialogTemplate& Combo(WORD id, DWORD style, short x, short y, short cx);
    // OK and CANCEL at the bottom.
    DialogTemplate& OkCancel(short y);

    // Valid while the object lives and no control is added.
    LPCDLGTEMPLATEA Get();

private:
    struct Item
    {
        DWORD style;
        short x, y, cx, cy;
        WORD id;
        WORD atom;  // the system class
        std::string text;
    };
    DialogTemplate& Add(Item item);

    std::string m_caption;
    short m_cx, m_cy;
    std::vector<Item> m_items;
    std::vector<WORD> m_words;
};

// The templates of the five dialogs: the ids and styles their classes use.
DialogTemplate NewProjectTemplate();
DialogTemplate ProjectPropertiesTemplate();
DialogTemplate TlvTemplate();
DialogTemplate AddPacketTemplate();
DialogTemplate AddFieldTemplate();
