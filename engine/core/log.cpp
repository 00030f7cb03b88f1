/*
 * Routes each log line to the installed sink or, without one, to stderr, and counts the errors.
 * The sink and the count are shared by the whole process. LogCapture builds on SetSink: it
 * installs a sink that stores lines and puts the previous one back when destroyed.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace bs {

namespace {
// Where lines go and how many errors were written. The process', not the run's: lines come
// before a run starts and after it stops, and a capture made before a run sees its lines.
struct LogState {
    Log::Sink sink;
    int errorCount = 0;
};
// A function-local static is built on first use, so logging works even during static
// initialisation.
LogState& TheLog() {
    static LogState log;
    return log;
}
Log::Sink& CurrentSink() { return TheLog().sink; }
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info: ";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}
}  // namespace

namespace Log {
void Write(LogLevel level, std::string_view text) {
    // Counted before the sink is chosen, so captured errors count too.
    if (level == LogLevel::Error) ++TheLog().errorCount;
    if (auto& sink = CurrentSink()) {
        sink(level, text);
        return;
    }
    // A string_view need not end in a null, so the length is passed explicitly.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}
void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }
Sink SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}
int ErrorCount() { return TheLog().errorCount; }
}  // namespace Log

LogCapture::LogCapture() {
    // The sink holds this object's address, so the capture must stay in place while installed.
    // Lines are not passed on to the previous sink.
    previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

// Nested captures must end in reverse order, or a restored sink could point to a capture already
// gone.
LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

static std::vector<std::string> Filter(const std::vector<LogLine>& lines, LogLevel level) {
    std::vector<std::string> out;
    for (const auto& l : lines)
        if (l.level == level) out.push_back(l.text);
    return out;
}

std::vector<std::string> LogCapture::Errors() const { return Filter(lines_, LogLevel::Error); }
std::vector<std::string> LogCapture::Infos() const { return Filter(lines_, LogLevel::Info); }
std::vector<std::string> LogCapture::Warnings() const { return Filter(lines_, LogLevel::Warning); }

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace bs
