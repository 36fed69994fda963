// Ray casts as the touch dispatcher relies on them: layers, camera rays, hit order, planes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics.h"
#include "engine/scene.h"
#include "support/harness.h"

namespace {

// Pins the layer table, the signed distance to a plane, and which boxes a screen point hits and in
// what order. CastTest loads a scene with one camera at z = -10 looking along +z; its tests add
// colliders with Box and ask Names for the objects hit. At the camera's starting size a screen
// point and the world x and y under it are the same numbers, so expected hits can be read off the
// box positions.
TEST(LayersTest, NamesAndNumbersAreFixed) {
  struct Case {
    const char* name;
    int layer;
  } cases[] = {{"Default", 0}, {"Ignore Raycast", 2}, {"SM01", 8},         {"SM02a", 9},
               {"SM05", 13},   {"SM01_late01", 14},   {"SM05_late01", 19}, {"MAIN", 20}};
  for (const Case& c : cases) {
    EXPECT_EQ(eng::Layers::NameToLayer(c.name), c.layer) << c.name;
    EXPECT_EQ(eng::Layers::LayerToName(c.layer), c.name);
  }
  EXPECT_EQ(eng::Layers::NameToLayer("Nowhere"), -1);
  EXPECT_EQ(eng::Layers::NameToLayer("main"), -1);  // names are exact
  EXPECT_EQ(eng::Layers::LayerToName(5), "");
  EXPECT_EQ(eng::Layers::LayerToName(99), "");
  EXPECT_EQ(eng::Layers::kRaycastMask, ~(1u << 2));
  // NameToLayer returns -1 for an unknown name, so a misspelt layer gives a mask with one bit set,
  // not an empty one.
  EXPECT_EQ(eng::Layers::Mask(-1), 1u << 31);  // an unknown layer's mask is layer 31
}

TEST(PlaneTest, CrossingIsTheSignedDistanceAlongTheRay) {
  // The normal faces the first ray: its origin is 10 in front of the plane and it closes 1 per
  // unit, so the distance is 10. The distance is written even when Raycast returns false.
  eng::Plane p({0, 0, -1}, {0, 0, 0});
  float d = 0;
  EXPECT_TRUE(p.Raycast({{5, 6, -10}, {0, 0, 1}}, d));
  EXPECT_FLOAT_EQ(d, 10);
  EXPECT_FALSE(p.Raycast({{5, 6, 10}, {0, 0, 1}}, d));  // behind the origin
  EXPECT_FLOAT_EQ(d, -10);
  EXPECT_FALSE(p.Raycast({{5, 6, -10}, {1, 0, 0}}, d));  // parallel
  EXPECT_FLOAT_EQ(d, 0);
}

class CastTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::SceneManager::Register(0, "Casts", [](eng::Scene& s) {
      auto& cam = s.CreateObject("Camera");
      cam.transform().localPosition = {512, 384, -10};
      cam.AddComponent<eng::Camera>();
    });
    h.Load("Casts");
  }
  // Creation order matters to the callers, as it settles ties in distance. The collider is
  // returned so that a test can switch it off or move its object later.
  eng::BoxCollider& Box(const char* name, eng::Vec3 at, eng::Vec3 size, int layer = 0) {
    auto& o = h.scene().CreateObject(name);
    o.transform().localPosition = at;
    o.layer = layer;
    return o.AddComponent<eng::BoxCollider>(eng::Vec3{}, size);
  }
  std::vector<std::string> Names(eng::Vec2 screen, float length = 1000,
                                 std::uint32_t mask = eng::Layers::kRaycastMask) {
    std::vector<std::string> out;
    eng::Ray r = eng::Camera::main()->ScreenPointToRay(screen);
    for (auto& hit : eng::Physics::RaycastAll(r, length, mask)) out.push_back(hit.gameObject()->name);
    return out;
  }
  // gtest builds a new fixture for each test, so boxes from one test are not in the next one's
  // scene.
  test::Harness h{false};
};

TEST_F(CastTest, ScreenPointsMapToWorldAndBack) {
  eng::Camera* cam = eng::Camera::main();
  ASSERT_NE(cam, nullptr);
  eng::Ray r = cam->ScreenPointToRay({100, 200});
  EXPECT_EQ(r.origin, (eng::Vec3{100, 200, -10}));
  EXPECT_EQ(r.direction, (eng::Vec3{0, 0, 1}));
  // The z of a screen point is the depth from the camera: 0 - (-10) = 10.
  EXPECT_EQ(cam->WorldToScreenPoint({300, 50, 0}), (eng::Vec3{300, 50, 10}));
  cam->orthographicSize = 768;  // twice as much world on the screen
  // The half height is now 768 and the half width 1024, so the corner is at 512 - 1024 = -512 and
  // 384 - 768 = -384.
  EXPECT_EQ(cam->ScreenPointToRay({0, 0}).origin, (eng::Vec3{-512, -384, -10}));
  EXPECT_EQ(cam->WorldToScreenPoint({512, 384, 0}), (eng::Vec3{512, 384, 10}));
}

TEST_F(CastTest, AllHitsNearestFirstTiesInCreationOrderMaskLengthAndSwitches) {
  Box("far", {100, 100, 20}, {50, 50, 1});
  Box("nearB", {100, 100, 0}, {50, 50, 1});
  Box("nearA", {100, 100, 0}, {80, 80, 1});  // same distance as nearB, made later
  // Its front face at z = -1.5 is the nearest of all, so it comes first once the mask lets it in.
  Box("ignored", {100, 100, -1}, {50, 50, 1}, eng::Layers::IgnoreRaycast);
  auto& off = Box("off", {100, 100, 1}, {50, 50, 1});
  auto& hidden = Box("hidden", {100, 100, 2}, {50, 50, 1});
  Box("elsewhere", {400, 400, 0}, {50, 50, 1});
  // Both boxes stand in the ray's path between the near ones and the far one, so either would show
  // up in the list if its switch did nothing.
  off.SetEnabled(false);
  hidden.gameObject().SetActive(false);
  EXPECT_EQ(Names({100, 100}), (std::vector<std::string>{"nearB", "nearA", "far"}));
  EXPECT_EQ(Names({100, 100}, 15), (std::vector<std::string>{"nearB", "nearA"}));  // far is 29.5 away
  EXPECT_EQ(Names({100, 100}, 1000, eng::Layers::kAll).front(), "ignored");
  EXPECT_EQ(Names({100, 100}, 1000, eng::Layers::Mask(5)), (std::vector<std::string>{}));
  // nearB covers x from 75 to 125, nearA from 60 to 140.
  EXPECT_EQ(Names({130, 100}), (std::vector<std::string>{"nearA"}));  // only the wide one reaches x = 130
  EXPECT_EQ(Names({125, 100}), (std::vector<std::string>{"nearB", "nearA", "far"}));  // edges count

  eng::RaycastHit hit;
  ASSERT_TRUE(eng::Physics::Raycast(eng::Camera::main()->ScreenPointToRay({100, 100}), hit));
  EXPECT_EQ(hit.gameObject()->name, "nearB");
  // The hit is on the front face: a box 1 deep at z = 0 starts at -0.5, which is 9.5 from the
  // camera.
  EXPECT_FLOAT_EQ(hit.distance, 9.5f);
  EXPECT_EQ(hit.point, (eng::Vec3{100, 100, -0.5f}));
  EXPECT_FALSE(eng::Physics::Raycast(eng::Camera::main()->ScreenPointToRay({700, 700}), hit));
}

TEST_F(CastTest, BoxesTurnAndScaleWithTheirObject) {
  // Covers x 400 to 600 and y 290 to 310. Turned by 90 degrees it covers y 200 to 400, and at half
  // scale y 250 to 350, which leaves 380 out and 340 in.
  auto& box = Box("bar", {500, 300, 0}, {200, 20, 1});
  EXPECT_EQ(Names({590, 300}).size(), 1u);
  EXPECT_TRUE(Names({500, 380}).empty());
  box.transform().localRotation = eng::Quat::Euler({0, 0, 90});  // now upright
  EXPECT_TRUE(Names({590, 300}).empty());
  EXPECT_EQ(Names({500, 380}).size(), 1u);
  // Scale works along the box's own axes, before the turn, so x shortens what is now the upright
  // side.
  box.transform().localScale = {0.5f, 1, 1};  // the long side halves
  EXPECT_TRUE(Names({500, 380}).empty());
  EXPECT_EQ(Names({500, 340}).size(), 1u);
  box.center = {0, 0, 0};
  box.transform().localScale = {0, 1, 1};  // a flat box is never hit
  // The ray passes through the box's centre, so only the zero scale can make it miss.
  EXPECT_TRUE(Names({500, 300}).empty());
}

}  // namespace
