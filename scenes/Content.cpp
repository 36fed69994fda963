/*
 * Loads the app's sounds on first use and builds objects that several screens share. PresetSongs,
 * ClickSound and MenuMusic go through LoadContent, which returns at once while the asset folder is
 * the one last loaded; ForgetContent clears that mark. AddGameManager takes its songs from the
 * same list as PresetTitles, so track numbers and titles agree. The two notice builders share
 * AddNoticeLines and differ in where the lines stand and how wide they run.
 */
#include "scenes/Content.h"

#include <fstream>
#include <string>

#include "controls/ButtonArt.h"
#include "core/GameManager.h"
#include "core/NoticeBoard.h"
#include "core/SongTrouble.h"
#include "core/input/FingerManager.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/render.h"
#include "scenes/ScreenParts.h"

// Index:
// [SECTION] Songs and clips
// [SECTION] The game manager and the camera
// [SECTION] Notices

namespace sg {
namespace {
std::string g_loadedFrom;
std::vector<std::shared_ptr<eng::AudioClip>> g_songs;
std::shared_ptr<eng::AudioClip> g_click;
std::shared_ptr<eng::AudioClip> g_menu;

// [SECTION] Songs and clips

void LoadContent() {
  std::string dir = eng::Platform::assetPath() + "/audio";
  if (g_loadedFrom == dir) return;
  // Set before the reading, so a list that cannot be opened is not tried again at each call, only
  // after ForgetContent or when the folder changes.
  g_loadedFrom = dir;
  g_songs.clear();
  std::ifstream list(dir + "/songs.txt");
  if (!list) { eng::LogError("No preset songs: " + dir + "/songs.txt cannot be read"); }
  std::string line;
  int lineNo = 0;
  while (std::getline(list, line)) {
    ++lineNo;
    if (line.empty()) continue;
    // NN|Title|file
    auto a = line.find('|');
    // A missing first bar makes b npos too, so the one test below catches both cases. For
    // 01|Tune|tune.ogg, a is 2 and b is 7: the title is the 4 characters from 3, and the file name
    // starts at 8. The number before the first bar is not read; a song's track is its place among
    // the accepted lines.
    auto b = a == std::string::npos ? a : line.find('|', a + 1);
    if (b == std::string::npos) {
      eng::LogError(dir + "/songs.txt line " + std::to_string(lineNo) + " is not 'NN|Title|file'; skipped");
      continue;
    }
    std::string file = line.substr(b + 1);
    if (file.find('/') != std::string::npos) {
      eng::LogError(dir + "/songs.txt line " + std::to_string(lineNo) + " names a file outside the folder; skipped");
      continue;
    }
    g_songs.push_back(eng::AudioClip::FromFile(dir + "/" + file, line.substr(a + 1, b - a - 1)));
  }
  if (g_songs.size() != 24 && list) {
    eng::LogError("Expected 24 preset songs in " + dir + "/songs.txt, found " + std::to_string(g_songs.size()));
  }
  g_click = eng::AudioClip::FromFile(dir + "/click.ogg", "click");
  g_click->Preload();
  g_menu = eng::AudioClip::FromFile(dir + "/menu.ogg", "menu", eng::AudioClip::LoadType::Decoded);
}
}  // namespace

// Callers that still hold a clip keep it alive through their shared_ptr, but a reference got from
// PresetSongs sees its list become empty.
void ForgetContent() {
  g_loadedFrom.clear();
  g_songs.clear();
  g_click.reset();
  g_menu.reset();
}

const std::vector<std::shared_ptr<eng::AudioClip>>& PresetSongs() {
  LoadContent();
  return g_songs;
}

std::array<std::string, 24> PresetTitles() {
  std::array<std::string, 24> titles{};
  const auto& clips = PresetSongs();
  // Both bounds count: with 20 clips the last four titles stay empty, and clips past the 24th are
  // left out.
  for (std::size_t k = 0; k < titles.size() && k < clips.size(); ++k)
    if (clips[k]) titles[k] = clips[k]->name();
  return titles;
}

std::shared_ptr<eng::AudioClip> ClickSound() {
  LoadContent();
  return g_click;
}

std::shared_ptr<eng::AudioClip> MenuMusic() {
  LoadContent();
  return g_menu;
}

// [SECTION] The game manager and the camera

GameManager& AddGameManager(eng::Scene& s, int gameMode) {
  eng::GameObject& o = s.CreateObject("GameManager");
  o.AddComponent<eng::AudioSource>();
  GameManager& gm = o.AddComponent<GameManager>();
  gm.gameMode = static_cast<GameManager::GAME_MODE>(gameMode);
  gm.audioClips = PresetSongs();
  return gm;
}

void AddCameraAndBackground(eng::Scene& s, const char* artFile) {
  eng::GameObject& cam = s.CreateObject("Main Camera");
  cam.transform().localPosition = {512, 384, -10};
  cam.AddComponent<eng::Camera>();
  cam.AddComponent<FingerManager>();

  AddPicture(s, "Background", eng::Texture::Load(ArtPath(artFile)),
             {static_cast<float>(eng::Platform::kScreenWidth), static_cast<float>(eng::Platform::kScreenHeight)},
             {512, 384, 100});  // behind everything
}

// [SECTION] Notices

namespace {
// "Notices" and its three lines, each on its plate, the first at `firstLine`, the next
// `lineStep` above it; touches pass through them all.
NoticeBoard& AddNoticeLines(eng::Scene& s, eng::Vec2 firstLine, float lineStep, bool leftAligned, int fontSize,
                            float maxWidth) {
  constexpr int kLines = 3;
  constexpr float kZ = -9;  // in front of everything but the camera
  eng::GameObject& o = s.CreateObject("Notices");
  o.layer = eng::Layers::IgnoreRaycast;
  auto& board = o.AddComponent<NoticeBoard>();
  for (int i = 0; i < kLines; ++i) {
    float y = firstLine.y + lineStep * static_cast<float>(i);
    eng::GameObject& plate = s.CreateObject("NoticePlate" + std::to_string(i + 1), &o);
    plate.layer = eng::Layers::IgnoreRaycast;
    auto& quad = plate.AddComponent<eng::MeshRenderer>();
    quad.material.color = {0.1f, 0.08f, 0.25f, 0.85f};
    plate.transform().localPosition = {firstLine.x, y, kZ + 1};
    eng::TextMesh& t =
        AddText(s, "Notice" + std::to_string(i + 1), "", {firstLine.x, y, kZ}, fontSize, {1.0f, 0.93f, 0.55f, 1}, &o);
    t.anchor = leftAligned ? eng::TextMesh::Anchor::MiddleLeft : eng::TextMesh::Anchor::MiddleCenter;
    t.maxWidth = maxWidth;
    // Lines and plates grow together, so the same index in both belongs to one notice.
    board.lines.push_back(&t);
    board.plates.push_back(&quad);
  }
  return board;
}
}  // namespace

void AddNoticeBoard(eng::Scene& s, eng::Vec2 firstLine, bool leftAligned, int fontSize) {
  // At size 20 the lines are 36 apart. A left-aligned line may run to x 1000, so one that starts
  // at 112 gets a width of 888.
  AddNoticeLines(s, firstLine, static_cast<float>(fontSize) * 1.8f, leftAligned, fontSize,
                 leftAligned ? 1000 - firstLine.x : 1000);
}

void AddNoticeBox(eng::Scene& s, eng::Rect box, bool fromTop) {
  constexpr int kLetters = 18;
  // The step of 0 puts all three lines on one point, the middle of the box's lower edge: a box at
  // 112, 134 that is 800 wide gives 512, 134. The board gets the box and the direction below to
  // work with.
  NoticeBoard& board = AddNoticeLines(s, {box.x + box.width / 2, box.y}, 0, false, kLetters, box.width);
  board.box = box;
  board.fromTop = fromTop;
  board.fontSize = kLetters;
  board.lead = SongTroubleReport::kNoticeId;
}

}  // namespace sg
