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

void TextBuffer::AppendLine(std::string_view text)
{
    if (!m_bOverflow && text.size() + 2 > m_nCapacity - m_nLength)
    {
        m_bOverflow = true;
        return;
    }
    Append(text);
    Append("\r\n");
}

void TextBuffer::AppendFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
}

void TextBuffer::AppendFormatV(const char* format, va_list args)
{
    if (m_bOverflow)
        return;
    std::size_t room = m_nCapacity - m_nLength;
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(m_pData.get() + m_nLength, room + 1, format, copy);
    va_end(copy);
    if (needed < 0 || static_cast<std::size_t>(needed) > room)
    {
        m_bOverflow = true;
        m_pData[m_nLength] = '\0';
        return;
    }
    m_nLength += static_cast<std::size_t>(needed);
}

TextBuffer& TextBuffer::operator<<(long long value)
{
    char digits[24];
    int n = std::snprintf(digits, sizeof(digits), "%lld", value);
    Append(std::string_view(digits, static_cast<std::size_t>(n)));
    return *this;
}
