/*
 * Reads masked-edit texts. The helpers tell whether anything was typed, cut the trailing prompt
 * characters, strip a 0x prefix, compare hexadecimal values regardless of leading zeros and letter
 * case, and parse decimal numbers, clamping them at the ends of long long. Every text returned is
 * a view into the given text or into a literal, so the caller's text must outlive the result.
 */
#include "MaskedText.h"

#include <climits>

namespace {

// Only ASCII capitals change.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The significant digits of a hexadecimal number (no prefix, no leading
// zeros, "0" for zero); false when the text holds anything but digits.
bool SignificantDigits(std::string_view text, std::string_view& digits)
{
    // For example, "0x00A" gives "00A", then "A", and "0x000" gives "0". A bare "0x" leaves
    // nothing and returns false.
    digits = HexDigits(text);
    if (digits.empty())
        return false;
    for (char c : digits)
        if (!IsHexDigit(c))
            return false;
    std::size_t first = digits.find_first_not_of('0');
    digits = first == std::string_view::npos ? std::string_view("0") : digits.substr(first);
    return true;
}

} // namespace

bool IsUntouched(std::string_view text) { return text.empty() || text[0] == kPromptChar; }

bool HasNoHexDigit(std::string_view text) { return text.size() < 3 || text[2] == kPromptChar; }

std::string_view CutPrompt(std::string_view text)
{
    // For example, "12__" becomes "12", and a text made only of prompts becomes empty.
    std::size_t end = text.find_last_not_of(kPromptChar);
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string_view HexDigits(std::string_view text)
{
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return text.substr(2);
    return text;
}

bool SameHexValue(std::string_view a, std::string_view b)
{
    std::string_view da, db;
    if (!SignificantDigits(a, da) || !SignificantDigits(b, db))
        return false;
    return EqualNoCase(da, db);
}

bool IsDigitsOnly(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

long long DecimalNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    {
        int digit = text[i] - '0';
        // Checks before value * 10 + digit could pass LLONG_MAX. The value is then held at the end
        // that matches the sign.
        if (value > (LLONG_MAX - digit) / 10)
            return negative ? LLONG_MIN : LLONG_MAX;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}
