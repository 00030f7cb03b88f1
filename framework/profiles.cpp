#include "framework/profiles.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <utility>

#include "engine/core/bounded_file.h"
#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/folder_lock.h"
#include "engine/platform/preferences.h"
#include "framework/game_slots.h"
#include "framework/level_nudge.h"
#include "framework/progress_store.h"

namespace Profiles {

namespace {

namespace fs = std::filesystem;

// The preference keys kept per child, by their base; removing a child removes theirs.
constexpr std::array<std::string_view, 1> PER_CHILD_KEYS = {DIFFICULTY_KEY};

List OneChild() {
    List list;
    list.profiles.push_back({FIRST_ID, DEFAULT_PICTURE, ""});
    return list;
}

struct Store {
    bool open = false;
    std::string firstProgressFile;
    std::string folder;
    std::string listPath;
    List list = OneChild();
    int currentId = FIRST_ID;
    std::uint64_t revision = 0;
};

// In the run's context: a new run starts with one child in memory until it opens the file.
Store& S() { return GameLocal<Store>(GameSlot::Profiles); }

// A child's progress file other than the first's: "progress-ID.json"; 0 for any other name.
int IdOfProgressFile(const std::string& fileName) {
    static constexpr std::string_view kHead = "progress-", kTail = ".json";
    if (fileName.size() <= kHead.size() + kTail.size() || !fileName.starts_with(kHead) || !fileName.ends_with(kTail)) return 0;
    const char* first = fileName.data() + kHead.size();
    const char* last = fileName.data() + fileName.size() - kTail.size();
    int id = 0;
    const auto [end, ec] = std::from_chars(first, last, id);
    if (ec != std::errc{} || end != last || *first == '0' || id <= FIRST_ID || id > MAX_ID) return 0;
    return id;
}

// The children as their progress files show them, when the list itself is lost: the first child
// and one for every other child's file, by id, with pictures chosen anew.
List FromProgressFiles() {
    List list = OneChild();
    std::vector<int> ids;
    std::error_code ec;
    for (fs::directory_iterator it(S().folder, ec), end; !ec && it != end; it.increment(ec))
        if (const int id = IdOfProgressFile(it->path().filename().string())) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    for (int id : ids) {
        if (static_cast<int>(list.profiles.size()) == MAX_PROFILES) break;
        list.profiles.push_back({id, FreePicture(list), ""});
        list.nextId = id + 1;
    }
    return list;
}

// The list as the file holds it, under the folder's lock. A damaged file is kept aside and said
// in one line; the children are then found again from their progress files.
List ReadUnderLock() {
    const std::string& path = S().listPath;
    std::string text;
    const bs::FileRead read = bs::ReadBoundedFile(path, bs::FileCap::kProgress, text, bs::Links::Refuse);
    if (read.Missing()) return FromProgressFiles();
    std::vector<std::string> warnings;
    List list;
    const std::string problem = read ? ParseList(text, list, warnings) : read.problem;
    if (!problem.empty()) {
        const std::string aside = bs::MoveAside(path);
        bs::Log::Error("Profiles file " + path + " is damaged (" + problem + "); it was kept as " +
                       (aside.empty() ? std::string("(could not be moved)") : aside) +
                       " and the children were found again from their progress files");
        return FromProgressFiles();
    }
    for (const std::string& w : warnings) bs::Log::Warning("Profiles file " + path + ": " + w);
    return list;
}

void Adopt(List list) {
    Store& s = S();
    s.list = std::move(list);
    ++s.revision;
    if (!Find(s.currentId)) Select(s.list.profiles.front().id);
}

// One change: the file as it is now (another game may have changed it), `change` applied, written
// back. `change` returns false when it can't be made; nothing is written then.
template <class F>
bool Change(F change) {
    Store& s = S();
    if (!s.open) {
        List list = s.list;
        if (!change(list)) return false;
        Adopt(std::move(list));
        return true;
    }
    List list;
    bool made = false;
    {
        bs::FolderLock lock(s.folder);
        list = ReadUnderLock();
        made = change(list);
        if (made) {
            std::string error;
            if (!bs::WriteFileAtomically(s.listPath, SerialiseList(list), error)) {
                bs::Log::Error("Profiles can't be saved: " + error + "; the change was not made");
                return false;
            }
        }
    }
    // Even a change that could not be made shows what the file holds now.
    Adopt(std::move(list));
    return made;
}

Profile* At(List& list, int id) {
    const int i = IndexOf(list, id);
    return i < 0 ? nullptr : &list.profiles[static_cast<size_t>(i)];
}

// Back to one child in memory. The revision goes on counting: a screen that drew the old list
// sees that it changed.
void Forget() {
    const std::uint64_t revision = S().revision + 1;
    S() = Store{};
    S().revision = revision;
}

}  // namespace

std::string PictureTexture(std::string_view pictureKey) {
    std::string name = "profiles/";
    return name.append(pictureKey);
}

void Open(const std::string& firstProgressFile) {
    Forget();
    if (firstProgressFile.empty()) return;
    Store& s = S();
    s.open = true;
    s.firstProgressFile = firstProgressFile;
    const fs::path folder = fs::path(firstProgressFile).parent_path();
    s.folder = (folder.empty() ? fs::path(".") : folder).string();
    s.listPath = (fs::path(s.folder) / "profiles.json").string();
    {
        bs::FolderLock lock(s.folder);
        s.list = ReadUnderLock();
    }
    s.currentId = s.list.profiles.front().id;
    Progress::Open(ProgressPath(s.currentId));
}

void Close() { Forget(); }

void Reload() {
    if (!S().open) return;
    List list;
    {
        bs::FolderLock lock(S().folder);
        list = ReadUnderLock();
    }
    if (list == S().list) return;
    Adopt(std::move(list));
}

const std::vector<Profile>& All() { return S().list.profiles; }
int Count() { return static_cast<int>(S().list.profiles.size()); }

const Profile* Find(int id) {
    const int i = IndexOf(S().list, id);
    return i < 0 ? nullptr : &S().list.profiles[static_cast<size_t>(i)];
}

int Add(std::string_view pictureKey, std::string_view name) {
    if (!pictureKey.empty() && !IsPictureKey(pictureKey)) return 0;
    int id = 0;
    const std::string cleanName = CleanName(name);
    const bool added = Change([&](List& list) {
        if (static_cast<int>(list.profiles.size()) >= MAX_PROFILES || list.nextId > MAX_ID) return false;
        id = list.nextId++;
        list.profiles.push_back({id, pictureKey.empty() ? FreePicture(list) : std::string(pictureKey), cleanName});
        return true;
    });
    return added ? id : 0;
}

bool Rename(int id, std::string_view name) {
    const std::string cleanName = CleanName(name);
    return Change([&](List& list) {
        Profile* p = At(list, id);
        if (!p) return false;
        p->name = cleanName;
        return true;
    });
}

bool SetPicture(int id, std::string_view pictureKey) {
    if (!IsPictureKey(pictureKey)) return false;
    return Change([&](List& list) {
        Profile* p = At(list, id);
        if (!p) return false;
        p->picture = pictureKey;
        return true;
    });
}

bool Remove(int id) {
    const std::string progressFile = ProgressPath(id);
    const bool removed = Change([&](List& list) {
        const int i = IndexOf(list, id);
        if (i < 0 || list.profiles.size() == 1) return false;
        list.profiles.erase(list.profiles.begin() + i);
        return true;
    });
    if (!removed) return false;
    // The child playing moved to another by now, so the progress store has written the last of
    // this child's rounds: the file is not made again after it is gone.
    if (!progressFile.empty()) {
        std::error_code ec;
        fs::remove(progressFile, ec);
        if (ec) bs::Log::Warning("The progress of a removed child stays in " + progressFile + ": " + ec.message());
    }
    for (std::string_view base : PER_CHILD_KEYS) bs::Prefs::DeleteKey(KeyFor(base, id));
    return true;
}

int CurrentId() { return S().currentId; }

const Profile& Current() {
    const Profile* p = Find(S().currentId);
    return p ? *p : S().list.profiles.front();
}

bool Select(int id) {
    Store& s = S();
    if (!Find(id)) return false;
    if (id == s.currentId) return true;
    s.currentId = id;
    ++s.revision;
    if (s.open) Progress::Open(ProgressPath(id));
    LevelNudge::Reset();
    return true;
}

std::uint64_t Revision() { return S().revision; }

std::string KeyFor(std::string_view base, int id) {
    std::string key(base);
    if (id != FIRST_ID) key.append("_").append(std::to_string(id));
    return key;
}

std::string CurrentKey(std::string_view base) { return KeyFor(base, S().currentId); }

int Difficulty() {
    // A value outside the levels (an edited file) means the easiest.
    const int d = bs::Prefs::GetInt(CurrentKey(DIFFICULTY_KEY), 0);
    return d >= 0 && d < Progress::NUM_DIFFICULTIES ? d : 0;
}

void SetDifficulty(int difficulty) {
    bs::Prefs::SetInt(CurrentKey(DIFFICULTY_KEY), std::clamp(difficulty, 0, Progress::NUM_DIFFICULTIES - 1));
}

std::string ProgressPath(int id) {
    const Store& s = S();
    if (!s.open) return "";
    if (id == FIRST_ID) return s.firstProgressFile;
    return (fs::path(s.folder) / ("progress-" + std::to_string(id) + ".json")).string();
}

Progress::Table ProgressOf(int id) {
    const int today = Progress::DayNumber(Progress::Now());
    Progress::Table table = Progress::EmptyTable(today);
    if (id == S().currentId) {
        // What the store shows, rounds not yet written included.
        for (int m = 0; m < Progress::NUM_MINIGAMES; ++m)
            for (int d = 0; d < Progress::NUM_DIFFICULTIES; ++d) {
                Progress::Entry& e = table[static_cast<size_t>(m)][static_cast<size_t>(d)];
                e.roundsWon = Progress::RoundsWon(m, d);
                e.bestSeconds = Progress::BestSeconds(m, d);
                e.starsSeen = Progress::StarsSeen(m, d);
                e.lastPlayed = Progress::LastPlayed(m, d);
                for (int k = 0; k < Progress::DAYS_KEPT; ++k) e.wonPerDay[static_cast<size_t>(k)] = Progress::WonOnDay(m, d, k);
            }
        return table;
    }
    const std::string path = ProgressPath(id);
    if (path.empty() || !Find(id)) return table;
    std::string text;
    const bs::FileRead read = bs::ReadBoundedFile(path, bs::FileCap::kProgress, text, bs::Links::Refuse);
    if (!read) {
        if (!read.Missing()) bs::Log::Warning("Progress file " + path + ": " + read.problem + "; shown as no progress");
        return table;
    }
    std::vector<std::string> warnings;  // said when the child plays and the store reads it
    if (const std::string problem = Progress::ParseTable(text, today, Progress::Now(), table, warnings); !problem.empty())
        bs::Log::Warning("Progress file " + path + " is damaged (" + problem + "); shown as no progress");
    return table;
}

}  // namespace Profiles
