// The level text form: any bytes parsed; what parses is written back in the
// same form and must parse to the same set. Promises checked:
//  - a refusal names its line;
//  - every level has 192 cells, each one of W F B C V;
//  - writing a set (rule, titles, move counts, rows) and parsing it again gives
//    the same set;
//  - the rows of any 192 bytes parse as one level, unknown codes written as V;
//  - a level code read back is written as the same code (nothing else is
//    read as one), and any 192 bytes' code reads back as their level.

#include "fuzz/FuzzSupport.h"
#include "play/LevelCode.h"
#include "play/LevelText.h"

#include "play/Board.h"

#include <string>

namespace {

bool IsCellCode(char code)
{
    return code == kCellWall || code == kCellFlame || code == kCellBall || code == kCellCube || code == kCellEmpty;
}

// The set in the text form, as the level tool writes it.
std::string Write(const cTextSet& set)
{
    std::string text = set.requireCube ? "# require: cube\n" : "";
    for (const cTextLevel& level : set.levels) {
        text += "\n";
        if (!level.title.empty())
            text += "# " + level.title + "\n";
        if (level.moves >= 0)
            text += "# moves: " + std::to_string(level.moves) + "\n";
        text += LevelRowsText(level.cells);
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    cTextSet set;
    std::string error;
    if (!ParseLevelText(text, set, error)) {
        FUZZ_CHECK(error.rfind("line ", 0) == 0);
    } else {
        for (const cTextLevel& level : set.levels) {
            FUZZ_CHECK(level.cells.size() == static_cast<size_t>(kBoardCells));
            for (char code : level.cells)
                FUZZ_CHECK(IsCellCode(code));
            FUZZ_CHECK(level.line > 0);
        }
        cTextSet again;
        FUZZ_CHECK(ParseLevelText(Write(set), again, error));
        FUZZ_CHECK(again.requireCube == set.requireCube && again.levels.size() == set.levels.size());
        for (size_t i = 0; i < set.levels.size(); ++i) {
            FUZZ_CHECK(again.levels[i].cells == set.levels[i].cells);
            FUZZ_CHECK(again.levels[i].moves == set.levels[i].moves);
            FUZZ_CHECK(again.levels[i].title == set.levels[i].title);
        }
    }

    std::string cells = text.substr(0, kBoardCells);
    cells.resize(kBoardCells, '?');
    cTextSet one;
    FUZZ_CHECK(ParseLevelText(LevelRowsText(cells), one, error) && one.levels.size() == 1);
    for (int i = 0; i < kBoardCells; ++i)
        FUZZ_CHECK(one.levels[0].cells[i] == (IsCellCode(cells[i]) ? cells[i] : kCellEmpty));

    std::string record;
    if (ReadLevelCode(text, record, error)) {
        FUZZ_CHECK(record.size() == static_cast<size_t>(kBoardCells));
        const size_t begin = text.find_first_not_of(" \t\r\n");
        FUZZ_CHECK(text.compare(begin, kLevelCodeLength, LevelCode(record)) == 0);
    }
    FUZZ_CHECK(ReadLevelCode(LevelCode(cells), record, error) && record == one.levels[0].cells);
    return 0;
}
