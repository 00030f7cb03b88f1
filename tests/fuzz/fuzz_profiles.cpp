// The children's list: read at start, then what the store holds must be a list it can keep (one
// to six children, ids apart, pictures that name a file safely, names as they are kept), written
// back and read again to the same list; then a parent's changes on it, and a read of those.
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "framework/profiles.h"
#include "framework/progress_store.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// What the store shows, checked as the game relies on it.
std::vector<Profiles::Profile> Checked() {
    const std::vector<Profiles::Profile>& all = Profiles::All();
    if (all.empty() || static_cast<int>(all.size()) > Profiles::MAX_PROFILES) __builtin_trap();
    std::set<int> ids;
    for (const Profiles::Profile& p : all) {
        if (p.id < Profiles::FIRST_ID || p.id > Profiles::MAX_ID || !ids.insert(p.id).second) __builtin_trap();
        if (!Profiles::IsPictureKey(p.picture) || Profiles::CleanName(p.name) != p.name) __builtin_trap();
    }
    if (!Profiles::Find(Profiles::CurrentId())) __builtin_trap();
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bs::fuzz::SetUpOnce();
    const std::string list = bs::fuzz::WriteScratchFile("profiles.json", data, size);
    const std::string folder = bs::fuzz::ScratchDir();
    const std::string first = folder + "/progress.json";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().filename().string().starts_with("progress")) std::filesystem::remove(entry.path(), ec);
    std::filesystem::remove(list + ".corrupt", ec);  // where a damaged list was moved aside

    // The same text through the pure reader: what it writes, it reads back as it was.
    Profiles::List parsed, again;
    std::vector<std::string> warnings;
    if (Profiles::ParseList(std::string(bs::fuzz::AsText(data, size)), parsed, warnings).empty()) {
        if (!Profiles::ParseList(Profiles::SerialiseList(parsed), again, warnings).empty() || !(again == parsed)) __builtin_trap();
    }

    Profiles::Open(first);
    const std::vector<Profiles::Profile> read = Checked();
    // A rename writes the list back; read again, it is the list it was, with that name.
    const int id = read.back().id;
    const std::string name(bs::fuzz::AsText(data, std::min<size_t>(size, 40)));
    if (!Profiles::Rename(id, name)) __builtin_trap();
    std::vector<Profiles::Profile> renamed = read;
    renamed.back().name = Profiles::CleanName(name);
    Profiles::Open(first);
    if (!(Checked() == renamed)) __builtin_trap();

    // A parent's changes; the store keeps within its bounds whatever the list was.
    // (A list may leave no id to give: a file that says the next one is past the last.)
    const int added = Profiles::Add("", name);
    if (added && static_cast<int>(renamed.size()) >= Profiles::MAX_PROFILES) __builtin_trap();
    for (const Profiles::Profile& p : renamed)
        if (added && added <= p.id) __builtin_trap();
    if (added && !Profiles::Select(added)) __builtin_trap();
    Profiles::SetPicture(Profiles::CurrentId(), Profiles::PICTURES[size % Profiles::NUM_PICTURES]);
    Profiles::Remove(Profiles::All().front().id);
    Checked();
    Profiles::Open(first);
    Checked();
    Progress::Close();
    Profiles::Close();
    return 0;
}
