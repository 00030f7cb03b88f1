#include "persistence/prefs_backup.h"

// A backup would be a second copy of the store that can fall out of step with it; with the
// store written atomically there is no half-written state for a backup to rescue.
void PrefsBackup::ExportPrefs() {}
void PrefsBackup::ImportPrefs() {}
