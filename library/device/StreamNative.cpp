#include "library/device/StreamNative.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string_view>

#include "engine/log.h"
#include "engine/media.h"
#include "engine/platform.h"
#include "library/device/BackgroundWork.h"
#include "library/device/MediaStoreMusicPicker.h"
#include "library/device/SafePath.h"

// Index:
// [SECTION] Operations
// [SECTION] Saving and picking pictures
// [SECTION] The camera
// [SECTION] What the plug-in polls

namespace sg::Tolvane {

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::string_view kPictureExtensions[] = {"png", "jpg", "jpeg"};

// [SECTION] Operations

// One kind of operation: the latest one started, and how it ended.
struct Operation {
  std::uint64_t serial = 0;
  bool done = false, succeeded = false;
  Bytes data;
  std::string error;  // logged on the main thread when the back end first sees it done
};

std::mutex g_mu;  // the worker's jobs finish their operation under it
Operation g_save, g_load;
std::uint64_t g_serials = 0;
int g_maxWidth = 0, g_maxHeight = 0;

// Declared after what its jobs finish into, so at exit it closes before those go.
BackgroundWork g_worker;  // a camera's picture, a picked picture's decode

std::uint64_t Begin(Operation& op) {
  std::lock_guard lk(g_mu);
  op = Operation{};
  op.serial = ++g_serials;
  return op.serial;
}

void Finish(Operation& op, std::uint64_t serial, bool ok, Bytes data, std::string error) {
  std::lock_guard lk(g_mu);
  if (op.serial != serial) return;  // a newer operation took its place
  op.done = true;
  op.succeeded = ok;
  op.data = std::move(data);
  op.error = std::move(error);
}

bool Done(Operation& op) {
  std::lock_guard lk(g_mu);
  if (op.done && !op.error.empty()) {
    eng::LogError(op.error);
    op.error.clear();
  }
  return op.done;
}

bool ReadFile(const std::string& path, Bytes& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

}  // namespace

// [SECTION] Saving and picking pictures

void StreamNative::Init() { eng::Log("StreamNative: pictures go to and come from " + PicturesFolder()); }

void StreamNative::SaveImage(const Bytes& data, const std::string& name, const std::string&) {
  const std::uint64_t serial = Begin(g_save);
  const bool png = data.size() > 4 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G';
  const bool jpeg = data.size() > 3 && data[0] == 0xFF && data[1] == 0xD8;
  if (!png && !jpeg) {
    Finish(g_save, serial, false, {}, "SaveImage: the picture " + name + " is neither PNG nor JPEG");
    return;
  }
  const std::string folder = PicturesFolder();
  const auto path = PathInside(folder, name + (png ? ".png" : ".jpg"));
  if (!path) {
    Finish(g_save, serial, false, {}, "SaveImage: the name '" + name + "' leads outside " + folder);
    return;
  }
  std::ofstream out(*path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  out.close();
  if (!out) Finish(g_save, serial, false, {}, "SaveImage: cannot write " + *path);
  else Finish(g_save, serial, true, {}, {});
}

void StreamNative::LoadImage(int maxWidth, int maxHeight) {
  const std::uint64_t serial = Begin(g_load);
  if (OpenPicker()) {
    // No second list over the first: this request ends at once, unanswered by a pick.
    Finish(g_load, serial, false, {}, "LoadImage: a picker is showing already; the picture picker does not open");
    return;
  }
  g_maxWidth = maxWidth;
  g_maxHeight = maxHeight;
  MusicPickerList* list = NewPickerList("PicturePicker");
  if (!list) {
    Finish(g_load, serial, false, {}, "LoadImage: no screen to open the picture picker on");
    return;
  }
  list->extensions = kPictureExtensions;
  list->titlesFromTags = false;
  list->itemsWord = "pictures";
  list->logName = "Picture picker";
  list->picked = [](const std::string& path, const std::string&) { PickedImage(path); };
  list->cancelled = [] { CancelledImage(); };
  list->root = PicturesFolder();
  list->Open(list->root);
}

std::uint64_t LatestLoad() {
  std::lock_guard lk(g_mu);
  return g_load.serial;
}

void StreamNative::PickedImage(const std::string& path) {
  const std::uint64_t serial = LatestLoad();
  const std::string folder = PicturesFolder();
  std::string why;
  if (!IsPickableFile(folder, path, &why)) {
    Finish(g_load, serial, false, {}, "LoadImage: " + path + " " + why);
    return;
  }
  // Read, measured, decoded and fitted off the main thread: a picture may be big.
  g_worker.Run([serial, path, maxWidth = g_maxWidth, maxHeight = g_maxHeight](BackgroundWork::Gate& gate) {
    Bytes bytes, picture;
    std::string error;
    if (!ReadFile(path, bytes)) error = "LoadImage: cannot read " + path;
    else if (picture = eng::FittedPicture(std::move(bytes), maxWidth, maxHeight, &error); picture.empty())
      error = "LoadImage: " + path + ": " + error;
    BackgroundWork::Deliver(gate, [&] { Finish(g_load, serial, error.empty(), std::move(picture), error); });
  });
}

void StreamNative::CancelledImage() { Finish(g_load, LatestLoad(), false, {}, {}); }

// [SECTION] The camera

void StreamNative::LoadCameraPicker(int maxWidth, int maxHeight) {
  const std::uint64_t serial = Begin(g_load);
  const std::vector<std::string> cameras = eng::Media::Cameras();
  if (cameras.empty()) {
    Finish(g_load, serial, false, {}, "LoadCameraPicker: no camera found");
    return;
  }
  eng::Log("LoadCameraPicker: taking a picture with " + cameras.front());
  // A camera takes its time to start; the frames go on meanwhile.
  g_worker.Run([serial, device = cameras.front(), maxWidth, maxHeight](BackgroundWork::Gate& gate) {
    std::string error;
    Bytes png = eng::Media::CameraPicture(device, maxWidth, maxHeight, &error);
    const bool ok = !png.empty();
    BackgroundWork::Deliver(
        gate, [&] { Finish(g_load, serial, ok, std::move(png), ok ? std::string() : "LoadCameraPicker: " + error); });
  });
}

// [SECTION] What the plug-in polls

void StreamNative::WaitForWork() { g_worker.Wait(); }

bool StreamNative::CheckSaveImageDone() { return Done(g_save); }
bool StreamNative::CheckSaveImageSucceeded() {
  std::lock_guard lk(g_mu);
  return g_save.succeeded;
}
bool StreamNative::CheckLoadImageDone() {
  // Headless runs take the work's end on the frame that polls first, whatever its speed.
  if (eng::Platform::isHeadless()) g_worker.Wait();
  return Done(g_load);
}
bool StreamNative::CheckLoadImageSucceeded() {
  std::lock_guard lk(g_mu);
  return g_load.succeeded;
}
Bytes StreamNative::GetLoadedImageData() {
  std::lock_guard lk(g_mu);
  return g_load.data;
}

void StreamNative::ResetForTests() {
  g_worker.Wait();
  std::lock_guard lk(g_mu);
  g_save = Operation{};
  g_load = Operation{};
}

}  // namespace sg::Tolvane
