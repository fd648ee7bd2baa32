#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <type_traits>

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
    // One whole line of generated C: `depth` tabs, the text and CR LF, the
    // line end of every generated file. The line goes in whole or not at all.
    void Line(int depth, std::string_view text);
    // An empty line.
    void Line() { Line(0, {}); }

    // Stream form for the generators, which build a line from many pieces.
    TextBuffer& operator<<(std::string_view text)
    {
        Append(text);
        return *this;
    }
    // A character is appended as itself.
    TextBuffer& operator<<(char c)
    {
        Append(std::string_view(&c, 1));
        return *this;
    }
    // Integers of every other type are written in decimal.
    template <class Integer, std::enable_if_t<std::is_integral_v<Integer> && !std::is_same_v<Integer, char> &&
                                                  !std::is_same_v<Integer, bool>,
                                              int> = 0>
    TextBuffer& operator<<(Integer value)
    {
        AppendDecimal(static_cast<long long>(value));
        return *this;
    }

    const char* Text() const { return m_pData.get(); }
    std::string_view View() const { return {m_pData.get(), m_nLength}; }
    std::size_t Length() const { return m_nLength; }
    bool Overflowed() const { return m_bOverflow; }

private:
    void AppendDecimal(long long value);

    std::unique_ptr<char[]> m_pData;
    std::size_t m_nCapacity = 0;
    std::size_t m_nLength = 0;
    bool m_bOverflow = false;
};
