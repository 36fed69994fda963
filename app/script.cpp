/*
 * Reads a script line by line and turns its commands into queued input, stored preferences, engine
 * frames and printed dumps. The first scene is loaded lazily: a Driver remembers the name given by
 * `scene` and loads it when a command first needs a running scene, so commands that only queue or
 * store can come before it. Malformed lines stop the script with code 2, while a target that
 * cannot be found at run time prints an error and lets the script go on. Output and log lines
 * share one stream, which keeps them in the order they happened.
 */
#include "app/script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>
#include <vector>

#include "engine/audio.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/loop.h"
#include "engine/physics.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "engine/time.h"

// Index:
// [SECTION] The driver: frames and dumps
// [SECTION] Reading a line: objects, words and numbers
// [SECTION] Running a script

namespace app {
namespace {

// [SECTION] The driver: frames and dumps

struct Driver {
  // Held by reference: the stream must outlive the driver.
  std::ostream& out;
  std::string initialScene;  // a scene named before the first frame replaces the launch scene
  // True once the launch scene has been loaded; `restart` sets it back, so the next run chooses
  // its scene afresh.
  bool started = false;

  // Does its work once per run; later calls return at once. With no scene named, the scene at
  // index 0 is loaded.
  void EnsureStarted() {
    if (started) return;
    started = true;
    if (!initialScene.empty()) eng::SceneManager::LoadImmediately(initialScene);
    else eng::SceneManager::LoadImmediately(0);
  }
  // A count of 0 runs no frame but still loads the launch scene.
  void Frames(long n) {
    EnsureStarted();
    for (long i = 0; i < n; ++i) eng::Engine::Frame();
  }
  // Runs whole frames until the engine's clock has moved on by at least `s`. With 1/60 s steps,
  // 0.02 s takes two frames (0.0167, then 0.0333). The 1e-9 absorbs rounding in the summed steps;
  // without it, a sum that ends a hair under the target would cost one more frame.
  void RunSeconds(double s) {
    EnsureStarted();
    double target = eng::Time::timeDouble() + s;
    while (eng::Time::timeDouble() < target - 1e-9) eng::Engine::Frame();
  }

  void DumpPrefs() {
    eng::Prefs::ForEach([&](const std::string& k, eng::Prefs::Type t, const std::string& v) {
      const char* tn = t == eng::Prefs::Type::Int ? "int" : t == eng::Prefs::Type::Float ? "float" : "string";
      out << "pref " << k << ' ' << tn << ' ' << v << '\n';
    });
  }
  void DumpScene() {
    if (eng::Scene* s = eng::SceneManager::active()) out << "scene " << s->name() << ' ' << s->buildIndex() << '\n';
    else out << "scene none -1\n";
  }
  // With no active scene nothing is printed, not even the listener line.
  void DumpAudio() {
    eng::Scene* s = eng::SceneManager::active();
    if (!s) return;
    for (auto* src : s->FindComponents<eng::AudioSource>()) {
      out << "audio " << src->gameObject().name << " clip=" << (src->clip() ? src->clip()->name() : "none")
          << " playing=" << eng::Str(src->isPlaying()) << " loop=" << eng::Str(src->loop) << '\n';
    }
    // The one volume every source is heard at (the settings' volume, or 0 with the sound off).
    out << "audio listener volume=" << eng::Str(eng::Audio::ListenerVolume()) << '\n';
  }
  // One line a control the GUI drew in the last frame; line breaks in a text show as \n.
  void DumpGui() {
    // The text comes last because it may hold spaces; the fields before it can then be split off
    // from the left.
    for (const eng::Gui::Drawn& d : eng::Gui::LastFrame()) {
      out << "gui " << eng::Gui::KindName(d.kind) << ' ' << eng::Str(d.rect.x) << ',' << eng::Str(d.rect.y) << ','
          << eng::Str(d.rect.width) << ',' << eng::Str(d.rect.height) << ' ' << d.style << ' ' << OneLine(d.text)
          << '\n';
    }
  }
  void DumpTexts() {
    // The references were kept from the last drawing, and a text may have gone since; those that
    // give null are skipped.
    for (const eng::Ref<eng::TextMesh>& t : eng::Render::lastDrawnTexts())
      if (eng::TextMesh* m = t.get()) out << "text " << m->gameObject().name << ' ' << OneLine(m->shownText()) << '\n';
  }
  // Keeps one record on one output line: a text of `a`, a line break and `b` comes out as the four
  // characters `a\nb`.
  static std::string OneLine(const std::string& s) {
    std::string r;
    for (char c : s) r += c == '\n' ? std::string("\\n") : std::string(1, c);
    return r;
  }
  void DumpObjects() {
    eng::Scene* s = eng::SceneManager::active();
    if (!s) return;
    for (auto& o : s->objects()) {
      // A destroyed object can still be in the scene's list and is left out; an inactive one is
      // listed, with its state in `active=`.
      if (o->destroyed()) continue;
      out << "object " << o->name << " active=" << eng::Str(o->activeInHierarchy()) << " layer=" << o->layer << '\n';
    }
  }
};

// [SECTION] Reading a line: objects, words and numbers

// The screen point of an object's collider centre, as the main camera sees it.
bool ColliderScreenPoint(const std::string& name, eng::Vec2& at, std::string& why) {
  // `at` is set only on success and `why` only on failure, so the caller must look at the result
  // before using either.
  eng::GameObject* o = eng::FindObject(name);
  if (!o) {
    why = "no active object named " + name;
    return false;
  }
  auto* box = o->GetComponent<eng::BoxCollider>();
  if (!box) {
    why = name + " has no collider";
    return false;
  }
  eng::Camera* cam = eng::Camera::main();
  if (!cam) {
    why = "the screen has no camera";
    return false;
  }
  eng::Vec3 p = cam->WorldToScreenPoint(box->worldCenter());
  at = {p.x, p.y};
  return true;
}

// What is left of the line, without its leading spaces; spaces inside and at the end stay, so
// `scene Main Menu` gives `Main Menu`. Empty when nothing follows.
std::string Rest(std::istringstream& in) {
  std::string r;
  std::getline(in, r);
  std::size_t b = r.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : r.substr(b);
}

// A number is the whole token: "12abc" is a bad line, not 12.
template <class T>
bool ParseNumber(std::string_view text, T& v) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // Empty or all-blank text is no number, and front() below needs at least one character.
  if (text.empty()) return false;
  if (text.front() == '+') text.remove_prefix(1);  // from_chars takes no plus sign
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // Both tests are needed: the first refuses values out of range, such as 3000000000 for an int;
  // the second refuses leftovers, such as `1.5` for an int, where reading stops at the dot.
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}
// Reads one blank-separated word and parses it; false when the line has no more words or the word
// is not a number.
template <class T>
bool ReadNumber(std::istringstream& in, T& v) {
  std::string token;
  return static_cast<bool>(in >> token) && ParseNumber(token, v);
}

}  // namespace

// [SECTION] Running a script

int AttachScriptOutput(std::ostream& out) {
  // The sink keeps a reference to `out`, so it has to be removed before the stream goes away.
  return eng::AddLogSink([&out](eng::LogLevel level, std::string_view text) {
    const char* tag = level == eng::LogLevel::Log ? "log: " : level == eng::LogLevel::Warning ? "warning: " : "error: ";
    out << tag << text << '\n';
  });
}

// Besides the codes 0 and 2, a `restart` that fails gives 1. A missing object or a failed
// screenshot prints an `error:` line and leaves the code as it was.
int RunScript(const std::string& path, std::ostream& out, const std::function<bool()>& restart) {
  std::ifstream file(path);
  if (!file) {
    out << "error: cannot read script " << path << '\n';
    return 2;
  }
  Driver d{out, {}, false};
  std::string line;
  int lineNo = 0;
  int rc = 0;
  // Setting `rc` ends the loop at its next test, so the rest of the script is not run. It does not
  // leave the current branch: code after a call to it still runs unless a `continue` or an else
  // skips it.
  auto bad = [&](const std::string& why) {
    out << "error: line " << lineNo << ": " << why << '\n';
    rc = 2;
  };
  while (rc == 0 && std::getline(file, line)) {
    ++lineNo;
    // A script saved with CRLF line ends keeps the CR after getline; left in, it would become part
    // of names and texts taken from the end of a line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream in(line);
    std::string cmd;
    // Blank lines and comments are skipped after the count went up, so reported line numbers match
    // the file.
    if (!(in >> cmd) || cmd[0] == '#') continue;
    if (cmd == "scene") {
      std::string name = Rest(in);
      if (name.empty()) {
        bad("scene needs a name");
      } else if (!d.started) {
        // Before the start the name is checked and remembered, not loaded; of several `scene`
        // lines here the last one counts.
        if (!eng::SceneManager::Exists(name)) bad("no scene named " + name);
        d.initialScene = name;
      } else {
        eng::SceneManager::LoadScene(name);
      }
    } else if (cmd == "frames") {
      long n;
      // `n` has no value until ReadNumber succeeds, so the read has to be tested first.
      if (!ReadNumber(in, n) || n < 0) bad("frames needs a count");
      else d.Frames(n);
    } else if (cmd == "seconds") {
      double s;
      // Written as a negated comparison so that nan is refused too: `s < 0` would be false for it.
      if (!ReadNumber(in, s) || !(s >= 0)) bad("seconds needs a number");
      else d.RunSeconds(s);
    } else if (cmd == "key") {
      std::string dir, name;
      // Queues without starting, so a `scene` line after it can still choose the launch scene.
      if (!(in >> dir >> name) || (dir != "down" && dir != "up")) bad("key down|up NAME");
      else eng::Input::QueueKey(name, dir == "down");
    } else if (cmd == "touch") {
      std::string dir, a;
      if (!(in >> dir >> a) || (dir != "down" && dir != "up" && dir != "move")) {
        bad("touch down|move|up X Y");
      } else if (a[0] == '@') {
        // The object can be looked up only in a loaded scene. Its name is a single word here:
        // `@Play` looks for `Play`.
        d.EnsureStarted();
        eng::TouchPhase ph = dir == "down" ? eng::TouchPhase::Began
                             : dir == "up" ? eng::TouchPhase::Ended
                                           : eng::TouchPhase::Moved;
        std::string why;
        eng::Vec2 at;
        if (!ColliderScreenPoint(a.substr(1), at, why)) out << "error: touch " << a << ": " << why << '\n';
        else eng::Input::QueueTouch(0, ph, at);
      } else {
        float x = 0, y = 0;
        // The first coordinate was already read as a word, to look for the `@`, so it is parsed
        // from there and the second from the stream. from_chars accepts nan and inf, hence the
        // finite tests.
        if (!ParseNumber(a, x) || !ReadNumber(in, y) || !std::isfinite(x) || !std::isfinite(y)) {
          bad("touch needs X Y");
          continue;
        }
        eng::TouchPhase ph = dir == "down" ? eng::TouchPhase::Began
                             : dir == "up" ? eng::TouchPhase::Ended
                                           : eng::TouchPhase::Moved;
        eng::Input::QueueTouch(0, ph, {x, y});
      }
    } else if (cmd == "pref") {
      std::string sub;
      in >> sub;
      if (sub == "set") {
        std::string type, key;
        if (!(in >> type >> key)) {
          bad("pref set int|float|string KEY VALUE");
          continue;
        }
        // Takes the rest of the line, so a string value may hold spaces or be empty; an empty int
        // or float is refused by ParseNumber.
        std::string value = Rest(in);
        int i = 0;
        float f = 0;
        if (type == "int") {
          if (ParseNumber(value, i)) eng::Prefs::SetInt(key, i);
          else bad("not a whole number: " + value);
        } else if (type == "float") {
          // nan and inf parse, and reach the store, which refuses them with a warning
          if (ParseNumber(value, f)) eng::Prefs::SetFloat(key, f);
          else bad("not a number: " + value);
        } else if (type == "string") {
          eng::Prefs::SetString(key, value);
        } else {
          bad("pref set int|float|string KEY VALUE");
        }
      } else if (sub == "delete") {
        std::string key;
        if (!(in >> key)) bad("pref delete KEY");
        else eng::Prefs::DeleteKey(key);
      } else if (sub == "clear") {
        eng::Prefs::DeleteAll();
      } else {
        bad("pref set|delete|clear");
      }
    } else if (cmd == "answer") {
      std::string object, method;
      if (!(in >> object >> method)) {
        bad("answer OBJECT METHOD TEXT");
        continue;
      }
      // Object and method are single words; the text is all that follows and may be empty.
      std::string text = Rest(in);
      d.EnsureStarted();
      eng::GameObject* o = eng::FindObject(object);
      if (!o) out << "error: no object named " << object << '\n';
      else o->SendMessage(method, eng::MessageArg::Of(text), eng::SendOptions::RequireReceiver);
    } else if (cmd == "restart") {
      // A new run on the same home: what it stored is what the next run finds.
      if (!restart) {
        bad("restart is not available here");
      } else if (!restart()) {
        out << "error: line " << lineNo << ": the app did not start again\n";
        rc = 1;
      } else {
        // Puts the driver back to its first state: a `scene` line may name the launch scene again,
        // and without one the next start loads index 0.
        d.started = false;
        d.initialScene.clear();
      }
    } else if (cmd == "type") {
      // Text for the focused text field, arriving with the next frame; in double quotes
      // its blanks are kept (a lone space, say).
      std::string text = Rest(in);
      // The length test keeps a lone quote as typed: it is both first and last character, and
      // `size() - 2` would wrap around. `" "` becomes one space.
      if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
      eng::Input::QueueText(text);
    } else if (cmd == "screenshot") {
      // Hides the script's own stream of the same name inside this branch; the loop goes on
      // reading the outer one.
      std::string file = Rest(in);
      d.EnsureStarted();
      if (file.empty()) bad("screenshot FILE");
      else if (!eng::Render::available())
        out << "error: screenshot " << file << ": nothing can be drawn on this machine\n";
      else if (!eng::Render::Screenshot(file)) out << "error: screenshot " << file << " failed\n";
    } else if (cmd == "dump") {
      std::string what;
      in >> what;
      // Dumps report the state as it is and do not load the launch scene. A missing word leaves
      // `what` empty and ends in the last branch.
      if (what == "prefs") d.DumpPrefs();
      else if (what == "scene") d.DumpScene();
      else if (what == "audio") d.DumpAudio();
      else if (what == "objects") d.DumpObjects();
      else if (what == "gui") d.DumpGui();
      else if (what == "texts") d.DumpTexts();
      else bad("dump prefs|scene|audio|objects|gui|texts");
    } else {
      bad("unknown command '" + cmd + "'");
    }
  }
  // Reached after a bad line too, so preferences set by the lines before it are still committed.
  eng::Prefs::Commit();
  out.flush();
  return rc;
}

}  // namespace app
