#pragma once
// A table read from a separated-values file: one row per line, each split into cells at
// the separator (";" by default); a cell that starts with the quote character runs to the
// closing quote, with a doubled quote standing for one. "\n" inside a cell becomes a line
// feed. Lines end at a line feed (a CR before it is dropped); the last line counts whether
// or not a line feed ends it. Main thread only.

#include <string>
#include <vector>

class CCSVData
{
public:
    CCSVData() = default;
    virtual ~CCSVData() = default;

    // Replaces the rows by the file's (read through the path resolver); false only when
    // the file cannot be opened (the table is then empty).
    virtual bool Load(const std::string& path);
    virtual void Clear();

    // The same reading over bytes already in memory.
    void LoadFromText(const std::string& text);

    size_t GetRowCount() const { return m_rows.size(); }
    size_t GetMaxColumns() const;
    bool HasCell(size_t row, size_t column) const;
    // A copy of the cell; empty when the row or column does not exist.
    std::string GetCell(size_t row, size_t column) const;
    const std::vector<std::vector<std::string>>& GetRows() const { return m_rows; }

    void SetSeparator(char separator) { m_separator = separator; }
    void SetQuote(char quote) { m_quote = quote; }

    // The cells of one line.
    std::vector<std::string> SplitLine(const std::string& line) const;
    // Each backslash followed by "n" becomes a line feed, left to right.
    static std::string UnescapeNewlines(const std::string& cell);

private:
    std::vector<std::vector<std::string>> m_rows;
    char m_separator = ';';
    char m_quote = '"';
};
