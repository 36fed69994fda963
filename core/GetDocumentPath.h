// The documents folder: the root under which the app keeps its own folders and files.
#pragma once
#include <string>

namespace sg {

class GetDocumentPath {
 public:
  static inline std::string path;  // the folder computed last
  // The persistent-data folder's parent, without a trailing '/'.
  static std::string GetiPhoneDocumentsPath();
  // The same parent followed by "/Raw"; nothing in the app calls it.
  static std::string GetiPhoneRawPath();
};

}  // namespace sg
