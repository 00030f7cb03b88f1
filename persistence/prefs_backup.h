// The start screen's hook for exporting the preferences store to a file and importing it
// again. The store already persists itself (atomically, at the end of each frame that changed
// it), so there is nothing to back up: both operations leave it and the disk alone.
#pragma once

class PrefsBackup {
public:
    static void ExportPrefs();
    static void ImportPrefs();
};
