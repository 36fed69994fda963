/*
 * The labels take the title once in Start. The buttons react to "FingerEnd", and two of them then
 * swap a pair of stop objects, showing one and hiding the other. PlayMusicButtonChoose also
 * follows the chosen track in Update, so a press logs the track last read there.
 */
#include "library/SongNameLabels.h"

#include "core/GameManager.h"
#include "core/SongTitle.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/render.h"

namespace sg {

using eng::Prefs;
using eng::Str;

namespace {
void SetActive(const eng::Ref<eng::GameObject>& o, bool on) {
  if (auto* g = o.get()) g->SetActive(on);
}
}  // namespace

// [SECTION] Labels

void SongNameForGUI::Start() {
  songNameForGUI = GameManager::ChosenSongTitle();
  // Exactly 30 characters is not yet long; 31 is.
  useBigGUI = SongTitle::CharacterCount(songNameForGUI) > kLongTitleCharacters;
  if (selectedSongText) selectedSongText->text = songNameForGUI;
}

void SongNameLabel::Start() {
  songName = GameManager::ChosenSongTitle();
  if (auto* mesh = gameObject().GetComponent<eng::TextMesh>()) mesh->text = songName;
}

// [SECTION] Play buttons

std::span<const eng::MessageEntry> PlayMusicButton::Messages() const {
  static constexpr eng::MessageEntry t[] = {eng::On<&PlayMusicButton::FingerEnd>("FingerEnd")};
  return t;
}

void PlayMusicButton::Start() {
  // Nothing in the app writes "CustomSongSelected": the label stays empty without it.
  if (Prefs::HasKey("CustomSongSelected")) {
    customSongSelected = Prefs::GetInt("CustomSongSelected");
    songName = Prefs::GetString("CustomSong" + Str(customSongSelected) + "Name");
    songTitle = Prefs::GetString("CustomSong" + Str(customSongSelected) + "Title");
  }
  // Without the key the field keeps its 0.
  if (Prefs::HasKey("CustomSongTotal")) customSongTotal = Prefs::GetInt("CustomSongTotal");
}

eng::Rect PlayMusicButton::TitleRect(int screenWidth) {
  // The division is done in whole numbers before the cast: a width of 1025 gives 512 - 60 = 452.
  return {static_cast<float>(screenWidth / 2 - 60), 260, 512, 30};
}

void PlayMusicButton::OnGUI() {
  eng::Gui::SetSkin(guiSkin.get());
  eng::Gui::Label(TitleRect(eng::Gui::screenWidth()), songTitle, "SongTitleBlue");
}

std::span<const eng::MessageEntry> PlayMusicButton2::Messages() const {
  static constexpr eng::MessageEntry t[] = {eng::On<&PlayMusicButton2::FingerEnd>("FingerEnd")};
  return t;
}

void PlayMusicButton2::Start() {
  songName = Prefs::GetString("MediaPickerName");
  songTitle = Prefs::GetString("MediaPickerTitle");
}

void PlayMusicButton2::PlayMusic() {
  eng::Log("songName: " + songName);
  SetActive(theStopButton, true);
  SetActive(hideStop, false);
}

std::span<const eng::MessageEntry> PlayMusicButtonChoose::Messages() const {
  static constexpr eng::MessageEntry t[] = {eng::On<&PlayMusicButtonChoose::FingerEnd>("FingerEnd")};
  return t;
}

void PlayMusicButtonChoose::Update() {
  // While the key is missing, the track and name read last are kept.
  if (!Prefs::HasKey("ChoosenTrack")) return;
  const int now = Prefs::GetInt("ChoosenTrack");
  // read_ is needed because track starts at 0: a stored 0 would otherwise look unchanged and its
  // name would never be read. A name rewritten under the same track number is not picked up until
  // the number changes.
  if (read_ && now == track) return;  // an idle frame reads one number and builds no text
  track = now;
  read_ = true;
  customSongToPlay = Prefs::GetString("CustomSong" + Str(track) + "Name");
}

void PlayMusicButtonChoose::PlayMusic() {
  SetActive(theStopButton, true);
  SetActive(hideStop, false);
  eng::Log("track from PlayMusic = " + Str(track));
}

}  // namespace sg
