// The engine's log: plain, warning and error lines. Lines go to stderr as "info: TEXT",
// "warning: TEXT", "error: TEXT"; tests replace the sink to read what was logged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/function.h"

namespace bs {

enum class LogLevel { Info, Warning, Error };

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

using Sink = std::function<void(LogLevel, std::string_view)>;
// Replaces where lines go; an empty sink restores stderr. Returns the previous sink.
Sink SetSink(Sink sink);
// Number of error lines written since start (the binary reports it; scripts assert on it).
int ErrorCount();
}  // namespace Log

struct LogLine {
    LogLevel level;
    std::string text;
};

// Collects every line logged during its lifetime (and still echoes nothing to stderr).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    std::vector<std::string> Errors() const;
    std::vector<std::string> Infos() const;
    std::vector<std::string> Warnings() const;
    // True if some line of this level contains the fragment.
    bool Contains(LogLevel level, std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    Log::Sink previous_;
};

}  // namespace bs
