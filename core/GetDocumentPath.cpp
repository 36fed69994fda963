/*
 * Derives folder paths by cutting the last element off the platform's own paths.
 */
#include "core/GetDocumentPath.h"

#include "engine/platform.h"

namespace sg {

// "/a/b" gives "/a", while "/a/b/" loses only its final slash. Text without a slash comes back
// unchanged.
static std::string CutLastElement(const std::string& p) {
  auto slash = p.find_last_of('/');
  return slash == std::string::npos ? p : p.substr(0, slash);
}

std::string GetDocumentPath::GetiPhoneDocumentsPath() {
  if (eng::Platform::isEditor()) {
    path = CutLastElement(eng::Platform::assetPath()) + "/Library";
  } else {
    path = CutLastElement(eng::Platform::persistentDataPath());
  }
  return path;
}

std::string GetDocumentPath::GetiPhoneRawPath() { return CutLastElement(eng::Platform::persistentDataPath()) + "/Raw"; }

}  // namespace sg
