#pragma once
// The HTML game log "Log.html": a page that is complete after every row. Rows come from
// the main thread and the texture preloader's worker; they are written one at a time.
// Row texts are HTML and are written as given (never used as a format string).
//
// Each run rewrites the page once (WriteSessionHeader): the page head, the blocks of the
// last five earlier runs and this run's header block describing the machine. A row is
// written in front of the footer when the file ends with it; a file that does not (cut
// short or not ours) keeps its bytes and gets a fresh header block appended, the row and
// the footer behind it. No file stays open between writes; failures drop the write
// silently.

#include <functional>
#include <mutex>
#include <string>

class CGameLog
{
public:
    // The machine texts of a run's header block.
    struct SDescription
    {
        std::string computerName;
        std::string os;
        std::string language;
        std::string processor;
        std::string video;
        std::string memory;
    };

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

    // Where the machine texts come from; by default the system description functions.
    // Tests give fixed texts. An empty function restores the default.
    void SetDescriptionSource(std::function<SDescription()> source);
    // The save folder that a row written before any path was set puts "Log.html" in (the
    // engine installs its own); without a source the current folder is used.
    void SetSaveFolderSource(std::function<std::string()> source);

    // The fixed texts of the page.
    static const std::string& PageHead();
    static const std::string& Footer();

private:
    CGameLog();
    CGameLog(const CGameLog&) = delete;
    CGameLog& operator=(const CGameLog&) = delete;

    void WriteSessionHeaderLocked();
    std::string BuildRunBlock();
    SDescription Describe();

    std::string m_path;
    std::string m_page;
    std::string m_footer;
    std::function<SDescription()> m_describe;
    std::function<std::string()> m_saveFolder;
    mutable std::mutex m_lock;
};
