// The picture and video screens: the picker screen "MediaPicker" (a song or a video from
// the user's folders, the consequence pictures saved when a video is picked), the step
// after a video "VideoPickerStep2", and the picture screen "PellumMediaPicker" (gallery,
// camera, save). No menu leads to them; the older game manager's scene operation opens
// "MediaPicker".
#pragma once
#include "engine/scene.h"

namespace sg {

// "MediaPicker" (10), "VideoPickerStep2" (33), "PellumMediaPicker" (34).
void RegisterMediaScreens();

void BuildMediaPicker(eng::Scene& s);
void BuildVideoPickerStep2(eng::Scene& s);
void BuildPellumMediaPicker(eng::Scene& s);

}  // namespace sg
