/*
 * Parses and edits INI text in memory, and reads or writes a named file through it. LineAt splits
 * the text into lines and drops a trailing '\r'. A "[name]" heading switches whether the lines
 * that follow belong to the wanted section, and "key=value" lines inside it are matched; section
 * and key names compare without regard to case. FindIniValue returns the first matching value.
 * SetIniValue rebuilds the text with one line replaced or inserted, using "\r\n" for what it adds.
 * The IniFile methods read the whole file, capped at kMaxIniSize, and a write goes to a file
 * beside it that is then renamed over the original.
 */
#include "IniFile.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Narrows the view rather than copying, so the result points into the caller's buffer: "  a b \t"
// gives "a b".
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// Lengths must match before any byte is compared, so "Main" matches "MAIN" but "Main " does not;
// callers trim names first.
bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// One line of the text without its line end, and where the next one starts.
struct Line
{
    std::string_view text;
    std::size_t begin = 0;
    std::size_t next = 0;
};

// begin must be a line start inside text. next is one past the '\n', or text.size() on the last
// line, so the callers' loops always advance. For "a\r\nb", begin 0 gives "a" with next 3, and
// begin 3 gives "b" with next 4.
Line LineAt(std::string_view text, std::size_t begin)
{
    std::size_t end = text.find('\n', begin);
    Line line;
    line.begin = begin;
    line.next = end == std::string_view::npos ? text.size() : end + 1;
    line.text = text.substr(begin, (end == std::string_view::npos ? text.size() : end) - begin);
    if (!line.text.empty() && line.text.back() == '\r')
        line.text.remove_suffix(1);
    return line;
}

// The section's name when the line is a section heading.
bool SectionHeading(std::string_view line, std::string_view& name)
{
    line = Trim(line);
    // Only the first ']' counts and anything after it is ignored, so "[Main] x" names "Main" and
    // "[]" names the empty section; "[abc" without ']' is not a heading.
    if (line.size() < 2 || line.front() != '[')
        return false;
    std::size_t close = line.find(']');
    if (close == std::string_view::npos)
        return false;
    name = Trim(line.substr(1, close - 1));
    return true;
}

bool KeyLine(std::string_view line, std::string_view& key, std::string_view& value)
{
    // Splits at the first '=', so the value may hold more: "a=b=c" gives key "a" and value "b=c".
    std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return false;
    key = Trim(line.substr(0, equals));
    value = Trim(line.substr(equals + 1));
    return true;
}

std::string_view Unquoted(std::string_view value)
{
    // Removes one pair of matching quotes only: "'x'" gives x, while "'x\"" and a lone quote stay
    // as they are.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// A configuration file is a few lines; one past this size is damaged.
constexpr std::streamoff kMaxIniSize = 1 << 20;

enum class FileRead { Missing, Read, TooLarge };

// Opening at the end lets tellg give the size. A file that cannot be opened counts as Missing; a
// size of -1 or over 1 MiB counts as TooLarge. Binary mode keeps "\r\n" for LineAt to handle.
FileRead ReadWholeFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return FileRead::Missing;
    std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxIniSize)
        return FileRead::TooLarge;
    in.seekg(0);
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return FileRead::Read;
}

}  // namespace

// Keys before any heading never match. A section whose heading appears again is searched in each
// part, and the first match wins.
std::string FindIniValue(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view defaultValue)
{
    bool inSection = false;
    for (std::size_t at = 0; at < text.size();)
    {
        Line line = LineAt(text, at);
        at = line.next;
        std::string_view name, lineKey, value;
        if (SectionHeading(line.text, name))
            inSection = SameName(name, section);
        else if (inSection && KeyLine(line.text, lineKey, value) && SameName(lineKey, key))
            return std::string(Unquoted(value));
    }
    return std::string(defaultValue);
}

std::string SetIniValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value)
{
    // The key and value are written as given, not trimmed or quoted.
    const std::string newLine = std::string(key) + "=" + std::string(value) + "\r\n";
    bool inSection = false;
    // Moves to one past the heading, or past the section's last non-blank line, so trailing blank
    // lines stay after an added key. In "[A]\r\nx=1\r\n\r\n[B]\r\n", setting y in A gives 10,
    // which places "y=2\r\n" after "x=1\r\n".
    std::size_t sectionEnd = std::string_view::npos;  // where a new key of the section goes
    for (std::size_t at = 0; at < text.size();)
    {
        Line line = LineAt(text, at);
        at = line.next;
        std::string_view name, lineKey, lineValue;
        if (SectionHeading(line.text, name))
        {
            inSection = SameName(name, section);
            if (inSection)
                sectionEnd = line.next;
            continue;
        }
        if (!inSection)
            continue;
        if (KeyLine(line.text, lineKey, lineValue) && SameName(lineKey, key))
            return std::string(text.substr(0, line.begin)) + newLine + std::string(text.substr(line.next));
        if (!Trim(line.text).empty())
            sectionEnd = line.next;
    }
    std::string result(text);
    if (sectionEnd != std::string_view::npos)
    {
        // The section's last line may lack a line end when it ends the file.
        std::string before(text.substr(0, sectionEnd));
        // For "[A]\r\nx=1", sectionEnd is 9, the text's size, so "\r\n" goes in before the new
        // line.
        if (!before.empty() && before.back() != '\n')
            before += "\r\n";
        return before + newLine + std::string(text.substr(sectionEnd));
    }
    // With no such section, a heading is appended. Empty text gives "[section]\r\nkey=value\r\n".
    if (!result.empty() && result.back() != '\n')
        result += "\r\n";
    return result + "[" + std::string(section) + "]\r\n" + newLine;
}

// A missing or oversized file gives the default, as a missing key does.
std::string IniFile::ReadProfileValue(std::string_view section, std::string_view key, std::string_view defaultValue,
                                      const std::string& file)
{
    std::string text;
    if (ReadWholeFile(file, text) != FileRead::Read)
        return std::string(defaultValue);
    return FindIniValue(text, section, key, defaultValue);
}

bool IniFile::WriteProfileValue(std::string_view section, std::string_view key, std::string_view value,
                                 const std::string& file)
{
    // A line end inside a value would break the file apart.
    if (value.find_first_of("\r\n") != std::string_view::npos)
        return false;
    // A damaged file is left as it is rather than replaced by one key.
    std::string text;
    // A missing file leaves text empty, so a new file holding just this section is written.
    if (ReadWholeFile(file, text) == FileRead::TooLarge)
        return false;
    const std::string temporary = file + ".new";
    {
        // The inner scope closes the stream before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out << SetIniValue(text, section, key, value);
        if (!out.flush())
            return false;
    }
    // Replaces an existing file on every system (std::rename does not on Windows).
    std::error_code error;
    // On failure the temporary file is removed and the original file is left untouched.
    std::filesystem::rename(temporary, file, error);
    if (error)
        std::remove(temporary.c_str());
    return !error;
}
