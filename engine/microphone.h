// The microphone: capture from the default input device into a clip, through SDL2's
// capture devices.
//
// A window run captures from the system's default input. A headless run has no
// microphone, unless SDL_DISKAUDIOFILEIN names a file: then SDL's disk driver reads the
// capture from that file (raw 32-bit float samples, mono, 44100 Hz, the format Start
// asks for), and silence once the file ends.
//
// The record position moves only at a frame boundary (BeginFrame). In a headless run it
// follows the frame clock (735 frames of sound per 1/60 s frame at 44100 Hz), and the
// frame waits until the capture thread has delivered that much, so every run records
// the same samples at the same frames, however fast the thread is.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioClip;

class Microphone {
 public:
  // The names of the capture devices; empty when there is none.
  static std::vector<std::string> devices();
  // The rates the default device takes; both 0 when it takes any (SDL converts).
  static void GetDeviceCaps(int& minFreq, int& maxFreq);

  // Begins a capture on the default device into a new silent clip of `lengthSec`
  // seconds, mono, at `frequency`. A clip that does not loop stops the capture when
  // it is full, its position staying at its length; one that loops starts over.
  // Null with an error line when there is no device or it cannot be opened. A capture
  // already running is ended first.
  static std::shared_ptr<AudioClip> Start(bool loop, int lengthSec, int frequency);
  static void End();
  static bool IsRecording();
  // Frames of the capture clip recorded so far (the next frame to be written); 0 when
  // not recording.
  static int GetPosition();

  // The frame loop: moves the record position and copies the new samples into the clip.
  static void BeginFrame();
  static void Shutdown();  // ends a capture (Audio::Shutdown calls it)

  // The audio driver of a headless run: "disk" when SDL_DISKAUDIOFILEIN is set (the
  // played sound then goes to SDL_DISKAUDIOFILE, /dev/null unless set), else "dummy".
  static const char* HeadlessDriver();
};

}  // namespace eng
