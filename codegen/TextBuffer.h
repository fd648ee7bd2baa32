#pragma once

#include <cstdarg>
#include <cstddef>
#include <memory>
#include <string_view>

// A fixed-capacity text buffer that generated files are appended to. It keeps
// its length, so appending costs only what is appended, and it never writes
// past its capacity: text that does not fit sets the overflow flag, which the
// generation run reports as a failure. The text stays zero-terminated.
class TextBuffer
{
public:
    explicit TextBuffer(std::size_t capacity);

    void Clear();
    void Append(std::string_view text);
    // Appends the text followed by CR LF, the line end of every generated file.
    void AppendLine(std::string_view text = {});
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormatV(const char* format, va_list args);

    // Stream form for the generators, which build a line from many pieces.
    TextBuffer& operator<<(std::string_view text)
    {
        Append(text);
        return *this;
    }
    // Integers are written in decimal.
    TextBuffer& operator<<(long long value);

    const char* Text() const { return m_pData.get(); }
    std::string_view View() const { return {m_pData.get(), m_nLength}; }
    std::size_t Length() const { return m_nLength; }
    // Bytes of text that fit; one more byte holds the terminator.
    std::size_t Capacity() const { return m_nCapacity; }
    bool Overflowed() const { return m_bOverflow; }

private:
    std::unique_ptr<char[]> m_pData;
    std::size_t m_nCapacity = 0;
    std::size_t m_nLength = 0;
    bool m_bOverflow = false;
};
