#include "core/SongTrouble.h"

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/notices.h"

namespace sg {

std::string SongTroubleNotice(const eng::AudioClip& clip) {
  const std::string file = clip.name().empty() ? std::string("its file") : "its file \"" + clip.name() + "\"";
  switch (clip.trouble()) {
    case eng::SoundTrouble::Missing: return "This song can't be played: " + file + " is missing.";
    case eng::SoundTrouble::NotAFile: return "This song can't be played: " + file + " is not a sound file.";
    case eng::SoundTrouble::Unreadable: return "This song can't be played: " + file + " can't be read.";
    case eng::SoundTrouble::Broken: return "This song stopped: " + file + " is damaged.";
    case eng::SoundTrouble::NotSound:
    case eng::SoundTrouble::None: break;
  }
  return "This song can't be played: " + file + " is damaged or not a sound file.";
}

void SongTroubleReport::Tell(const std::shared_ptr<eng::AudioClip>& clip) {
  if (!clip || told_.lock() == clip) return;
  told_ = clip;
  eng::Log("No Audio Error");
  const bool decoding = clip->trouble() == eng::SoundTrouble::NotSound || clip->trouble() == eng::SoundTrouble::Broken;
  eng::LogError("The song at file://" + clip->path() + (decoding ? " could not be decoded" : " could not be played") +
                " (" + clip->troubleDetail() + "); nothing plays");
  eng::Notices::Post(kNoticeId, SongTroubleNotice(*clip));
}

void SongTroubleReport::Watch(const eng::AudioSource* source) {
  if (source && source->clip() && source->clip()->loadState() == eng::AudioClip::LoadState::Failed &&
      told_.lock() != source->clip())
    Tell(source->clip());
}

void SongTroubleReport::Clear() { eng::Notices::Clear(kNoticeId); }

}  // namespace sg
