#pragma once

#include "ProfileStore.h"

// INI files through the system's private-profile functions, read into buffers
// that grow until the value fits. A write makes the file's folder when it is
// missing (one level: the configuration's "config" folder).
class PrivateProfile : public ProfileStore
{
public:
    std::string ReadProfileValue(std::string_view section, std::string_view key, std::string_view defaultValue,
                                 const std::string& file) override;
    [[nodiscard]] bool WriteProfileValue(std::string_view section, std::string_view key, std::string_view value,
                                          const std::string& file) override;
};
