// Pictures and videos for the picker tests, made at test time: <dir>/Pictures holds
// "Sunflower.png" (320 x 240), "Beach.jpg" (640 x 480), "Wide.png" (2048 x 1024, past
// the pickers' 1024 x 768), "notes.txt" and "broken.png" (no picture); <dir>/Videos
// holds "Kite.mp4" (2 s of 320 x 240 MPEG-4, its top half orange and its bottom half
// blue) and "broken.mp4" (no video).
#pragma once
#include <string>

namespace testmedia {

// The colours of the video's halves (0xRRGGBB).
inline constexpr unsigned kTopColour = 0xff8000, kBottomColour = 0x0040ff;

// Writes both folders (made if missing); false, with the reason in `why`, on a failure.
bool WriteTestMedia(const std::string& dir, std::string& why);

}  // namespace testmedia
