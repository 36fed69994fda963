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
  sg::GameManager& Open(int mode, std::function<void(eng::Scene&)> extra = nullptr) {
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
    });
    h->Load("Screen");
    return *gm();
  }
  sg::GameManager* gm() const { return h->Find("GameManager")->GetComponent<sg::GameManager>(); }
  eng::AudioSource& source() const { return *h->Find("GameManager")->GetComponent<eng::AudioSource>(); }
  std::string clipName() const { return source().clip() ? source().clip()->name() : "none"; }

  std::unique_ptr<Harness> h;
  std::vector<std::shared_ptr<eng::AudioClip>> clips;
};

}  // namespace test
