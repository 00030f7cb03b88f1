// Rasters kept on disk: read back as they were stored, never for an edited picture, a damaged
// entry is dropped, and the folder stays under its budget by dropping what was used longest ago.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <algorithm>
#include <atomic>
#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/backend/sdl/raster_cache.h"
#include "tests/support/engine_fixture.h"

namespace bs {
namespace {

namespace fs = std::filesystem;

class RasterCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = FreshTestFolder();
    }
    void TearDown() override {
        for (SDL_Surface* s : surfaces) SDL_FreeSurface(s);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // A picture file; its size tells the shape of its rasters (a square by default).
    std::string Picture(const std::string& name, const std::string& text = "<svg viewBox=\"0 0 10 10\"/>") {
        const std::string path = (dir / name).string();
        std::ofstream(path) << text;
        return path;
    }
    // A w x h picture whose every pixel tells its place and `seed`.
    SDL_Surface* Pattern(int w, int h, uint32_t seed) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] = seed * 2654435761u + static_cast<uint32_t>(y * w + x);
        surfaces.push_back(s);
        return s;
    }
    // A w x h picture of one colour, with its top-left pixel clear when `clearCorner`.
    SDL_Surface* Flat(int w, int h, uint32_t argb, bool clearCorner = false) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, argb);
        if (clearCorner) static_cast<uint32_t*>(s->pixels)[0] = 0;
        surfaces.push_back(s);
        return s;
    }
    static bool Same(const SDL_Surface* a, const SDL_Surface* b) {
        if (!a || !b || a->w != b->w || a->h != b->h) return false;
        for (int y = 0; y < a->h; ++y)
            if (std::memcmp(static_cast<const uint8_t*>(a->pixels) + y * a->pitch, static_cast<const uint8_t*>(b->pixels) + y * b->pitch,
                            static_cast<size_t>(a->w) * 4) != 0)
                return false;
        return true;
    }
    SDL_Surface* Keep(SDL_Surface* s) {
        if (s) surfaces.push_back(s);
        return s;
    }
    fs::path dir;
    std::vector<SDL_Surface*> surfaces;
};

TEST_F(RasterCacheTest, AStoredRasterComesBackAsItWasForThatPictureAndSizeOnly) {
    RasterCache cache((dir / "cache").string(), 1 << 20);
    const std::string a = Picture("a.svg", "<svg viewBox=\"0 0 128 73\"/>"), b = Picture("b.svg", "<svg viewBox=\"0 0 128 73\"></svg>");
    EXPECT_EQ(cache.Load(a, 128), nullptr) << "nothing stored yet";
    SDL_Surface* pixels = Pattern(128, 73, 1);  // an odd height: rows are copied without the pitch
    cache.Store(a, 128, pixels);
    EXPECT_TRUE(Same(Keep(cache.Load(a, 128)), pixels));
    // In a later run too: only the folder is shared.
    RasterCache later((dir / "cache").string(), 1 << 20);
    EXPECT_TRUE(Same(Keep(later.Load(a, 128)), pixels));
    EXPECT_EQ(later.Load(a, 144), nullptr) << "another size";
    EXPECT_EQ(later.Load(b, 128), nullptr) << "another picture";
    EXPECT_EQ(later.Load((dir / "none.svg").string(), 128), nullptr) << "a missing file";
}

TEST_F(RasterCacheTest, ARasterLeftToTheWriterIsOnDiskOnceFlushedOrOnceTheCacheGoes) {
    const std::string a = Picture("a.svg", "<svg viewBox=\"0 0 40 30\"/>"), b = Picture("b.svg", "<svg viewBox=\"0 0 40 30\"></svg>");
    SDL_Surface* pixels = Pattern(128, 96, 3);
    {
        RasterCache cache((dir / "cache").string(), 1 << 20);
        cache.StoreLater(a, 128, SDL_DuplicateSurface(pixels));  // the cache frees its copy
        cache.Flush();
        EXPECT_TRUE(Same(Keep(cache.Load(a, 128)), pixels));
        cache.StoreLater(b, 128, SDL_DuplicateSurface(pixels));
    }
    RasterCache later((dir / "cache").string(), 1 << 20);
    EXPECT_TRUE(Same(Keep(later.Load(b, 128)), pixels)) << "written before the cache went";
}

TEST_F(RasterCacheTest, AnEditedPictureIsNotServedItsOldRaster) {
    RasterCache cache((dir / "cache").string(), 1 << 20);
    const std::string a = Picture("a.svg");
    cache.Store(a, 64, Pattern(64, 64, 1));
    // Same length, new time: an editor's save, or a build that copied a new version.
    std::ofstream(a) << "<svg viewBox=\"0 0 10 11\"/>";
    fs::last_write_time(a, fs::last_write_time(a) + std::chrono::seconds(5));
    EXPECT_EQ(cache.Load(a, 64), nullptr);
}

// Raw (a picture that doesn't shrink) and packed entries alike; a packed one also when its
// block no longer unpacks to the raster's size, or its length field lies.
TEST_F(RasterCacheTest, ADamagedEntryIsDroppedAndRasterisedAgain) {
    RasterCache cache((dir / "cache").string(), 1 << 20);
    const std::string a = Picture("a.svg");
    auto patch = [](const std::string& entry, std::streamoff at, const std::string& bytes) {
        std::fstream(entry, std::ios::in | std::ios::out | std::ios::binary).seekp(at).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };
    for (const bool packed : {false, true})
        for (const std::string& damage : {std::string("cut"), std::string("header"), std::string("block"), std::string("length")}) {
            if (!packed && (damage == "block" || damage == "length")) continue;
            SCOPED_TRACE((packed ? "packed, " : "raw, ") + damage);
            cache.Store(a, 64, packed ? Flat(64, 64, 0xff336699u) : Pattern(64, 64, 2));
            const std::string entry = cache.EntryPath(a, 64);
            ASSERT_TRUE(fs::exists(entry));
            const uint64_t size = fs::file_size(entry);
            if (packed) {
                ASSERT_LT(size, 64u * 64 * 4 / 4) << "a flat picture is packed";
            }
            if (damage == "cut") fs::resize_file(entry, size - 7);
            else if (damage == "header") patch(entry, 0, "XXXX");
            else if (damage == "block") patch(entry, 32, std::string(static_cast<size_t>(size - 32), '\xff'));
            else patch(entry, 24, std::string("\xff\xff\xff\x7f", 4));
            EXPECT_EQ(cache.Load(a, 64), nullptr);
            EXPECT_FALSE(fs::exists(entry));
        }
}

// Flat pictures, as most backdrops and sprites are, are kept packed: far more of them fit the
// budget than raw ones would, they come back pixel for pixel, and each says whether it is
// opaque. A raw entry of the version before is still read, and says nothing of its alpha.
TEST_F(RasterCacheTest, FlatPicturesArePackedSmallAndComeBackExactWithTheirOpacity) {
    using Opacity = RasterCache::Opacity;
    const uint64_t raw = 128 * 128 * 4;
    RasterCache cache((dir / "cache").string(), raw * 2);
    std::vector<std::pair<std::string, SDL_Surface*>> stored;
    for (int i = 0; i < 20; ++i) {
        const std::string path = Picture("flat" + std::to_string(i) + ".svg");
        SDL_Surface* s = Flat(128, 128, 0xff000000u | static_cast<uint32_t>(i) * 0x10203u, i % 2 == 1);
        cache.Store(path, 128, s, i % 2 ? Opacity::Translucent : Opacity::Opaque);
        stored.emplace_back(path, s);
    }
    EXPECT_EQ(cache.Counted().evictions, 0u) << "twenty fit where two raw ones would";
    EXPECT_LE(cache.BytesOnDisk(), raw * 2);
    for (size_t i = 0; i < stored.size(); ++i) {
        Opacity opacity = Opacity::Unknown;
        EXPECT_TRUE(Same(Keep(cache.Load(stored[i].first, 128, &opacity)), stored[i].second)) << i;
        EXPECT_EQ(opacity, i % 2 ? Opacity::Translucent : Opacity::Opaque) << i;
    }
    RasterCache before((dir / "before").string(), 1 << 20, RasterCache::Packing::Raw);
    SDL_Surface* pixels = Flat(128, 128, 0xff445566u);
    before.Store(stored[0].first, 128, pixels, Opacity::Opaque);
    EXPECT_EQ(fs::file_size(before.EntryPath(stored[0].first, 128)), 24 + raw) << "written as the version before wrote it";
    RasterCache now((dir / "before").string(), 1 << 20);
    Opacity opacity = Opacity::Opaque;
    EXPECT_TRUE(Same(Keep(now.Load(stored[0].first, 128, &opacity)), pixels));
    EXPECT_EQ(opacity, Opacity::Unknown);
}

TEST_F(RasterCacheTest, TheFolderStaysUnderItsBudgetAndKeepsWhatWasUsedLast) {
    // Each entry is its header and 64 x 64 x 4 bytes (the pattern doesn't shrink); the budget
    // holds four of them.
    const uint64_t entry = 32 + 64 * 64 * 4;
    RasterCache cache((dir / "cache").string(), entry * 4 + 100);
    std::vector<std::string> pictures;
    for (int i = 0; i < 4; ++i) {
        std::string name = "p";
        name += std::to_string(i);
        pictures.push_back(Picture(name + ".svg"));
        cache.Store(pictures.back(), 64, Pattern(64, 64, static_cast<uint32_t>(i)));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // distinct use times
    }
    EXPECT_EQ(cache.BytesOnDisk(), entry * 4);
    ASSERT_NE(Keep(cache.Load(pictures[0], 64)), nullptr);  // the oldest is used again
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    pictures.push_back(Picture("p4.svg"));
    cache.Store(pictures.back(), 64, Pattern(64, 64, 4));
    EXPECT_LE(cache.BytesOnDisk(), entry * 4);
    EXPECT_NE(Keep(cache.Load(pictures[0], 64)), nullptr) << "used a moment ago";
    EXPECT_NE(Keep(cache.Load(pictures[4], 64)), nullptr) << "just stored";
    EXPECT_EQ(cache.Load(pictures[1], 64), nullptr) << "used longest ago";
}

// An entry whose header agrees with its own length but not with the picture asked for is
// neither drawn nor kept: too small, its sides swapped, far too big, or another picture's.
TEST_F(RasterCacheTest, AnEntryOfTheWrongSizeOrOfAnotherPictureIsDroppedAndReported) {
    RasterCache cache((dir / "cache").string(), 1 << 20);
    const std::string wide = Picture("wide.svg", "<svg viewBox=\"0 0 960 540\"/>"), other = Picture("other.svg", "<svg viewBox=\"0 0 960 540\"/>");
    auto giant = [&] {  // a header of 8192 x 8192 on a file of that length (sparse)
        cache.Store(wide, 96, Pattern(96, 54, 1));
        const std::string entry = cache.EntryPath(wide, 96);
        std::fstream f(entry, std::ios::in | std::ios::out | std::ios::binary);
        const unsigned char side[8] = {0, 0x20, 0, 0, 0, 0x20, 0, 0};
        f.seekp(4);
        f.write(reinterpret_cast<const char*>(side), 8);
        f.close();
        fs::resize_file(entry, 32 + 8192ull * 8192 * 4);
    };
    auto copied = [&] {  // another picture's entry under this one's name
        cache.Store(other, 96, Pattern(96, 54, 2));
        fs::copy_file(cache.EntryPath(other, 96), cache.EntryPath(wide, 96), fs::copy_options::overwrite_existing);
    };
    const struct {
        const char* name;
        std::function<void()> store;
        const char* problem;
    } cases[] = {
        {"1x1", [&] { cache.Store(wide, 96, Pattern(1, 1, 1)); }, "a 1x1 raster"},
        {"swapped", [&] { cache.Store(wide, 96, Pattern(54, 96, 1)); }, "a 54x96 raster"},
        {"8192x8192", giant, "a 8192x8192 raster"},
        {"another picture's", copied, "another picture's raster"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.store();
        EXPECT_EQ(Keep(cache.Load(wide, 96)), nullptr);
        EXPECT_FALSE(fs::exists(cache.EntryPath(wide, 96)));
        const std::vector<std::string> problems = cache.TakeProblems();
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
    cache.Store(wide, 96, Pattern(96, 54, 1));
    EXPECT_NE(Keep(cache.Load(wide, 96)), nullptr) << "the right size is taken";
    EXPECT_TRUE(cache.TakeProblems().empty());
}

// The folder is the cache's own: a link in it is dropped, not followed (its target is neither
// read nor touched), and a FIFO in it does not hold the read up.
TEST_F(RasterCacheTest, ALinkOrAFifoInPlaceOfAnEntryIsDroppedAndNothingOutsideIsTouched) {
    RasterCache cache((dir / "cache").string(), 1 << 20);
    const std::string a = Picture("a.svg");
    cache.Store(a, 64, Pattern(64, 64, 1));
    const std::string entry = cache.EntryPath(a, 64);
    const fs::path outside = dir / "outside.raster";
    fs::rename(entry, outside);
    const auto longAgo = fs::last_write_time(outside) - std::chrono::hours(24);
    fs::last_write_time(outside, longAgo);
    fs::create_symlink(outside, entry);
    EXPECT_EQ(Keep(cache.Load(a, 64)), nullptr);
    EXPECT_FALSE(fs::exists(fs::symlink_status(entry)));
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_EQ(fs::last_write_time(outside), longAgo) << "the link's target keeps its time";
    ASSERT_EQ(::mkfifo(entry.c_str(), 0644), 0);
    EXPECT_EQ(Keep(cache.Load(a, 64)), nullptr);
    EXPECT_FALSE(fs::exists(fs::symlink_status(entry)));
    EXPECT_EQ(cache.TakeProblems().size(), 2u);
    // A store replaces a link rather than writing through it.
    fs::create_symlink(outside, entry);
    cache.Store(a, 64, Pattern(64, 64, 2));
    EXPECT_FALSE(fs::is_symlink(entry));
    EXPECT_EQ(fs::last_write_time(outside), longAgo);
}

// Killed writes leave temporary files: the first store removes them (of this version and of
// earlier ones), and counts everything else in the folder, what other writers are writing now
// too. While entries are stored, the folder is never over its budget.
TEST_F(RasterCacheTest, StaleTemporariesGoEverythingCountsAndTheBudgetHoldsWhileStoring) {
    const fs::path folder = dir / "cache";
    fs::create_directories(folder);
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const uint64_t entry = 32 + 64 * 64 * 4;
    auto leave = [&](const std::string& name, uint64_t bytes) {
        std::ofstream(folder / name) << std::string(bytes, 't');
    };
    // Named as this version names them, and as earlier ones did.
    char stale[64], old[64], live[64];
    std::snprintf(stale, sizeof stale, "0123456789abcdef.raster.tmp-%d-3", static_cast<int>(gone));
    std::snprintf(old, sizeof old, "fedcba9876543210.raster.tmp%d-1234567", static_cast<int>(gone));
    std::snprintf(live, sizeof live, "00000000000000aa.raster.tmp-%d-1", static_cast<int>(::getppid()));
    leave(stale, entry);
    leave(old, entry);
    leave(live, 2 * entry);
    const uint64_t budget = entry * 6;
    RasterCache cache(folder.string(), budget);
    std::atomic<bool> storing{true};
    std::atomic<uint64_t> most{0};
    std::thread watcher([&] {
        while (storing) {
            uint64_t bytes = 0;
            std::error_code ec;
            for (const auto& e : fs::directory_iterator(folder, ec)) bytes += e.is_regular_file(ec) ? e.file_size(ec) : 0;
            most = std::max(most.load(), bytes);
        }
    });
    for (int i = 0; i < 30; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "p%d.svg", i);
        cache.Store(Picture(name), 64, Pattern(64, 64, static_cast<uint32_t>(i)));
    }
    storing = false;
    watcher.join();
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.find(".tmp") != std::string::npos; }), 1)
        << "only the live one stays";
    EXPECT_TRUE(fs::exists(folder / live));
    EXPECT_LE(most.load(), budget);
    EXPECT_LE(cache.BytesOnDisk(), budget);
    EXPECT_GE(cache.BytesOnDisk(), 2 * entry) << "the live temporary counts";
}

TEST_F(RasterCacheTest, AnEmptyFolderNameKeepsNothing) {
    RasterCache cache("", 1 << 20);
    const std::string a = Picture("a.svg");
    cache.Store(a, 64, Pattern(64, 64, 1));
    EXPECT_FALSE(cache.Enabled());
    EXPECT_EQ(cache.Load(a, 64), nullptr);
}

}  // namespace
}  // namespace bs
