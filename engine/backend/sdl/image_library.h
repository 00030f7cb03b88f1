// SDL_image, opened on a worker thread while the game starts instead of by the dynamic loader
// before the game's first line: the library and the image codecs it brings took about 4 ms of
// every start. Every use waits for it. When it can't be opened, its functions fail the way a
// broken file does (SDL's error says why), so pictures are drawn as placeholders.
#pragma once

#include <SDL.h>

#include <string>

namespace bs {

struct ImageLibrary {
    SDL_Surface* (*Load)(const char* file) = nullptr;
    SDL_Surface* (*Load_RW)(SDL_RWops* source, int freeSource) = nullptr;
    SDL_Surface* (*LoadSizedSVG_RW)(SDL_RWops* source, int width, int height) = nullptr;
    // Frees `destination` when `freeDestination` is set, whether or not the picture was written.
    int (*SavePNG_RW)(SDL_Surface* surface, SDL_RWops* destination, int freeDestination) = nullptr;
    // Empty when the library is there; else why it is not (every function above then fails).
    std::string error;
};

// Starts opening the run's library on a worker thread; later calls do nothing. The library
// stays loaded for the run.
void LoadImagesInBackground();
// The run's library, waiting for it if it is still being opened (it starts to be opened now if
// nobody asked before). Safe from any thread.
const ImageLibrary& Images();

// Opens the library of that file name (the run's own is libSDL2_image-2.0.so.0). Never returns a
// function that is missing: those fail instead.
ImageLibrary OpenImageLibrary(const char* soname);

}  // namespace bs
