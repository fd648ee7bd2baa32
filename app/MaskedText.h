#pragma once

#include <string>
#include <string_view>

// Reading the texts of the masked edits and masked grid items: a mask shows
// '_' in every place the user has not filled, and hexadecimal entries carry a
// fixed "0x" in front.

constexpr char kPromptChar = '_';

// True when nothing was typed: the text is empty or begins with the prompt.
bool IsUntouched(std::string_view text);
// True when no digit follows the "0x" of a hexadecimal entry: the text is
// shorter than three characters or its third character is the prompt.
bool HasNoHexDigit(std::string_view text);
// The text without its trailing prompt characters.
std::string_view CutPrompt(std::string_view text);

// The digits of a hexadecimal text: without a leading "0x" or "0X" when there
// is one, the whole text otherwise.
std::string_view HexDigits(std::string_view text);
// True when both texts name the same hexadecimal value: digits only, at least
// one, compared by value whatever their count (leading zeros and letter case
// do not count). A text that is no number equals nothing by value.
bool SameHexValue(std::string_view a, std::string_view b);

// True when the text is a decimal number written with digits alone.
bool IsDigitsOnly(std::string_view text);

// The decimal value of a text as the dialogs read numbers: leading blanks, a
// sign and the digits up to the first other character; 0 when there is no
// digit. Values beyond the range of long long are held at its ends.
long long DecimalNumber(std::string_view text);

// Comparison of ASCII texts ignoring letter case.
bool EqualNoCase(std::string_view a, std::string_view b);
