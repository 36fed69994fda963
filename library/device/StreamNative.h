// The desktop's side of the picture plug-in, behind the calls the stream service's back
// end makes of it: saving a picture into the Pictures folder, picking one there through
// the in-app file picker, and taking one with a video4linux2 camera. Each operation
// finishes later; the back end polls its done and success flags once a frame, and a
// done flag never reports an earlier operation once a newer one of its kind started.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace sg::Tolvane {

class StreamNative {
 public:
  static void Init();
  // Writes the picture into the Pictures folder as `name` with its format's extension.
  static void SaveImage(const std::vector<std::uint8_t>& data, const std::string& name, const std::string& album);
  // Opens the picker over the Pictures folder's PNG and JPEG files (not while another
  // picker shows); the picture is fitted within max (0: no limit that way).
  static void LoadImage(int maxWidth, int maxHeight);
  // One picture from the first camera, off the main thread; fails at once without one.
  // A camera that hangs gives up within the camera's time limit and never holds up exit.
  static void LoadCameraPicker(int maxWidth, int maxHeight);
  static bool CheckSaveImageDone();
  static bool CheckSaveImageSucceeded();
  static bool CheckLoadImageDone();
  static bool CheckLoadImageSucceeded();
  static std::vector<std::uint8_t> GetLoadedImageData();

  // The picture picker's answers, as a touch on its rows gives them (also for tests).
  // The picked file passes the pickers' check, then is read and fitted off the main thread.
  static void PickedImage(const std::string& path);
  // Waits until the work off the main thread (a pick's decode, a camera) is done (tests).
  static void WaitForWork();
  static void CancelledImage();
  static void ResetForTests();
};

}  // namespace sg::Tolvane
