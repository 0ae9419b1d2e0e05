#include "Quarnel/Core/GameLog.h"

#include "Platform/SystemDescription.h"
#include "Quarnel/Core/AtomicFile.h"
#include "Quarnel/Core/Script/HtmlText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <vector>

namespace {

const char kComputerNameMark[] = "Computername:";
// Lines 0..6 of an old page are its head; the last line is its footer.
const long kHeadLines = 7;
const int kKeptRuns = 5;
// Each run's share of the file: far more than a run's start-up and a few hundred error
// reports with tracebacks take, while the five kept runs and this one keep the page that
// every start reads whole (and a browser opens) to a few megabytes.
const long kRunShare = 1L << 20;
const std::string kDroppedText = "The log of this run reached its size limit: later rows were dropped.";

const std::string kHyphens(224, '-');

const std::string kInfoLabel = "\t\t<STRONG><FONT color=\"black\">Info:</FONT>\n\t\t</STRONG></FONT>";
const std::string kDebugLabel = "\t\t<STRONG><FONT color=\"green\">Debug:</FONT>\n\t\t</STRONG></FONT>";
const std::string kErrorLabel = "\t\t<STRONG><FONT color=\"red\">Error:</FONT>\n\t\t</STRONG></FONT>";
const std::string kWarningLabel = "\t\t<STRONG><FONT color=\"blue\">Warning:</FONT>\n\t\t</STRONG></FONT>";

std::tm LocalNow()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

std::string TwoDigits(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// Lines that keep their "\n"; the text after the last "\n" is the last line.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end + 1 - start));
    lines.push_back(text.substr(start));
    return lines;
}

size_t CountOccurrences(const std::string& text, const char* mark)
{
    size_t count = 0;
    std::string needle(mark);
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
        count++;
    return count;
}

// What an old page may hold of the kept runs: each run's share and one more. A longer file
// is not one this engine wrote (or holds more than the kept runs): only its end is read.
const long kKeptBytes = (kKeptRuns + 1) * kRunShare;

enum class EOldPage
{
    kMissing,
    kWhole,
    kTail, // the last kKeptBytes bytes only
    kUnreadable
};

EOldPage ReadOldPage(const std::string& path, std::string& text, std::string& error)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        if (errno == ENOENT)
            return EOldPage::kMissing;
        error = std::strerror(errno);
        return EOldPage::kUnreadable;
    }
    EOldPage result = EOldPage::kWhole;
    struct stat info;
    if (fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(file);
        error = std::strerror(EISDIR);
        return EOldPage::kUnreadable;
    }
    if (std::fseek(file, 0, SEEK_END) == 0) {
        long size = std::ftell(file);
        if (size > kKeptBytes) {
            result = EOldPage::kTail;
            std::fseek(file, size - kKeptBytes, SEEK_SET);
            text.reserve(static_cast<size_t>(kKeptBytes));
        } else {
            std::rewind(file);
        }
    }
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        text.clear();
        error = "read error";
        return EOldPage::kUnreadable;
    }
    return result;
}

bool WriteText(FILE* file, const std::string& text)
{
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

std::string RepeatNote(int count)
{
    return " (" + std::to_string(count) + " times)";
}

// The old lines to keep: the five most recent runs, the oldest from the table row of its
// "Computername:" line. Signed indices: a short old file has fewer lines than the head
// and footer together, and its "L - 2" must not wrap around.
void AppendKeptLines(const std::string& old, std::string& page)
{
    if (CountOccurrences(old, kComputerNameMark) == 0)
        return;
    std::vector<std::string> lines = SplitLines(old);
    long last = static_cast<long>(lines.size()) - 2;
    long first = kHeadLines;
    if (last >= kHeadLines) {
        int found = 0;
        for (long i = last; i >= kHeadLines; i--) {
            if (lines[i].find(kComputerNameMark) == std::string::npos)
                continue;
            if (++found == kKeptRuns) {
                // A foreign file may put the mark right below the head: never keep the head.
                first = i - 2 < kHeadLines ? kHeadLines : i - 2;
                break;
            }
        }
    }
    for (long i = first; i <= last; i++)
        page += lines[i];
}

// The same choice from the end of a long file: its first line is cut, and there is no head
// to skip. Runs are kept whole from their computer-name row, as above; without a single
// one nothing is kept.
void AppendKeptTailLines(const std::string& tail, std::string& page)
{
    size_t firstFeed = tail.find('\n');
    if (firstFeed == std::string::npos)
        return;
    std::vector<std::string> lines = SplitLines(tail.substr(firstFeed + 1));
    long last = static_cast<long>(lines.size()) - 2;
    long first = -1;
    int found = 0;
    for (long i = last; i >= 0 && found < kKeptRuns; i--) {
        if (lines[i].find(kComputerNameMark) == std::string::npos)
            continue;
        found++;
        first = i - 2 < 0 ? 0 : i - 2;
    }
    if (first < 0)
        return;
    for (long i = first; i <= last; i++)
        page += lines[i];
}

std::string TimeOfDay()
{
    std::tm now = LocalNow();
    return TwoDigits(now.tm_hour) + ":" + TwoDigits(now.tm_min) + ":" + TwoDigits(now.tm_sec);
}

std::string BuildRow(const std::string& labelAndText, const std::string& time)
{
    std::string row = "<TR>\n\t<TD width=\"12\" height=\"8\" valign=\"TOP\"><FONT color=\"#999999\" size=\"2\">\n";
    row += time + ":  ";
    row += "\t\t</FONT></TD>\t<TD width=\"1800\" height=\"8\"><FONT size=\"2\">\n\t<FONT color=\"black\" size=\"2\">\n";
    row += labelAndText;
    row += "\t</FONT></TD>\n</TR>\n";
    return row;
}

} // namespace

CGameLog& CGameLog::Instance()
{
    // Never destroyed: exit-time functions registered before the first row (the script
    // host's closing of its Lua state, whose finalisers may write rows) run after any
    // static destructor would have.
    static CGameLog* log = new CGameLog;
    return *log;
}

CGameLog::CGameLog() : m_footer(Footer()) {}

const std::string& CGameLog::PageHead()
{
    static const std::string head = "<html>\n<head>\n<title>Game log</title></head>\n<body>\n\t\t<P><FONT "
                                    "face=\"Arial\" color=\"#999999\">\n\t\t\t<TABLE id=\"Table1\" cellSpacing=\"0\" "
                                    "cellPadding=\"0\" border=\"0\">\n\t\t\t\t<TBODY>\n";
    return head;
}

const std::string& CGameLog::Footer()
{
    static const std::string footer = "</TBODY></TABLE></FONT><FONT color=\"#999999\"></P></FONT></body></html>";
    return footer;
}

void CGameLog::SetPath(const std::string& path)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_path = path;
    m_lastText.clear();
    if (path.empty()) {
        m_held.clear();
        m_heldBytes = 0;
    }
}

std::string CGameLog::GetPath() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_path;
}

void CGameLog::SetDescriptionSource(std::function<SDescription()> source)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_describe = std::move(source);
}

void CGameLog::SetSaveFolderSource(std::function<std::string()> source)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_saveFolder = std::move(source);
}

CGameLog::SDescription CGameLog::Describe()
{
    if (m_describe)
        return m_describe();
    SDescription description;
    description.computerName = GetComputerNameText();
    description.os = GetOSDescription();
    description.language = GetSystemLanguage();
    description.processor = GetProcessorDescription();
    description.video = GetVideoDescription();
    description.memory = GetMemoryStatusText();
    return description;
}

std::string CGameLog::BuildRunBlock()
{
    SDescription machine = Describe();
    std::tm now = LocalNow();
    const std::string rowHead = "</FONT></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" "
                                "colSpan=\"2\" height=\"1\">\n\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">";
    const std::string rowHeadShortEnd = "</FONT></P>\n\t\t\t\t</TD>\n</TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" "
                                        "colSpan=\"2\" height=\"1\">\n\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">";
    std::string block;
    block += "\t\t\t\t\t<TR>\n\t\t\t\t\t\t<TD colSpan=\"2\" height=\"19\"><FONT color=\"#999999\" size=\"2\">" +
             kHyphens +
             "</FONT>\n\t\t\t</TD></TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" "
             "height=\"1\">\n\t\t\t\t\t<P><STRONG><FONT color=\"black\" size=\"2\">";
    block += TwoDigits(now.tm_mday) + "." + TwoDigits(now.tm_mon + 1) + "." + std::to_string(now.tm_year + 1900) +
             ", " + TwoDigits(now.tm_hour) + ":" + TwoDigits(now.tm_min);
    block += "</FONT></STRONG></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t\t\t<TR>\n\t\t\t\t\t\t<TD colSpan=\"2\" "
             "height=\"19\"><FONT color=\"#999999\" size=\"2\">" +
             kHyphens +
             "</FONT>\n\t\t\t</TD></TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" "
             "height=\"1\">\n\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">Computername: " +
             machine.computerName;
    block += rowHead + "OS: " + machine.os;
    block += rowHead + "Language: " + machine.language;
    block += rowHeadShortEnd + "Processor: " + machine.processor;
    block += rowHeadShortEnd + "Video: " + machine.video;
    block += "</FONT></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t<TR>\n\t\t\t\t<TD colSpan=\"2\" "
             "height=\"1\">\n\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">Memory status: " +
             machine.memory;
    block += "\t\t\t\t\t</FONT></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t<TR>\n\t\t\t\t<TD colSpan=\"2\" "
             "height=\"17\"><FONT color=\"#999999\" size=\"2\">" +
             kHyphens + "</FONT>\n\t\t\t\t</TD>\n\t\t\t</TR>\n";
    return block;
}

bool CGameLog::WriteSessionHeader(std::string* error)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return WriteSessionHeaderLocked(error);
}

bool CGameLog::WriteSessionHeaderLocked(std::string* error)
{
    m_page.clear();
    std::string old;
    std::string readError;
    EOldPage kind = m_path.empty() ? EOldPage::kMissing : ReadOldPage(m_path, old, readError);
    m_page += PageHead();
    if (kind == EOldPage::kWhole)
        AppendKeptLines(old, m_page);
    else if (kind == EOldPage::kTail)
        AppendKeptTailLines(old, m_page);
    old = std::string(); // the old page's memory goes before the new one is written
    std::string block = BuildRunBlock();
    m_page += block;
    m_footer = Footer();
    m_lastText.clear();
    m_runBytes = static_cast<long>(block.size());
    m_dropping = false;
    if (m_path.empty())
        return false;
    // Replaced whole, never rewritten in place: a run killed while starting keeps the old page.
    std::string writeError;
    if (!Quarnel::WriteFileAtomically(m_path, m_page + m_footer, &writeError)) {
        if (error)
            *error = writeError;
        return false;
    }
    if (kind == EOldPage::kUnreadable)
        WriteRowLocked(kWarningLabel +
                           HtmlText("The old game log {} cannot be read ({}): its earlier runs are not kept.",
                                    {m_path, readError}),
                       TimeOfDay());
    // Rows written while no folder was known, in their order and with their times.
    std::vector<std::pair<std::string, std::string>> held;
    held.swap(m_held);
    m_heldBytes = 0;
    for (const auto& row : held)
        WriteRowLocked(row.second, row.first);
    return true;
}

void CGameLog::WriteRow(const std::string& labelAndText)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_path.empty()) {
        std::string folder;
        if (m_saveFolder) {
            folder = m_saveFolder();
            // The save folder is not known yet: the row waits for the log to open, so that
            // no page is ever made beside the game.
            if (folder.empty()) {
                if (m_heldBytes + static_cast<long>(labelAndText.size()) <= kRunShare) {
                    m_held.emplace_back(TimeOfDay(), labelAndText);
                    m_heldBytes += static_cast<long>(labelAndText.size());
                }
                return;
            }
        }
        m_path = folder + "Log.html";
        WriteSessionHeaderLocked(nullptr);
        return WriteRowLocked(labelAndText, TimeOfDay());
    }
    WriteRowLocked(labelAndText, TimeOfDay());
}

void CGameLog::WriteRowLocked(const std::string& labelAndText, const std::string& time)
{
    if (m_dropping)
        return;

    FILE* file = std::fopen(m_path.c_str(), "r+b");
    if (!file)
        return;
    // Only the file's tail is read, so a row costs the same however long the log is.
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        size = std::ftell(file);
    if (size < 0) {
        std::fclose(file);
        return;
    }
    long footerSize = static_cast<long>(m_footer.size());
    bool endsWithFooter = false;
    if (size >= footerSize && std::fseek(file, size - footerSize, SEEK_SET) == 0) {
        std::string tail(m_footer.size(), '\0');
        endsWithFooter = std::fread(&tail[0], 1, tail.size(), file) == tail.size() && tail == m_footer;
    }

    // A row repeating the one before it replaces that row, with the count, when the file
    // still ends with it.
    if (endsWithFooter && !m_lastText.empty() && labelAndText == m_lastText &&
        size == m_lastRowOffset + m_lastRowSize + footerSize) {
        std::string row = BuildRow(labelAndText + RepeatNote(m_lastRepeats + 1), time);
        long grown = static_cast<long>(row.size()) - m_lastRowSize;
        if (m_runBytes + grown <= kRunShare && std::fseek(file, m_lastRowOffset, SEEK_SET) == 0 &&
            WriteText(file, row + m_footer)) {
            m_lastRepeats++;
            m_lastRowSize = static_cast<long>(row.size());
            m_runBytes += grown;
            std::fclose(file);
            return;
        }
    }

    std::string row = BuildRow(labelAndText, time);
    // A file that does not end with our footer is cut short or not ours: seeking back by
    // the footer's length would overwrite its last bytes, so keep them and start a fresh
    // block behind them.
    std::string text;
    long at = size;
    if (endsWithFooter) {
        at = size - footerSize;
    } else {
        if (size == 0)
            text += PageHead();
        std::string block = BuildRunBlock();
        text += block;
        m_runBytes += static_cast<long>(block.size());
    }
    // The run's share ends with a row saying so; the room for it is kept back.
    std::string dropped = BuildRow(kWarningLabel + kDroppedText, time);
    bool last = m_runBytes + static_cast<long>(row.size() + dropped.size()) > kRunShare;
    if (last)
        row = dropped;
    std::fseek(file, at, SEEK_SET);
    m_lastRowOffset = at + static_cast<long>(text.size());
    m_lastRowSize = static_cast<long>(row.size());
    text += row;
    text += m_footer;
    if (WriteText(file, text)) {
        m_runBytes += m_lastRowSize;
        m_lastText = last ? std::string() : labelAndText;
        m_lastRepeats = 1;
        m_dropping = last;
    } else {
        m_lastText.clear();
    }
    std::fclose(file);
}

std::string CGameLog::HtmlText(const char* html, std::initializer_list<std::string> outside)
{
    std::string out;
    auto next = outside.begin();
    for (const char* p = html; *p; ++p) {
        if (p[0] == '{' && p[1] == '}' && next != outside.end()) {
            out += EscapeHtml(*next++);
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

void CGameLog::Info(const char* html, std::initializer_list<std::string> outside)
{
    Info(HtmlText(html, outside));
}

void CGameLog::Debug(const char* html, std::initializer_list<std::string> outside)
{
    Debug(HtmlText(html, outside));
}

void CGameLog::Error(const char* html, std::initializer_list<std::string> outside)
{
    Error(HtmlText(html, outside));
}

void CGameLog::Warning(const char* html, std::initializer_list<std::string> outside)
{
    Warning(HtmlText(html, outside));
}

void CGameLog::Info(const std::string& text)
{
    Instance().WriteRow(kInfoLabel + text);
}

void CGameLog::Debug(const std::string& text)
{
    Instance().WriteRow(kDebugLabel + text);
}

void CGameLog::Error(const std::string& text)
{
    Instance().WriteRow(kErrorLabel + text);
}

void CGameLog::Warning(const std::string& text)
{
    Instance().WriteRow(kWarningLabel + text);
}
