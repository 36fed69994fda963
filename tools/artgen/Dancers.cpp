// The twelve dancing characters. Each draws one frame of its loop in figure
// units (floor at y = 0, about one unit tall, y down); the sheet writer fits
// all frames of a sheet into their cells with one common scale, so a figure
// never changes size between frames.
//
// Every motion is a periodic function of the loop phase, so the last frame
// flows back into the first.

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "tools/artgen/ArtFiles.h"

// Index:
// [SECTION] The rig
// [SECTION] 01 Chick
// [SECTION] 02 Boy
// [SECTION] 03 Girl
// [SECTION] 04 Frog
// [SECTION] 05 Penguin
// [SECTION] 06 Star
// [SECTION] 07 Robot
// [SECTION] 08 Bunny
// [SECTION] 09 Flower
// [SECTION] 10 Octopus
// [SECTION] 11 Candle
// [SECTION] 12 Wheelchair kid
// [SECTION] The table

namespace sg::art {
namespace {

using std::cos;
using std::max;
using std::sin;

// [SECTION] The rig

// A simple two-legged rig: legs are solved so the feet stay planted while the
// hips bounce, arms are posed by angle.

struct Rig {
  // Lengths are shares of the roughly one-unit figure. With the defaults a full leg is 0.17 + 0.17
  // = 0.34 and the hips stand at 0.34 * 0.96 = 0.3264. That slack lets the feet spread to x = 0.08
  // while still in reach of the legs.
  double thigh = 0.17, shin = 0.17;
  double hipHalf = 0.055;
  double torso = 0.25;
  double shoulderHalf = 0.085, shoulderDrop = 0.02;
  double upperArm = 0.13, foreArm = 0.12;
  // Distance from the neck to the centre of the head, laid off along the head's own angle, so a
  // tilted head also shifts sideways.
  double neckToHead = 0.16;
  double legStraightness = 0.96;  // standing hip height as a share of full leg length
};

// One frame's pose for solve(). Angles are in radians and a positive lean or tilt turns clockwise,
// towards the right of the picture. Each dancer sets just the fields it moves and leaves the rest
// at these defaults.
struct Pose {
  // Moves the hips alone, so the knees have to take it up; hop below moves hips and feet together
  // and leaves the knee bend unchanged.
  double bounce = 0;  // hips drop, knees bend
  double hop = 0;     // whole body off the floor
  double sway = 0;    // hips shift sideways
  double lean = 0;    // torso rotation
  double headTilt = 0;
  // Arm angles from hanging down, positive = outward; elbow adds to it.
  double armL = 0.25, elbowL = 0, armR = 0.25, elbowR = 0;
  // Foot positions are x on the floor, not offsets from the hips, which is why sway and lean bend
  // the legs instead of sliding the feet.
  double footL = -0.08, footR = 0.08;
  // Height of one foot above the floor, given as a positive number; solve() negates it because y
  // grows downward.
  double liftL = 0, liftR = 0;
};

// Result of solve(), in figure units with lean already applied. Limbs are drawn straight from
// these points, while torso and head are drawn through local() at hip or head with the matching
// angle.
struct Joints {
  V hip, hipL, hipR, kneeL, kneeR, footL, footR;
  V neck, shL, shR, elL, elR, haL, haR, head;
  double torsoAngle = 0, headAngle = 0;
};

// Two-bone solve by the law of cosines: alpha is the angle at the hip between the hip-foot line
// and the thigh. With a = b = 0.17 and a distance of 0.3264, cosA is 0.96 and the thigh swings
// about 0.28 rad off the line.
V solveKnee(V hip, V foot, double a, double b, int side) {
  const V d = foot - hip;
  // The distance is held just inside 0 and a + b. The lower end avoids a division by zero below;
  // the upper end makes a foot out of reach give an almost straight leg rather than an impossible
  // triangle.
  double dist = std::clamp(len(d), 1e-4, a + b - 1e-4);
  const double cosA = std::clamp((a * a + dist * dist - b * b) / (2 * a * dist), -1.0, 1.0);
  const double alpha = std::acos(cosA);
  // Knees bend outward: to the left for the left leg.
  return hip + rot(normalized(d), side < 0 ? alpha : -alpha) * a;
}

// Works outward from the hips: the legs need hips and feet, the arms need the shoulders, and those
// need the neck. Keep that order, since each step reads joints set before it.
Joints solve(const Rig& r, const Pose& p) {
  Joints j;
  const double legFull = r.thigh + r.shin;
  // Up is negative, so bounce is added to lower the hips and hop is subtracted to raise them.
  j.hip = {p.sway, -(legFull * r.legStraightness) + p.bounce - p.hop};
  // The pelvis takes half of the torso's lean, so a leaning figure tips its hips a little without
  // pulling the legs far out of place.
  j.hipL = j.hip + rot({-r.hipHalf, 0}, p.lean * 0.5);
  j.hipR = j.hip + rot({r.hipHalf, 0}, p.lean * 0.5);
  // Feet are placed from the floor and take no sway, lean or bounce. Only lift and hop raise them,
  // which keeps a standing foot planted.
  j.footL = {p.footL, -p.liftL - p.hop};
  j.footR = {p.footR, -p.liftR - p.hop};
  j.kneeL = solveKnee(j.hipL, j.footL, r.thigh, r.shin, -1);
  j.kneeR = solveKnee(j.hipR, j.footR, r.thigh, r.shin, +1);
  j.torsoAngle = p.lean;
  j.neck = j.hip + rot({0, -r.torso}, p.lean);
  j.shL = j.neck + rot({-r.shoulderHalf, r.shoulderDrop}, p.lean);
  j.shR = j.neck + rot({r.shoulderHalf, r.shoulderDrop}, p.lean);
  // limbDir gives the arm's direction as if the torso were upright; turning it by lean makes the
  // arms tilt with the body.
  j.elL = j.shL + rot(limbDir(p.armL, -1), p.lean) * r.upperArm;
  j.elR = j.shR + rot(limbDir(p.armR, +1), p.lean) * r.upperArm;
  // The elbow angle is added to the upper arm's, so an elbow of 0 gives a straight arm and a
  // dancer wanting a fixed forearm direction must subtract the arm angle first, as drawBoy does.
  j.haL = j.elL + rot(limbDir(p.armL + p.elbowL, -1), p.lean) * r.foreArm;
  j.haR = j.elR + rot(limbDir(p.armR + p.elbowR, +1), p.lean) * r.foreArm;
  j.headAngle = p.lean + p.headTilt;
  j.head = j.neck + rot({0, -r.neckToHead}, j.headAngle);
  return j;
}

// Draw a local frame at `origin`, rotated by `angle`, for the duration of f.
template <class F>
void local(const Pen& p, V origin, double angle, F&& f) {
  // Translate comes before rotate so that the turn is about origin, not about the floor point. The
  // save and restore pair lets calls nest, and f draws with the same pen because the change lives
  // in the drawing state.
  p.save();
  p.translate(origin);
  p.rotate(angle);
  f();
  p.restore();
}

// Face centred on a round head of radius R (local coordinates).
void kidFace(const Pen& p, double R, double mouthOpen, V look = {0, 0}) {
  // Everything scales with R, so the face keeps its proportions on heads of different sizes: R =
  // 0.15 puts the eyes at x = -0.054 and 0.054 with radius 0.0225.
  p.eye({-0.36 * R, 0.02 * R}, 0.15 * R, look);
  p.eye({0.36 * R, 0.02 * R}, 0.15 * R, look);
  p.cheek({-0.62 * R, 0.33 * R}, 0.14 * R);
  p.cheek({0.62 * R, 0.33 * R}, 0.14 * R);
  p.smile({0, 0.34 * R}, 0.3 * R, mouthOpen, p.ol * 1.6);
}

// Order matters: the sleeve is painted over the bare arm and 1.35 times as wide, so it hides the
// skin down to 55% of the upper arm, and the hand goes last to cover the wrist end.
void arm(const Pen& p, V sh, V el, V ha, double width, Rgb skin, Rgb sleeve, double handR) {
  p.limb({sh, el, ha}, width, skin);
  p.limb({sh, lerp(sh, el, 0.55)}, width * 1.35, sleeve);
  p.circle(ha, handR, skin);
}

// [SECTION] 01 Chick

// A round chick, hopping from foot to foot and flapping.

void drawChick(const Pen& p, const DancerFrame& f) {
  // Terms in this and the other dancers use whole multiples of th, so they come back to their
  // starting value after one loop. A factor such as 1.5 would make the figure jump at the wrap.
  const double th = kTau * f.phase;
  const double lean = 0.16 * sin(th);
  // Goes from 0 to 1 and back twice per loop, reaching 1 at phases 0.25 and 0.75, exactly when one
  // foot or the other is at its highest.
  const double squat = 0.5 - 0.5 * cos(2 * th);
  // Clamping opposite signs of one sine means the feet take turns: at least one lift is 0 at any
  // phase, so a foot stays on the floor.
  const double liftL = 0.07 * max(0.0, sin(th)), liftR = 0.07 * max(0.0, -sin(th));
  const Rgb yellow = rgb(0xffd43b), orange = rgb(0xff8c1a), belly = rgb(0xfff3bf);
  const double R = 0.36;
  // Squash and stretch: width and height change by opposite amounts, so at full squat the area is
  // 1.07 * 0.93 = 0.995 of its resting value and the chick seems to keep its weight.
  const double rx = R * (1 + 0.07 * squat), ry = R * (1 - 0.07 * squat);
  // The legs shorten from 0.15 to 0.10 with the squat, and bottom follows them; the body's frame
  // is hung on that point.
  const double legLen = 0.15 - 0.05 * squat;
  const V bottom{0.0, -legLen};

  p.shadow({0, 0}, 0.3);
  for (int side : {-1, 1}) {
    const double lift = side < 0 ? liftL : liftR;
    // The leg starts 0.05 above the bottom of the body, which is painted later and hides the
    // joint.
    const V hip = bottom + V{side * 0.12, -0.05};
    const V foot{side * 0.15, -lift - 0.02};
    p.limb({hip, foot}, 0.045, orange);
    // Multiplying the spread by side mirrors the three toes, so both feet splay in the same way
    // about their outward direction.
    for (int toe = -1; toe <= 1; ++toe)
      p.limb({foot, foot + rot({side * 0.075, 0.0}, toe * 0.5 * side)}, 0.035, orange);
  }
  local(p, bottom, lean, [&] {
    // Centring the body at -ry keeps its lowest point on the pivot however much it is squashed.
    const V c{0, -ry};
    // Tuft.
    for (int i = -1; i <= 1; ++i) p.ellipse(c + V{i * 0.05, -ry - 0.04}, 0.03, 0.07, yellow, i * 0.5);
    for (int side : {-1, 1}) {
      // The wings beat in opposition: at phase 0 the left is fully up and the right fully down.
      // The angle a then runs from 0.7 to 2.0 rad from hanging, a little above horizontal at the
      // top.
      const double up = side < 0 ? 0.5 + 0.5 * cos(th) : 0.5 - 0.5 * cos(th);
      const double a = 0.7 + 1.3 * up;
      const V pivot = c + V{side * rx * 0.82, 0.02};
      const V d = limbDir(a, side);
      // atan2 turns the ellipse's long axis along the wing's direction. The wings come before the
      // body so that their roots are covered.
      p.ellipse(pivot + d * 0.11, 0.15, 0.075, mix(yellow, orange, 0.25), std::atan2(d.y, d.x));
    }
    p.ellipse(c, rx, ry, yellow);
    p.ellipsePath(c + V{0, ry * 0.35}, rx * 0.62, ry * 0.5);
    p.fillOnly(belly);
    p.eye(c + V{-0.12, -0.1}, 0.055);
    p.eye(c + V{0.12, -0.1}, 0.055);
    p.cheek(c + V{-0.21, 0.0}, 0.05);
    p.cheek(c + V{0.21, 0.0}, 0.05);
    // Beak opens on the squat.
    const double open = 0.01 + 0.035 * squat;
    const Pen fp = p.fine(0.8);
    // The lower beak drops by open, from 0.01 to 0.045, while the upper beak stays put and is
    // painted over its top edge.
    fp.polyPath({c + V{-0.065, 0.01 + open}, c + V{0.065, 0.01 + open}, c + V{0, 0.08 + open}});
    fp.shape(darker(orange, 0.12));
    fp.smoothClosedPath({c + V{-0.09, 0.0}, c + V{0, -0.06}, c + V{0.09, 0.0}, c + V{0, 0.035}}, 0.5);
    fp.shape(orange);
  });
}

// [SECTION] 02 Boy

// A slim boy in a cap, pointing up disco-style, one arm then the other.

void drawBoy(const Pen& p, const DancerFrame& f) {
  const double th = kTau * f.phase;
  const double s = sin(th);
  // The two arms share one blend value, so as one goes up the other comes down by the same amount.
  const double rUp = 0.5 + 0.5 * s, lUp = 1 - rUp;
  Rig rig;
  Pose q;
  q.bounce = 0.035 * pulse(3 * f.phase);
  q.sway = 0.025 * s;
  // Lean opposes sway so the upper body stays over the feet: at s = 1 the hips are at 0.025 and
  // the neck falls back by about 0.25 * 0.09 = 0.0225, almost to the middle.
  q.lean = -0.09 * s;
  q.headTilt = 0.16 * sin(th + 0.6);
  // From hand-on-hip to pointing up, the forearm turns inward past the
  // head rather than swinging out, so the slim figure stays slim.
  q.armR = lerp(0.3, 2.8, rUp);
  // The lerp is the forearm's full angle, so the arm angle is taken off. Raised, it is 2.8 less a
  // whole turn, the same direction as the upper arm; blending from -1.6 to 2.8 without the turn
  // would swing the forearm outward.
  q.elbowR = lerp(-1.6, -kTau + 2.8, rUp) - q.armR;
  q.armL = lerp(0.3, 2.8, lUp);
  q.elbowL = lerp(-1.6, -kTau + 2.8, lUp) - q.armL;
  q.footL = -0.075;
  q.footR = 0.075;
  q.liftL = 0.03 * max(0.0, sin(3 * th));
  q.liftR = 0.03 * max(0.0, -sin(3 * th));
  const Joints j = solve(rig, q);

  const Rgb skin = rgb(0xb5723f), shirt = rgb(0x228be6), shorts = rgb(0xffa41b), cap = rgb(0xfa5252),
            shoe = rgb(0x40c057);
  p.shadow({0, 0}, 0.15);
  // Foot joints lie on the floor line, so the shin ends 0.03 higher, at the ankle. Each leg is
  // painted skin, shorts, shoe, and the torso afterwards hides the tops of the legs.
  for (auto [hipP, knee, foot, side] :
       {std::tuple{j.hipL, j.kneeL, j.footL, -1}, std::tuple{j.hipR, j.kneeR, j.footR, 1}}) {
    p.limb({hipP, knee, foot + V{0, -0.03}}, 0.06, skin);
    p.limb({hipP, lerp(hipP, knee, 0.7)}, 0.08, shorts);
    p.ellipse(foot + V{side * 0.025, -0.025}, 0.055, 0.032, shoe);
  }
  local(p, j.hip, j.torsoAngle, [&] {
    p.roundRectPath(-0.075, -0.07, 0.15, 0.1, 0.03);
    p.shape(shorts);
    // In this frame the hip is the origin and the neck is at -torso. The shirt runs from -0.26 to
    // -0.04 and so overlaps the shorts, which begin at -0.07, leaving no gap at the waist.
    p.roundRectPath(-0.085, -rig.torso - 0.01, 0.17, rig.torso - 0.03, 0.045);
    p.shape(shirt);
    // Star on the shirt.
    std::vector<V> star;
    // Ten corners 36 degrees apart, alternating between radius 0.045 for the tips and 0.018 for
    // the notches, starting with a tip straight up.
    for (int i = 0; i < 10; ++i) star.push_back(V{0, -0.13} + rot({0, i % 2 ? -0.018 : -0.045}, i * kPi / 5));
    p.polyPath(star);
    p.fillOnly(rgb(0xffe066));
  });
  arm(p, j.shL, j.elL, j.haL, 0.05, skin, shirt, 0.035);
  arm(p, j.shR, j.elR, j.haR, 0.05, skin, shirt, 0.035);
  const double R = 0.15;
  local(p, j.head, j.headAngle, [&] {
    p.circle({0, 0}, R, skin);
    kidFace(p, R, 0.4 + 0.3 * rUp);
    // Cap: dome and a brim to the side.
    cairo_new_path(p.cr);
    // Angles run clockwise on screen because y is down, so this arc passes over the top of the
    // head. Closing it draws the straight lower edge. The new path before it keeps the arc from
    // being joined to an earlier point.
    cairo_arc(p.cr, 0, 0, R * 1.06, kPi + 0.3, kTau - 0.3);
    cairo_close_path(p.cr);
    p.shape(cap);
    p.roundRectPath(R * 0.3, -R * 0.5, R * 1.1, R * 0.2, R * 0.1);
    p.fine(0.8).shape(cap);
    p.fine().circle({0, -R * 1.05}, R * 0.14, rgb(0xffe066));
  });
}

// [SECTION] 03 Girl

// A girl with pigtails waving both arms overhead, side to side.

void drawGirl(const Pen& p, const DancerFrame& f) {
  const double th = kTau * f.phase;
  const double s = sin(th);
  Rig rig;
  rig.shoulderHalf = 0.09;
  Pose q;
  q.bounce = 0.035 * pulse(3 * f.phase);
  // Sway and lean have opposite signs, as with the boy, so the hips swing one way and the
  // shoulders the other.
  q.sway = -0.045 * s;
  q.lean = 0.12 * s;
  q.headTilt = 0.1 * sin(th - 0.5);
  // Both arms are above horizontal, and the opposite signs tip them to the same side: at s = 1 the
  // left opens out to 1.8 while the right closes up to 2.5.
  q.armL = 2.15 - 0.35 * s;
  q.armR = 2.15 + 0.35 * s;
  q.elbowL = 0.3 + 0.25 * sin(3 * th);
  q.elbowR = 0.3 - 0.25 * sin(3 * th);
  q.footL = -0.085;
  q.footR = 0.085;
  q.liftL = 0.035 * max(0.0, s);
  q.liftR = 0.035 * max(0.0, -s);
  const Joints j = solve(rig, q);

  const Rgb skin = rgb(0xffd2a8), dress = rgb(0xf06595), hair = rgb(0xe8590c), bow = rgb(0xfcc419),
            shoe = rgb(0x7048e8);
  p.shadow({0, 0}, 0.18);
  for (auto [hipP, knee, foot, side] :
       {std::tuple{j.hipL, j.kneeL, j.footL, -1}, std::tuple{j.hipR, j.kneeR, j.footR, 1}}) {
    p.limb({hipP, knee, foot + V{0, -0.03}}, 0.055, skin);
    // The sock starts 55% of the way down the shin and is slightly wider than the leg, so no skin
    // shows at its edges.
    p.limb({lerp(knee, foot, 0.55), foot + V{0, -0.03}}, 0.06, kWhite);
    p.ellipse(foot + V{side * 0.02, -0.025}, 0.05, 0.032, shoe);
  }
  local(p, j.hip, j.torsoAngle, [&] {
    const double t = rig.torso;
    // Added with the same sign to both hem corners, so the skirt swings sideways at a constant
    // width; the dots move by half as much to follow the cloth.
    const double flare = 0.02 * sin(th + 1.0);
    p.smoothClosedPath({{-0.06, -t + 0.01},
                        {0.06, -t + 0.01},
                        {0.08, -t * 0.55},
                        {0.16 + flare, 0.04},
                        {0.0, 0.06},
                        {-0.16 + flare, 0.04},
                        {-0.08, -t * 0.55}},
                       0.5);
    p.shape(dress);
    for (V dot : {V{-0.08, 0.0}, V{0.0, -0.06}, V{0.08, 0.0}, V{-0.03, -0.15}, V{0.04, -0.18}})
      p.ellipsePath(dot + V{flare * 0.5, 0}, 0.017, 0.017), p.fillOnly(lighter(dress, 0.65));
  });
  const double R = 0.16;
  local(p, j.head, j.headAngle, [&] {
    // Pigtails swing a little behind the head movement.
    const double swing = 0.35 * sin(th - 0.9);
    // Pigtails are painted before the head, which covers their inner parts. Swing has the same
    // sign on both sides, so they sway together, and its phase of -0.9 trails the head tilt's
    // -0.5.
    for (int side : {-1, 1}) {
      local(p, {side * R * 0.85, -R * 0.35}, swing, [&] {
        p.ellipse({side * R * 0.5, R * 0.45}, R * 0.42, R * 0.6, hair, side * 0.35);
        p.polyPath({{-R * 0.05, 0}, {-R * 0.35, -R * 0.2}, {-R * 0.35, R * 0.2}});
        p.shape(bow);
        p.polyPath({{R * 0.05, 0}, {R * 0.35, -R * 0.2}, {R * 0.35, R * 0.2}});
        p.shape(bow);
        p.circle({0, 0}, R * 0.1, bow);
      });
    }
    p.circle({0, 0}, R, skin);
    // Hair cap with a fringe.
    cairo_new_path(p.cr);
    // The arc goes over the top from lower left to lower right; the three curves then come back
    // from right to left as the fringe and end close to the arc's start, so closing the path adds
    // only a tiny edge.
    cairo_arc(p.cr, 0, 0, R * 1.12, kPi * 0.9, kPi * 2.1);
    cairo_curve_to(p.cr, R * 0.8, -R * 0.05, R * 0.45, -R * 0.3, R * 0.15, -R * 0.3);
    cairo_curve_to(p.cr, 0, -R * 0.3, -R * 0.05, -R * 0.45, -R * 0.15, -R * 0.35);
    cairo_curve_to(p.cr, -R * 0.45, -R * 0.3, -R * 0.8, -R * 0.05, -R * 1.1, R * 0.35);
    cairo_close_path(p.cr);
    p.shape(hair);
    kidFace(p, R, 0.5 + 0.3 * pulse(3 * f.phase), {0.4 * s, 0});
  });
  // Arms last: raised hands read in front of the pigtails.
  arm(p, j.shL, j.elL, j.haL, 0.048, skin, dress, 0.034);
  arm(p, j.shR, j.elR, j.haR, 0.048, skin, dress, 0.034);
}

// [SECTION] 04 Frog

// A frog hopping and raising the roof on every beat.

void drawFrog(const Pen& p, const DancerFrame& f) {
  const double th = kTau * f.phase;
  const double beat = sin(3 * th);
  // The clamp is needed before pow: a negative base with exponent 0.8 gives NaN. It also keeps the
  // frog on the floor for the half of each beat when the sine is negative.
  const double hop = 0.085 * std::pow(max(0.0, beat), 0.8);
  const double up = 0.5 + 0.5 * beat;
  const double lean = 0.12 * sin(th);
  const Rgb green = rgb(0x51cf66), belly = rgb(0xd8f5a2), dark = rgb(0x2f9e44);
  const V body{0, -0.36 - hop};

  p.shadow({0, 0}, 0.32, hop);
  for (int side : {-1, 1}) {
    const V hip = body + rot({side * 0.16, 0.14}, lean);
    // The feet rise by only 60% of the hop, so the legs stretch as the body leaves the floor. At
    // rest the hip is about 0.24 from the foot against a reach of 0.36, which gives the deep
    // crouch.
    const V foot{side * 0.3, -hop * 0.6 - 0.02};
    const V knee = solveKnee(hip, foot, 0.19, 0.17, side);
    p.limb({hip, knee, foot}, 0.07, green);
    for (int toe = -1; toe <= 1; ++toe) p.limb({foot, foot + rot({side * 0.085, 0.0}, toe * 0.45 * side)}, 0.035, dark);
  }
  local(p, body, lean, [&] {
    for (int side : {-1, 1}) {
      const V sh{side * 0.24, -0.06};
      // Arms go from 0.8 to 2.75 rad with the beat while the forearm unfolds from -0.9 to 0.2
      // relative to them, so the hands push upward on the hop. They are painted before the body,
      // which hides the shoulders.
      const double a = lerp(0.8, 2.75, up) + 0.15 * side * sin(th);
      const V el = sh + limbDir(a, side) * 0.14;
      const V ha = el + limbDir(a + lerp(-0.9, 0.2, up), side) * 0.12;
      p.limb({sh, el, ha}, 0.06, green);
      p.fine().circle(ha, 0.045, lighter(green, 0.2));
    }
    p.ellipse({0, 0}, 0.34, 0.26, green);
    p.ellipsePath({0, 0.07}, 0.22, 0.16);
    p.fillOnly(belly);
    for (int side : {-1, 1}) {
      // The eye bulges straddle the top of the body ellipse and must follow it, or the body would
      // cover their lower halves.
      p.circle({side * 0.16, -0.22}, 0.11, green);
      p.ellipsePath({side * 0.16, -0.23}, 0.078, 0.078);
      p.fillOnly(kWhite);
      p.eye({side * 0.16 + 0.015 * sin(th), -0.22}, 0.042);
      p.cheek({side * 0.24, -0.04}, 0.05);
    }
    p.smile({0, -0.07}, 0.17, 0.15 + 0.35 * up, p.ol * 1.6);
    // A tiny crown.
    p.polyPath(
        {{-0.07, -0.27}, {-0.08, -0.36}, {-0.035, -0.31}, {0, -0.38}, {0.035, -0.31}, {0.08, -0.36}, {0.07, -0.27}});
    p.shape(rgb(0xfcc419));
  });
}

// [SECTION] 05 Penguin

// A penguin waddling and flapping, wearing a bow tie.

void drawPenguin(const Pen& p, const DancerFrame& f) {
  const double th = kTau * f.phase;
  const double w = sin(3 * th);
  const double lean = 0.14 * w;
  // The left foot lifts while the lean is to the right and the reverse, so the weight is on the
  // foot the penguin leans over.
  const double liftL = 0.06 * max(0.0, w), liftR = 0.06 * max(0.0, -w);
  const double bob = 0.025 * pulse(6 * f.phase);
  const Rgb navy = rgb(0x364fc7), orange = rgb(0xff922b), white = rgb(0xf8f9fa), tie = rgb(0xfa5252);

  p.shadow({0, 0}, 0.26);
  // The feet are drawn outside the leaning frame and so stay level with the floor while the body
  // rocks about a point just above it.
  for (int side : {-1, 1}) {
    const double lift = side < 0 ? liftL : liftR;
    p.ellipse({side * 0.11, -0.03 - lift}, 0.1, 0.045, orange, side * 0.15);
  }
  const V pivot{0, -0.06};
  local(p, pivot, lean, [&] {
    const V c{0, -0.42 + bob};
    for (int side : {-1, 1}) {
      // The half-turn offset makes the flippers alternate, one out while the other is in.
      const double flap = 0.5 + 0.5 * sin(3 * th + (side < 0 ? 0.0 : kPi));
      const double a = 0.35 + 1.1 * flap + 0.2 * sin(th);
      const V sh = c + V{side * 0.25, -0.08};
      const V d = limbDir(a, side);
      p.ellipse(sh + d * 0.13, 0.16, 0.06, navy, std::atan2(d.y, d.x));
    }
    p.ellipse(c, 0.29, 0.4, navy);
    p.ellipsePath(c + V{0, 0.08}, 0.21, 0.3);
    p.fillOnly(white);
    const double tilt = 0.1 * sin(th + 0.4);
    local(p, c + V{0, -0.17}, tilt, [&] {
      p.circle({-0.085, 0}, 0.1, white);
      p.circle({0.085, 0}, 0.1, white);
      // A plain fill across the two white circles joins them into one face patch, so it has to
      // come after both and before the eyes.
      p.ellipsePath({0, 0.02}, 0.15, 0.08);
      p.fillOnly(white);
      p.eye({-0.075, -0.01}, 0.045, {0.5 * w, 0});
      p.eye({0.075, -0.01}, 0.045, {0.5 * w, 0});
      p.cheek({-0.13, 0.06}, 0.035);
      p.cheek({0.13, 0.06}, 0.035);
      const double open = 0.01 + 0.03 * pulse(3 * f.phase);
      p.polyPath({{-0.055, 0.05}, {0.055, 0.05}, {0, 0.1 + open}});
      p.shape(orange);
    });
    // Bow tie.
    const V b = c + V{0, -0.02};
    p.polyPath({b, b + V{-0.07, -0.04}, b + V{-0.07, 0.04}});
    p.shape(tie);
    p.polyPath({b, b + V{0.07, -0.04}, b + V{0.07, 0.04}});
    p.shape(tie);
    p.circle(b, 0.02, darker(tie, 0.1));
  });
}

// [SECTION] 06 Star

// A star with sneakers, its points swinging like arms and legs.

void drawStar(const Pen& p, const DancerFrame& f) {
  const double th = kTau * f.phase;
  const double beat = pulse(3 * f.phase);
  const double spin = 0.13 * sin(th);
  const double uR = 0.5 + 0.5 * sin(3 * th), uL = 1 - uR;
  const double sx = 1 + 0.05 * beat, sy = 1 - 0.07 * beat;
  const double R = 0.5, r = 0.24;
  // Outer point angles, clockwise from straight up.
  const double deg = kPi / 180;
  // The arms swing in opposite phase: with uR = 1 the right point is at 40 degrees, high up, and
  // the left at 280, the mirror of 80. The angles must stay in rising order, because the outline
  // is built from neighbours.
  const double ang[5] = {0, (80 - 40 * uR) * deg, (150 + 6 * beat) * deg, (210 - 6 * beat) * deg,
                         (280 + 40 * uL) * deg};
  auto at = [&](double a, double rad) {
    // Spin is applied first and the squash afterwards, so the star is flattened towards the floor
    // rather than along its own tilted axis.
    V v = rot({0, -rad}, a + spin);
    return V{v.x * sx, v.y * sy};
  };
  std::vector<V> pts;
  for (int i = 0; i < 5; ++i) {
    // The last notch needs the first point one full turn on: halfway between 280 and 360 is 320
    // degrees, whereas halfway between 280 and 0 would be 140, on the far side of the star.
    const double next = i == 4 ? ang[0] + kTau : ang[i + 1];
    pts.push_back(at(ang[i], R));
    pts.push_back(at(0.5 * (ang[i] + next), r));
  }
  // Stand on the lower of the two feet.
  const double hop = 0.04 * (1 - beat);
  // Even entries of pts are tips and odd ones notches, so 4 and 6 are the feet and 2 and 8 the
  // hands. With y down the larger value is the lower foot.
  const double feetY = max(pts[4].y, pts[6].y);
  // Puts the lower foot 0.05 plus the hop above the floor, leaving room for the sneaker. The star
  // was built around the origin, so this shift is also its new centre.
  const V shift{0, -feetY - 0.05 - hop};
  for (V& v : pts) v = v + shift;
  const V c = shift;
  const Rgb yellow = rgb(0xffd43b), shoe = rgb(0xf03e3e);

  p.shadow({0, 0}, 0.3, hop);
  // Rounded points: fat strokes with round joins around the fill.
  p.polyPath(pts);
  cairo_set_line_join(p.cr, CAIRO_LINE_JOIN_ROUND);
  setRgb(p.cr, kInk);
  // A stroke is centred on its path: the ink reaches 0.045 + ol outward and the yellow stroke
  // below reaches 0.045, leaving a rim of width ol. The round join set here serves both strokes.
  cairo_set_line_width(p.cr, 0.09 + 2 * p.ol);
  cairo_stroke(p.cr);
  p.polyPath(pts);
  setRgb(p.cr, yellow);
  cairo_fill_preserve(p.cr);
  cairo_set_line_width(p.cr, 0.09);
  cairo_stroke(p.cr);
  p.polyPath({lerp(c, pts[0], 0.5), lerp(c, pts[1], 0.55), lerp(c, pts[2], 0.5), c});
  p.fillOnly(kWhite, 0.35);
  for (int i : {4, 6}) {
    const V tip = pts[i];
    const double side = tip.x < c.x ? -1 : 1;
    p.ellipse(tip + V{side * 0.03, 0.015}, 0.075, 0.042, shoe, side * 0.1);
    p.limb({tip + V{side * -0.03, -0.005}, tip + V{side * 0.06, -0.005}}, 0.006, kWhite);
  }
  for (int i : {2, 8}) p.circle(pts[i], 0.045, kWhite);
  // The face turns by only 60% of the spin, so it stays more upright than the body.
  local(p, c, spin * 0.6, [&] {
    p.eye({-0.09, -0.05}, 0.05, {0.5 * sin(th), 0});
    p.eye({0.09, -0.05}, 0.05, {0.5 * sin(th), 0});
    p.cheek({-0.15, 0.04}, 0.04);
    p.cheek({0.15, 0.04}, 0.04);
    p.smile({0, 0.04}, 0.08, 0.2 + 0.4 * beat, p.ol * 1.6);
  });
  // Twinkles.
  for (int i = 0; i < 2; ++i) {
    // The offset of half a turn makes one twinkle grow as the other shrinks; only the four long
    // points change, from 0.05 to 0.08.
    const double k = 0.5 + 0.5 * sin(th * 2 + i * kPi);
    const V s = c + V{i ? 0.42 : -0.44, i ? -0.42 : -0.3};
    std::vector<V> tw;
    for (int n = 0; n < 8; ++n) tw.push_back(s + rot({0, n % 2 ? -0.015 : -0.05 - 0.03 * k}, n * kPi / 4));
    p.polyPath(tw);
    p.shape(rgb(0xfff3bf));
  }
}

// [SECTION] 07 Robot

// A robot doing the robot: arms at right angles, chest lights chasing.

void drawRobot(const Pen& p, const DancerFrame& f) {
  const double th = kTau * f.phase;
  const double s = sin(th);
  Rig rig;
  rig.thigh = 0.13;
  rig.shin = 0.13;
  rig.hipHalf = 0.075;
  rig.torso = 0.3;
  rig.shoulderHalf = 0.18;
  rig.shoulderDrop = 0.06;
  rig.upperArm = 0.13;
  rig.foreArm = 0.12;
  rig.neckToHead = 0.17;
  // A lower share than the default keeps the knees visibly bent: the hips stand at 0.26 * 0.92 =
  // 0.239.
  rig.legStraightness = 0.92;
  Pose q;
  q.bounce = 0.03 * (0.5 - 0.5 * cos(2 * th));
  q.lean = 0.06 * s;
  q.sway = 0.02 * s;
  q.headTilt = 0.14 * sin(th + 1.2);
  q.armL = kPi / 2 - 0.1;
  q.armR = kPi / 2 - 0.1;
  // The upper arms are held nearly level, so an elbow of plus or minus a quarter turn points the
  // forearm almost straight up or down. The left has the opposite sign, so one hand is up while
  // the other is down.
  q.elbowR = (kPi / 2) * sin(th + 0.3);
  q.elbowL = -(kPi / 2) * sin(th + 0.3);
  q.footL = -0.1;
  q.footR = 0.1;
  const Joints j = solve(rig, q);

  const Rgb blue = rgb(0x339af0), steel = rgb(0xced4da), joint = rgb(0xff922b), dark = rgb(0x1c7ed6);
  p.shadow({0, 0}, 0.28);
  for (auto [hipP, knee, foot] : {std::tuple{j.hipL, j.kneeL, j.footL}, std::tuple{j.hipR, j.kneeR, j.footR}}) {
    p.limb({hipP, knee, foot + V{0, -0.04}}, 0.06, steel);
    p.fine().circle(knee, 0.032, joint);
    p.roundRectPath(foot.x - 0.07, foot.y - 0.06, 0.14, 0.06, 0.02);
    p.shape(dark);
  }
  for (auto [sh, el, ha] : {std::tuple{j.shL, j.elL, j.haL}, std::tuple{j.shR, j.elR, j.haR}}) {
    p.limb({sh, el, ha}, 0.05, steel);
    p.fine().circle(el, 0.032, joint);
    // Claw hand.
    const V d = normalized(ha - el);
    p.circle(ha + d * 0.025, 0.045, joint);
  }
  local(p, j.hip, j.torsoAngle, [&] {
    const double t = rig.torso;
    p.roundRectPath(-0.08, -0.04, 0.16, 0.08, 0.03);
    p.shape(dark);
    p.roundRectPath(-0.19, -t - 0.02, 0.38, t, 0.06);
    p.shape(blue);
    p.roundRectPath(-0.13, -t + 0.06, 0.26, 0.14, 0.03);
    p.shape(rgb(0xe7f5ff));
    const Rgb lamps[3] = {rgb(0xff6b6b), rgb(0xffd43b), rgb(0x69db7c)};
    for (int i = 0; i < 3; ++i) {
      // Driven by the frame index, not the phase, so exactly one lamp is lit in each frame. The
      // chase runs on smoothly across the wrap when the frame count is a multiple of 3.
      const bool lit = f.index % 3 == i;
      p.fine().circle({-0.07 + 0.07 * i, -t + 0.13}, lit ? 0.034 : 0.026, lit ? lamps[i] : mix(lamps[i], kInk, 0.45));
    }
    p.roundRectPath(-0.04, -t - 0.05, 0.08, 0.05, 0.01);
    p.shape(steel);
  });
  local(p, j.head, j.headAngle, [&] {
    // Antenna lags behind the head like a spring.
    const V tip{0.04 * sin(th - 1.2), -0.24};
    p.limb({{0, -0.12}, tip}, 0.015, steel);
    p.circle(tip, 0.045, rgb(0xff6b6b));
    for (int side : {-1, 1}) p.roundRectPath(side * 0.2 - 0.03, -0.05, 0.06, 0.1, 0.02), p.shape(joint);
    p.roundRectPath(-0.19, -0.13, 0.38, 0.26, 0.07);
    p.shape(steel);
    p.roundRectPath(-0.14, -0.08, 0.28, 0.16, 0.05);
    p.fine().shape(rgb(0x1e3a5f));
    const Rgb glow = rgb(0x66d9e8);
    // The blink lasts for the single frame with index 3, so a loop needs at least four frames to
    // show it.
    const double blink = (f.index == 3) ? 0.25 : 1.0;
    for (int side : {-1, 1}) {
      // Top and height shrink together so the eye closes about its own middle: at 0.25 it spans
      // -0.0175 to 0.0075, still centred on -0.005.
      p.roundRectPath(side * 0.07 - 0.025, -0.05 * blink - 0.005, 0.05, 0.1 * blink, 0.02);
      p.fillOnly(glow);
    }
    cairo_new_path(p.cr);
    // With y down, angles between 0 and pi lie below the centre, so this arc is a smile.
    cairo_arc(p.cr, 0, 0.02, 0.05, 0.2 * kPi, 0.8 * kPi);
    setRgb(p.cr, glow);
    cairo_set_line_width(p.cr, 0.018);
    cairo_stroke(p.cr);
  });
}

// [SECTION] 08 Bunny

// A bunny hopping, fists pumping, ears flopping.

void drawBunny(const Pen& p, const DancerFrame& f) {
  const double th = kTau * f.phase;
  const double beat = sin(3 * th);
  Rig rig;
  rig.thigh = 0.12;
  rig.shin = 0.12;
  rig.hipHalf = 0.07;
  rig.torso = 0.24;
  rig.shoulderHalf = 0.1;
  rig.shoulderDrop = 0.04;
  rig.upperArm = 0.11;
  rig.foreArm = 0.1;
  rig.neckToHead = 0.15;
  Pose q;
  // Hop uses the positive half of the beat and bounce the negative half, so they are never both
  // above 0: the bunny crouches, then leaves the floor.
  q.hop = 0.07 * max(0.0, beat);
  q.bounce = 0.04 * max(0.0, -beat);
  q.lean = 0.08 * sin(th);
  q.headTilt = 0.12 * sin(th + 0.7);
  // The fists work in opposition: at beat = 1 the left arm is at 1.5 with its elbow at -1.7, and
  // the right is at 0.3 with its elbow at -0.7.
  q.armL = 0.9 + 0.6 * beat;
  q.elbowL = -1.2 - 0.5 * beat;
  q.armR = 0.9 - 0.6 * beat;
  q.elbowR = -1.2 + 0.5 * beat;
  q.footL = -0.09;
  q.footR = 0.09;
  const Joints j = solve(rig, q);

  const Rgb fur = rgb(0xb197fc), belly = rgb(0xf3f0ff), pink = rgb(0xff8fab), shorts = rgb(0x20c997);
  p.shadow({0, 0}, 0.22, q.hop);
  for (auto [hipP, knee, foot, side] :
       {std::tuple{j.hipL, j.kneeL, j.footL, -1}, std::tuple{j.hipR, j.kneeR, j.footR, 1}}) {
    p.limb({hipP, knee, foot + V{0, -0.03}}, 0.07, fur);
    p.ellipse(foot + V{side * 0.03, -0.03}, 0.08, 0.04, belly);
  }
  local(p, j.hip, j.torsoAngle, [&] {
    p.ellipse({0, -0.1}, 0.15, 0.17, fur);
    p.ellipsePath({0, -0.1}, 0.09, 0.12);
    p.fillOnly(belly);
    p.roundRectPath(-0.13, -0.06, 0.26, 0.1, 0.04);
    p.shape(shorts);
    p.fine().circle({-0.08, -0.09}, 0.022, rgb(0xffd43b));
    p.fine().circle({0.08, -0.09}, 0.022, rgb(0xffd43b));
  });
  for (auto [sh, el, ha] : {std::tuple{j.shL, j.elL, j.haL}, std::tuple{j.shR, j.elR, j.haR}}) {
    p.limb({sh, el, ha}, 0.055, fur);
    p.circle(ha, 0.038, belly);
  }
  const double R = 0.15;
  local(p, j.head, j.headAngle, [&] {
    for (int side : {-1, 1}) {
      // The first part runs from 0 to 0.36 and is mirrored by side, so it only ever splays the
      // ears outward; the second tips both the same way. The phase of -1.3 makes them trail the
      // hop.
      const double flop = side * (0.18 + 0.18 * sin(3 * th - 1.3)) + 0.1 * sin(th);
      local(p, {side * 0.06, -R * 0.8}, flop, [&] {
        p.ellipse({0, -0.14}, 0.055, 0.15, fur);
        p.ellipsePath({0, -0.13}, 0.028, 0.11);
        p.fillOnly(pink);
      });
    }
    p.ellipse({0, 0}, R * 1.08, R, fur);
    p.ellipsePath({0, R * 0.45}, R * 0.5, R * 0.35);
    p.fillOnly(belly);
    p.eye({-0.06, -0.02}, 0.025);
    p.eye({0.06, -0.02}, 0.025);
    p.cheek({-0.1, 0.05}, 0.025);
    p.cheek({0.1, 0.05}, 0.025);
    const Pen fp = p.fine();
    // Teeth, mouth line and nose are painted in that order, so the mouth covers the top of the
    // teeth and the nose covers the middle of the mouth.
    fp.roundRectPath(-0.02, 0.066, 0.04, 0.035, 0.008);
    fp.shape(kWhite);
    fp.line({{0, 0.068}, {0, 0.098}}, p.ol * 0.6);
    fp.line({{-0.045, 0.055}, {-0.02, 0.07}, {0, 0.058}, {0.02, 0.07}, {0.045, 0.055}}, p.ol * 1.2);
    fp.ellipse({0, 0.045}, 0.024, 0.017, pink);
  });
}

// [SECTION] 09 Flower

// A flower in a pot with feet, leaf arms waving, petals turning.

void drawFlower(const Pen& p, const DancerFrame& f) {
  const double th = kTau * f.phase;
  const double s = sin(th);
  const double beat = sin(3 * th);
  const double bob = 0.03 * pulse(3 * f.phase);
  const Rgb pot = rgb(0xe8590c), rim = rgb(0xff8a3d), stem = rgb(0x37b24d), leaf = rgb(0x69db7c), petal = rgb(0xff5c8a),
            petal2 = rgb(0xffa94d), centre = rgb(0xffd43b), shoe = rgb(0x4c6ef5);
  const double potLean = 0.05 * sin(3 * th);
  const double liftL = 0.04 * max(0.0, beat), liftR = 0.04 * max(0.0, -beat);

  p.shadow({0, 0}, 0.24);
  for (int side : {-1, 1}) {
    const double lift = side < 0 ? liftL : liftR;
    // The leg tops reach 0.02 above the pot's base at -0.1 and are hidden by the pot, which is
    // drawn later.
    const V top{side * 0.07, -0.12};
    const V foot{side * 0.09, -0.035 - lift};
    p.limb({top, foot}, 0.035, stem);
    p.ellipse(foot + V{side * 0.02, 0}, 0.06, 0.035, shoe);
  }
  local(p, {0, -0.1}, potLean, [&] {
    // Stem and head sway above the pot.
    const V base{0, -0.24};
    const V head{0.1 * s, -0.76 + bob};
    // The first control point is directly above the base, so the stem leaves the pot upright and
    // does its bending higher up.
    const V c1 = base + V{0, -0.18};
    const V c2 = head + V{-0.12 * s, 0.16};
    // Point on the cubic Bezier at t from 0 to 1. It uses the same four points as curveLimb below,
    // so the leaves stay attached while the stem sways; change the two together.
    auto onStem = [&](double t) {
      const double u = 1 - t;
      return base * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + head * (t * t * t);
    };
    p.curveLimb(base, c1, c2, head, 0.045, stem);
    for (int side : {-1, 1}) {
      const V at = onStem(side < 0 ? 0.3 : 0.42);
      const double wave = side * (0.4 + 0.5 * (side < 0 ? beat : -beat));
      // The leaf is built pointing straight up, so a quarter turn lays it level. The wave then
      // raises it by 0.4 rad, plus or minus 0.5 with the beat, and the two leaves move in
      // opposition.
      local(p, at, -side * kPi / 2 + wave + 0.15 * s, [&] {
        const double L = 0.22;
        cairo_new_path(p.cr);
        cairo_move_to(p.cr, 0, 0);
        cairo_curve_to(p.cr, -0.07, -L * 0.3, -0.05, -L * 0.8, 0, -L);
        cairo_curve_to(p.cr, 0.05, -L * 0.8, 0.07, -L * 0.3, 0, 0);
        cairo_close_path(p.cr);
        p.shape(leaf);
        p.line({{0, -0.01}, {0, -L * 0.75}}, p.ol * 0.7);
      });
    }
    // Pot in front of the stem's foot.
    p.polyPath({{-0.17, -0.22}, {0.17, -0.22}, {0.13, 0.0}, {-0.13, 0.0}});
    p.shape(pot);
    p.roundRectPath(-0.21, -0.29, 0.42, 0.08, 0.03);
    p.shape(rim);
    for (int i = -1; i <= 1; ++i) {
      p.ellipsePath({i * 0.075, -0.1}, 0.024, 0.024);
      p.fillOnly(rgb(0xffe8cc));
    }
    local(p, head, 0.15 * sin(th + 0.8), [&] {
      const int n = 10;
      const double turn = (kTau / n) * f.phase;
      for (int i = 0; i < n; ++i) {
        const double a = turn + i * kTau / n;
        const V d = rot({0, -1}, a);
        // The added quarter turn lays the ellipse's long side along the petal's direction. The
        // inner ends come to 0.075 from the middle and are covered by the centre disc of radius
        // 0.13.
        p.ellipse(d * 0.16, 0.085, 0.05, i % 2 ? petal2 : petal, a + kPi / 2);
      }
      p.circle({0, 0}, 0.13, centre);
      p.eye({-0.045, -0.02}, 0.03, {0.5 * s, 0});
      p.eye({0.045, -0.02}, 0.03, {0.5 * s, 0});
      p.cheek({-0.08, 0.03}, 0.025);
      p.cheek({0.08, 0.03}, 0.025);
      p.smile({0, 0.035}, 0.045, 0.2 + 0.4 * pulse(3 * f.phase), p.ol * 1.4);
    });
  });
}

// [SECTION] 10 Octopus

// An octopus, all six arms rippling.

void drawOctopus(const Pen& p, const DancerFrame& f) {
  const double th = kTau * f.phase;
  const double bob = 0.04 * sin(2 * th);
  const double tilt = 0.08 * sin(th);
  const Rgb body = rgb(0xcc5de8), spot = rgb(0xe599f7), sucker = rgb(0xf3d9fa);
  const V head{0, -0.6 + bob};

  p.shadow({0, 0}, 0.4);
  const int arms = 6;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < arms; ++i) {
      // Inner arms sit behind the outer ones.
      const bool inner = i == 2 || i == 3;
      // Pass 0 draws only arms 2 and 3, pass 1 the other four, so the outer arms overlap the inner
      // ones.
      if ((pass == 0) != inner) continue;
      // Spreads the arms evenly from -1 to 1: -1, -0.6, -0.2, 0.2, 0.6 and 1. Its sign later
      // decides which way an arm curls and on which edge its suckers sit.
      const double u = (i - 2.5) / 2.5;
      const V base = head + V{u * 0.2, 0.14};
      const double a0 = u * 1.0;
      const int N = 18;
      // Bob is positive when the head sinks, so the arms shorten a little then and lengthen as it
      // rises, which steadies the tips near the floor.
      const double L = 0.52 + (inner ? 0.04 : 0.0) - bob * 0.6;
      std::vector<V> c{base};
      double a = a0;
      for (int k = 1; k <= N; ++k) {
        const double t = double(k) / N;
        // Angle from straight down at share t of the arm: the starting spread, an outward curl
        // growing with t squared, and a ripple. The -4.0 * t makes the wave travel towards the
        // tip, where its swing is 0.66 against 0.11 at the root.
        a = a0 + u * 1.9 * t * t + 0.55 * (0.2 + t) * sin(2 * th - 4.0 * t + i * 1.7);
        // Each step has length L / N whatever its direction, so the arm keeps its length as it
        // ripples.
        c.push_back(c.back() + V{std::sin(a), std::cos(a)} * (L / N));
      }
      // Tapered outline from the centre line.
      std::vector<V> left, right;
      for (int k = 0; k <= N; ++k) {
        const double t = double(k) / N;
        // The direction comes from the neighbours on both sides. Clamping the indices to 0 and N
        // makes it one-sided at the ends and keeps it inside the N + 1 points of c.
        const V d = normalized(c[std::min(k + 1, N)] - c[std::max(k - 1, 0)]);
        const double w = 0.065 * (1 - 0.8 * t) + 0.008;
        left.push_back(c[k] + perp(d) * w);
        right.push_back(c[k] - perp(d) * w);
      }
      std::vector<V> outline = left;
      // The right edge is appended backwards, so the outline runs down one side and returns up the
      // other; in forward order it would cross itself.
      outline.insert(outline.end(), right.rbegin(), right.rend());
      p.smoothClosedPath(outline, 0.6);
      p.shape(inner ? darker(body, 0.12) : body);
      // Gives suckers at k = 4, 8 and 12. Staying away from both ends means k - 1 and k + 1 need
      // no clamping here.
      for (int k = 4; k < N - 2; k += 4) {
        const V d = normalized(c[k + 1] - c[k - 1]);
        const double w = 0.065 * (1 - 0.8 * double(k) / N);
        p.ellipsePath(c[k] + perp(d) * (u < 0 ? -0.4 * w : 0.4 * w), w * 0.45, w * 0.45);
        p.fillOnly(sucker);
      }
    }
  }
  // The head follows the arms so that it covers their roots.
  local(p, head, tilt, [&] {
    p.smoothClosedPath(
        {{0, -0.32}, {0.26, -0.22}, {0.32, 0.04}, {0.24, 0.17}, {0, 0.2}, {-0.24, 0.17}, {-0.32, 0.04}, {-0.26, -0.22}},
        1.0);
    p.shape(body);
    for (auto [x, y, r] :
         {std::tuple{-0.15, -0.18, 0.04}, std::tuple{0.17, -0.14, 0.03}, std::tuple{0.07, -0.24, 0.025}}) {
      p.ellipsePath({x, y}, r, r);
      p.fillOnly(spot);
    }
    p.circle({-0.1, 0.0}, 0.075, kWhite);
    p.circle({0.1, 0.0}, 0.075, kWhite);
    const V look{0.6 * sin(th), 0.3};
    p.eye(V{-0.1, 0.01} + look * 0.02, 0.045, look);
    p.eye(V{0.1, 0.01} + look * 0.02, 0.045, look);
    p.cheek({-0.19, 0.09}, 0.04);
    p.cheek({0.19, 0.09}, 0.04);
    p.smile({0, 0.1}, 0.085, 0.25 + 0.35 * (0.5 + 0.5 * sin(2 * th)), p.ol * 1.5);
    // Party hat.
    p.polyPath({{-0.09, -0.29}, {0.09, -0.3}, {0.02, -0.48}});
    p.shape(rgb(0x4dabf7));
    p.circle({0.02, -0.49}, 0.03, rgb(0xffd43b));
  });
}

// [SECTION] 11 Candle

// A birthday candle, thin as its cell, flame flickering as it shimmies.

void drawCandle(const Pen& p, const DancerFrame& f) {
  const double th = kTau * f.phase;
  const double s = sin(th);
  const double lean = 0.1 * s;
  // Stays between 0 and 0.03, highest at phase 0. Even then the hip is about 0.145 from the foot,
  // just inside the 0.15 reach of the two leg bones.
  const double hop = 0.03 * (0.5 + 0.5 * cos(th));
  const Rgb wax = rgb(0xfff0f6), stripe = rgb(0x4dabf7), flame = rgb(0xffd43b), flameIn = rgb(0xff922b),
            shoe = rgb(0xf03e3e);
  const double bw = 0.072;  // half body width
  const double bodyH = 0.6;
  const double legTop = -0.15 - hop;
  // Hooray with both hands, then left, then right (one pose per frame of
  // a three-frame loop, a hand up or down on each side otherwise).
  const int beat = f.index % 3;
  // In a three-frame loop, beat 0 raises both hands, 1 the left and 2 the right. Other loop
  // lengths follow the sway, and both hands are up only where s is exactly 0, as on the first
  // frame.
  const bool upL = f.frames == 3 ? beat != 2 : s >= 0;
  const bool upR = f.frames == 3 ? beat != 1 : s <= 0;

  p.shadow({0, 0}, 0.1, hop);
  for (int side : {-1, 1}) {
    const V hip{side * 0.035, legTop + 0.01};
    const double lift = side < 0 ? 0.03 * max(0.0, s) : 0.03 * max(0.0, -s);
    const V foot{side * 0.045, -0.025 - lift};
    const V knee = solveKnee(hip, foot, 0.075, 0.075, side);
    p.limb({hip, knee, foot}, 0.026, wax);
    p.fine(0.7).ellipse(foot + V{side * 0.015, -0.005}, 0.042, 0.024, shoe);
  }
  local(p, {0, legTop}, lean, [&] {
    const double top = -bodyH;
    for (int side : {-1, 1}) {
      const bool up = side < 0 ? upL : upR;
      const V sh{side * bw * 0.85, top + 0.2};
      const double a = up ? 2.8 : 0.3;
      const V el = sh + limbDir(a, side) * 0.08;
      const V ha = el + limbDir(a + (up ? 0.25 : -0.45), side) * 0.075;
      p.limb({sh, el, ha}, 0.024, wax);
      p.circle(ha, 0.02, wax);
    }
    p.roundRectPath(-bw, top, 2 * bw, -top, 0.03);
    setRgb(p.cr, wax);
    cairo_fill_preserve(p.cr);
    // The save must come before the clip, since restoring is what lifts it again; otherwise the
    // face and the flame above the body would be cut off.
    cairo_save(p.cr);
    // Clipping uses up the path, so the body outline is built again before it is inked. Inking
    // after the stripes also keeps them from painting over the edge.
    cairo_clip(p.cr);
    for (int i = 0; i < 9; ++i) {
      // The stripes step 0.09 down from 0.2 below the top, and the last ones fall past the foot of
      // the candle, where the clip removes them.
      const double y = top + 0.2 + i * 0.09;
      p.polyPath({{-bw, y}, {bw, y - 0.06}, {bw, y - 0.025}, {-bw, y + 0.035}});
      p.fillOnly(stripe);
    }
    cairo_restore(p.cr);
    p.roundRectPath(-bw, top, 2 * bw, -top, 0.03);
    p.ink();
    const Pen fp = p.fine(0.7);
    fp.eye({-0.03, top + 0.07}, 0.017);
    fp.eye({0.03, top + 0.07}, 0.017);
    fp.smile({0, top + 0.1}, 0.022, 0.35, p.ol * 0.9);
    fp.cheek({-0.05, top + 0.1}, 0.013);
    fp.cheek({0.05, top + 0.1}, 0.013);
    // Wick and flickering flame.
    p.line({{0, top}, {0, top - 0.04}}, p.ol * 1.2);
    const double fl[3] = {1.0, 0.82, 1.12};
    // The flame height steps through 0.17, 0.139 and 0.190 by frame index, and the pattern meets
    // itself at the wrap when the frame count is a multiple of 3.
    const double h = 0.17 * fl[f.index % 3];
    // The lean is partly taken off again so that the flame drags behind the body as it tips.
    const double tipX = 0.03 * sin(th * 2 + 0.5) - lean * 0.25;
    const V b{0, top - 0.03};
    cairo_new_path(p.cr);
    cairo_move_to(p.cr, b.x, b.y);
    cairo_curve_to(p.cr, b.x - 0.075, b.y - 0.01, b.x - 0.03, b.y - h * 0.6, b.x + tipX, b.y - h);
    cairo_curve_to(p.cr, b.x + 0.03, b.y - h * 0.6, b.x + 0.075, b.y - 0.01, b.x, b.y);
    cairo_close_path(p.cr);
    fp.shape(flame);
    p.ellipsePath(b + V{tipX * 0.3, -h * 0.28}, 0.024, h * 0.22);
    p.fillOnly(flameIn);
  });
}

// [SECTION] 12 Wheelchair kid

// A kid in a wheelchair rolling to and fro, popping wheelies, hands up.

void drawWheelchairKid(const Pen& p, const DancerFrame& f) {
  const double th = kTau * f.phase;
  const double R = 0.25;
  const double roll = 0.14 * sin(th);
  // As in the frog's hop, the clamp keeps a negative number out of pow, where a fractional
  // exponent would give NaN, and leaves the chair level for half of each swing.
  const double wheelie = 0.15 * std::pow(max(0.0, sin(2 * th + 0.4)), 1.5);
  // Rolling without slipping: the angle is distance over radius, so the furthest roll of 0.14
  // turns the wheel by 0.56 rad. Changing R here keeps the spokes in step.
  const double spin = roll / R;
  const double beat = sin(3 * th);
  const Rgb frame = rgb(0xf03e3e), tyre = rgb(0x495057), rimC = rgb(0xe9ecef), seat = rgb(0x4263eb),
            skin = rgb(0x8d5a3b), hair = rgb(0x3b2314), shirt = rgb(0xfcc419), trousers = rgb(0x20c997),
            shoe = rgb(0x7048e8);

  p.shadow({roll + 0.08, 0}, 0.4, wheelie * 0.3);
  // The chair tips back about the big wheel's hub.
  local(p, {roll, -R}, -wheelie, [&] {
    // The origin here is the hub, at height R, so the big wheel touches the floor at any tilt. The
    // negative angle turns the chair anticlockwise and lifts its front.
    p.limb({{-0.13, -0.2}, {-0.17, -0.6}, {-0.28, -0.62}}, 0.035, frame);
    p.limb({{-0.13, -0.2}, {0.22, -0.2}, {0.32, 0.12}, {0.44, 0.12}}, 0.035, frame);
    p.limb({{0.32, 0.12}, {0.35, 0.16}}, 0.03, frame);
    // Centred at R - 0.05 with radius 0.05, the small wheel just reaches the floor when the chair
    // is level.
    p.circle({0.35, R - 0.05}, 0.05, tyre);
    p.fine().circle({0.35, R - 0.05}, 0.018, rimC);
    p.roundRectPath(-0.16, -0.27, 0.4, 0.06, 0.025);
    p.shape(seat);

    // Legs in profile towards the footrest; the far one a shade darker.
    const double kick = 0.035 * sin(3 * th + 1.5);
    for (int leg = 0; leg < 2; ++leg) {
      // The legs kick in opposite directions. The far leg is drawn first, slightly offset and
      // darker, so the near one overlaps it.
      const double k = leg == 0 ? -kick : kick;
      const V off{leg == 0 ? -0.02 : 0.0, leg == 0 ? -0.015 : 0.0};
      const V hip = V{0.03, -0.31} + off, knee = V{0.26, -0.3} + off;
      // Using the absolute value raises the foot at either end of its swing, so it moves in a
      // shallow arc.
      const V foot = V{0.34 + k, 0.06 - 0.5 * std::abs(k)} + off;
      const Rgb c = leg == 0 ? darker(trousers, 0.15) : trousers;
      p.limb({hip, knee, foot}, 0.08, c);
      p.ellipse(foot + V{0.04, 0.02}, 0.065, 0.035, leg == 0 ? darker(shoe, 0.15) : shoe);
    }

    // Near wheel, spokes turning as it rolls.
    p.circle({0, 0}, R, tyre);
    p.circle({0, 0}, R * 0.78, rimC);
    cairo_save(p.cr);
    // This turn is added to the chair's tilt and is undone right after the spokes, so the rest of
    // the chair does not spin.
    cairo_rotate(p.cr, spin);
    for (int i = 0; i < 6; ++i) p.line({{0, 0}, rot({0, -R * 0.76}, i * kPi / 3)}, p.ol * 0.9);
    cairo_restore(p.cr);
    p.ellipsePath({0, 0}, R * 0.9, R * 0.9);
    setRgb(p.cr, rgb(0xadb5bd));
    cairo_set_line_width(p.cr, 0.018);
    cairo_stroke(p.cr);
    p.fine().circle({0, 0}, 0.04, frame);

    // Upper body faces us, arms up in a V.
    const double lean = 0.06 * sin(3 * th + 0.5);
    const V hip{0.0, -0.3};
    local(p, hip, lean, [&] {
      const V neck{0, -0.3};
      for (int side : {-1, 1}) {
        const V sh{side * 0.095, -0.27};
        // Side and beat multiply, so one arm rises towards 2.65 as the other drops to 1.95, and
        // both lean the same way.
        const double a = 2.3 + side * 0.35 * beat;
        const V el = sh + limbDir(a, side) * 0.13;
        const V ha = el + limbDir(a + 0.35, side) * 0.12;
        p.limb({sh, el, ha}, 0.05, skin);
        p.limb({sh, lerp(sh, el, 0.45)}, 0.068, shirt);
        p.circle(ha, 0.036, skin);
      }
      p.roundRectPath(-0.11, -0.31, 0.22, 0.3, 0.07);
      p.shape(shirt);
      // A heart on the shirt.
      cairo_new_path(p.cr);
      cairo_move_to(p.cr, 0, -0.11);
      cairo_curve_to(p.cr, -0.07, -0.15, -0.04, -0.22, 0, -0.18);
      cairo_curve_to(p.cr, 0.04, -0.22, 0.07, -0.15, 0, -0.11);
      p.fine().shape(rgb(0xff6b6b));
      const double nod = 0.14 * sin(3 * th);
      // The offset is rotated by nod as well, so the head swings about the neck instead of turning
      // on its own centre.
      local(p, neck + rot({0, -0.16}, nod), nod, [&] {
        const double H = 0.17;
        // Nine curls from -2.0 to 2.0 rad go behind the head; the five drawn after the skin form
        // the fringe, and the face comes last so that no hair covers it.
        for (int i = 0; i < 9; ++i) p.circle(rot({0, -H * 0.98}, -2.0 + i * 0.5), H * 0.34, hair);
        p.circle({0, 0}, H, skin);
        for (int i = 0; i < 5; ++i) p.circle(rot({0, -H * 0.95}, -0.9 + i * 0.45), H * 0.3, hair);
        kidFace(p, H, 0.45 + 0.3 * (0.5 + 0.5 * beat));
      });
    });
  });
}

// [SECTION] The table

constexpr DancerDrawFn kArt[12] = {drawChick, drawBoy,   drawGirl,   drawFrog,    drawPenguin, drawStar,
                                   drawRobot, drawBunny, drawFlower, drawOctopus, drawCandle,  drawWheelchairKid};

}  // namespace

// The only way out of this table. Callers must handle nullptr, and sheet numbers count from 0, so
// index 0 is the chick and 11 the wheelchair kid.
DancerDrawFn dancerArt(int sheetIndex) {
  // This bound must match the size of kArt; adding a dancer means changing both, and the order of
  // the table decides which sheet it lands on.
  if (sheetIndex < 0 || sheetIndex >= 12) return nullptr;
  return kArt[sheetIndex];
}

}  // namespace sg::art
