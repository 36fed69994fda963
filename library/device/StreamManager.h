// The device file-stream service: asynchronous file operations on named folder
// locations (test, delete, save, load a file; pick a picture from the gallery; take one
// with the camera). Every answer reaches its callback on the main thread, never inside
// the call that asked; a request of a family that is busy waits in a list and goes out,
// in arrival order, on a later frame. One back end serves it: the desktop plug-in
// (files for Storage, the in-app picker over the Pictures folder, the camera through
// video4linux2).
//
// Index:
// [SECTION] Types
// [SECTION] The back end
// [SECTION] The service
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sg::Tolvane {

// [SECTION] Types

enum class FolderLocations : int {
  Application = 0,
  Storage = 1,
  Documents = 2,
  Pictures = 3,
  Ozrik = 4,
  Music = 5,
  Video = 6
};
enum class CameraQuality : int { Low = 0, Med = 1, High = 2 };
enum class StreamManagerQueTypes : int {
  FileExists = 0,
  DeleteFile = 1,
  SaveFile = 2,
  SaveFileDialog = 3,
  LoadFile = 4,
  LoadImageDialog = 5,
  LoadCameraPicker = 6,
};
const char* LocationName(FolderLocations location);  // "Storage", "Documents", ...

using Bytes = std::vector<std::uint8_t>;

// A byte stream in memory with a read position.
struct MemoryStream {
  Bytes bytes;
  std::size_t position = 0;
  std::size_t length() const { return bytes.size(); }
  // Up to `count` bytes from the position on; how many came.
  std::size_t Read(std::uint8_t* out, std::size_t count);
  Bytes ReadToEnd();
};
using Stream = std::shared_ptr<MemoryStream>;

using StreamExistsCallbackMethod = std::function<void(bool exists)>;
using StreamDeleteCallbackMethod = std::function<void(bool succeeded)>;
using StreamSavedCallbackMethod = std::function<void(bool succeeded)>;
// The callback owns the stream it gets; absent on failure.
using StreamLoadedCallbackMethod = std::function<void(Stream stream, bool succeeded)>;

// One waiting request: only the fields its type uses are filled.
struct StreamManagerQue {
  explicit StreamManagerQue(StreamManagerQueTypes type) : Type(type) {}
  StreamManagerQueTypes Type;
  StreamExistsCallbackMethod streamExistsCallback;
  StreamDeleteCallbackMethod streamDeleteCallback;
  StreamSavedCallbackMethod streamSavedCallback;
  StreamLoadedCallbackMethod streamLoadedCallback;
  std::string FileName;
  FolderLocations FolderLocation = FolderLocations::Application;
  ::sg::Tolvane::CameraQuality CameraQuality = ::sg::Tolvane::CameraQuality::Low;
  ::sg::Tolvane::Stream Stream;
  std::optional<Bytes> Data;
  std::vector<std::string> FileTypes;
  int MaxWidth = 0;
  int MaxHeight = 0;
};

// [SECTION] The back end

class IStreamPlugin {
 public:
  virtual ~IStreamPlugin() = default;
  virtual void FileExists(const std::string& fileName, FolderLocations location, StreamExistsCallbackMethod cb) = 0;
  virtual void DeleteFile(const std::string& fileName, FolderLocations location, StreamDeleteCallbackMethod cb) = 0;
  virtual void SaveFile(const std::string& fileName, Stream stream, FolderLocations location,
                        StreamSavedCallbackMethod cb) = 0;
  virtual void SaveFile(const std::string& fileName, const Bytes& data, FolderLocations location,
                        StreamSavedCallbackMethod cb) = 0;
  virtual void LoadFile(const std::string& fileName, FolderLocations location, StreamLoadedCallbackMethod cb) = 0;
  virtual void SaveFileDialog(Stream stream, FolderLocations location, const std::vector<std::string>& fileTypes,
                              StreamSavedCallbackMethod cb) = 0;
  virtual void SaveFileDialog(const Bytes& data, FolderLocations location, const std::vector<std::string>& fileTypes,
                              StreamSavedCallbackMethod cb) = 0;
  virtual void LoadImageDialog(FolderLocations location, int maxWidth, int maxHeight, int x, int y, int width,
                               int height, const std::vector<std::string>& fileTypes,
                               StreamLoadedCallbackMethod cb) = 0;
  virtual void LoadCameraPicker(CameraQuality quality, int maxWidth, int maxHeight, StreamLoadedCallbackMethod cb) = 0;
  virtual void Update() = 0;
};

// Plain file input and output for the Storage location; the rest is not supported.
class StreamPluginBase : public IStreamPlugin {
 public:
  void FileExists(const std::string& fileName, FolderLocations location, StreamExistsCallbackMethod cb) override;
  void DeleteFile(const std::string& fileName, FolderLocations location, StreamDeleteCallbackMethod cb) override;
  void SaveFile(const std::string& fileName, Stream stream, FolderLocations location,
                StreamSavedCallbackMethod cb) override;
  void Update() override {}
  void SaveFile(const std::string& fileName, const Bytes& data, FolderLocations location,
                StreamSavedCallbackMethod cb) override;
  void LoadFile(const std::string& fileName, FolderLocations location, StreamLoadedCallbackMethod cb) override;
  void SaveFileDialog(Stream stream, FolderLocations location, const std::vector<std::string>& fileTypes,
                      StreamSavedCallbackMethod cb) override;
  void SaveFileDialog(const Bytes& data, FolderLocations location, const std::vector<std::string>& fileTypes,
                      StreamSavedCallbackMethod cb) override;
  void LoadImageDialog(FolderLocations location, int maxWidth, int maxHeight, int x, int y, int width, int height,
                       const std::vector<std::string>& fileTypes, StreamLoadedCallbackMethod cb) override;
  void LoadCameraPicker(CameraQuality quality, int maxWidth, int maxHeight, StreamLoadedCallbackMethod cb) override;
};

// The desktop plug-in: the base's files for Storage, and for Pictures the desktop's
// StreamNative (library/device/StreamNative.h), polled once a frame.
class StreamPlugin_Desktop : public StreamPluginBase {
 public:
  StreamPlugin_Desktop();
  using StreamPluginBase::SaveFile;
  void Update() override;
  void SaveFile(const std::string& fileName, const Bytes& data, FolderLocations location,
                StreamSavedCallbackMethod cb) override;
  void LoadFile(const std::string& fileName, FolderLocations location, StreamLoadedCallbackMethod cb) override;
  void LoadImageDialog(FolderLocations location, int maxWidth, int maxHeight, int x, int y, int width, int height,
                       const std::vector<std::string>& fileTypes, StreamLoadedCallbackMethod cb) override;
  void LoadCameraPicker(CameraQuality quality, int maxWidth, int maxHeight, StreamLoadedCallbackMethod cb) override;

 private:
  StreamSavedCallbackMethod streamFileSavedCallback;
  StreamLoadedCallbackMethod streamFileLoadedCallback;
};

// [SECTION] The service

class StreamManager {
 public:
  static void FileExists(const std::string& fileName, FolderLocations location, StreamExistsCallbackMethod cb);
  static void DeleteFile(const std::string& fileName, FolderLocations location, StreamDeleteCallbackMethod cb);
  static void SaveFile(const std::string& fileName, Stream stream, FolderLocations location,
                       StreamSavedCallbackMethod cb);
  static void SaveFile(const std::string& fileName, const Bytes& data, FolderLocations location,
                       StreamSavedCallbackMethod cb);
  static void LoadFile(const std::string& fileName, FolderLocations location, StreamLoadedCallbackMethod cb);
  static void LoadImageDialog(FolderLocations location, int maxWidth, int maxHeight, int x, int y, int width,
                              int height, const std::vector<std::string>& fileTypes, StreamLoadedCallbackMethod cb);
  static void LoadImageDialog(FolderLocations location, const std::vector<std::string>& fileTypes,
                              StreamLoadedCallbackMethod cb);
  static void LoadImageDialog(FolderLocations location, int maxWidth, int maxHeight,
                              const std::vector<std::string>& fileTypes, StreamLoadedCallbackMethod cb);
  static void LoadImageDialog(FolderLocations location, int x, int y, int width, int height,
                              const std::vector<std::string>& fileTypes, StreamLoadedCallbackMethod cb);
  static void LoadCameraPicker(CameraQuality quality, int maxWidth, int maxHeight, StreamLoadedCallbackMethod cb);
  static void LoadCameraPicker(CameraQuality quality, StreamLoadedCallbackMethod cb);

  // Path and stream helpers.
  static std::string ConvertToPlatformSlash(const std::string& path);
  static std::string GetFileDirectory(const std::string& name);
  static std::string GetFileNameWithExt(const std::string& name);
  static std::optional<std::string> GetFileExt(const std::string& name);  // of the file's own name
  static std::string GetFileNameWithoutExt(const std::string& name);
  static std::string TrimFileExt(const std::string& name);
  static Stream CopyToMemoryStream(MemoryStream& stream);
  static std::uint32_t MakeFourCC(char a, char b, char c, char d);
  static bool IsAbsolutePath(const std::string& name);

  // The folder that Storage names: the documents folder's "/ozrik-media-an/Photos/".
  static std::string StorageFolder();

  // What a test or a screen may look at.
  static bool savingStream() { return savingStream_; }
  static bool loadingStream() { return loadingStream_; }
  static bool checkingIfFileExists() { return checkingIfFileExists_; }
  static bool deletingFile() { return deletingFile_; }
  static const std::vector<StreamManagerQue>& ques() { return ques_; }
  // Starts again from nothing, with this back end (the desktop's when null) at first use.
  static void ResetForTests(std::unique_ptr<IStreamPlugin> plugin = nullptr);

 private:
  static void EnsureStarted();
  static void update();
  static std::optional<std::string> getCorrectFilePath(const std::string& fileName, FolderLocations location);
  static void Issue(const StreamManagerQue& q);
  static void streamExistsCallbackHandler(bool exists);
  static void streamDeleteCallbackHandler(bool succeeded);
  static void streamSavedCallbackHandler(bool succeeded);
  static void streamLoadedCallbackHandler(Stream stream, bool succeeded);

  static inline bool started_ = false;
  static inline std::unique_ptr<IStreamPlugin> plugin_;
  static inline std::unique_ptr<IStreamPlugin> nextPlugin_;
  static inline bool savingStream_ = false, loadingStream_ = false, checkingIfFileExists_ = false,
                     deletingFile_ = false;
  static inline std::vector<StreamManagerQue> ques_;
  static inline StreamExistsCallbackMethod streamExistsCallback_;
  static inline StreamDeleteCallbackMethod streamDeleteCallback_;
  static inline StreamSavedCallbackMethod streamSavedCallback_;
  static inline StreamLoadedCallbackMethod streamLoadedCallback_;
};

}  // namespace sg::Tolvane
