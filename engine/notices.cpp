/*
 * Holds the notices in one list searched by id; the calls that alter it raise one shared counter.
 */
#include "engine/notices.h"

#include <algorithm>

namespace eng {
namespace {
std::vector<Notice> g_notices;
// Starts at 1, so a reader that begins from 0 finds a difference on its first look.
std::uint64_t g_generation = 1;
}  // namespace

void Notices::Post(std::string_view id, std::string_view text) {
  auto it = std::find_if(g_notices.begin(), g_notices.end(), [&](const Notice& n) { return n.id == id; });
  if (it == g_notices.end()) {
    g_notices.push_back({std::string(id), std::string(text)});
  } else if (it->text != text) {
    // The notice keeps its place in the list.
    it->text = text;
  } else {
    return;
  }
  ++g_generation;
}

void Notices::Clear(std::string_view id) {
  if (std::erase_if(g_notices, [&](const Notice& n) { return n.id == id; }) > 0) ++g_generation;
}

void Notices::ClearAll() {
  if (g_notices.empty()) return;
  g_notices.clear();
  ++g_generation;
}

const std::vector<Notice>& Notices::all() { return g_notices; }
std::uint64_t Notices::generation() { return g_generation; }

}  // namespace eng
