// The build list: every screen of the app, by index and name.
#pragma once

namespace sg {
void RegisterScenes();
}
