#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// A zero-terminated text of width N, as the protocol records keep their names
// and values: it holds at most N-1 characters and ends at its first zero
// byte. Every store is bounded; Assign cuts what does not fit, TryAssign
// refuses it.
//
// The text is kept by its length, not in N bytes: the object is 16 bytes,
// holding up to 15 characters in place and a longer text in a block of its
// own, so a design of many fields holds about what its texts need. The
// bytes need no alignment (the block's address is copied in and out), so an
// integer beside a text in a record takes no padding.
template <std::size_t N>
class BoundedText
{
    static_assert(N >= 1, "room for the terminator");
    static_assert(N - 1 <= UINT32_MAX, "lengths are kept in 32 bits");

public:
    static constexpr std::size_t kWidth = N;
    static constexpr std::size_t kMaxLength = N - 1;

    BoundedText() noexcept { SetInline(0); }
    BoundedText(std::string_view text) : BoundedText() { Assign(text); }  // NOLINT: implicit by design
    BoundedText(const BoundedText& other) : BoundedText() { Assign(other.view()); }
    BoundedText(BoundedText&& other) noexcept { TakeFrom(other); }
    ~BoundedText() { delete[] Heap(); }

    BoundedText& operator=(const BoundedText& other)
    {
        if (this != &other)
            Assign(other.view());
        return *this;
    }
    BoundedText& operator=(BoundedText&& other) noexcept
    {
        if (this != &other)
        {
            delete[] Heap();
            TakeFrom(other);
        }
        return *this;
    }
    BoundedText& operator=(std::string_view text)
    {
        Assign(text);
        return *this;
    }

    // The text may be a part of this one's own.
    void Assign(std::string_view text)
    {
        std::size_t n = text.size() < kMaxLength ? text.size() : kMaxLength;
        if (const void* zero = n ? std::memchr(text.data(), '\0', n) : nullptr)
            n = static_cast<std::size_t>(static_cast<const char*>(zero) - text.data());
        char* old = Heap();
        if (n <= kInlineLength)
        {
            if (n)
                std::memmove(m_bytes, text.data(), n);
            SetInline(n);
        }
        else
        {
            char* block = new char[n + 1];
            std::memcpy(block, text.data(), n);
            block[n] = '\0';
            auto length = static_cast<std::uint32_t>(n);
            std::memcpy(m_bytes, &block, sizeof block);
            std::memcpy(m_bytes + sizeof block, &length, sizeof length);
            m_bytes[kTag] = kHeapTag;
        }
        delete[] old;
    }

    // Stores the text only when it fits whole.
    bool TryAssign(std::string_view text)
    {
        if (text.size() > kMaxLength)
            return false;
        Assign(text);
        return true;
    }

    void Clear() { Assign({}); }
    bool empty() const { return size() == 0; }
    std::size_t size() const
    {
        if (!IsHeap())
            return kInlineLength - m_bytes[kTag];
        std::uint32_t length;
        std::memcpy(&length, m_bytes + sizeof(char*), sizeof length);
        return length;
    }
    const char* c_str() const
    {
        if (char* block = Heap())
            return block;
        return reinterpret_cast<const char*>(m_bytes);
    }
    std::string str() const { return std::string(view()); }
    std::string_view view() const { return std::string_view(c_str(), size()); }
    operator std::string_view() const { return view(); }  // NOLINT: implicit by design

    friend bool operator==(const BoundedText& a, const BoundedText& b) { return a.view() == b.view(); }
    friend bool operator!=(const BoundedText& a, const BoundedText& b) { return !(a == b); }
    friend bool operator==(const BoundedText& a, std::string_view b) { return a.view() == b; }
    friend bool operator!=(const BoundedText& a, std::string_view b) { return a.view() != b; }

private:
    // The last byte tells the two forms apart: in place it is 15 minus the
    // length, so a text of 15 characters ends on it as its terminator; a
    // text in its own block has the tag there, the block's address in the
    // first bytes and the length after it.
    static constexpr std::size_t kSize = 16;
    static constexpr std::size_t kTag = kSize - 1;
    static constexpr std::size_t kInlineLength = kSize - 1;
    static constexpr unsigned char kHeapTag = 0xFF;

    bool IsHeap() const { return m_bytes[kTag] == kHeapTag; }
    char* Heap() const
    {
        if (!IsHeap())
            return nullptr;
        char* block;
        std::memcpy(&block, m_bytes, sizeof block);
        return block;
    }
    void SetInline(std::size_t length)
    {
        m_bytes[length] = 0;
        m_bytes[kTag] = static_cast<unsigned char>(kInlineLength - length);
    }
    void TakeFrom(BoundedText& other) noexcept
    {
        std::memcpy(m_bytes, other.m_bytes, kSize);
        other.SetInline(0);
    }

    unsigned char m_bytes[kSize];
};
