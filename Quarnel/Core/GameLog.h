#pragma once
// The HTML game log "Log.html": a page that is complete after every row. Rows come from
// the main thread and the texture preloader's worker; they are written one at a time.
// Row texts are HTML and are written as given (never used as a format string).

#include <string>

class CGameLog
{
public:
    static CGameLog& Instance();

    // Full path of the log file; empty until set.
    void SetPath(const std::string& path);
    const std::string& GetPath() const;

    // Rewrites the file: the page head, the kept blocks of the last five runs and this
    // run's header block.
    void WriteSessionHeader();

    static void Info(const std::string& text);
    static void Debug(const std::string& text);
    static void Error(const std::string& text);
    static void Warning(const std::string& text);

    // The common row writer: the level label followed by the text.
    void WriteRow(const std::string& labelAndText);
};
