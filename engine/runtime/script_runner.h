// Scripted input: one step a line, '#' starts a comment.
//
//   wait SECONDS                 run frames until that much engine time has passed
//   tap X Y                      press and release at a point
//   move X Y                     the mouse over a point, no button down (what it hovers)
//   drag X1 Y1 X2 Y2 SECONDS     press, move over that time, release
//   drag X1 Y1 X2 Y2 SECONDS hold   the same, but the finger stays down at the end (a
//                                   screenshot of a drag in progress)
//   release                      lift a finger that a 'hold' drag left down
//   key NAME                     escape, back, f11, tab, shift+tab, left, right, up, down,
//                                enter, space, backspace, or a letter (w, p)
//   type TEXT                    text typed into the box that takes it (the rest of the line,
//                                UTF-8; the keys that type it are not pressed)
//   resize W H                   the window (or the headless picture) becomes W x H pixels,
//                                64 to 16384 each, as a person's drag of its border would
//   screenshot FILE.png          write the next drawn frame
//   scene NAME                   load a scene and wait until it is there
//   expect-scene NAME            fail (exit code 3) unless NAME is the current scene
//   quit                         end the run
//
// Coordinates are units of the 480 x 320 reference screen, scaled like the GUI: a value of 0
// or more counts from the left or top edge, a negative value from the right or bottom edge,
// and "c" followed by a signed value (c-40, c+12, c) from the centre. One script so serves
// every window size. The run ends when the script ends.
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/engine.h"

namespace bs {

struct ScriptStep {
    enum class Kind { Wait, Tap, Move, Drag, Release, Key, Type, Resize, Screenshot, Scene, ExpectScene, Quit } kind;
    int line = 0;
    float seconds = 0;
    bool hold = false;  // a drag that leaves the finger down
    int width = 0, height = 0;  // of a resize
    std::string args[4];  // coordinates as written
    std::string text;     // key, file or scene name
};

struct ScriptParseResult {
    std::vector<ScriptStep> steps;
    std::string error;  // "FILE line N: what"; empty when fine
};

ScriptParseResult ParseScript(const std::string& text, const std::string& displayName);

// Feeds a script into the engine as input: wraps the backend's own input source.
class ScriptRunner final : public IInputSource {
public:
    ScriptRunner(std::vector<ScriptStep> steps, IInputSource* inner);

    void Poll(std::vector<InputEvent>& out) override;
    // After each frame is drawn: screenshots and checks.
    void AfterFrame();
    bool Finished() const { return finished_; }
    // The script line of the step under way (0 when finished).
    int CurrentLine() const { return index_ < steps_.size() ? steps_[index_].line : 0; }
    // 0 when all went well; 3 after a failed expect-scene.
    int ExitCode() const { return exitCode_; }

    // A reference coordinate ("120", "-52", "c+10") in pixels along a screen side.
    static float ToPixels(const std::string& value, float side, float scale);

private:
    void Advance();
    Vec2 Point(const std::string& x, const std::string& y) const;
    // One step's part in this poll: true when it is done and the next step may run at once,
    // false when the script waits for a later frame (or has ended).
    bool RunStep(const ScriptStep& step, double now, std::vector<InputEvent>& out);
    bool Tap(const ScriptStep& step, std::vector<InputEvent>& out);
    bool Drag(const ScriptStep& step, double now, std::vector<InputEvent>& out);
    bool LoadScene(const ScriptStep& step);
    bool ExpectScene(const ScriptStep& step);

    std::vector<ScriptStep> steps_;
    IInputSource* inner_;
    size_t index_ = 0;
    int phase_ = 0;          // progress within the current step
    double stepStart_ = -1;  // engine time the current step began
    bool finished_ = false;
    int exitCode_ = 0;
    std::vector<InputEvent> pending_;
    std::string pendingScreenshot_;
    int waitFrames_ = 0;
    bool holding_ = false;  // a 'hold' drag left the finger down here
    Vec2 heldAt_;
};

}  // namespace bs
