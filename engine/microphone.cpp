#include "engine/microphone.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/time.h"

// Index:
// [SECTION] The capture
// [SECTION] Devices
// [SECTION] Recording

namespace eng {
namespace {

// [SECTION] The capture
struct Capture {
  SDL_AudioDeviceID device = 0;
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  int frames = 0;             // the clip's length
  std::vector<float> staged;  // written by the audio thread, one slot per frame
  std::mutex mu;
  std::condition_variable delivered_cv;
  long long delivered = 0;  // frames the device has given (audio thread, under mu)
  long long copied = 0;     // frames copied into the clip (main thread)
  int position = 0;         // the record position (main thread)
  double startReal = 0;     // real time when the capture began
  bool full = false;        // a clip that does not loop is full
  bool warnedSlow = false;
};

Capture* g_capture = nullptr;

void Deliver(void* user, Uint8* stream, int len) {
  auto* c = static_cast<Capture*>(user);
  const auto* in = reinterpret_cast<const float*>(stream);
  int n = len / static_cast<int>(sizeof(float));
  {
    std::lock_guard lk(c->mu);
    for (int i = 0; i < n; ++i) {
      long long at = c->delivered;
      if (!c->loop && at >= c->frames) break;
      c->staged[static_cast<std::size_t>(at % c->frames)] = in[i];
      ++c->delivered;
    }
  }
  c->delivered_cv.notify_all();
}

bool HasCaptureDriver() {
  if (!SDL_WasInit(SDL_INIT_AUDIO)) return false;
  const char* driver = SDL_GetCurrentAudioDriver();
  // The dummy driver's "capture" is endless silence, not a microphone.
  return driver && std::strcmp(driver, "dummy") != 0;
}

void Close(Capture& c) {
  if (c.device) SDL_CloseAudioDevice(c.device);  // joins the capture thread
  c.device = 0;
}

// Copies the frames [copied, upTo) from the staging buffer into the clip.
void CopyInto(Capture& c, long long upTo) {
  std::lock_guard lk(c.mu);
  while (c.copied < upTo) {
    const long long at = c.copied % c.frames;
    const long long run = std::min<long long>(upTo - c.copied, c.frames - at);
    c.clip->SetData(std::span<const float>(c.staged.data() + at, static_cast<std::size_t>(run)), static_cast<int>(at));
    c.copied += run;
  }
}

}  // namespace

// [SECTION] Devices
std::vector<std::string> Microphone::devices() {
  std::vector<std::string> out;
  if (!HasCaptureDriver()) return out;
  const int n = SDL_GetNumAudioDevices(1);
  for (int i = 0; i < n; ++i) {
    const char* name = SDL_GetAudioDeviceName(i, 1);
    out.emplace_back(name ? name : "");
  }
  return out;
}

void Microphone::GetDeviceCaps(int& minFreq, int& maxFreq) {
  minFreq = maxFreq = 0;
  if (!HasCaptureDriver()) return;
  // SDL converts whatever rate is asked for to the device's own; tell the device's rate
  // when the driver knows it.
  char* name = nullptr;
  SDL_AudioSpec spec{};
  if (SDL_GetDefaultAudioInfo(&name, &spec, 1) == 0 && spec.freq > 0) minFreq = maxFreq = spec.freq;
  SDL_free(name);
}

// [SECTION] Recording
std::shared_ptr<AudioClip> Microphone::Start(bool loop, int lengthSec, int frequency) {
  End();
  if (devices().empty()) {
    LogError("Microphone.Start: there is no microphone");
    return nullptr;
  }
  if (lengthSec <= 0 || frequency <= 0 || static_cast<long long>(lengthSec) * frequency > (1LL << 30)) {
    LogError("Microphone.Start refused: " + Str(lengthSec) + " s at " + Str(frequency) + " Hz");
    return nullptr;
  }
  auto clip = AudioClip::Create("Microphone", lengthSec * frequency, 1, frequency);
  if (!clip) return nullptr;
  auto* c = new Capture();
  c->clip = clip;
  c->loop = loop;
  c->frames = lengthSec * frequency;
  c->staged.assign(static_cast<std::size_t>(c->frames), 0.0f);
  c->startReal = Time::realtimeSinceStartup();
  SDL_AudioSpec want{}, have{};
  want.freq = frequency;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = Deliver;
  want.userdata = c;
  c->device = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
  if (!c->device) {
    LogError(std::string("The microphone could not be opened: ") + SDL_GetError());
    delete c;
    return nullptr;
  }
  g_capture = c;
  SDL_PauseAudioDevice(c->device, 0);
  return clip;
}

void Microphone::End() {
  if (!g_capture) return;
  Close(*g_capture);
  delete g_capture;
  g_capture = nullptr;
}

bool Microphone::IsRecording() { return g_capture && !g_capture->full; }

int Microphone::GetPosition() { return IsRecording() || (g_capture && g_capture->full) ? g_capture->position : 0; }

void Microphone::BeginFrame() {
  if (!g_capture || g_capture->full) return;
  Capture& c = *g_capture;
  long long target;
  if (Platform::isHeadless()) {
    // The frame clock says how much sound there is; wait for the thread to catch up.
    const double elapsed = Time::realtimeSinceStartup() - c.startReal;
    target = std::llround(elapsed * c.clip->frequency());
    if (!c.loop) target = std::min<long long>(target, c.frames);
    std::unique_lock lk(c.mu);
    if (!c.delivered_cv.wait_for(lk, std::chrono::seconds(10), [&] { return c.delivered >= target; })) {
      if (!c.warnedSlow) LogError("The microphone delivered no sound for 10 s; the take goes on with silence");
      c.warnedSlow = true;
      c.delivered = std::max(c.delivered, target);
    }
  } else {
    std::lock_guard lk(c.mu);
    target = c.delivered;
  }
  CopyInto(c, target);
  c.position = static_cast<int>(c.loop ? target % c.frames : target);
  if (!c.loop && target >= c.frames) {
    // Full: the take keeps its whole length.
    c.full = true;
    c.position = c.frames;
    Close(c);
    Log("Microphone clip is full: " + Str(c.frames) + " frames");
  }
}

void Microphone::Shutdown() { End(); }

const char* Microphone::HeadlessDriver() {
  if (!SDL_getenv("SDL_DISKAUDIOFILEIN")) return "dummy";
  // The disk driver also plays into a file: none is left behind unless asked for.
  if (!SDL_getenv("SDL_DISKAUDIOFILE")) SDL_setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  return "disk";
}

}  // namespace eng
