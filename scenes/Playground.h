// The learner's play screen and the scan list it hands over to.
#pragma once

namespace sg {
void RegisterPlayground();
void RegisterScanByList(int buildIndex);
}  // namespace sg
