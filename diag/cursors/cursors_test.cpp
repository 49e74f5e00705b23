/*
 * Checks the cursor arithmetic that needs no widgets: placing on beats, clamping of drops, the
 * value text and the default positions. Each test fills a zeroed ParamDop with just the fields its
 * function needs.
 */
#include "diag/cursors/cursors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "devlib/board_tables.h"

namespace {

TEST(Cursors, NoBeatPutsTheRcCursorsAtTheirDefaults) {
  for (int speed : {1, 2, 4, 8}) {
    ParamDop p{};
    p.decalage = 32;
    placeCursorsOnBeats(&p, {}, speed);
    EXPECT_EQ(p.pos_rc[0], 200) << speed;
    // The default length is in columns, so the gap narrows with the sweep: at speed 8 the second
    // cursor is at 200 + 25 = 225.
    EXPECT_EQ(p.pos_rc[1], 200 + 200 / speed) << speed;
  }
}

TEST(Cursors, LastCompleteBeatIsMarked) {
  ParamDop p{};
  p.decalage = 32;
  // Two beats; the second closed at pixel 700, its systole 40 columns back
  // at speed 2, 160 columns long.
  const std::vector<BeatMark> beats = {{300, 100, 10, 20, 150}, {700, 120, 16, 40, 160}};
  placeCursorsOnBeats(&p, beats, 2);
  EXPECT_EQ(p.pos_curseur[0], 32 + 60);
  EXPECT_EQ(p.pos_curseur[1], 32 + 8);
  const int x = 700 - 40 / 2 - 1;
  EXPECT_EQ(p.pos_rc[0], 800 - x);
  EXPECT_EQ(p.pos_rc[1], 800 - x + 160 / 2);
  // A beat longer than 600 columns counts as none.
  placeCursorsOnBeats(&p, {{700, 120, 16, 40, 700}}, 2);
  EXPECT_EQ(p.pos_rc[0], 200);
  EXPECT_EQ(p.pos_rc[1], 300);
  // Velocity cursors stay in the pane.
  placeCursorsOnBeats(&p, {{700, 400, 0, 40, 160}}, 2);
  // 32 + 400 / 2 = 232 lies above the pane and is cut to 127.
  EXPECT_EQ(p.pos_curseur[0], 127);
}

TEST(Cursors, DropsAreClampedToThePane) {
  struct Case {
    int y, expected;
  } rows[] = {{50 + 255, 0}, {50 + 255 - 100, 50}, {400, 0}, {0, 127}, {50, 127}};
  // With the pane's top at 50, row 400 gives a negative result, cut to 0, while row 0 gives 305 /
  // 2 = 152, cut to 127.
  for (const Case& c : rows) EXPECT_EQ(adjustCursorSpeedValue(50, c.y), c.expected) << c.y;
  EXPECT_EQ(adjustCursorRCValue(60, 860), 0);
  EXPECT_EQ(adjustCursorRCValue(60, 460), 400);
  EXPECT_EQ(adjustCursorRCValue(60, 2000), 0);
  EXPECT_EQ(adjustCursorRCValue(60, 0), 800);
}

TEST(Cursors, ValuesInKilohertzAndCentimetresPerSecond) {
  ParamDop p{};
  p.probefrequency = 2;
  p.decalage = 32;
  p.resolcode = 4;
  p.type_resol = 1;
  const float step = 2.0f * tab_resol[4];
  char want[32];
  // Position 52 is 20 steps above the shift of 32; the division by 1000 turns hertz into
  // kilohertz.
  std::snprintf(want, sizeof want, "%1.1f", 20 * step / 1000.0f);
  EXPECT_EQ(cursorValueText(p, 52), want);
  // cm/s: the cosine of the angle, uncorrected at 90 degrees.
  p.type_resol = 2;
  const float v0 = std::stof(cursorValueText(p, 52));
  p.angle = 60;
  const float v60 = std::stof(cursorValueText(p, 52));
  p.angle = 90;
  const float v90 = std::stof(cursorValueText(p, 52));
  EXPECT_GT(v0, 0.0f);
  // The cosine of 60 degrees is 0.5, which doubles the velocity; the tolerance allows for the
  // rounding in the text.
  EXPECT_NEAR(v60, 2 * v0, 1.0f);
  // The cosine of 90 degrees is 0, and dividing by it would give no usable velocity.
  EXPECT_EQ(v90, v0);
  // Below the baseline the value is negative.
  p.angle = 0;
  EXPECT_LT(std::stof(cursorValueText(p, 12)), 0.0f);
}

TEST(Cursors, DefaultPositionsAtTheBaseline) {
  ParamDop p{};
  p.decalage = 48;
  p.pos_rc[0] = 5;
  // Values other than the defaults, to show that they are overwritten.
  p.pos_curseur[1] = 7;
  fillPosCurseurDefault(&p);
  EXPECT_EQ(p.pos_rc[0], 0);
  EXPECT_EQ(p.pos_rc[1], 0);
  EXPECT_EQ(p.pos_curseur[0], 48);
  EXPECT_EQ(p.pos_curseur[1], 48);
  EXPECT_EQ(getCurrentSliderPosH(&p, 5), 48);  // reported, cursor 0 used
}

}  // namespace
