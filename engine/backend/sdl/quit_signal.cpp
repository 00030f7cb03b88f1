#include "engine/backend/sdl/quit_signal.h"

#include <csignal>
#include <initializer_list>

namespace bs {

namespace {
// Not in the run's context: a signal handler may touch nothing but a flag of this kind.
volatile std::sig_atomic_t quitSignalled = 0;
void OnQuitSignal(int) { quitSignalled = 1; }
}  // namespace

void CatchQuitSignals() {
    struct sigaction quit {};
    quit.sa_handler = OnQuitSignal;
    sigemptyset(&quit.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction old {};
        // A shell that started the game in the background ignores SIGINT for it: keep that.
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) sigaction(signal, &quit, nullptr);
    }
}

bool QuitSignalled() { return quitSignalled != 0; }

}  // namespace bs
