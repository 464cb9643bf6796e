#include "BoardTestSupport.h"

std::string MakeRecord(const std::vector<std::string>& rows)
{
    std::string record;
    for (std::size_t r = 0; r < static_cast<std::size_t>(kBoardRows); ++r) {
        std::string row = r < rows.size() ? rows[r] : "";
        row.resize(kBoardColumns, kCellEmpty);
        record += row;
    }
    return record;
}

cTestLevel::cTestLevel(const std::vector<std::string>& rows)
{
    const std::string record = MakeRecord(rows);
    board.LoadCells(record.data(), ball, cube);
}

std::string ListText(const cCellNode* head)
{
    std::string text;
    for (const cCellNode* node = head; node != nullptr; node = node->next) {
        if (!text.empty())
            text += ' ';
        text += "(" + std::to_string(node->column) + "," + std::to_string(node->row) + ")";
    }
    return text;
}
