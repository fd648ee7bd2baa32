/*
 * Builds a child path from a folder, adding a separator only when the folder lacks a trailing one.
 */
#include "FileOperations.h"

std::string ChildPath(std::string_view folder, std::string_view name)
{
    std::string path(folder);
    if (!path.empty() && path.back() != '\\' && path.back() != '/')
        path += path.find('\\') == std::string::npos && path.find('/') != std::string::npos ? '/' : '\\';
    path += name;
    return path;
}
