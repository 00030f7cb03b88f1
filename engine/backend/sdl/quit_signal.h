// SIGTERM, SIGINT and SIGHUP (a desktop's logout, `kill`, Ctrl+C, a closed terminal) ask the
// game to quit as its window's close does. The wait of an idle frame loop does not end for a
// signal, so the loop looks at the flag between short waits.
#pragma once

namespace bs {

// Installs the handlers for the signals the process does not already ignore or handle.
void CatchQuitSignals();
// A quit signal has come since the start.
bool QuitSignalled();

}  // namespace bs
