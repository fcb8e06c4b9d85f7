#pragma once

#include "FakeSwitcherModel.h"

namespace velvorn::fake {

// The switcher most tests start from, a bit of everything, in this input order:
//   0: id 1, camera "Kamera Bühne"/"KB" (renamed from "Camera 1"/"CAM1"), on program
//   1: id 2, camera "Camera 2"/"CAM2" (at its defaults), on preview
//   2: id 1000, color bars "Color Bars"/"BARS" (renamed from "Farbbalken"/"FB")
//   3: id 8001, aux output "Aux 1"/"AUX1", showing input 2
//   4: id 6000, SuperSource: art fill 1, cut 2, in the foreground, pre-multiplied; four
//      boxes of size 0.5 at x = -8.5 + i, y = 4.25 with the sources 1 to 4, the first two
//      enabled, the last cropped, each with the crops 1, 2, 3, 4
// Two multiviews (layouts 5 and 6) of ten windows showing inputs 1 to 10, window w with
// safe-area type w % 3 and a VU meter from window 2 on; three macro slots ("Intro",
// empty, "Wipe" with unsupported steps), macro control, streaming, recording, a media pool
// of three stills ("Logo", empty, "Maske") and two media players; video mode 1080p50.
FakeSwitcherModel studioModel();

} // namespace velvorn::fake
