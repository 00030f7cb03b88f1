/*
 * Turns a text script into steps and plays them as input events, one Poll a frame. ParseScript
 * checks words and numbers up front, so the steps it returns are read later without further tests.
 * Poll runs steps until RunStep returns false, meaning that later frames are needed; true lets the
 * next step start in the same poll. The progress of the current step lives in phase_, stepStart_
 * and waitFrames_, which Advance resets. A screenshot step is ended by AfterFrame, which has to be
 * called once the frame is drawn.
 */
#include "engine/runtime/script_runner.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/wake.h"
#include "engine/platform/platform.h"
#include "engine/render/renderer.h"

namespace bs {

namespace {
// Takes a plain number, or 'c' with an optional offset: "12.5", "-30", "c" and "c-40" all pass.
bool IsCoordinate(const std::string& s) {
    std::string v = s;
    if (!v.empty() && v[0] == 'c') {
        v = v.substr(1);
        if (v.empty()) return true;
    }
    // strtof, as the runner reads it later: "nan", "inf" and numbers beyond a float are no
    // coordinate (a drag to nan would never end).
    char* end = nullptr;
    const float f = std::strtof(v.c_str(), &end);
    // The end check refuses trailing characters, so "12px" fails although strtof reads 12 from it.
    return !v.empty() && end && *end == '\0' && std::isfinite(f);
}

bool IsNumber(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return !s.empty() && end && *end == '\0' && std::isfinite(out);
}

// Bounds the wait for a scene load or for a first drawn frame, so a script cannot hang on either.
constexpr int kMaxLoadFrames = 600;
// The window sizes a script may ask for: those of the --size flag.
constexpr int kMinSide = 64, kMaxSide = 16384;
}  // namespace

namespace {
// Each of these reads the words of one step into `step` and says what is wrong ("" when fine).
std::string CheckValueCount(const std::vector<std::string>& w, size_t n) {
    // The step's own word is w[0], hence one word more than values.
    if (w.size() == n + 1) return "";
    return "'" + w[0] + "' takes " + std::to_string(n) + " value" + (n == 1 ? "" : "s");
}

// Coordinates stay text because their pixels depend on the screen size when the step runs. The
// caller checks the word count first; the loop indexes w without testing it.
std::string ReadCoordinates(const std::vector<std::string>& w, int count, ScriptStep& step) {
    for (int i = 0; i < count; ++i) {
        if (!IsCoordinate(w[1 + i])) return "'" + w[1 + i] + "' is not a coordinate";
        step.args[i] = w[1 + i];
    }
    return "";
}

// tap X Y, move X Y, drag X1 Y1 X2 Y2 SECONDS [hold], release.
std::string ReadPointerStep(std::vector<std::string> w, ScriptStep& step) {
    // The words come by value because "hold" is removed below.
    const std::string cmd = w[0];
    if (cmd == "release") {
        step.kind = ScriptStep::Kind::Release;
        return CheckValueCount(w, 0);
    }
    if (cmd == "drag") {
        // "drag 10 10 200 10 0.5 hold" has seven words; dropping the last leaves the six that five
        // values need. Any other seventh word stays and fails the count.
        step.hold = w.size() == 7 && w[6] == "hold";
        if (step.hold) w.pop_back();
        if (auto e = CheckValueCount(w, 5); !e.empty()) return e;
        step.kind = ScriptStep::Kind::Drag;
        if (auto e = ReadCoordinates(w, 4, step); !e.empty()) return e;
        if (!IsNumber(w[5], step.seconds) || step.seconds < 0) return "'drag' needs a duration in seconds";
        return "";
    }
    if (auto e = CheckValueCount(w, 2); !e.empty()) return e;
    step.kind = cmd == "tap" ? ScriptStep::Kind::Tap : ScriptStep::Kind::Move;
    return ReadCoordinates(w, 2, step);
}

// The text as written after the word, spaces inside it kept.
std::string ReadTypedText(const std::string& line, ScriptStep& step) {
    // The first word is known to be "type", so the first match in the line is that word and not
    // part of the text.
    const size_t at = line.find_first_not_of(" \t", line.find("type") + 4);
    const size_t end = line.find_last_not_of(" \t\r");
    // For "type" followed only by a carriage return, the first search stops at the return and the
    // second at the 'e', so end < at catches the empty text.
    if (at == std::string::npos || end == std::string::npos || end < at) return "'type' needs a text";
    step.kind = ScriptStep::Kind::Type;
    step.text = line.substr(at, end + 1 - at);
    return "";
}

std::string ReadResize(const std::vector<std::string>& w, ScriptStep& step) {
    if (auto e = CheckValueCount(w, 2); !e.empty()) return e;
    step.kind = ScriptStep::Kind::Resize;
    float width = 0, height = 0;
    // Tested as floats, so the casts below get whole numbers well within an int; 800.5 is refused
    // rather than cut to 800.
    auto side = [](float v) { return v == std::floor(v) && v >= kMinSide && v <= kMaxSide; };
    if (!IsNumber(w[1], width) || !IsNumber(w[2], height) || !side(width) || !side(height))
        return "'resize' needs a width and a height in whole pixels, 64 to 16384";
    step.width = static_cast<int>(width);
    step.height = static_cast<int>(height);
    return "";
}

// wait SECONDS, key NAME, screenshot FILE, scene NAME, expect-scene NAME, quit.
std::string ReadOtherStep(const std::vector<std::string>& w, ScriptStep& step) {
    const std::string& cmd = w[0];
    if (cmd == "quit") {
        step.kind = ScriptStep::Kind::Quit;
        return CheckValueCount(w, 0);
    }
    const bool known = cmd == "wait" || cmd == "key" || cmd == "screenshot" || cmd == "scene" || cmd == "expect-scene";
    if (!known) return "unknown step '" + cmd + "'";
    if (auto e = CheckValueCount(w, 1); !e.empty()) return e;
    if (cmd == "wait") {
        step.kind = ScriptStep::Kind::Wait;
        if (!IsNumber(w[1], step.seconds) || step.seconds < 0) return "'wait' needs seconds, 0 or more";
        return "";
    }
    if (cmd == "key") {
        step.kind = ScriptStep::Kind::Key;
        // Checked while parsing, so a misspelt key stops the script before any step has run.
        if (KeyFromName(w[1]) == Key::None) return "unknown key '" + w[1] + "'";
    } else if (cmd == "screenshot") {
        step.kind = ScriptStep::Kind::Screenshot;
    } else {
        step.kind = cmd == "scene" ? ScriptStep::Kind::Scene : ScriptStep::Kind::ExpectScene;
    }
    step.text = w[1];
    return "";
}

std::string ReadStep(const std::vector<std::string>& w, const std::string& line, ScriptStep& step) {
    const std::string& cmd = w[0];
    if (cmd == "tap" || cmd == "move" || cmd == "drag" || cmd == "release") return ReadPointerStep(w, step);
    if (cmd == "type") return ReadTypedText(line, step);
    if (cmd == "resize") return ReadResize(w, step);
    return ReadOtherStep(w, step);
}
}  // namespace

ScriptParseResult ParseScript(const std::string& text, const std::string& displayName) {
    ScriptParseResult result;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // The cut comes before the words are read and holds for every step, so a typed text or a
        // file name cannot contain '#'.
        if (auto hash = line.find('#'); hash != std::string::npos) line = line.substr(0, hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        ScriptStep step{};
        step.line = number;
        // The first error drops the steps already read: a script runs whole or not at all. Blank
        // and comment lines count in the number, so it matches the file.
        if (const std::string error = ReadStep(w, line, step); !error.empty()) {
            result.error = displayName + " line " + std::to_string(number) + ": " + error;
            result.steps.clear();
            return result;
        }
        result.steps.push_back(step);
    }
    return result;
}

ScriptRunner::ScriptRunner(std::vector<ScriptStep> steps, IInputSource* inner) : steps_(std::move(steps)), inner_(inner) {
    // Poll reads steps_[index_] whenever the run is not finished, so an empty script must be
    // finished from the start.
    if (steps_.empty()) finished_ = true;
}

// With a side of 1000 and a scale of 2, "30" gives 60, "-30" counts from the far side and gives
// 940, and "c-40" gives 500 - 80 = 420. "-0" is not below zero, so it means the near side.
float ScriptRunner::ToPixels(const std::string& value, float side, float scale) {
    if (!value.empty() && value[0] == 'c') {
        const float offset = value.size() > 1 ? std::strtof(value.c_str() + 1, nullptr) : 0.0f;
        return side * 0.5f + offset * scale;
    }
    const float v = std::strtof(value.c_str(), nullptr);
    const float px = v * scale;
    return v < 0 ? side + px : px;
}

Vec2 ScriptRunner::Point(const std::string& x, const std::string& y) const {
    // Read anew on each call, so points follow a resize made by an earlier step.
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    const float s = Screen::ReferenceScale(Screen::Width(), Screen::Height());
    return {ToPixels(x, w, s), ToPixels(y, h, s)};
}

// Every step must end through here, apart from those that finish the run: a phase or frame count
// left over would make the next step start midway. The -1 tells Poll to stamp a new start time.
void ScriptRunner::Advance() {
    ++index_;
    phase_ = 0;
    stepStart_ = -1;
    waitFrames_ = 0;
    if (index_ >= steps_.size()) finished_ = true;
}

void ScriptRunner::Poll(std::vector<InputEvent>& out) {
    if (inner_) inner_->Poll(out);
    // A script's waits count frames and engine time: the loop never idles under one.
    if (!finished_) Wake::Animating();
    // Work through steps until one has to wait for later frames.
    while (!finished_ && pendingScreenshot_.empty()) {
        const double now = Time::time();
        // Steps that run in the same poll share one engine time, so a wait counts from the frame
        // in which it was reached.
        if (stepStart_ < 0) stepStart_ = now;
        if (!RunStep(steps_[index_], now, out)) return;
    }
}

bool ScriptRunner::RunStep(const ScriptStep& s, double now, std::vector<InputEvent>& out) {
    switch (s.kind) {
        case ScriptStep::Kind::Wait:
            // The small allowance absorbs rounding in summed frame times, which could otherwise
            // cost an extra frame. "wait 0" passes at once.
            if (now - stepStart_ + 1e-6 < s.seconds) return false;
            Advance();
            return true;
        case ScriptStep::Kind::Tap: return Tap(s, out);
        case ScriptStep::Kind::Move:
            // The mouse over a point with no button down: what it hovers.
            out.push_back({InputEvent::Type::MouseMove, Point(s.args[0], s.args[1]), 0, Key::None});
            Advance();
            return false;
        case ScriptStep::Kind::Drag: return Drag(s, now, out);
        case ScriptStep::Kind::Release:
            // Without a held drag no event is sent, but the step still takes its frame.
            if (holding_) out.push_back({InputEvent::Type::MouseUp, heldAt_, 0, Key::None});
            holding_ = false;
            Advance();
            return false;
        case ScriptStep::Kind::Key:
            // The press goes out in one frame and the step ends in the next poll, so the following
            // step already meets what the key changed.
            if (phase_ == 0) {
                out.push_back({InputEvent::Type::KeyDown, {}, 0, KeyFromName(s.text)});
                phase_ = 1;
                return false;
            }
            Advance();
            return true;
        case ScriptStep::Kind::Type:
            if (phase_ == 0) {
                // In pieces that each fit an event, cut between characters.
                for (std::string_view rest = s.text; !rest.empty();) {
                    const InputEvent e = TextEvent(rest);
                    // The length of the piece that fitted tells how far to move on. A piece of no
                    // bytes would repeat forever, hence the break.
                    const size_t n = std::strlen(e.text.data());
                    if (n == 0) break;
                    out.push_back(e);
                    rest.remove_prefix(n);
                }
                phase_ = 1;
                return false;
            }
            Advance();
            return true;
        case ScriptStep::Kind::Resize:
            // The new size is read after this poll; the next step runs in the next frame, laid
            // out for it.
            Platform::Get().SetResolution(s.width, s.height, false);
            Advance();
            return false;
        case ScriptStep::Kind::Screenshot:
            // The step is not advanced here: the pending name stops Poll from running more steps
            // until AfterFrame has dealt with the picture.
            pendingScreenshot_ = s.text;
            return false;
        case ScriptStep::Kind::Scene: return LoadScene(s);
        case ScriptStep::Kind::ExpectScene: return ExpectScene(s);
        case ScriptStep::Kind::Quit:
            finished_ = true;
            return false;
    }
    return false;
}

// Press, release and end fall in three successive polls, so the game sees the button down for a
// whole frame and the next step starts after the release was handled.
bool ScriptRunner::Tap(const ScriptStep& s, std::vector<InputEvent>& out) {
    const Vec2 p = Point(s.args[0], s.args[1]);
    if (phase_ == 0) {
        out.push_back({InputEvent::Type::MouseMove, p, 0, Key::None});
        out.push_back({InputEvent::Type::MouseDown, p, 0, Key::None});
        phase_ = 1;
        return false;
    }
    if (phase_ == 1) {
        out.push_back({InputEvent::Type::MouseUp, p, 0, Key::None});
        phase_ = 2;
        return false;
    }
    Advance();
    return true;
}

bool ScriptRunner::Drag(const ScriptStep& s, double now, std::vector<InputEvent>& out) {
    const Vec2 a = Point(s.args[0], s.args[1]), b = Point(s.args[2], s.args[3]);
    if (phase_ == 0) {
        out.push_back({InputEvent::Type::MouseMove, a, 0, Key::None});
        out.push_back({InputEvent::Type::MouseDown, a, 0, Key::None});
        phase_ = 1;
        return false;
    }
    if (phase_ == 1) {
        // A drag from x 100 to x 300 in 0.5 seconds is, 0.2 seconds after the press, at t = 0.4
        // and x = 180. No duration means a jump to the end, which also avoids dividing by zero.
        const float t = s.seconds <= 0 ? 1.0f : static_cast<float>((now - stepStart_) / s.seconds);
        // Capped, so a late frame lands exactly on the end point instead of past it, and that last
        // move comes before the button goes up.
        const float k = t > 1 ? 1 : t;
        out.push_back({InputEvent::Type::MouseMove, a + (b - a) * k, 0, Key::None});
        if (k >= 1) {
            if (s.hold) {
                // The button stays down after the step; the end point is kept for the release
                // step, which has no coordinates of its own.
                holding_ = true;
                heldAt_ = b;
            } else {
                out.push_back({InputEvent::Type::MouseUp, b, 0, Key::None});
            }
            phase_ = 2;
        }
        return false;
    }
    Advance();
    return true;
}

bool ScriptRunner::LoadScene(const ScriptStep& s) {
    if (phase_ == 0) {
        // A refused load does not stop the script: the next step runs in the same poll, and an
        // expect-scene step can tell the difference.
        if (!SceneManager::LoadSceneAsync(s.text)) {
            Advance();
            return true;
        }
        phase_ = 1;
        return false;
    }
    // The count rises only while a load is under way. The 600th such poll gives up waiting and
    // goes on.
    if (SceneManager::IsLoading() && ++waitFrames_ < kMaxLoadFrames) return false;
    Advance();
    return true;
}

bool ScriptRunner::ExpectScene(const ScriptStep& s) {
    // Waits for a load in progress first, since until the switch the active scene is still the old
    // one. After the frame limit the names are compared anyway.
    if (SceneManager::IsLoading() && ++waitFrames_ < kMaxLoadFrames) return false;
    if (SceneManager::ActiveSceneName() != s.text) {
        Log::Error("script line " + std::to_string(s.line) + ": expected the scene \"" + s.text + "\" but the current scene is \"" +
                   SceneManager::ActiveSceneName() + "\"");
        // A mismatch ends the run with exit code 3, and the remaining steps are not played.
        exitCode_ = 3;
        finished_ = true;
        return false;
    }
    Advance();
    return true;
}

void ScriptRunner::AfterFrame() {
    if (pendingScreenshot_.empty()) return;
    IRenderer* renderer = Engine::Current().renderer;
    // With no renderer this counts as not saved and goes straight to the error below, as there is
    // no later frame to wait for.
    const bool saved = renderer && renderer->SaveScreenshot(pendingScreenshot_);
    // A run's first frames may be left undrawn (a first scene leaving at once for another): a
    // screenshot asked for then is of the first frame that is drawn.
    if (!saved && renderer && renderer->NeedsRedraw() && ++waitFrames_ < kMaxLoadFrames) return;
    // A failed screenshot is logged and the script continues; the exit code is left as it is. The
    // message reads the current step, so Advance has to come after it.
    if (!saved)
        Log::Error("script line " + std::to_string(steps_[index_].line) + ": the screenshot " + pendingScreenshot_ +
                   " could not be written");
    else
        Log::Info("screenshot written: " + pendingScreenshot_);
    // Clearing the name lets the next Poll run steps again.
    pendingScreenshot_.clear();
    Advance();
}

}  // namespace bs
