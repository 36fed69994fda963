// Drawing: textures, materials, textured quads, sprite batches with sheet animations and
// text meshes, drawn by SDL_Renderer as the main camera sees them.
//
// Frames are drawn at the 1024 x 768 layout size: in a window into an off-screen target
// that Present letterboxes onto the window (hardware renderer where the machine has a
// GPU, SDL's software renderer otherwise); headless into a software surface, so
// Screenshot works in CI.
//
// A frame is first listed (DrawFrame), then drawn (Present) only where it differs from
// the picture already shown: a still screen costs no drawing at all, and in software a
// sprite's step redraws only the rectangles it touches. In software, sprite cells drawn
// at another size are scaled once and kept at their drawn size.
//
// Pictures loaded from files are decoded when a frame first needs them (several at once,
// off the main thread) and let go again when no frame has drawn them for a while.
//
// Draw order: farther first (larger world z first: the camera looks toward +z); at equal
// z, the lower layer first (a quad's or text's `sortingOrder`, a sprite's `drawLayer`),
// then the lower priority (a sprite's `drawLayerPriority`; 0 for quads and text), then
// creation order (renderer, then sprite). Consecutive items of one texture are drawn in
// one geometry call.
//
// Index:
// [SECTION] Textures
// [SECTION] Quads and renderers
// [SECTION] Sprite sheets
// [SECTION] Text
// [SECTION] The frame
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace eng {

// [SECTION] Textures

// A picture in video memory. Loaded textures are cached by path for the run.
class Texture {
 public:
  // A part of a picture, as fractions of it (u from the left, v from the bottom): only
  // that part is kept in memory; texture windows still count in the whole picture.
  struct Window {
    float u = 0, v = 0, w = 1, h = 1;
    bool operator==(const Window&) const = default;
  };
  // A PNG (or any format SDL2_image reads); null with an error line when it can't be
  // read. Its decoding starts now, off the main thread, and the first frame that draws
  // it takes the pixels; with `decodeNow` off it waits for that frame (pictures that a
  // screen shows only now and then, as one of several sheets that take turns).
  static std::shared_ptr<Texture> Load(const std::string& path);
  static std::shared_ptr<Texture> Load(const std::string& path, Window part, bool decodeNow = true);
  // A copy of a surface the caller made (text, pictures drawn in code); null on failure.
  static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, std::string name);
  // A picture from its encoded bytes (PNG or JPEG); null with an error line when they do
  // not decode.
  static std::shared_ptr<Texture> FromEncoded(const std::vector<std::uint8_t>& bytes, std::string name);
  // The whole picture as PNG bytes, read again from where it came from (its file or its
  // bytes); empty with an error line when it cannot be.
  std::vector<std::uint8_t> EncodeToPNG() const;
  // Bytes of every texture whose pixels are in memory now (4 bytes a pixel), scaled
  // cells included.
  static std::size_t TotalBytes();
  // Forgets the path cache; textures still held elsewhere stay.
  static void ClearCache();

  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  const std::string& name() const { return name_; }
  int width() const { return w_; }
  int height() const { return h_; }
  std::size_t bytes() const { return static_cast<std::size_t>(part_.w) * static_cast<std::size_t>(part_.h) * 4; }
  // Unique for the run: what a frame's comparison knows the picture by.
  std::uint64_t serial() const { return serial_; }
  // Null when there is no renderer or the file can't be read; a loaded texture decodes
  // itself again after a renderer restart or after it was let go.
  SDL_Texture* sdl();
  bool resident() const;
  bool opaque() const { return opaque_; }  // no alpha channel: copied, not blended
  // The pixel rectangle (from the top-left of the whole picture) that is kept.
  struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
  };
  const Rect& part() const { return part_; }
  // The part of a pixel rectangle (x, y, w, h from the top-left) that holds any visible
  // pixel, to a few pixels; false when all of it is transparent. Lets copies skip the
  // empty margins of sheet cells.
  bool VisibleBounds(const int rect[4], int out[4]) const;

 private:
  friend class Render;
  Texture() = default;
  std::string name_, path_;
  std::vector<std::uint8_t> encoded_;  // the bytes it was made from, if any
  int w_ = 0, h_ = 0;
  Rect part_;
  std::uint64_t serial_ = 0;
  SDL_Texture* tex_ = nullptr;
  std::uint64_t generation_ = 0;
  std::uint64_t lastUse_ = 0;  // the frame that last drew it
  bool unreadable_ = false;    // reported once
  // One byte per kTile x kTile block of the kept part: whether any pixel in it is
  // visible. Empty: all opaque.
  static constexpr int kTile = 4;
  std::vector<std::uint8_t> visible_;
  int tilesX_ = 0, tilesY_ = 0;
  bool noted_ = false;
  bool opaque_ = false;  // no alpha: copied, not blended
  // A decode begun when the texture was loaded, taken by the first frame that draws it.
  std::shared_ptr<struct PendingDecode> pending_;
  void NoteVisible(SDL_Surface* argb);
  struct Tiles {
    static void Of(SDL_Surface* argb, std::vector<std::uint8_t>& visible, int& tilesX, int& tilesY);
  };
  // Makes the video-memory copy (null without a renderer) and notes the visible blocks.
  SDL_Texture* Upload(SDL_Surface* s);
  // The kept part of a file as an ARGB (or, opaque, RGB) surface, on any thread; null
  // when unreadable.
  static SDL_Surface* DecodePartOf(const std::string& path, int w, int h, Rect part);
  void BeginDecode();
  void Adopt(SDL_Surface* argb);  // main thread
  void Release();
  static void MakeResident(std::vector<Texture*>& wanted);
};

// [SECTION] Quads and renderers

struct Material {
  std::shared_ptr<Texture> mainTexture;  // none: a flat quad of `color`
  Color color{1, 1, 1, 1};
  bool lit = false;  // lit materials are multiplied by the ambient light
};

// What the frame's sort sees of one thing to draw.
struct DrawItem {
  float z;
  int layer;
  int priority;
  std::uint64_t seq;
  std::uint32_t index;
  class Renderer* renderer;
};

// Screen-space corners of a quad (layout pixels, origin top-left) with its texture window.
struct DrawQuad {
  SDL_Texture* texture = nullptr;  // set when the frame is drawn
  Texture* source = nullptr;
  int textureW = 0, textureH = 0;
  Vec2 corners[4];                       // lower-left, lower-right, upper-right, upper-left
  Vec2 uvLowerLeft{0, 0}, uvSize{1, 1};  // v from the bottom of the picture
  Color color{1, 1, 1, 1};
};

// World to layout pixels for the current frame.
struct View {
  Vec3 camera{512, 384, -10};
  float pixelsPerUnit = 1;
  Vec2 ToPixels(Vec3 world) const;
  // The corners of a w x h rectangle centred on `centre`, turned by `degrees` about z.
  void Quad(Vec3 centre, float w, float h, float degrees, Vec2 out[4]) const;
};

// Base of everything the frame draws; switching it off (SetEnabled) hides it.
class Renderer : public Component {
 public:
  Renderer();
  ~Renderer() override;
  int sortingOrder = 0;
  std::uint64_t sequence() const { return seq_; }
  // Adds this renderer's items; `out` has room reserved, so this does not allocate.
  virtual void Gather(std::vector<DrawItem>& out) = 0;
  // Fills the quad for one of its items; false to skip it.
  virtual bool Build(std::uint32_t index, const View& view, DrawQuad& q) = 0;

 private:
  std::uint64_t seq_;
};

// A textured quad centred on its object (a background, a picture, a swapped skin).
class MeshRenderer : public Renderer {
 public:
  Material material;
  Vec2 size{1, 1};                       // world units before the object's scale
  Vec2 uvLowerLeft{0, 0}, uvSize{1, 1};  // texture window
  void Gather(std::vector<DrawItem>& out) override;
  bool Build(std::uint32_t index, const View& view, DrawQuad& q) override;
};

// [SECTION] Sprite sheets

// One frame sequence on a sheet: the lower-left corners of its cells.
class UVAnimation {
 public:
  std::string name;
  int loopCycles = -1;       // extra plays after the first; -1 without end, 0 plays once
  bool loopReverse = false;  // forth and back is one play
  float framerate = 8;
  std::vector<Vec2> frames;

  // Frame k is the cell in column k mod columns and row k div columns, rows counted upward
  // from the first cell. No frames (with a warning) when columns < 1 or cells < 0.
  void BuildUVAnim(Vec2 start, Vec2 cellSize, int columns, int rows, int totalCells, float fps);
  int frameCount() const { return static_cast<int>(frames.size()); }
};

// One quad of a SpriteManager, drawn at its client object and following it.
class Sprite {
 public:
  int drawLayer = 0;
  int drawLayerPriority = 0;
  Vec2 lowerLeftUV{0, 0};
  Vec2 uvDimensions{1, 1};
  Color color{1, 1, 1, 1};
  bool hidden = false;
  bool billboard = false;  // keeps facing the camera: the client's rotation is ignored
  Vec3 offset{};           // in the client's space

  float width() const { return width_; }
  float height() const { return height_; }
  void SetSize(float w, float h) {
    width_ = w;
    height_ = h;
  }
  GameObject* client() const { return client_.get(); }
  // Called when a finite animation has played its last frame.
  std::function<void()> animCompleteDelegate;

  const UVAnimation* animation() const { return anim_.get(); }
  bool animating() const { return playing_; }
  int frame() const { return frame_; }

 private:
  friend class SpriteManager;
  Ref<GameObject> client_;
  float width_ = 1, height_ = 1;
  std::shared_ptr<const UVAnimation> anim_;
  bool playing_ = false;
  int frame_ = 0;
  int step_ = 1;       // +1 forth, -1 back
  int playsLeft_ = 0;  // finite loop counts
  float timer_ = 0;
};

// Draws all sprites of one sheet and steps their animations each frame.
class SpriteManager : public Renderer {
 public:
  Material material;  // the sheet

  std::shared_ptr<Sprite> AddSprite(GameObject* client, float width, float height, Vec2 lowerLeftUV, Vec2 uvDimensions,
                                    bool billboard);
  void RemoveSprite(const std::shared_ptr<Sprite>& s);
  // Restarts at the first frame, shown at once; replaces what the sprite played.
  void PlayAnim(Sprite& s, std::shared_ptr<const UVAnimation> anim);
  // The sprite keeps its current frame.
  void StopAnim(Sprite& s);
  int spriteCount() const { return static_cast<int>(sprites_.size()); }
  // Advances the animations by dt seconds (the frame step calls it with the frame time).
  void Step(float dt);

  void Update() override;
  void Gather(std::vector<DrawItem>& out) override;
  bool Build(std::uint32_t index, const View& view, DrawQuad& q) override;

 private:
  std::vector<std::shared_ptr<Sprite>> sprites_;
};

// [SECTION] Text

// Text drawn with DejaVu Sans, and characters it lacks with an installed font that has
// them (engine/text.h); a line break starts a new, centred line. Its picture is redrawn
// only when what it shows changes (a text that can't be drawn is tried once per change).
// At most kMaxDrawnChars characters are drawn; a longer text ends in an ellipsis.
class TextMesh : public Renderer {
 public:
  enum class Anchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
  };
  std::string text;
  int fontSize = 32;  // pixel height of the font
  bool bold = false;
  Color color{1, 1, 1, 1};
  int outlineWidth = 0;  // pixels of `outlineColor` around the letters
  Color outlineColor{0, 0, 0, 1};
  Anchor anchor = Anchor::MiddleCenter;
  // > 0: a wider text shrinks to fit, down to `minFontSize` (0: Fonts::ShrinkFloor of
  // `fontSize`); a line still too wide there is cut with an ellipsis.
  float maxWidth = 0;
  int minFontSize = 0;
  static constexpr std::size_t kMaxDrawnChars = 200;

  // Pixel size of the current picture (after shrinking), 0 x 0 for empty text.
  Vec2 drawnSize();
  // The text as the picture shows it: shortened, and cut where it had to be.
  const std::string& shownText();
  int renderCount() const { return renders_; }

  void Gather(std::vector<DrawItem>& out) override;
  bool Build(std::uint32_t index, const View& view, DrawQuad& q) override;

 private:
  void Refresh();
  std::shared_ptr<Texture> tex_;
  std::string shownText_, drawn_;
  int shownSize_ = -1, shownOutline_ = -1, shownMin_ = -1;
  float shownMaxWidth_ = -1;
  bool shownBold_ = false;
  Color shownColor_{}, shownOutlineColor_{};
  std::uint64_t shownGeneration_ = 0;  // the renderer the picture was made for
  int renders_ = 0;
};

// [SECTION] The frame

class Render {
 public:
  static bool Init(SDL_Window* window);  // null window: headless software frame
  static void Shutdown();
  // Lists what the active scene shows, as the main camera sees it.
  static void DrawFrame();
  // The GUI pass draws over the scene. It lists what it shows, one piece at a time (a
  // hash of the piece's contents and the layout pixels it may touch, origin top-left),
  // so a frame finds what changed; `draw` then paints the whole GUI, kept inside `clip`
  // (x, y, w, h), once for each changed rectangle that any piece touches.
  using OverlayFn = void (*)(void* user, const int clip[4]);
  static void AddOverlayPiece(std::uint64_t hash, const int box[4]);
  static void SetOverlay(OverlayFn draw, void* user);
  // Draws what changed since the picture shown last and shows it (a window run).
  static void Present();
  // The next Present draws everything and shows it (the window was exposed or resized).
  static void Invalidate();
  // Whether the last Present drew anything.
  static bool lastFrameDrew();
  // The software renderer's pick, said in the log: "software" or the GPU's renderer name.
  static const std::string& rendererName();
  // The last drawn frame as a 1024 x 768 PNG.
  static bool Screenshot(const std::string& pngPath);
  // Whether a frame can be drawn (headless included).
  static bool available();
  static bool accelerated();

  static void SetAmbientLight(Color c) { ambient_ = c; }
  static Color ambientLight() { return ambient_; }

  // Where the 1024 x 768 layout sits in a window of another size (same for drawing and touches).
  struct Letterbox {
    float scale = 1, offsetX = 0, offsetY = 0;
  };
  static Letterbox LetterboxFor(int width, int height);

  // The last frame that drew: items listed and copies or geometry calls made.
  static int lastItemCount();
  static int lastDrawCalls();
  // The text meshes the last frame drew, in draw order (the scripted driver's `dump texts`).
  static std::span<const Ref<TextMesh>> lastDrawnTexts();
  // The renderer that draws the frame, for the GUI's draw adapter; null without one.
  static SDL_Renderer* sdlRenderer();
  // Reads one pixel of the last frame (layout pixels, origin bottom-left), for tests.
  static bool ReadPixel(int x, int y, Color& out);

  static std::uint64_t generation();  // bumps with each renderer start

  // The text on a transparent ARGB surface (DejaVu Sans, and the faces of engine/text.h for
  // what it lacks), with an outline when outlineWidth > 0; a line break starts a new line,
  // centred under the one before. The caller frees it. Null (with an error line) when the
  // font or the text can't be drawn.
  static SDL_Surface* TextSurface(const std::string& utf8, int fontSize, bool bold, Color color, int outlineWidth,
                                  Color outlineColor);
  // The first `chars` characters of a UTF-8 text, with an ellipsis when it was longer.
  static std::string ShortenText(const std::string& utf8, std::size_t chars);

 private:
  static inline Color ambient_{1, 1, 1, 1};
};

}  // namespace eng
