/*
 * Builds the entries of a folder list from one directory and finds the folder above it. Names that
 * begin with a dot are dropped, and the rest are told apart by what they lead to once links are
 * followed, then checked against the folder they must stay within. Folders and files are gathered
 * apart, so each group is sorted by title and the folders come first.
 */
#include "library/device/FolderList.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/log.h"
#include "library/SongSlots.h"
#include "library/device/SafePath.h"

namespace sg {

namespace fs = std::filesystem;

// The part after the last dot is lowercased before comparing, so `extensions` must hold lowercase
// words without the dot: "Cover.JPG" matches "jpg". A name whose only dot comes first, such as
// ".jpg", has no extension.
bool HasExtension(std::string_view fileName, std::span<const std::string_view> extensions) {
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  const std::string_view ext = fileName.substr(dot + 1);
  for (std::string_view want : extensions) {
    if (want.size() != ext.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < ext.size() && same; ++i)
      same = static_cast<char>(std::tolower(static_cast<unsigned char>(ext[i]))) == want[i];
    if (same) return true;
  }
  return false;
}

std::vector<FolderEntry> ListFolder(const std::string& dir, std::span<const std::string_view> extensions,
                                    const std::string& root) {
  // With an empty `root` the listed folder itself is the limit for links.
  const std::string& within = root.empty() ? dir : root;
  std::vector<FolderEntry> folders, files;
  std::error_code ec;
  // With this option a folder that permissions keep closed gives an empty list and no error, so no
  // warning is logged for it.
  fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
  if (ec) {
    eng::LogWarning("Folder " + dir + " cannot be read: " + ec.message());
    return {};
  }
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) {
      eng::LogWarning("Folder " + dir + " could not be read to its end: " + ec.message());
      break;
    }
    std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    std::error_code typeErr;
    // Links are followed, and listed only where a pick of them would be taken.
    const fs::file_status st = fs::status(it->path(), typeErr);
    if (typeErr) continue;
    std::string path = it->path().string();
    std::string why;
    if (fs::is_directory(st)) {
      if (IsFolderWithin(within, path)) folders.push_back({std::move(name), std::move(path), true});
      else eng::LogWarning("The folder list leaves out " + path + ": it leads outside " + within);
    } else if (HasExtension(name, extensions)) {
      if (IsPickableFile(within, path, &why)) files.push_back({std::move(name), std::move(path), false});
      else eng::LogWarning("The folder list leaves out " + path + ": it " + why);
    }
  }
  auto byName = [](const FolderEntry& a, const FolderEntry& b) { return TitleLess(a.name, b.name); };
  std::stable_sort(folders.begin(), folders.end(), byName);
  std::stable_sort(files.begin(), files.end(), byName);
  folders.insert(folders.end(), std::make_move_iterator(files.begin()), std::make_move_iterator(files.end()));
  return folders;
}

// Works on the text alone, not on the disk: "a/b/../c" becomes "a/c" and gives "a". A single name
// such as "a" has no parent in its text and comes back unchanged, and "/" gives "/".
std::string ParentFolder(const std::string& dir) {
  fs::path p = fs::path(dir).lexically_normal();
  if (p.has_filename() == false && p.has_parent_path()) p = p.parent_path();  // "a/b/" -> "a/b"
  fs::path parent = p.parent_path();
  return parent.empty() ? dir : parent.string();
}

}  // namespace sg
