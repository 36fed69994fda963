// What the person at the screen is told when a song cannot be played: "No Audio Error"
// and the reason in the log, and a notice on the play screen (the runtime's notices,
// shown by the NoticeBoard) that names the file, once for each clip, whether the load
// failed or the song broke off later (its file moved away between two plays).
#pragma once
#include <memory>
#include <string>

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

namespace sg {

// The notice's words for a clip that failed.
std::string SongTroubleNotice(const eng::AudioClip& clip);

class SongTroubleReport {
 public:
  static constexpr const char* kNoticeId = "song";

  // Says that `clip` could not be played, unless that was said already.
  void Tell(const std::shared_ptr<eng::AudioClip>& clip);
  // A picked song refused before anything opened it (gone since the list showed it, or no
  // file of the folder the picker lists): "No Audio Error" and the notice, as a failed load.
  void Refused(const std::string& path);
  // Each frame: tells when the clip of `source` has failed while it played.
  void Watch(const eng::AudioSource* source);
  // A song plays again, or the screen goes: the notice goes too.
  static void Clear();

 private:
  std::weak_ptr<eng::AudioClip> told_;
};

}  // namespace sg
