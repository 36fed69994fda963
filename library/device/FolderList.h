// One folder's entries as a file chooser lists them: its subfolders, then the files
// whose extension is one of a set (the songs SDL2_mixer plays, the pictures a picture
// picker takes), each group in the user's culture-aware order. Hidden entries (a name
// starting with ".") and anything unreadable are left out, and so is whatever a picker
// could not take (SafePath.h): a link is listed only when its target lies inside the
// root and is a folder or a regular file.
#pragma once
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sg {

struct FolderEntry {
  std::string name;  // as the file system has it
  std::string path;  // absolute
  bool folder = false;
};

// Extensions without their dot, lower case; a name matches in any case ("Live.MP3").
bool HasExtension(std::string_view fileName, std::span<const std::string_view> extensions);

// The entries of `dir`, empty when it cannot be read (logged once per call); every entry
// passes the pickers' check against `root` (the folder the list never leaves; empty:
// `dir` itself).
std::vector<FolderEntry> ListFolder(const std::string& dir, std::span<const std::string_view> extensions,
                                    const std::string& root = {});

// The folder above `dir`, or `dir` itself at the root.
std::string ParentFolder(const std::string& dir);

}  // namespace sg
