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

}  // namespace sg
