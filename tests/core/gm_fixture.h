// A play screen for tests: a game manager with short stand-in songs, in a scene of its own.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/GameManager.h"
#include "core/sprites/Dancers.h"
#include "engine/audio.h"
#include "engine/prefs.h"
#include "engine/scene.h"
#include "support/harness.h"

namespace test {

class GameManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sg::GameManager::ResetStatics();
    h = std::make_unique<Harness>(false);
    for (int i = 0; i < 24; ++i) {
      std::string p = WriteTone(h->home() + "/songs/song" + std::to_string(i) + ".wav", 2.0);
      clips.push_back(eng::AudioClip::FromFile(p, "Song " + std::to_string(i)));
    }
  }
  void TearDown() override {
    h.reset();
    sg::GameManager::ResetStatics();
  }

  // Registers and loads a screen "Screen" with a game manager in that mode; `extra`
  // adds objects first (dancers, switches).
  sg::GameManager& Open(int mode, std::function<void(eng::Scene&)> extra = nullptr,
                        std::function<void(eng::Scene&, sg::GameManager&)> after = nullptr) {
    auto clipsCopy = clips;
    eng::SceneManager::Register(1, "Screen", [=](eng::Scene& s) {
      if (extra) extra(s);
      auto& wait = s.CreateObject("LoadingPleaseWait");
      wait.SetActive(false);
      auto& o = s.CreateObject("GameManager");
      o.AddComponent<eng::AudioSource>();
      auto& gm = o.AddComponent<sg::GameManager>();
      gm.gameMode = static_cast<sg::GameManager::GAME_MODE>(mode);
      gm.audioClips = clipsCopy;
      gm.loadingPleaseWait = &wait;
      if (after) after(s, gm);
    });
    h->Load("Screen");
    return *gm();
  }
  sg::GameManager* gm() const { return h->Find("GameManager")->GetComponent<sg::GameManager>(); }
  eng::AudioSource& source() const { return *h->Find("GameManager")->GetComponent<eng::AudioSource>(); }
  std::string clipName() const { return source().clip() ? source().clip()->name() : "none"; }

  // Dancers with three groups of one empty figure each.
  static void AddDancers(eng::Scene& s) {
    auto& d = s.CreateObject("Dancers");
    auto& dancers = d.AddComponent<sg::Dancers>();
    for (int i = 0; i < 3; ++i) dancers.groups.push_back(&s.CreateObject("group" + std::to_string(i), &d));
  }
  sg::Dancers& dancers() const { return *h->Find("Dancers")->GetComponent<sg::Dancers>(); }
  int activeGroups() const {
    int n = 0;
    for (auto* g : dancers().groups) n += g->activeSelf() ? 1 : 0;
    return n;
  }

  std::unique_ptr<Harness> h;
  std::vector<std::shared_ptr<eng::AudioClip>> clips;
};

}  // namespace test
