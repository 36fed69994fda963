// Ray casts over the 1024 x 768 world: layers, cameras, box colliders, rays and planes.
//
// Conventions (the whole runtime keeps to them):
// - World units are layout pixels; x grows to the right, y grows upward, and the screen's
//   layout point (x, y) with its origin at the bottom-left is the world point (x, y) when
//   the main camera sits at its default place.
// - The camera is orthographic and unrotated. It stands on the near side (negative z) and
//   looks toward +z, so a smaller z is nearer the viewer: drawn later and hit first.
// - Screen-point rays start at the camera's z and point along +z.
#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace eng {

// Layers by number (0..31) and by name. Masks are bit masks: bit n is layer n.
class Layers {
 public:
  static constexpr int Default = 0;
  static constexpr int IgnoreRaycast = 2;
  // Every layer but "Ignore Raycast": what touch rays look at.
  static constexpr std::uint32_t kRaycastMask = ~(1u << IgnoreRaycast);
  static constexpr std::uint32_t kAll = ~0u;

  // -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // "" for a layer without a name (or outside 0..31).
  static std::string LayerToName(int layer);
  static constexpr std::uint32_t Mask(int layer) { return 1u << (static_cast<unsigned>(layer) & 31u); }
};

struct Ray {
  Vec3 origin{};
  Vec3 direction{0, 0, 1};  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A plane through a point; its normal need not face the camera.
struct Plane {
  Vec3 normal{0, 0, -1};
  float distance = 0;  // from the origin along -normal, as Dot(normal, p) + distance = 0 on the plane
  Plane() = default;
  Plane(Vec3 inNormal, Vec3 inPoint);
  // Signed distance along the ray to the crossing in `enter`; 0 and false when the ray runs
  // parallel; false (with a negative distance) when the crossing is behind the origin.
  bool Raycast(const Ray& ray, float& enter) const;
};

class Collider;

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{};
  float distance = 0;
  GameObject* gameObject() const;
};

// Something rays can hit. Only colliders whose object is active, that are enabled and
// whose layer is in the mask take part in a cast.
class Collider : public Component {
 public:
  Collider();
  ~Collider() override;
  // Distance along the ray to where it enters, if it does within maxDistance.
  virtual bool Intersect(const Ray& ray, float maxDistance, float& distance) const = 0;
  // Creation order, for a stable cast order.
  std::uint64_t sequence() const { return sequence_; }

 private:
  std::uint64_t sequence_;
};

// An axis-aligned box in its object's own space; it turns and scales with the object.
class BoxCollider : public Collider {
 public:
  Vec3 center{};       // local
  Vec3 size{1, 1, 1};  // local
  BoxCollider() = default;
  BoxCollider(Vec3 c, Vec3 s) : center(c), size(s) {}
  bool Intersect(const Ray& ray, float maxDistance, float& distance) const override;
  Vec3 worldCenter() const;
};

class Camera : public Component {
 public:
  // Half the view's height in world units; 384 shows the whole layout at scale 1.
  float orthographicSize = 384;
  Color backgroundColor{0.16f, 0.24f, 0.43f, 1};
  int depth = 0;  // the enabled camera with the lowest depth is the main one

  Camera();
  ~Camera() override;

  // The main camera of the active scene, or null.
  static Camera* main();

  // Screen: layout pixels, origin bottom-left; z of the result is the distance from the camera.
  Ray ScreenPointToRay(Vec2 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;  // screen z: distance from the camera
  // World units per screen pixel.
  float unitsPerPixel() const;
};

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // Every hit within maxDistance on the layers of the mask, nearest first; hits at the same
  // distance in the colliders' creation order. Fills `out` (cleared first) without
  // allocating once it has grown; returns the number of hits.
  static int RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask, std::vector<RaycastHit>& out);
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                            std::uint32_t layerMask = Layers::kRaycastMask);
  // The nearest hit.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      std::uint32_t layerMask = Layers::kRaycastMask);
};

}  // namespace eng
