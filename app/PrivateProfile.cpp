#include "PrivateProfile.h"

#include <windows.h>

#include <vector>

namespace {

// Values longer than this are not read: far beyond any path.
constexpr DWORD kMaxValueSize = 1u << 20;

}  // namespace

std::string PrivateProfile::ReadProfileValue(std::string_view section, std::string_view key,
                                             std::string_view defaultValue, const std::string& file)
{
    const std::string sectionName(section), keyName(key), fallback(defaultValue);
    for (DWORD size = MAX_PATH;; size *= 2)
    {
        std::vector<char> buffer(size);
        DWORD length = GetPrivateProfileStringA(sectionName.c_str(), keyName.c_str(), fallback.c_str(),
                                                buffer.data(), size, file.c_str());
        // A value cut to fit the buffer comes back as size - 1 characters.
        if (length < size - 1 || size >= kMaxValueSize)
            return std::string(buffer.data(), length);
    }
}

bool PrivateProfile::WriteProfileValue(std::string_view section, std::string_view key, std::string_view value,
                                        const std::string& file)
{
    const std::string sectionName(section), keyName(key), text(value);
    if (text.find_first_of("\r\n") != std::string::npos)
        return false;
    auto write = [&] {
        return WritePrivateProfileStringA(sectionName.c_str(), keyName.c_str(), text.c_str(), file.c_str()) != FALSE;
    };
    if (write())
        return true;
    // The system makes a missing file but not a missing folder.
    const std::string::size_type slash = file.find_last_of("\\/");
    if (slash == std::string::npos || !CreateDirectoryA(file.substr(0, slash).c_str(), nullptr))
        return false;
    return write();
}
