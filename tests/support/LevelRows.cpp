/*
 * Builds a fixed-size level record by cutting or padding each row to 16 cells and ignoring rows
 * past the twelfth.
 */
#include "tests/support/LevelRows.h"

std::string MakeRecord(const std::vector<std::string>& rows)
{
    constexpr std::size_t kRows = 12, kColumns = 16;
    std::string record;
    for (std::size_t r = 0; r < kRows; ++r) {
        std::string row = r < rows.size() ? rows[r] : "";
        row.resize(kColumns, 'V');
        record += row;
    }
    return record;
}
