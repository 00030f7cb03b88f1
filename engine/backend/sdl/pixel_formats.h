// SDL keeps one record per pixel format, shared by every surface of that format and counted:
// the first surface of a format makes it, the last one freed frees it, and the list of them is
// guarded by a spin lock inside SDL that the thread sanitizer cannot see. Pictures are made and
// freed on worker threads (rasterising, bands of a backdrop, the window's icon, the disk
// cache's writer), so a record made on one worker and read on another would look like a race.
#pragma once

namespace bs {

// Holds the formats the workers' pictures come in (SDL_image's rasters and the game's own
// ARGB8888) for the rest of the run. Called before a worker that makes or frees pictures starts:
// no worker then makes or frees a record, and each record a worker reads was made before it
// began. Once per run; any thread.
void HoldWorkerPixelFormats();

}  // namespace bs
