#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

// A zero-terminated text of a fixed width N, as the protocol records store
// their names and values: it holds at most N-1 characters. Every store is
// bounded; Assign cuts what does not fit, TryAssign refuses it.
template <std::size_t N>
class FixedText
{
    static_assert(N >= 1, "room for the terminator");

public:
    static constexpr std::size_t kWidth = N;
    static constexpr std::size_t kMaxLength = N - 1;

    FixedText() = default;
    FixedText(std::string_view text) { Assign(text); }  // NOLINT: implicit by design

    FixedText& operator=(std::string_view text)
    {
        Assign(text);
        return *this;
    }

    void Assign(std::string_view text)
    {
        std::size_t n = text.size() < kMaxLength ? text.size() : kMaxLength;
        if (n)
            std::memcpy(m_szText, text.data(), n);
        m_szText[n] = '\0';
    }

    // Stores the text only when it fits whole.
    bool TryAssign(std::string_view text)
    {
        if (text.size() > kMaxLength)
            return false;
        Assign(text);
        return true;
    }

    void Clear() { m_szText[0] = '\0'; }
    bool empty() const { return m_szText[0] == '\0'; }
    std::size_t size() const { return std::strlen(m_szText); }
    const char* c_str() const { return m_szText; }
    std::string str() const { return m_szText; }
    std::string_view view() const { return m_szText; }
    operator std::string_view() const { return m_szText; }  // NOLINT: implicit by design

    friend bool operator==(const FixedText& a, const FixedText& b) { return a.view() == b.view(); }
    friend bool operator!=(const FixedText& a, const FixedText& b) { return !(a == b); }
    friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }
    friend bool operator!=(const FixedText& a, std::string_view b) { return a.view() != b; }

private:
    char m_szText[N] = {};
};
