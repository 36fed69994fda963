// Names that come from outside (a stored preference, a picker's answer, a ZIP entry)
// joined to the folder they belong in, never leading out of it.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace sg {

// The path of `name` inside `folder`, or none when the name is empty, absolute ("/..."
// or "\\..."), holds a ".." step, or lands outside the folder once links and dots are
// resolved. Backslashes count as "/" first; a ":" is an ordinary character.
std::optional<std::string> PathInside(const std::string& folder, std::string_view name);

// Whether `path` lies inside `folder` (not the folder itself), on their canonical paths,
// backslashes counted as "/".
bool IsInsideFolder(const std::string& folder, const std::string& path);

// The one check of a picked file, for the pickers' lists and for every answer alike:
// `path` is absolute and, as the file system opens it (links followed, a backslash
// being a character of a name), a regular file inside `folder`. False with `why` set
// ("is not in ...", "is not a regular file", ...) otherwise.
bool IsPickableFile(const std::string& folder, const std::string& path, std::string* why = nullptr);

// The same for a folder a picker lists: it exists and lies inside `folder` (not the
// folder itself), links followed, so a link to ".." never opens the folder above.
bool IsFolderWithin(const std::string& folder, const std::string& path);

}  // namespace sg
