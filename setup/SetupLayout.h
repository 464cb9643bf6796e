#pragma once
// Where the chooser puts things, in the game's own units: the camera of every
// screen (eye 4.375 in front of the origin, 45-degree field of view), so one
// the plane at depth 0 shows kViewHalfHeight units above and below the middle of
// the window, whatever its size.
//
// The same numbers turn a mouse position into a list row, so what is clicked is
// what is drawn.

namespace setuplayout {

constexpr double kEyeDistance = 4.375;
constexpr double kViewHalfHeight = 1.8121878856393634;  // 4.375 * tan(22.5 degrees)

constexpr float kTitleY = 1.45f;
constexpr float kTitleScale = 0.26f;
constexpr float kListMiddleY = 0.05f;  // the list stands centred on this height
constexpr float kRowStep = 0.3f;
constexpr int kMaxRows = 7;
constexpr float kRowScale = 0.15f;
constexpr float kChosenScale = 0.19f;
constexpr float kMoreAboveY = 1.2f;
constexpr float kMoreBelowY = -1.12f;
constexpr float kHelpY[2] = {-1.4f, -1.62f};
constexpr float kHelpScale = 0.1f;
// The line that says whether edges are smoothed, between the list and the help.
constexpr float kSmoothingY = -1.24f;

constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 480;
constexpr double kViewHalfWidth = kViewHalfHeight * kWindowWidth / kWindowHeight;

// The arrows beside the chosen line: their size, and the gap from the text.
constexpr float kArrowWidth = 0.36f;
constexpr float kArrowHeight = 0.18f;
constexpr float kArrowGap = 0.12f;

// The scale of the chosen line's text of length characters: kChosenScale, or
// less for a text so long that it and its arrows would not fit in the window.
float ChosenScale(int length);

// The middle of view row row of a list showing rows rows, in units.
constexpr float RowY(int row, int rows)
{
    return kListMiddleY + kRowStep * (0.5f * static_cast<float>(rows - 1) - static_cast<float>(row));
}

// The height in units, at depth 0, of the middle of pixel row y (0 at the top of a
// window windowHeight pixels high).
double UnitsAtPixel(int y, int windowHeight);

// The view row (0..rows-1) whose band holds pixel row y, or -1.
int RowAtPixel(int y, int windowHeight, int rows);

// The pixel row (0 at the top) of the middle of view row row of rows.
int RowMiddlePixel(int row, int rows, int windowHeight);

}  // namespace setuplayout
