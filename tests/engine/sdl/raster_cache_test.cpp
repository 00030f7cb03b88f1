// Rasters kept on disk: read back as they were stored, never for an edited picture, a damaged
// entry is dropped, and the folder stays under its budget by dropping what was used longest ago.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/backend/sdl/raster_cache.h"
#include "tests/support/engine_fixture.h"

namespace bs {
namespace {

namespace fs = std::filesystem;

// Each test has a folder of its own and a list of surfaces to free. Patterns and loaded rasters go
// on that list, so a test may pass surface pointers about freely and must not free them itself.
class RasterCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = FreshTestFolder();
    }
    void TearDown() override {
        for (SDL_Surface* s : surfaces) SDL_FreeSurface(s);
        // With an error code, a failed removal does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string Picture(const std::string& name, const std::string& text = "<svg/>") {
        const std::string path = (dir / name).string();
        // The unnamed stream closes at the end of this statement, so the text is in the file
        // before the path is handed out.
        std::ofstream(path) << text;
        return path;
    }
    // A w x h picture whose every pixel tells its place and `seed`.
    SDL_Surface* Pattern(int w, int h, uint32_t seed) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        // Rows are stepped by the pitch, which is in bytes. Neighbouring pixels differ by one, so
        // a shifted row or column shows up: at width 37 the pixel at (2, 1) adds 39 to the seed's
        // part, which wraps within 32 bits.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] = seed * 2654435761u + static_cast<uint32_t>(y * w + x);
        surfaces.push_back(s);
        return s;
    }
    static bool Same(const SDL_Surface* a, const SDL_Surface* b) {
        if (!a || !b || a->w != b->w || a->h != b->h) return false;
        // Rows are compared one at a time and only over their pixels, 148 bytes at width 37,
        // because any padding up to the pitch is not part of the picture and may differ.
        for (int y = 0; y < a->h; ++y)
            if (std::memcmp(static_cast<const uint8_t*>(a->pixels) + y * a->pitch, static_cast<const uint8_t*>(b->pixels) + y * b->pitch,
                            static_cast<size_t>(a->w) * 4) != 0)
                return false;
        return true;
    }
    // Takes over a surface the test has received and passes it straight on. Null goes through
    // without being listed, so a load that might fail can be wrapped as well.
    SDL_Surface* Keep(SDL_Surface* s) {
        if (s) surfaces.push_back(s);
        return s;
    }
    fs::path dir;
    std::vector<SDL_Surface*> surfaces;
};

TEST_F(RasterCacheTest, AStoredRasterComesBackAsItWasForThatPictureAndSizeOnly) {
    RasterCache cache((dir / "cache").string(), 1 << 20);
    const std::string a = Picture("a.svg"), b = Picture("b.svg", "<svg></svg>");
    EXPECT_EQ(cache.Load(a, 128), nullptr) << "nothing stored yet";
    SDL_Surface* pixels = Pattern(37, 21, 1);  // odd sizes: rows are copied without the pitch
    cache.Store(a, 128, pixels);
    EXPECT_TRUE(Same(Keep(cache.Load(a, 128)), pixels));
    // In a later run too: only the folder is shared.
    RasterCache later((dir / "cache").string(), 1 << 20);
    EXPECT_TRUE(Same(Keep(later.Load(a, 128)), pixels));
    EXPECT_EQ(later.Load(a, 144), nullptr) << "another size";
    // This file exists, so the miss comes from its being another picture and not from a missing
    // file.
    EXPECT_EQ(later.Load(b, 128), nullptr) << "another picture";
    EXPECT_EQ(later.Load((dir / "none.svg").string(), 128), nullptr) << "a missing file";
}

TEST_F(RasterCacheTest, ARasterLeftToTheWriterIsOnDiskOnceFlushedOrOnceTheCacheGoes) {
    const std::string a = Picture("a.svg"), b = Picture("b.svg", "<svg></svg>");
    SDL_Surface* pixels = Pattern(40, 30, 3);
    {
        RasterCache cache((dir / "cache").string(), 1 << 20);
        cache.StoreLater(a, 128, SDL_DuplicateSurface(pixels));  // the cache frees its copy
        // The raster is left to a writer, so a load straight after StoreLater could come too
        // early; Flush is what makes the next line certain.
        cache.Flush();
        EXPECT_TRUE(Same(Keep(cache.Load(a, 128)), pixels));
        // Not flushed on purpose of the check below: the end of this block destroys the cache,
        // which has to write what is still waiting.
        cache.StoreLater(b, 128, SDL_DuplicateSurface(pixels));
    }
    RasterCache later((dir / "cache").string(), 1 << 20);
    EXPECT_TRUE(Same(Keep(later.Load(b, 128)), pixels)) << "written before the cache went";
}

TEST_F(RasterCacheTest, AnEditedPictureIsNotServedItsOldRaster) {
    RasterCache cache((dir / "cache").string(), 1 << 20);
    const std::string a = Picture("a.svg");
    cache.Store(a, 64, Pattern(8, 8, 1));
    // Same length, new time: an editor's save, or a build that copied a new version.
    std::ofstream(a) << "<svg>";
    // The time is moved on by hand, as two quick writes can get the same time from a coarse file
    // clock.
    fs::last_write_time(a, fs::last_write_time(a) + std::chrono::seconds(5));
    EXPECT_EQ(cache.Load(a, 64), nullptr);
}

TEST_F(RasterCacheTest, ADamagedEntryIsDroppedAndRasterisedAgain) {
    RasterCache cache((dir / "cache").string(), 1 << 20);
    const std::string a = Picture("a.svg");
    // Every round stores the raster anew, since the load in the round before is expected to have
    // deleted the entry.
    for (const std::string& damage : {std::string("cut"), std::string("header")}) {
        cache.Store(a, 64, Pattern(16, 16, 2));
        const std::string entry = cache.EntryPath(a, 64);
        ASSERT_TRUE(fs::exists(entry));
        // The cut leaves the start of the entry whole but takes 7 of its last pixel bytes. The
        // other damage opens the file for both reading and writing, which does not truncate it, so
        // four bytes at the front change and the size stays right.
        if (damage == "cut") fs::resize_file(entry, fs::file_size(entry) - 7);
        else std::fstream(entry, std::ios::in | std::ios::out | std::ios::binary).write("XXXX", 4);
        EXPECT_EQ(cache.Load(a, 64), nullptr) << damage;
        EXPECT_FALSE(fs::exists(entry)) << damage;
    }
}

TEST_F(RasterCacheTest, TheFolderStaysUnderItsBudgetAndKeepsWhatWasUsedLast) {
    // Each entry is 16 + 64 x 64 x 4 bytes; the budget holds four of them.
    const uint64_t entry = 16 + 64 * 64 * 4;
    // Four entries of 16,400 bytes make 65,600 and fit in 65,700; a fifth would make 82,000, so
    // storing it has to push something out.
    RasterCache cache((dir / "cache").string(), entry * 4 + 100);
    std::vector<std::string> pictures;
    for (int i = 0; i < 4; ++i) {
        std::string name = "p";
        name += std::to_string(i);
        pictures.push_back(Picture(name));
        cache.Store(pictures.back(), 64, Pattern(64, 64, static_cast<uint32_t>(i)));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // distinct use times
    }
    EXPECT_EQ(cache.BytesOnDisk(), entry * 4);
    // Loading has to count as a use. The order from oldest to newest is now 1, 2, 3, 0; without
    // that, picture 0 would be the one dropped below.
    ASSERT_NE(Keep(cache.Load(pictures[0], 64)), nullptr);  // the oldest is used again
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    pictures.push_back(Picture("p4.svg"));
    cache.Store(pictures.back(), 64, Pattern(64, 64, 4));
    // An upper bound only: the test does not fix how far below the budget the cache trims, and
    // pictures 2 and 3 are left unchecked for the same reason.
    EXPECT_LE(cache.BytesOnDisk(), entry * 4);
    EXPECT_NE(Keep(cache.Load(pictures[0], 64)), nullptr) << "used a moment ago";
    EXPECT_NE(Keep(cache.Load(pictures[4], 64)), nullptr) << "just stored";
    EXPECT_EQ(cache.Load(pictures[1], 64), nullptr) << "used longest ago";
}

TEST_F(RasterCacheTest, AnEmptyFolderNameKeepsNothing) {
    RasterCache cache("", 1 << 20);
    const std::string a = Picture("a.svg");
    // The picture is a real file, so the null below comes from the cache having no folder. Storing
    // must be harmless in that state too.
    cache.Store(a, 64, Pattern(8, 8, 1));
    EXPECT_FALSE(cache.Enabled());
    EXPECT_EQ(cache.Load(a, 64), nullptr);
}

}  // namespace
}  // namespace bs
