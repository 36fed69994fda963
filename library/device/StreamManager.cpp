/*
 * Carries out file and picture requests so that at most one runs per family: exists checks,
 * deletes, saves, and loads together with the dialogs. The public calls fill a record and hand it
 * to Issue, which either starts it in the plugin or leaves it in the waiting list while its
 * family's flag is up. The plugin answers through the static handlers, which go to the main
 * thread, lower the flag and call the caller back. The update service polls the plugin for
 * finished picture work and then issues waiting records again. Flags, callback slots and the list
 * are shared static state.
 */
#include "library/device/StreamManager.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "core/GetDocumentPath.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/services.h"
#include "library/WholeFile.h"
#include "library/device/SafePath.h"
#include "library/device/StreamNative.h"

// Index:
// [SECTION] Types and streams
// [SECTION] StreamPluginBase
// [SECTION] StreamPlugin_Desktop
// [SECTION] StreamManager: issuing and the request list
// [SECTION] StreamManager: answers
// [SECTION] StreamManager: paths and streams

namespace sg::Tolvane {

namespace fs = std::filesystem;
using eng::Log;
using eng::LogError;

// [SECTION] Types and streams

const char* LocationName(FolderLocations location) {
  // There is no default case: a value outside the enum leaves the switch and gets the name below
  // it.
  switch (location) {
    case FolderLocations::Application: return "Application";
    case FolderLocations::Storage: return "Storage";
    case FolderLocations::Documents: return "Documents";
    case FolderLocations::Pictures: return "Pictures";
    case FolderLocations::Ozrik: return "Ozrik";
    case FolderLocations::Music: return "Music";
    case FolderLocations::Video: return "Video";
  }
  return "Unknown";
}

std::size_t MemoryStream::Read(std::uint8_t* out, std::size_t count) {
  // The position may stand at or past the end, and the read is then empty. With 10 bytes, position
  // 8 and a count of 5, n is 2 and the position ends at 10.
  const std::size_t n = position < bytes.size() ? std::min(count, bytes.size() - position) : 0;
  // A zero count skips the copy, since data() of an empty vector may be null.
  if (n) std::memcpy(out, bytes.data() + position, n);
  position += n;
  return n;
}

Bytes MemoryStream::ReadToEnd() {
  // Sized by what is left: 10 bytes at position 4 give 6. The read moves the position to the end,
  // so a second call returns nothing.
  Bytes out(position < bytes.size() ? bytes.size() - position : 0);
  out.resize(Read(out.data(), out.size()));
  return out;
}

// [SECTION] StreamPluginBase

namespace {
// What a failed file operation says, as the platform's own message would.
std::string Reason(const std::error_code& ec) { return ec ? ec.message() : std::string(std::strerror(errno)); }

// A second copy of the app changes no file: the folders are the first copy's.
bool SecondCopy(const char* what, const std::string& fileName) {
  // True means the refusal is already logged, so the caller only has to answer false.
  if (eng::Platform::OwnsDataFolder()) return false;
  LogError(std::string(what) + " Error: another copy of the app owns the home folder; " + fileName + " is left alone");
  return true;
}
}  // namespace

void StreamPluginBase::FileExists(const std::string& fileName, FolderLocations location,
                                  StreamExistsCallbackMethod cb) {
  // The answer is the only result here, so without a callback there is nothing to do.
  if (!cb) return;
  if (location != FolderLocations::Storage) {
    LogError("FileExists Error: Only Storage folder location is currently supported.");
    cb(false);
    return;
  }
  std::error_code ec;
  // A folder counts as not existing, and so does a path that cannot be examined: the error goes
  // into `ec` and the result is false.
  cb(fs::is_regular_file(fileName, ec));
}

void StreamPluginBase::DeleteFile(const std::string& fileName, FolderLocations location,
                                  StreamDeleteCallbackMethod cb) {
  // Unlike FileExists, a missing callback does not stop the work: the file is still deleted and
  // only the answer is dropped.
  if (location != FolderLocations::Storage) {
    LogError("DeleteFile Error: Only Storage folder location is currently supported.");
    if (cb) cb(false);
    return;
  }
  if (SecondCopy("DeleteFile", fileName)) {
    if (cb) cb(false);
    return;
  }
  std::error_code ec;
  const fs::path folder = fs::path(fileName).parent_path();
  // A missing folder is a failure, but a missing file in a folder that exists is not: fs::remove
  // leaves `ec` clear then, and the answer is true.
  if (!fs::is_directory(folder, ec)) {
    LogError("DeleteFile Error: Could not find a part of the path " + fileName);
    if (cb) cb(false);
    return;
  }
  fs::remove(fileName, ec);
  if (ec) {
    LogError("DeleteFile Error: " + ec.message());
    if (cb) cb(false);
    return;
  }
  if (cb) cb(true);
}

// A null stream is taken as no bytes. A real one is left at its end, so saving it twice would
// write nothing the second time unless its position is set back.
void StreamPluginBase::SaveFile(const std::string& fileName, Stream stream, FolderLocations location,
                                StreamSavedCallbackMethod cb) {
  // From the position to the end: the bytes the stream still holds, never padding.
  SaveFile(fileName, stream ? stream->ReadToEnd() : Bytes{}, location, std::move(cb));
}

void StreamPluginBase::SaveFile(const std::string& fileName, const Bytes& data, FolderLocations,
                                StreamSavedCallbackMethod cb) {
  // Through a side file renamed over the old one: a stop half-way keeps the old picture.
  std::string error;
  // The order matters: in a second copy of the app the write is never tried. `error` then stays
  // empty, because SecondCopy has logged its own line.
  if (SecondCopy("SaveFile", fileName) ||
      !WriteFileWhole(fileName, {reinterpret_cast<const char*>(data.data()), data.size()}, error)) {
    if (!error.empty()) LogError(error);  // the failure's own message
    if (cb) cb(false);
    return;
  }
  if (cb) cb(true);
}

void StreamPluginBase::LoadFile(const std::string& fileName, FolderLocations, StreamLoadedCallbackMethod cb) {
  if (!cb) return;
  // Reason falls back to errno when it gets an empty error code, so a value left by some earlier
  // call must not be taken for the cause of this one.
  errno = 0;
  std::ifstream in(fileName, std::ios::binary);
  auto stream = std::make_shared<MemoryStream>();
  // The whole file is read into memory before the callback runs.
  if (in) stream->bytes.assign(std::istreambuf_iterator<char>(in), {});
  if (!in && !in.eof()) {
    LogError(Reason({}));
    cb(nullptr, false);
    return;
  }
  cb(std::move(stream), true);
}

// The dialogs of the base class are refusals. They answer at once, so that a request for one does
// not leave its family busy in StreamManager; without a callback they do not even log.
void StreamPluginBase::SaveFileDialog(Stream, FolderLocations, const std::vector<std::string>&,
                                      StreamSavedCallbackMethod cb) {
  if (!cb) return;
  LogError("SaveFileDialog not supported on this Platform!");
  cb(false);
}

void StreamPluginBase::SaveFileDialog(const Bytes&, FolderLocations, const std::vector<std::string>&,
                                      StreamSavedCallbackMethod cb) {
  if (!cb) return;
  LogError("SaveFileDialog not supported on this Platform!");
  cb(false);
}

void StreamPluginBase::LoadImageDialog(FolderLocations, int, int, int, int, int, int, const std::vector<std::string>&,
                                       StreamLoadedCallbackMethod cb) {
  if (!cb) return;
  LogError("LoadImageDialog not supported on this Platform!");
  cb(nullptr, false);
}

void StreamPluginBase::LoadCameraPicker(CameraQuality, int, int, StreamLoadedCallbackMethod cb) {
  if (!cb) return;
  LogError("LoadCameraPicker not supported on this Platform!");
  cb(nullptr, false);
}

// [SECTION] StreamPlugin_Desktop

StreamPlugin_Desktop::StreamPlugin_Desktop() { StreamNative::Init(); }

// Picture saves and the dialogs give their result by polling, not from inside the call that
// started them. StreamManager::update runs this each time, and a stored callback is answered here
// once the native side reports it is done.
void StreamPlugin_Desktop::Update() {
  if (StreamNative::CheckSaveImageDone() && streamFileSavedCallback) {
    // The slot is emptied before the call, so the callback is answered once, and a request started
    // from inside it can store its own without that being wiped afterwards.
    auto cb = std::exchange(streamFileSavedCallback, nullptr);
    cb(StreamNative::CheckSaveImageSucceeded());
  }
  if (StreamNative::CheckLoadImageDone() && streamFileLoadedCallback) {
    auto cb = std::exchange(streamFileLoadedCallback, nullptr);
    if (StreamNative::CheckLoadImageSucceeded()) {
      auto stream = std::make_shared<MemoryStream>();
      stream->bytes = StreamNative::GetLoadedImageData();
      cb(std::move(stream), true);
    } else {
      cb(nullptr, false);
    }
  }
}

// Storage saves are answered before this returns; a save to Pictures is answered by a later
// Update.
void StreamPlugin_Desktop::SaveFile(const std::string& fileName, const Bytes& data, FolderLocations location,
                                    StreamSavedCallbackMethod cb) {
  if (location == FolderLocations::Storage) {
    Log("SaveFile SAYS fileName = " + fileName);
    StreamPluginBase::SaveFile(fileName, data, location, std::move(cb));
  } else if (location == FolderLocations::Pictures) {
    // This branch does not pass through the base SaveFile, so it needs its own check for a second
    // copy.
    if (SecondCopy("SaveFile", fileName)) {
      if (cb) cb(false);
      return;
    }
    // There is one slot for saves, and storing here replaces what it held. StreamManager's saving
    // flag keeps a second save from arriving before the first is answered.
    streamFileSavedCallback = std::move(cb);
    Log("SaveFile SAYS Pictures fileName = " + fileName);
    // Only the bare name goes on: "a/b.png" is passed as "b".
    StreamNative::SaveImage(data, StreamManager::GetFileNameWithoutExt(fileName), "");
  } else {
    LogError(std::string("Save file in folder location: ") + LocationName(location) + " is not supported.");
    if (cb) cb(false);
  }
}

void StreamPlugin_Desktop::LoadFile(const std::string& fileName, FolderLocations location,
                                    StreamLoadedCallbackMethod cb) {
  if (location == FolderLocations::Storage) {
    StreamPluginBase::LoadFile(fileName, location, std::move(cb));
    return;
  }
  LogError(std::string("Load file in folder location: ") + LocationName(location) + " is not supported.");
  if (cb) cb(nullptr, false);
}

// The rectangle and the file types are ignored here; only the size limits reach the native dialog.
void StreamPlugin_Desktop::LoadImageDialog(FolderLocations location, int maxWidth, int maxHeight, int, int, int, int,
                                           const std::vector<std::string>&, StreamLoadedCallbackMethod cb) {
  if (location != FolderLocations::Pictures) {
    LogError(std::string("LoadImageDialog not supported for folder location: ") + LocationName(location) +
             " on this Platform yet.");
    if (cb) cb(nullptr, false);
    return;
  }
  // The same slot serves the camera picker, and Update answers both. That relies on the two
  // sharing the loading family in StreamManager, so they are not open together.
  streamFileLoadedCallback = std::move(cb);
  StreamNative::LoadImage(maxWidth, maxHeight);
}

void StreamPlugin_Desktop::LoadCameraPicker(CameraQuality, int maxWidth, int maxHeight, StreamLoadedCallbackMethod cb) {
  streamFileLoadedCallback = std::move(cb);
  StreamNative::LoadCameraPicker(maxWidth, maxHeight);
}

// [SECTION] StreamManager: issuing and the request list

void StreamManager::EnsureStarted() {
  // Issue calls this for every request, but the plugin and the service registration are set up
  // only on the first one.
  if (started_) return;
  started_ = true;
  eng::ServiceHub::CheckStatus();
  ques_.clear();
  // A plugin handed to ResetForTests is used up here; with none, the desktop one is made.
  plugin_ = nextPlugin_ ? std::move(nextPlugin_) : std::make_unique<StreamPlugin_Desktop>();
  eng::ServiceHub::RegisterService(&StreamManager::update);
}

// Puts the shared state back to what it was before the first request. The given plugin is taken up
// when the next request starts the manager again; null selects the desktop plugin.
void StreamManager::ResetForTests(std::unique_ptr<IStreamPlugin> plugin) {
  started_ = false;
  plugin_.reset();
  nextPlugin_ = std::move(plugin);
  savingStream_ = loadingStream_ = checkingIfFileExists_ = deletingFile_ = false;
  ques_.clear();
  streamExistsCallback_ = nullptr;
  streamDeleteCallback_ = nullptr;
  streamSavedCallback_ = nullptr;
  streamLoadedCallback_ = nullptr;
  StreamNative::ResetForTests();
}

std::string StreamManager::StorageFolder() {
  // The trailing separator is already there, so PathInside adds none: "a.png" becomes
  // ".../Photos/a.png".
  return GetDocumentPath::GetiPhoneDocumentsPath() + "/ozrik-media-an/Photos/";
}

std::optional<std::string> StreamManager::getCorrectFilePath(const std::string& fileName, FolderLocations location) {
  // For the other locations the name only has its slashes turned, "a\b.png" becoming "a/b.png",
  // and there is always a result. None comes only from a Storage name, and Issue answers that as a
  // failure.
  if (location != FolderLocations::Storage) return ConvertToPlatformSlash(fileName);
  // The name comes from the screens' callers: it must stay in the Photos folder.
  auto path = PathInside(StorageFolder(), fileName);
  if (!path) {
    LogError("The file name '" + fileName + "' leads outside the Photos folder; nothing is done");
    return std::nullopt;
  }
  Log("somePath = " + *path);
  return path;
}

// Like the other operations below, this returns without a result: the request may still be
// waiting, and the outcome is told only through `cb`.
void StreamManager::FileExists(const std::string& fileName, FolderLocations location, StreamExistsCallbackMethod cb) {
  StreamManagerQue q(StreamManagerQueTypes::FileExists);
  q.FileName = fileName;
  q.FolderLocation = location;
  q.streamExistsCallback = std::move(cb);
  Issue(q);
}

void StreamManager::DeleteFile(const std::string& fileName, FolderLocations location, StreamDeleteCallbackMethod cb) {
  StreamManagerQue q(StreamManagerQueTypes::DeleteFile);
  q.FileName = fileName;
  q.FolderLocation = location;
  q.streamDeleteCallback = std::move(cb);
  Issue(q);
}

void StreamManager::SaveFile(const std::string& fileName, Stream stream, FolderLocations location,
                             StreamSavedCallbackMethod cb) {
  StreamManagerQue q(StreamManagerQueTypes::SaveFile);
  q.FileName = fileName;
  // The record shares the stream and does not copy its bytes. A save that has to wait reads it
  // from whatever position it has when it is issued, so the caller should leave it alone until
  // answered.
  q.Stream = std::move(stream);
  q.FolderLocation = location;
  q.streamSavedCallback = std::move(cb);
  Issue(q);
}

void StreamManager::SaveFile(const std::string& fileName, const Bytes& data, FolderLocations location,
                             StreamSavedCallbackMethod cb) {
  StreamManagerQue q(StreamManagerQueTypes::SaveFile);
  q.FileName = fileName;
  // Here the bytes are copied, so the caller may change its own at once. Setting Data, even to an
  // empty array, makes Issue choose the byte overload.
  q.Data = data;
  q.FolderLocation = location;
  q.streamSavedCallback = std::move(cb);
  Issue(q);
}

void StreamManager::LoadFile(const std::string& fileName, FolderLocations location, StreamLoadedCallbackMethod cb) {
  StreamManagerQue q(StreamManagerQueTypes::LoadFile);
  q.FileName = fileName;
  q.FolderLocation = location;
  q.streamLoadedCallback = std::move(cb);
  Issue(q);
}

// The four rectangle values are not kept in the record; Issue passes the same fixed ones for every
// dialog.
void StreamManager::LoadImageDialog(FolderLocations location, int maxWidth, int maxHeight, int, int, int, int,
                                    const std::vector<std::string>& fileTypes, StreamLoadedCallbackMethod cb) {
  StreamManagerQue q(StreamManagerQueTypes::LoadImageDialog);
  q.FolderLocation = location;
  q.FileTypes = fileTypes;
  q.MaxWidth = maxWidth;
  q.MaxHeight = maxHeight;
  q.streamLoadedCallback = std::move(cb);
  Issue(q);
}

void StreamManager::LoadImageDialog(FolderLocations location, const std::vector<std::string>& fileTypes,
                                    StreamLoadedCallbackMethod cb) {
  LoadImageDialog(location, 0, 0, 0, 0, 10, 10, fileTypes, std::move(cb));
}

void StreamManager::LoadImageDialog(FolderLocations location, int maxWidth, int maxHeight,
                                    const std::vector<std::string>& fileTypes, StreamLoadedCallbackMethod cb) {
  LoadImageDialog(location, maxWidth, maxHeight, 0, 0, 10, 10, fileTypes, std::move(cb));
}

void StreamManager::LoadImageDialog(FolderLocations location, int, int, int, int,
                                    const std::vector<std::string>& fileTypes, StreamLoadedCallbackMethod cb) {
  LoadImageDialog(location, 0, 0, 0, 0, 10, 10, fileTypes, std::move(cb));  // the rectangle is not passed on
}

void StreamManager::LoadCameraPicker(CameraQuality quality, int maxWidth, int maxHeight,
                                     StreamLoadedCallbackMethod cb) {
  StreamManagerQue q(StreamManagerQueTypes::LoadCameraPicker);
  // The quality travels to the plugin, but the desktop one does not use it.
  q.CameraQuality = quality;
  q.MaxWidth = maxWidth;
  q.MaxHeight = maxHeight;
  q.streamLoadedCallback = std::move(cb);
  Issue(q);
}

void StreamManager::LoadCameraPicker(CameraQuality quality, StreamLoadedCallbackMethod cb) {
  LoadCameraPicker(quality, 0, 0, std::move(cb));
}

namespace {
// Returns a reference, so Issue can raise the flag through it. The default covers file loads, the
// image dialog and the camera picker: a file load therefore waits while a dialog is open.
bool& FamilyFlag(StreamManagerQueTypes type, bool& saving, bool& loading, bool& exists, bool& deleting) {
  switch (type) {
    case StreamManagerQueTypes::FileExists: return exists;
    case StreamManagerQueTypes::DeleteFile: return deleting;
    case StreamManagerQueTypes::SaveFile:
    case StreamManagerQueTypes::SaveFileDialog: return saving;
    default: return loading;
  }
}
}  // namespace

// The one road of every operation: wait in the list while the family is busy, else go.
void StreamManager::Issue(const StreamManagerQue& q) {
  // Must come first: starting clears the waiting list, which would lose a record added before it,
  // and the plugin must exist by the calls below.
  EnsureStarted();
  bool& busy = FamilyFlag(q.Type, savingStream_, loadingStream_, checkingIfFileExists_, deletingFile_);
  if (busy) {
    ques_.push_back(q);
    return;
  }
  // Raised before the plugin is called, because a plugin may answer from inside that call. Raised
  // afterwards, the flag could undo the answer and leave the family busy for good.
  busy = true;
  std::optional<std::string> path;
  const bool named = q.Type == StreamManagerQueTypes::FileExists || q.Type == StreamManagerQueTypes::DeleteFile ||
                     q.Type == StreamManagerQueTypes::SaveFile || q.Type == StreamManagerQueTypes::LoadFile;
  // The dialogs carry no file name, so `path` stays empty for them and their cases do not look at
  // it.
  if (named) path = getCorrectFilePath(q.FileName, q.FolderLocation);
  switch (q.Type) {
    case StreamManagerQueTypes::FileExists:
      // The family has one callback slot, and the handler reads it, so it is filled before
      // anything can answer. The flag guarantees that no earlier request still needs the old
      // value.
      streamExistsCallback_ = q.streamExistsCallback;
      // A refused name is answered through the usual handler too; returning without it would leave
      // the flag up and block every later request of the family.
      if (!path) return streamExistsCallbackHandler(false);
      plugin_->FileExists(*path, q.FolderLocation, streamExistsCallbackHandler);
      break;
    case StreamManagerQueTypes::DeleteFile:
      streamDeleteCallback_ = q.streamDeleteCallback;
      if (!path) return streamDeleteCallbackHandler(false);
      plugin_->DeleteFile(*path, q.FolderLocation, streamDeleteCallbackHandler);
      break;
    case StreamManagerQueTypes::SaveFile:
    case StreamManagerQueTypes::SaveFileDialog:
      streamSavedCallback_ = q.streamSavedCallback;
      if (!path) return streamSavedCallbackHandler(false);
      if (q.Data) plugin_->SaveFile(*path, *q.Data, q.FolderLocation, streamSavedCallbackHandler);
      else plugin_->SaveFile(*path, q.Stream, q.FolderLocation, streamSavedCallbackHandler);
      break;
    case StreamManagerQueTypes::LoadFile:
      streamLoadedCallback_ = q.streamLoadedCallback;
      if (!path) return streamLoadedCallbackHandler(nullptr, false);
      plugin_->LoadFile(*path, q.FolderLocation, streamLoadedCallbackHandler);
      break;
    case StreamManagerQueTypes::LoadImageDialog:
      streamLoadedCallback_ = q.streamLoadedCallback;
      plugin_->LoadImageDialog(q.FolderLocation, q.MaxWidth, q.MaxHeight, 0, 0, 10, 10, q.FileTypes,
                               streamLoadedCallbackHandler);
      break;
    case StreamManagerQueTypes::LoadCameraPicker:
      streamLoadedCallback_ = q.streamLoadedCallback;
      plugin_->LoadCameraPicker(q.CameraQuality, q.MaxWidth, q.MaxHeight, streamLoadedCallbackHandler);
      break;
  }
}

void StreamManager::update() {
  // Null until the first request, and again after a reset.
  if (!plugin_) return;
  // Runs before the list is looked at, so an answer given now can free a family for the records
  // waiting below.
  plugin_->Update();
  if (ques_.empty()) return;
  // A copy: issuing may append to the list.
  const std::vector<StreamManagerQue> waiting = ques_;
  // This is also the index in `ques_` of the record being looked at. With two loads waiting and
  // loading idle, the first is erased at index 0 and issued, which raises the flag; the second is
  // then counted and stays.
  std::size_t kept = 0;  // records before this one that stay
  for (const StreamManagerQue& q : waiting) {
    if (FamilyFlag(q.Type, savingStream_, loadingStream_, checkingIfFileExists_, deletingFile_)) {
      ++kept;
      continue;
    }
    // Issued again: this raises its family's flag, so its next request stays waiting.
    ques_.erase(ques_.begin() + static_cast<std::ptrdiff_t>(kept));
    // The family was just found idle, so Issue starts the record and does not append it again.
    // Whatever gets appended meanwhile goes to the end, which leaves the index right. `q` lives in
    // the copy, so the erase does not touch it.
    Issue(q);
  }
}

// [SECTION] StreamManager: answers

// Each handler only hands its result to the main thread; there the family goes idle
// and the caller hears.
void StreamManager::streamExistsCallbackHandler(bool exists) {
  eng::ServiceHub::RunOnMainThread([exists] {
    // The flag goes down before the callback runs, so a callback that asks for another operation
    // of the same family can have it started at once.
    checkingIfFileExists_ = false;
    // Called through a local copy: the callback may issue a new request, which overwrites the slot
    // while the old function is still running. The other three handlers follow the same pattern.
    if (auto cb = streamExistsCallback_) cb(exists);
  });
}

void StreamManager::streamDeleteCallbackHandler(bool succeeded) {
  eng::ServiceHub::RunOnMainThread([succeeded] {
    deletingFile_ = false;
    if (auto cb = streamDeleteCallback_) cb(succeeded);
  });
}

void StreamManager::streamSavedCallbackHandler(bool succeeded) {
  eng::ServiceHub::RunOnMainThread([succeeded] {
    savingStream_ = false;
    if (auto cb = streamSavedCallback_) cb(succeeded);
  });
}

void StreamManager::streamLoadedCallbackHandler(Stream stream, bool succeeded) {
  // The lambda owns the stream until it runs, and is mutable so that it can move it on to the
  // caller.
  eng::ServiceHub::RunOnMainThread([stream = std::move(stream), succeeded]() mutable {
    loadingStream_ = false;
    if (auto cb = streamLoadedCallback_) cb(std::move(stream), succeeded);
  });
}

// [SECTION] StreamManager: paths and streams

std::string StreamManager::ConvertToPlatformSlash(const std::string& path) {
  std::string out = path;
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

std::string StreamManager::GetFileDirectory(const std::string& name) {
  // Both kinds of slash separate, and the last one comes back as "/": "Photos\x.png" gives
  // "Photos/". A bare name gives an empty string, so the result can be put before a file name
  // either way.
  const std::size_t at = name.find_last_of("/\\");
  if (at == std::string::npos) return "";
  return name.substr(0, at) + "/";
}

std::string StreamManager::GetFileNameWithExt(const std::string& name) {
  const std::size_t at = name.find_last_of("/\\");
  // A name that ends in a separator has an empty file name.
  return at == std::string::npos ? name : name.substr(at + 1);
}

std::optional<std::string> StreamManager::GetFileExt(const std::string& name) {
  // The file's own name only: a dot in a folder's name is no extension.
  const std::string file = GetFileNameWithExt(name);
  // The last dot counts and is part of the result: "a.tar.gz" gives ".gz". A name such as
  // ".profile" is all extension, and GetFileNameWithoutExt then returns an empty string.
  const std::size_t dot = file.find_last_of('.');
  if (dot == std::string::npos) return std::nullopt;
  return file.substr(dot);
}

std::string StreamManager::GetFileNameWithoutExt(const std::string& name) {
  const std::string file = GetFileNameWithExt(name);
  // Drops the folder and only the last extension: "x/a.tar.gz" becomes "a.tar".
  const auto ext = GetFileExt(file);
  return ext ? file.substr(0, file.size() - ext->size()) : file;
}

std::string StreamManager::TrimFileExt(const std::string& name) {
  // Keeps the folder, unlike GetFileNameWithoutExt: "x/a.png" becomes "x/a", while "v1.2/a" stays
  // whole because its dot belongs to the folder. Cutting by length works since the extension is
  // always the end of the name.
  const auto ext = GetFileExt(name);
  return ext ? name.substr(0, name.size() - ext->size()) : name;
}

// Copies from the source's current position, not its start, and leaves the source at its end.
Stream StreamManager::CopyToMemoryStream(MemoryStream& stream) {
  auto out = std::make_shared<MemoryStream>();
  std::uint8_t block[1024];
  for (;;) {
    const std::size_t n = stream.Read(block, sizeof block);
    out->bytes.insert(out->bytes.end(), block, block + n);
    // A short block means the end: 2500 bytes come as 1024, 1024 and 452. At an exact multiple
    // such as 2048, a third read of 0 bytes ends the loop.
    if (n < sizeof block) break;
  }
  out->position = 0;
  return out;
}

std::uint32_t StreamManager::MakeFourCC(char a, char b, char c, char d) {
  // Goes through unsigned char because a negative char would be sign-extended and set all the
  // higher bytes.
  auto byte = [](char ch) { return static_cast<std::uint32_t>(static_cast<unsigned char>(ch)); };
  // The first character is the lowest byte: 'R', 'I', 'F', 'F' gives 0x46464952.
  return byte(a) | byte(b) << 8 | byte(c) << 16 | byte(d) << 24;
}

bool StreamManager::IsAbsolutePath(const std::string& name) {
  // Any second character ":" counts as a drive, so "C:x" is absolute here, though PathInside takes
  // it as an ordinary name. The size test keeps a one-character name from being read past its end.
  return !name.empty() && (name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':'));
}

}  // namespace sg::Tolvane
