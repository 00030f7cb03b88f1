/*
 * Builds an espeak-ng command line from the voice settings, runs it with the text on standard
 * input and returns what it prints. The two public calls differ just in the flags they add, and
 * both go through one routine that owns the pipes and the child from start to exit. It keeps no
 * state between calls.
 */
#include "espeak.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace brainsprouts::voices {

namespace {

// Starts `args`, writes `input` to its stdin and collects its stdout. Both pipes are served
// together by poll, so a child that writes before it has read everything cannot stall us.
bool Run(const std::vector<std::string>& args, const std::string& input, std::string& output, std::string& error) {
    int in[2], out[2];
    // Close-on-exec keeps these ends out of children started at the same time by other threads; a
    // stray copy of a write end would hold back the end of file its reader waits for.
    if (pipe2(in, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (pipe2(out, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        close(in[0]);
        close(in[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicates on 0 and 1 lose the close-on-exec flag, so they are what the child keeps.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<char*> argv;
    // The pointers borrow the strings in args, which outlive the spawn.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies now. If out[1] stayed open here, read would never report the
    // end of the output.
    close(in[0]);
    close(out[1]);
    if (spawned != 0) {
        close(in[1]);
        close(out[0]);
        error = args[0] + " cannot be started: " + std::strerror(spawned) + " (tools/install-deps.sh installs it)";
        return false;
    }
    std::size_t written = 0;
    int to_child = in[1];
    // Nothing to send, so the child gets its end of input at once.
    if (input.empty()) {
        close(to_child);
        to_child = -1;
    }
    output.clear();
    char buffer[65536];
    for (;;) {
        pollfd fds[2] = {{out[0], POLLIN, 0}, {to_child, POLLOUT, 0}};
        // Once the input is closed just the first entry is polled, and the wait has no timeout.
        if (poll(fds, to_child >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (to_child >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = write(to_child, input.data() + written, input.size() - written);
            if (n > 0) written += static_cast<std::size_t>(n);
            // Closing after the last byte is what tells the child that the text is complete; a
            // failed write ends the sending as well, and the exit status then decides.
            if (n < 0 || written == input.size()) {
                close(to_child);
                to_child = -1;
            }
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n > 0) output.append(buffer, static_cast<std::size_t>(n));
            else if (n == 0 || errno != EINTR) break;
        }
    }
    // The child may end its output before it has taken all of the input.
    if (to_child >= 0) close(to_child);
    close(out[0]);
    int status = 0;
    // Collects the child so no zombie is left. Output counts as good only after a normal exit with
    // status 0; a death by signal is reported as -1.
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = args[0] + " failed (exit status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
        return false;
    }
    return true;
}

std::vector<std::string> BaseArgs(const VoiceSettings& s) {
    return {"espeak-ng", "-v", VoiceArgument(s), "-p", std::to_string(s.pitch), "-s", std::to_string(s.speed), "--stdin"};
}

}  // namespace

std::string VoiceArgument(const VoiceSettings& s) { return s.variant.empty() ? s.voice : s.voice + "+" + s.variant; }

bool SpeakToWav(const VoiceSettings& settings, const std::string& text, std::string& wav, std::string& error) {
    auto args = BaseArgs(settings);
    args.push_back("--stdout");
    return Run(args, text, wav, error);
}

// -q keeps espeak-ng from playing sound, so the mnemonics asked for with -x are its product.
bool Phonemes(const VoiceSettings& settings, const std::string& text, std::string& phonemes, std::string& error) {
    auto args = BaseArgs(settings);
    args.push_back("-q");
    args.push_back("-x");
    return Run(args, text, phonemes, error);
}

}  // namespace brainsprouts::voices
