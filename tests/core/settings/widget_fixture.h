// A settings screen for tests: objects with a sprite on one sheet, built by the test.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/GameManager.h"
#include "core/sprites/SpriteGlue.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "support/harness.h"

namespace test {

class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sg::GameManager::ResetStatics();
    h = std::make_unique<Harness>(false);
  }
  void TearDown() override {
    h.reset();
    sg::GameManager::ResetStatics();
  }

  // Registers and loads the screen "Widgets": a sheet renderer "Sheet", then `build`.
  void Open(std::function<void(eng::Scene&)> build) {
    eng::SceneManager::Register(1, "Widgets", [build](eng::Scene& s) {
      s.CreateObject("Sheet").AddComponent<eng::SpriteManager>();
      build(s);
    });
    h->Load("Widgets");
  }

  // An object whose glue draws on "Sheet" with cells of the given size.
  static eng::GameObject& Glued(eng::Scene& s, const std::string& name, eng::Vec2 cell = {0.0625f, 0.0625f},
                                float size = 64) {
    eng::GameObject& o = s.CreateObject(name);
    auto& glue = o.AddComponent<sg::SpriteGlue>();
    glue.spriteManager = s.FindAny("Sheet")->GetComponent<eng::SpriteManager>();
    glue.width = glue.height = size;
    glue.uvDimensions = cell;
    return o;
  }

  // The lower-left corner of the texture window the object's sprite shows.
  eng::Vec2 Corner(const std::string& name) const {
    auto* glue = h->Find(name)->GetComponent<sg::SpriteGlue>();
    EXPECT_TRUE(glue && glue->sprite) << name;
    return glue && glue->sprite ? glue->sprite->lowerLeftUV : eng::Vec2{-1, -1};
  }

  void Send(const std::string& name, const char* message, const eng::Touch& t = {}) {
    eng::GameObject* o = h->Find(name);
    ASSERT_NE(o, nullptr) << name;
    o->SendMessage(message, eng::MessageArg::Of(t));
  }
  // A touch released over the object, in one frame.
  void Tap(const std::string& name) {
    Send(name, "FingerBegin");
    Send(name, "FingerEnd");
  }

  std::unique_ptr<Harness> h;
};

}  // namespace test
