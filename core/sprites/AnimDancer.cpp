/*
 * Sets up the dancers' sprite sheets and starts their animation. AddDancerSheet attaches the
 * component for a sheet number, whose Start fills in the sheet fields through ApplyDancerSheet
 * before it calls Init. AnimDancer works apart from that: a change of state is only noted, and the
 * next fixed step passes it to the sprite.
 */
#include "core/sprites/AnimDancer.h"

#include "core/sprites/SpriteGlue.h"
#include "engine/log.h"

namespace sg {

void ApplyDancerSheet(SpriteUVAnimation& cell, const DancerSheet& sheet) {
  const float s = static_cast<float>(sheet.sheetPx);
  // Both sides become floats before the division, as integers would give 0. Sheet 2 has cells of
  // 128 by 256 on 2048 pixels: w is 0.0625, h is 0.125, and its first row 1 puts the lower left at
  // (0, 0.125).
  const float w = static_cast<float>(sheet.cellW) / s, h = static_cast<float>(sheet.cellH) / s;
  cell.animName = sheet.animName;
  cell.animSheetLowerLeftUV = {static_cast<float>(sheet.firstCol * sheet.cellW) / s,
                               static_cast<float>(sheet.firstRow * sheet.cellH) / s};
  cell.animSheetCellSize = {w, h};
  cell.animSheetColumns = sheet.columns;
  cell.animSheetRows = sheet.rows;
  cell.animSheetTotalCells = sheet.frames;
  cell.animSheetFrameRate = sheet.fps;
}

SpriteUVAnimation* AddDancerSheet(eng::GameObject& o, int n) {
  // The sheet number is a template argument, so a number known only at run time needs a case for
  // each type.
  switch (n) {
    case 1: return &o.AddComponent<AnimDancer01>();
    case 2: return &o.AddComponent<AnimDancer02>();
    case 3: return &o.AddComponent<AnimDancer03>();
    case 4: return &o.AddComponent<AnimDancer04>();
    case 5: return &o.AddComponent<AnimDancer05>();
    case 6: return &o.AddComponent<AnimDancer06>();
    case 7: return &o.AddComponent<AnimDancer07>();
    case 8: return &o.AddComponent<AnimDancer08>();
    case 9: return &o.AddComponent<AnimDancer09>();
    case 10: return &o.AddComponent<AnimDancer10>();
    case 11: return &o.AddComponent<AnimDancer11>();
    case 12: return &o.AddComponent<AnimDancer12>();
    default: eng::LogError("There is no dance sheet " + eng::Str(n) + " (sheets are 1 to 12)"); return nullptr;
  }
}

void AnimDancer::Start() { sprite = gameObject().GetComponent<SpriteGlue>(); }

void AnimDancer::FixedUpdate() {
  // animStateChanged starts as true, so the first step with a sprite starts the dance. Several
  // changes between two steps merge into the last one.
  if (!animStateChanged || !sprite) return;
  sprite->StopAnimation();
  sprite->PlayAnimation(animState);
  animStateChanged = false;
}

void AnimDancer::ChangeAnimState(ANIM_STATE state) {
  animState = state;
  animStateChanged = true;
}

}  // namespace sg
