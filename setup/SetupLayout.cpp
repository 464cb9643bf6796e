#include "setup/SetupLayout.h"

#include <algorithm>
#include <cmath>

namespace setuplayout {

double UnitsAtPixel(int y, int windowHeight)
{
    if (windowHeight <= 0)
        return 0.0;
    return (1.0 - 2.0 * (y + 0.5) / windowHeight) * kViewHalfHeight;
}

int RowAtPixel(int y, int windowHeight, int rows)
{
    const double units = UnitsAtPixel(y, windowHeight);
    const int row = static_cast<int>(std::lround((RowY(0, rows) - units) / kRowStep));
    if (row < 0 || row >= rows || std::fabs(units - RowY(row, rows)) > kRowStep / 2)
        return -1;
    return row;
}

float ChosenScale(int length)
{
    // Half the text (0.3125 units a character) and one arrow with its gap and a
    // small margin must fit in half the view.
    const double room = kViewHalfWidth - kArrowWidth - kArrowGap - 0.05;
    const double fitting = length > 0 ? room / (0.3125 * length) : kChosenScale;
    return static_cast<float>(std::min<double>(kChosenScale, fitting));
}

int RowMiddlePixel(int row, int rows, int windowHeight)
{
    const double fromTop = (1.0 - RowY(row, rows) / kViewHalfHeight) * windowHeight / 2.0;
    return static_cast<int>(std::floor(fromTop));
}

}  // namespace setuplayout
