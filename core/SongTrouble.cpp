/*
 * Puts a playback failure into words and posts it under one fixed notice id. A clip reaches Tell
 * directly or through Watch, which looks for a failed load on a source's clip; a path turned down
 * before it became a clip goes to Refused. told_ remembers the last clip reported, so Watch can
 * run every frame and still post once. Clear takes the notice down but leaves told_ alone.
 */
#include "core/SongTrouble.h"

#include <filesystem>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/notices.h"

namespace sg {

namespace {
// What is wrong with the song's file, in the notice's words.
std::string Notice(const std::string& name, eng::SoundTrouble trouble, bool outsideTheFolder = false) {
  const std::string file = name.empty() ? std::string("its file") : "its file \"" + name + "\"";
  // Tested before the trouble, because Refused passes NotAFile along with this flag and those
  // words would be wrong for a regular file.
  if (outsideTheFolder) return "This song can't be played: " + file + " is not in the music folder.";
  switch (trouble) {
    case eng::SoundTrouble::Missing: return "This song can't be played: " + file + " is missing.";
    case eng::SoundTrouble::NotAFile: return "This song can't be played: " + file + " is not a sound file.";
    case eng::SoundTrouble::Unreadable: return "This song can't be played: " + file + " can't be read.";
    case eng::SoundTrouble::Broken: return "This song stopped: " + file + " is damaged.";
    case eng::SoundTrouble::NotSound:
    case eng::SoundTrouble::None: break;
  }
  return "This song can't be played: " + file + " is damaged or not a sound file.";
}
}  // namespace

std::string SongTroubleNotice(const eng::AudioClip& clip) { return Notice(clip.name(), clip.trouble()); }

void SongTroubleReport::Tell(const std::shared_ptr<eng::AudioClip>& clip) {
  // An expired weak pointer locks to null, which never equals the non-null clip, so a new clip is
  // always reported.
  if (!clip || told_.lock() == clip) return;
  told_ = clip;
  eng::Log("No Audio Error");
  const bool decoding = clip->trouble() == eng::SoundTrouble::NotSound || clip->trouble() == eng::SoundTrouble::Broken;
  eng::LogError("The song at file://" + clip->path() + (decoding ? " could not be decoded" : " could not be played") +
                " (" + clip->troubleDetail() + "); nothing plays");
  eng::Notices::Post(kNoticeId, SongTroubleNotice(*clip));
}

void SongTroubleReport::Refused(const std::string& path) {
  told_.reset();
  eng::Log("No Audio Error");
  std::error_code ec;
  // With an error_code a failed lookup comes back in the status instead of throwing. A vanished
  // path then reads as missing, a directory as not a sound file.
  const auto status = std::filesystem::status(path, ec);
  // A regular file refused lies outside the folder (or is named as no picker names one).
  const bool there = std::filesystem::exists(status), regular = std::filesystem::is_regular_file(status);
  eng::Notices::Post(kNoticeId, Notice(std::filesystem::path(path).filename().string(),
                                       there ? eng::SoundTrouble::NotAFile : eng::SoundTrouble::Missing, regular));
}

void SongTroubleReport::Watch(const eng::AudioSource* source) {
  if (source && source->clip() && source->clip()->loadState() == eng::AudioClip::LoadState::Failed &&
      told_.lock() != source->clip())
    Tell(source->clip());
}

void SongTroubleReport::Clear() { eng::Notices::Clear(kNoticeId); }

}  // namespace sg
