#pragma once

#include "ProfileStore.h"

#include <string>
#include <string_view>

// A small INI reader and writer over plain files, for builds without the
// system's private-profile functions. A write keeps every other line of the
// file as it was and replaces the file in one step (a file beside it, then a
// rename).
class IniFile : public ProfileStore
{
public:
    std::string ReadProfileValue(std::string_view section, std::string_view key, std::string_view defaultValue,
                                 const std::string& file) override;
    [[nodiscard]] bool WriteProfileValue(std::string_view section, std::string_view key, std::string_view value,
                                          const std::string& file) override;
};

// The value of the key in the INI text, or the default. Blanks around names
// and values are dropped, and so is one pair of quotes around a value.
std::string FindIniValue(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view defaultValue);
// The INI text with the key set to the value: its line replaced, or added at
// the end of the section, or a new section added at the end.
std::string SetIniValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value);
