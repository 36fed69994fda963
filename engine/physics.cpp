/*
 * Answers ray queries by walking a registry that colliders join when built and leave when
 * destroyed; cameras keep a second one the same way. A cast goes through the colliders in creation
 * order, drops those out of play or off the mask, and asks the rest for an entry distance. Cameras
 * turn screen points into such rays. The registries own nothing and take no lock, so casts and the
 * creation or destruction of colliders belong on one thread.
 */
#include "engine/physics.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/platform.h"
#include "engine/scene.h"

// Index:
// [SECTION] Layers
// [SECTION] Plane
// [SECTION] Colliders
// [SECTION] Camera
// [SECTION] Casts

namespace eng {
namespace {

// Fixed layer numbers; the renderer layers sit together from 8 on.
constexpr std::array<std::pair<int, std::string_view>, 16> kLayerNames{{
    {0, "Default"},
    {1, "TransparentFX"},
    {2, "Ignore Raycast"},
    {8, "SM01"},
    {9, "SM02a"},
    {10, "SM02b"},
    {11, "SM03"},
    {12, "SM04"},
    {13, "SM05"},
    {14, "SM01_late01"},
    {15, "SM02a_late01"},
    {16, "SM02b_late01"},
    {17, "SM03_late01"},
    {18, "SM04_late01"},
    {19, "SM05_late01"},
    {20, "MAIN"},
}};

std::vector<Collider*>& Colliders() {
  static std::vector<Collider*> all;
  return all;
}
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> all;
  return all;
}
std::uint64_t g_colliderSeq = 0;

// The conjugate equals the inverse only for a unit quaternion, so the rotation passed in has to be
// normalised.
Quat Inverse(Quat q) { return {-q.x, -q.y, -q.z, q.w}; }

}  // namespace

// [SECTION] Layers
int Layers::NameToLayer(std::string_view name) {
  for (auto& [n, s] : kLayerNames)
    if (s == name) return n;
  return -1;
}
std::string Layers::LayerToName(int layer) {
  for (auto& [n, s] : kLayerNames)
    if (n == layer) return std::string(s);
  return {};
}

// [SECTION] Plane
Plane::Plane(Vec3 inNormal, Vec3 inPoint) {
  float len = std::sqrt(Dot(inNormal, inNormal));
  // A zero normal has no direction to keep and falls back to -z. Normal (0, 0, -2) with point (0,
  // 0, 5) is stored as (0, 0, -1) with distance 5.
  normal = len > 0 ? inNormal * (1 / len) : Vec3{0, 0, -1};
  distance = -Dot(normal, inPoint);
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
  float along = Dot(ray.direction, normal);
  float toPlane = -Dot(ray.origin, normal) - distance;
  if (std::fabs(along) < 1e-6f) {
    enter = 0;
    return false;
  }
  // For the plane z = 5 with normal -z and a ray from z = -10 along +z, along is -1 and toPlane is
  // -15, so enter is 15.
  enter = toPlane / along;
  return enter > 0;
}

// [SECTION] Colliders
GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

Collider::Collider() : sequence_(++g_colliderSeq) { Colliders().push_back(this); }
Collider::~Collider() { std::erase(Colliders(), this); }

Vec3 BoxCollider::worldCenter() const { return transform().TransformPoint(center); }

bool BoxCollider::Intersect(const Ray& ray, float maxDistance, float& distance) const {
  // Into the box's own space: undo position, rotation and scale; distances stay world ones
  // because the direction is carried over unnormalised.
  const Transform& t = transform();
  Quat inv = Inverse(t.rotation());
  Vec3 s = t.lossyScale();
  if (s.x == 0 || s.y == 0 || s.z == 0) return false;
  Vec3 o = inv.Rotate(ray.origin - t.position());
  Vec3 d = inv.Rotate(ray.direction);
  o = {o.x / s.x, o.y / s.y, o.z / s.z};
  d = {d.x / s.x, d.y / s.y, d.z / s.z};
  Vec3 lo = center - size * 0.5f, hi = center + size * 0.5f;
  // tmin and tmax bound the stretch of the ray inside every slab tested so far. Starting at 0
  // makes a ray that begins inside the box report distance 0 and rejects boxes behind it.
  float tmin = 0, tmax = maxDistance;
  const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
  const float los[3] = {lo.x, lo.y, lo.z}, his[3] = {hi.x, hi.y, hi.z};
  for (int a = 0; a < 3; ++a) {
    if (std::fabs(ds[a]) < 1e-12f) {
      if (os[a] < los[a] || os[a] > his[a]) return false;
      continue;
    }
    // A box of size 1 at the world origin with z scale 2, met from z = -10 along +z, has os -5 and
    // ds 0.5. That gives 9 and 11, the world distances to its faces at z = -1 and z = 1.
    float t1 = (los[a] - os[a]) / ds[a], t2 = (his[a] - os[a]) / ds[a];
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  distance = tmin;
  return true;
}

// [SECTION] Camera
Camera::Camera() { Cameras().push_back(this); }
Camera::~Camera() { std::erase(Cameras(), this); }

// When depths tie, the strict comparison keeps the camera that was created first.
Camera* Camera::main() {
  Camera* best = nullptr;
  for (Camera* c : Cameras())
    if (InPlay(*c) && (!best || c->depth < best->depth)) best = c;
  return best;
}

float Camera::unitsPerPixel() const { return orthographicSize / (Platform::kScreenHeight * 0.5f); }

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  Vec3 c = transform().position();
  float k = unitsPerPixel();
  Ray r;
  // The screen's centre maps to the camera's own x and y. With orthographicSize 192 a pixel is 0.5
  // units, so screen x 1024 lies 256 units to the right.
  r.origin = {c.x + (screen.x - Platform::kScreenWidth * 0.5f) * k,
              c.y + (screen.y - Platform::kScreenHeight * 0.5f) * k, c.z};
  r.direction = {0, 0, 1};
  return r;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 c = transform().position();
  float k = unitsPerPixel();
  return {(world.x - c.x) / k + Platform::kScreenWidth * 0.5f, (world.y - c.y) / k + Platform::kScreenHeight * 0.5f,
          world.z - c.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Ray r = ScreenPointToRay({screen.x, screen.y});
  return r.GetPoint(screen.z);
}

// [SECTION] Casts
int Physics::RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask, std::vector<RaycastHit>& out) {
  out.clear();
  for (Collider* c : Colliders()) {
    if (!InPlay(*c)) continue;
    if (!(layerMask & Layers::Mask(c->gameObject().layer))) continue;
    float d = 0;
    if (!c->Intersect(ray, maxDistance, d)) continue;
    // Insertion keeps equal distances in the registry's creation order, and never allocates
    // beyond the vector's own growth (a stable sort would take a buffer).
    out.push_back({c, ray.GetPoint(d), d});
    for (std::size_t i = out.size() - 1; i > 0 && out[i - 1].distance > out[i].distance; --i)
      std::swap(out[i - 1], out[i]);
  }
  return static_cast<int>(out.size());
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask) {
  std::vector<RaycastHit> out;
  RaycastAll(ray, maxDistance, layerMask, out);
  return out;
}

// Without a hit, `hit` keeps what the caller passed in, and `any` stops that old distance from
// being compared. Ties go to the earlier collider, as in RaycastAll.
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask) {
  bool any = false;
  for (Collider* c : Colliders()) {
    if (!InPlay(*c) || !(layerMask & Layers::Mask(c->gameObject().layer))) continue;
    float d = 0;
    if (c->Intersect(ray, maxDistance, d) && (!any || d < hit.distance)) {
      hit = {c, ray.GetPoint(d), d};
      any = true;
    }
  }
  return any;
}

}  // namespace eng
