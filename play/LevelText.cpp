/*
 * Reads a level set line by line and writes a level's rows back as text. Rows gather in `current`
 * until a blank line, a comment or the end of the text closes the level, while a level code makes
 * a whole level from one line. Move counts and titles come before their level, so they wait in
 * pending variables until its first row or its code takes them. Parsing stops at the first error,
 * and the set then still holds the levels finished before it.
 */
#include "play/LevelText.h"

#include "play/Board.h"
#include "play/LevelCode.h"

#include <cctype>
#include <climits>
#include <cstdlib>

namespace {

std::string Trim(const std::string& text)
{
    std::size_t begin = 0, end = text.size();
    // isspace is undefined for negative values, which a plain char above 0x7f may have, hence the
    // cast.
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

bool IsCellCode(char code)
{
    return code == kCellWall || code == kCellFlame || code == kCellBall || code == kCellCube || code == kCellEmpty;
}

}  // namespace

bool ParseLevelText(const std::string& text, cTextSet& set, std::string& error)
{
    set = cTextSet();
    cTextLevel current;
    int pendingMoves = -1;
    std::string pendingTitle;
    int lineNumber = 0;
    std::size_t pos = 0;
    // Closes the level being gathered. With no rows there is nothing to close, so several blank
    // lines or comments in a row do no harm; 11 rows (176 cells) are refused, with the line of the
    // first row.
    auto endLevel = [&]() -> bool {
        if (current.cells.empty())
            return true;
        if (current.cells.size() != static_cast<std::size_t>(kBoardCells)) {
            error = "line " + std::to_string(current.line) + ": a level has " +
                    std::to_string(current.cells.size() / kBoardColumns) + " rows instead of 12";
            return false;
        }
        set.levels.push_back(current);
        current = cTextLevel();
        return true;
    };
    // With `<=` an empty text, or one ending in a line end, yields a last empty line. A text
    // without a final line end skips that, and the endLevel after the loop closes its last level.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineNumber;
        if (line.empty() || line[0] == '#') {
            if (!endLevel())
                return false;
            if (line.empty())
                continue;
            const std::string body = Trim(line.substr(1));
            if (body.rfind("moves:", 0) == 0) {
                const std::string number = Trim(body.substr(6));
                char* stop = nullptr;
                // `stop` must reach the end of the text, so "7" is taken and "7 or 8" is refused.
                const long value = std::strtol(number.c_str(), &stop, 10);
                // A count beyond the int range would wrap to another number.
                if (number.empty() || *stop != '\0' || value < 0 || value > INT_MAX) {
                    error = "line " + std::to_string(lineNumber) + ": \"moves:\" needs a whole number";
                    return false;
                }
                pendingMoves = static_cast<int>(value);
            } else if (body == "require: cube") {
                set.requireCube = true;
            } else if (!body.empty()) {
                pendingTitle = body;
            }
            continue;
        }
        // This test comes before the row length test, which would report a code as a row of the
        // wrong size.
        if (LooksLikeLevelCode(line)) {
            // A shared level's one line: a whole level of its own.
            if (!current.cells.empty()) {
                error = "line " + std::to_string(lineNumber) + ": a level code inside a level's rows";
                return false;
            }
            cTextLevel coded;
            std::string problem;
            if (!ReadLevelCode(line, coded.cells, problem)) {
                error = "line " + std::to_string(lineNumber) + ": " + problem;
                return false;
            }
            coded.line = lineNumber;
            coded.moves = pendingMoves;
            coded.title = pendingTitle;
            pendingMoves = -1;
            pendingTitle.clear();
            set.levels.push_back(coded);
            continue;
        }
        if (line.size() != static_cast<std::size_t>(kBoardColumns)) {
            error = "line " + std::to_string(lineNumber) + ": a row needs 16 cells, this one has " +
                    std::to_string(line.size());
            return false;
        }
        for (char code : line) {
            if (!IsCellCode(code)) {
                error = "line " + std::to_string(lineNumber) + ": '" + std::string(1, code) +
                        "' is not a cell code (W F B C V)";
                return false;
            }
        }
        if (current.cells.size() == static_cast<std::size_t>(kBoardCells)) {
            error = "line " + std::to_string(lineNumber) + ": a level has more than 12 rows";
            return false;
        }
        // Only the first row takes the pending values. Clearing them keeps a level without
        // comments of its own from inheriting those of the level before.
        if (current.cells.empty()) {
            current.line = lineNumber;
            current.moves = pendingMoves;
            current.title = pendingTitle;
            pendingMoves = -1;
            pendingTitle.clear();
        }
        current.cells += line;
    }
    return endLevel();
}

std::string LevelRowsText(const std::string& cells)
{
    std::string out;
    for (int row = 0; row < kBoardRows; ++row) {
        for (int column = 0; column < kBoardColumns; ++column) {
            const std::size_t i = static_cast<std::size_t>(row * kBoardColumns + column);
            // Short records are filled up with empty cells and cells past the board are dropped,
            // so the result has 12 full rows that ParseLevelText accepts.
            const char code = i < cells.size() ? cells[i] : kCellEmpty;
            out += IsCellCode(code) ? code : kCellEmpty;
        }
        out += '\n';
    }
    return out;
}
