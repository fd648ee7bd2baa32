#pragma once

#include <string>
#include <string_view>

// Reading and writing keys of INI files by section, in the manner of the
// system's private-profile functions: every call names the file, section and
// key names compare without regard to case, and a missing file, section or
// key reads as the default. Values are returned whole, however long.
class ProfileStore
{
public:
    virtual ~ProfileStore() = default;

    virtual std::string ReadProfileValue(std::string_view section, std::string_view key,
                                         std::string_view defaultValue, const std::string& file) = 0;
    // Writes the whole value, adding the section or key when missing; false
    // when the file cannot be written.
    [[nodiscard]] virtual bool WriteProfileValue(std::string_view section, std::string_view key,
                                                  std::string_view value, const std::string& file) = 0;
};
