// The name rules: a title the teacher typed becomes one file-name component through one
// sanitiser, used alike when a recording or a playlist is written, played and deleted,
// so no title can lead a file outside its folder. Plain strings: no folder is touched.
#pragma once
#include <string>
#include <string_view>

namespace sg {

// The name given to a recording whose typed name is empty.
inline constexpr const char* kDefaultRecordingName = "Cutomsong1";

// A title as one file-name component: control characters (a NUL, a line break) are
// dropped, '/' and '\' become '-', leading and trailing blanks and dots go (so "." and
// ".." are gone), and it is cut to 200 bytes on a character boundary. May be empty.
std::string SafeFileName(std::string_view title);
// The file of a recording titled so: SafeFileName(title), cut further so that the whole
// name stays within the sanitiser's 200 bytes (the default name when nothing is left),
// followed by ".wav". Always passes IsSafeFileName.
std::string RecordingFileName(std::string_view title);
// Whether a stored name is a file name the sanitiser would have made: not empty and
// unchanged by it.
bool IsSafeFileName(std::string_view name);
// Whether a stored recording name is one of the recordings folder's files, as the player
// and the delete take it: a safe file name, or a safe stem of up to 200 bytes followed by
// ".wav" (what earlier runs filed for long titles).
bool IsRecordingFileName(std::string_view name);

}  // namespace sg
