/*
 * Implements TextBuffer with one allocation of capacity plus one byte for the terminator, a
 * running length, and an overflow flag. Once the flag is set, every append does nothing until
 * Clear.
 */
#include "TextBuffer.h"

#include <cstdio>
#include <cstring>

TextBuffer::TextBuffer(std::size_t capacity)
    : m_pData(new char[capacity + 1]), m_nCapacity(capacity)
{
    m_pData[0] = '\0';
}

void TextBuffer::Clear()
{
    m_nLength = 0;
    m_bOverflow = false;
    m_pData[0] = '\0';
}

void TextBuffer::Append(std::string_view text)
{
    if (m_bOverflow || text.empty())
        return;
    // The room left cannot wrap, because the length never exceeds the capacity.
    if (text.size() > m_nCapacity - m_nLength)
    {
        // All or nothing: a cut line would look like valid output.
        m_bOverflow = true;
        return;
    }
    std::memcpy(m_pData.get() + m_nLength, text.data(), text.size());
    m_nLength += text.size();
    m_pData[m_nLength] = '\0';
}

void TextBuffer::Line(int depth, std::string_view text)
{
    std::size_t tabs = depth > 0 ? static_cast<std::size_t>(depth) : 0;
    if (m_bOverflow)
        return;
    // Checking the tabs, the text and CR LF together means the Appends below cannot stop part-way
    // through a line.
    if (tabs + text.size() + 2 > m_nCapacity - m_nLength)
    {
        m_bOverflow = true;
        return;
    }
    for (std::size_t i = 0; i < tabs; ++i)
        m_pData[m_nLength++] = '\t';
    Append(text);
    Append("\r\n");
}

void TextBuffer::AppendDecimal(long long value)
{
    // 24 bytes hold any long long in decimal, including its sign and the terminator.
    char digits[24];
    int n = std::snprintf(digits, sizeof(digits), "%lld", value);
    Append(std::string_view(digits, static_cast<std::size_t>(n)));
}
