/*
 * Turns separated-values text into rows of string cells and answers bounds-checked lookups on
 * them. Loading reads the whole file, cuts it into lines, splits each line into cells and only
 * then unescapes the cells. Separator and quote are read while splitting, so they must be set
 * before loading.
 */
#include "Quarnel/Saving/CSVData.h"

#include "Platform/FileRead.h"
#include "Platform/PathResolver.h"

bool CCSVData::Load(const std::string& path)
{
    Clear();
    // A folder of that name, or a read error, is a file that cannot be opened.
    std::string bytes;
    if (Platform::ReadWholeFile(ResolvePath(path), bytes) != Platform::EFileRead::kRead)
        return false;
    LoadFromText(bytes);
    return true;
}

void CCSVData::Clear()
{
    m_rows.clear();
}

void CCSVData::LoadFromText(const std::string& text)
{
    Clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without its line feed is read like any other: editors that leave the
        // final line feed off must not cost the author the file's last string.
        size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos)
            end = text.size();
        else if (end > start && text[end - 1] == '\r')
            end--; // text mode: CR LF reads as LF
        m_rows.push_back(SplitLine(text.substr(start, end - start)));
        start = next;
    }
    // Unescaping waits until the splitting is done, because SplitLine would take a real line feed
    // outside quotes as the end of the line.
    for (auto& row : m_rows)
        for (auto& cell : row)
            cell = UnescapeNewlines(cell);
}

size_t CCSVData::GetMaxColumns() const
{
    size_t columns = 0;
    for (const auto& row : m_rows)
        if (row.size() > columns)
            columns = row.size();
    return columns;
}

bool CCSVData::HasCell(size_t row, size_t column) const
{
    return row < m_rows.size() && column < m_rows[row].size();
}

std::string CCSVData::GetCell(size_t row, size_t column) const
{
    return HasCell(row, column) ? m_rows[row][column] : std::string();
}

// With the default characters, x;"a;""b"""; gives three cells: x, then a;"b", then an empty one.
// An empty line gives one empty cell.
std::vector<std::string> CCSVData::SplitLine(const std::string& line) const
{
    std::vector<std::string> cells;
    std::string cell;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); i++) {
        char c = line[i];
        if (quoted) {
            if (c == m_quote) {
                if (i + 1 < line.size() && line[i + 1] == m_quote) {
                    cell += m_quote;
                    i++;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
        } else if (c == m_quote && cell.empty()) {
            quoted = true;
        } else if (c == m_separator) {
            cells.push_back(cell);
            cell.clear();
        } else if (c == '\r' || c == '\n') {
            break;
        } else {
            cell += c;
        }
    }
    cells.push_back(cell);
    return cells;
}

std::string CCSVData::UnescapeNewlines(const std::string& cell)
{
    std::string result;
    result.reserve(cell.size());
    for (size_t i = 0; i < cell.size(); i++) {
        // A lone backslash at the end is kept. With two backslashes before the n, the first stays
        // and the second pairs with the n.
        if (cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == 'n') {
            result += '\n';
            i++;
        } else {
            result += cell[i];
        }
    }
    return result;
}
