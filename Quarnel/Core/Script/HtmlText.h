#pragma once
// Small text helpers for the HTML rows the script host writes.

#include <string>

// "&", "<" and ">" as entities, so a text shows as written inside a log row.
std::string EscapeHtml(const std::string& text);

// Every occurrence of from (ASCII letters compared without case) replaced by to.
std::string ReplaceAllNoCase(const std::string& text, const std::string& from, const std::string& to);
