// The build list: every screen of the app, by index and name.
#pragma once
#include <filesystem>

namespace sg {
void RegisterScenes();
// At the start of a run that owns its home: finishes or undoes the playlist saves a
// stop cut short and removes the side files older than the run (begun at `runStart`)
// from the app's folders.
void TidyAppFolders(std::filesystem::file_time_type runStart);
// Gives every static of the app and of its runtime the value a new process starts with
// (eng::Engine::ResetStatics, then the app's own). Between Engine::Shutdown and
// Engine::Init: the tests call it before each test, the scripted "restart" between runs.
void ResetStatics();
}  // namespace sg
