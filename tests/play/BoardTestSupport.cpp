#include "tests/play/BoardTestSupport.h"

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
