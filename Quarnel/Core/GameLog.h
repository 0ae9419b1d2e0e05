#pragma once
// The HTML game log "Log.html": a page that is complete after every row. Rows come from
// the main thread and the texture preloader's worker; they are written one at a time.
// Row texts are HTML and are written as given (never used as a format string); a row
// that holds outside text (names, paths, error texts) is built with HtmlText or the level
// operations that take it, which escape that text.
//
// Each run rewrites the page once (WriteSessionHeader): the page head, the blocks of the
// last five earlier runs and this run's header block describing the machine. A row is
// written in front of the footer when the file ends with it; a file that does not (cut
// short or not ours) keeps its bytes and gets a fresh header block appended, the row and
// the footer behind it. The page is replaced whole (temporary file and rename), never
// rewritten in place. A row equal to the one before it replaces that row with a count; a
// run's rows stop at a bound of the file's size with a row saying that later rows were
// dropped. No file stays open between writes; failures drop the write silently.

#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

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

    // Created on first use and never destroyed, so rows written at exit find it alive.
    static CGameLog& Instance();

    // Full path of the log file; empty until set. An empty path also forgets the rows
    // waiting for a log.
    void SetPath(const std::string& path);
    std::string GetPath() const;

    // Rewrites the file: the page head, the kept blocks of the last five runs and this
    // run's header block, then the rows that waited for the log. Only the old page's last
    // few megabytes are read: a longer file is not one this engine wrote. An old page that
    // cannot be read is replaced, with a Warning row saying so. Returns false, with the
    // reason in error when given, when the page could not be written: the run has no log.
    bool WriteSessionHeader(std::string* error = nullptr);

    static void Info(const std::string& text);
    static void Debug(const std::string& text);
    static void Error(const std::string& text);
    static void Warning(const std::string& text);

    // Fixed HTML in which every "{}" takes the next outside text, escaped so that it shows
    // as written ("{}" beyond the last text stays as it stands).
    static std::string HtmlText(const char* html, std::initializer_list<std::string> outside);
    static void Info(const char* html, std::initializer_list<std::string> outside);
    static void Debug(const char* html, std::initializer_list<std::string> outside);
    static void Error(const char* html, std::initializer_list<std::string> outside);
    static void Warning(const char* html, std::initializer_list<std::string> outside);

    // The common row writer: the level label followed by the text.
    void WriteRow(const std::string& labelAndText);

    // Where the machine texts come from; by default the system description functions.
    // Tests give fixed texts. An empty function restores the default.
    void SetDescriptionSource(std::function<SDescription()> source);
    // The save folder that a row written before any path was set puts "Log.html" in (the
    // engine installs its own); without a source the current folder is used. While the
    // source gives an empty folder (not chosen yet), rows wait in memory, up to a run's
    // share of the file, and are written behind the header when the log opens.
    void SetSaveFolderSource(std::function<std::string()> source);

    // The fixed texts of the page.
    static const std::string& PageHead();
    static const std::string& Footer();

private:
    CGameLog();
    CGameLog(const CGameLog&) = delete;
    CGameLog& operator=(const CGameLog&) = delete;

    bool WriteSessionHeaderLocked(std::string* error);
    void WriteRowLocked(const std::string& labelAndText, const std::string& time);
    std::string BuildRunBlock();
    SDescription Describe();

    std::string m_path;
    std::string m_page;
    std::string m_footer;
    std::function<SDescription()> m_describe;
    std::function<std::string()> m_saveFolder;
    // The last row written (label and text), where it starts and how long it is, and how
    // many times in a row it came; empty when the next row cannot replace it.
    std::string m_lastText;
    long m_lastRowOffset = 0;
    long m_lastRowSize = 0;
    int m_lastRepeats = 0;
    long m_runBytes = 0;                                     // this run's bytes in the file
    bool m_dropping = false;                                 // the run's share is used up
    std::vector<std::pair<std::string, std::string>> m_held; // time and row waiting for a path
    long m_heldBytes = 0;
    mutable std::mutex m_lock;
};
