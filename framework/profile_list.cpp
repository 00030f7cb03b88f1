/*
 * Turns the text of a children's list into values and back. ParseList checks the file as a whole,
 * has ProfileReader take each entry, drops repeated and surplus ones, and only then fills in
 * missing pictures and settles the next id, since both depend on the full set of children. Damage
 * to one entry becomes a warning, while a problem with the whole is returned as text. Names pass
 * through CleanName and pictures through IsPictureKey on the way in.
 */
#include "framework/profile_list.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"

namespace Profiles {

namespace {

bool IsWordChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// The length of the UTF-8 sequence that starts at `s[i]`, or 0 when it is broken or overlong.
size_t Utf8Length(std::string_view s, size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    unsigned cp = 0;
    if (b < 0x80) return 1;
    // The lead byte's high bits give the length, its low bits begin the code point. For C3 A9, n
    // is 2 and cp starts at 3; the next byte makes it (3 << 6) | 0x29 = 0xE9.
    if ((b & 0xE0) == 0xC0) n = 2, cp = b & 0x1F;
    else if ((b & 0xF0) == 0xE0) n = 3, cp = b & 0x0F;
    else if ((b & 0xF8) == 0xF0) n = 4, cp = b & 0x07;
    else return 0;
    // A sequence cut off by the end of the text; without this the loop would read past it.
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // The smallest code point that needs n bytes, indexed by n. C0 80 decodes to 0, below 0x80, so
    // it is refused as overlong; surrogates are refused too.
    static constexpr unsigned kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    // C1 controls (U+0080 to U+009F) are no part of a name either.
    if (cp >= 0x80 && cp <= 0x9F) return 0;
    return n;
}

class ProfileReader {
public:
    explicit ProfileReader(std::vector<std::string>& warnings) : warnings_(warnings) {}

    // One entry of "profiles"; false when it is no profile at all.
    bool Read(const nlohmann::json& j, const std::string& where, Profile& p) {
        if (!j.is_object()) return Warn(where + " is no object; ignored");
        const auto id = j.find("id");
        // Compared as long long before the cast to int below, so a huge number can't wrap round
        // into a valid id.
        if (id == j.end() || !id->is_number_integer() || id->get<long long>() < FIRST_ID || id->get<long long>() > MAX_ID)
            return Warn(where + ".id is " + (id == j.end() ? std::string("missing") : id->dump()) + ", not an id from " +
                        std::to_string(FIRST_ID) + " to " + std::to_string(MAX_ID) + "; ignored");
        p.id = static_cast<int>(id->get<long long>());
        const auto picture = j.find("picture");
        if (picture != j.end() && picture->is_string() && IsPictureKey(picture->get<std::string>())) {
            p.picture = picture->get<std::string>();
        } else {
            // The child stays: a picture is easily chosen again, their progress is not.
            Warn(where + ".picture is " + (picture == j.end() ? std::string("missing") : picture->dump()) +
                 ", not a picture key; a picture is chosen anew");
        }
        const auto name = j.find("name");
        if (name != j.end()) {
            if (name->is_string()) p.name = CleanName(name->get<std::string>());
            else Warn(where + ".name is " + name->dump() + ", not a text; ignored");
        }
        return true;
    }

private:
    // Returns false so that Read can warn and refuse an entry in one statement; for a bad picture
    // or name the result is ignored and the entry stays.
    bool Warn(const std::string& text) {
        warnings_.push_back(text);
        return false;
    }
    std::vector<std::string>& warnings_;
};

// Children without a usable picture get one no other child has.
void MendPictures(List& list) {
    // Runs after every entry is read, so a mended child can't take a picture that a later entry
    // holds. Each choice is stored before the next is made, which keeps two mended children apart.
    for (Profile& p : list.profiles)
        if (p.picture.empty()) p.picture = FreePicture(list);
}

}  // namespace

bool IsPictureKey(std::string_view key) {
    // The test of the first character also rules out a leading '-'. "animal-fox" passes; "animal"
    // fails for want of a '-', and "animal--fox" for a doubled one.
    if (key.empty() || key.size() > MAX_PICTURE_KEY_BYTES || key.front() < 'a' || key.front() > 'z') return false;
    bool joined = false;
    for (size_t i = 0; i < key.size(); ++i) {
        if (key[i] == '-') {
            if (i + 1 == key.size() || key[i + 1] == '-') return false;
            joined = true;
        } else if (!IsWordChar(key[i])) {
            return false;
        }
    }
    return joined;
}

std::string CleanName(std::string_view name) {
    std::string out;
    int characters = 0;
    // The limit counts characters, not bytes, so a kept name can take up to four times
    // MAX_NAME_CHARACTERS bytes.
    for (size_t i = 0; i < name.size() && characters < MAX_NAME_CHARACTERS;) {
        const size_t n = Utf8Length(name, i);
        if (n == 0) {
            // Skips a single byte, not a whole sequence, so a valid character right after a broken
            // byte is still found.
            ++i;
            continue;
        }
        const auto c = static_cast<unsigned char>(name[i]);
        if (n > 1 || (c >= 0x20 && c != 0x7F)) {
            // Leading spaces are not kept at all; trailing ones are trimmed below.
            if (!(out.empty() && c == ' ')) {
                out.append(name.substr(i, n));
                ++characters;
            }
        }
        i += n;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

int IndexOf(const List& list, int id) {
    for (size_t i = 0; i < list.profiles.size(); ++i)
        if (list.profiles[i].id == id) return static_cast<int>(i);
    return -1;
}

std::string FreePicture(const List& list) {
    for (const char* key : PICTURES) {
        const bool taken = std::any_of(list.profiles.begin(), list.profiles.end(), [&](const Profile& p) { return p.picture == key; });
        if (!taken) return key;
    }
    return PICTURES[0];
}

std::string ParseList(const std::string& text, List& out, std::vector<std::string>& warnings) {
    // Emptied first, and filled only at the very end from a local list, so an early return never
    // leaves half a list behind.
    out = List{};
    nlohmann::json j;
    std::string problem = bs::ParseJsonText(text, j);
    if (problem.empty() && !j.is_object()) problem = "it does not hold a JSON object";
    // The earlier checks come first because indexing a JSON value that is no object by a key
    // throws.
    if (problem.empty() && (!j.contains("profiles") || !j["profiles"].is_array())) problem = "\"profiles\" is no list";
    if (!problem.empty()) return problem;
    ProfileReader reader(warnings);
    List list;
    const nlohmann::json& entries = j["profiles"];
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string where = "profiles[" + std::to_string(i) + "]";
        Profile p;
        if (!reader.Read(entries[i], where, p)) continue;
        // The first entry with an id wins. This comes before the size check, so a repeated id is
        // reported as such even when the list is full.
        if (IndexOf(list, p.id) >= 0) {
            warnings.push_back(where + " has the id " + std::to_string(p.id) + " of an earlier child; ignored");
            continue;
        }
        if (static_cast<int>(list.profiles.size()) == MAX_PROFILES) {
            warnings.push_back(where + " is one child more than " + std::to_string(MAX_PROFILES) + "; ignored");
            continue;
        }
        list.profiles.push_back(std::move(p));
    }
    // An empty list counts as a failure because the store takes the first profile without asking
    // whether there is one.
    if (list.profiles.empty()) return "it lists no child";
    MendPictures(list);
    // With ids 1 and 4 this ends at 5: a stored nextId of 3 is replaced by 5, a stored 9 is kept.
    // MAX_ID + 1 is accepted as well and means that the ids are used up, as Add then refuses.
    int above = FIRST_ID + 1;
    for (const Profile& p : list.profiles) above = std::max(above, p.id + 1);
    const auto next = j.find("nextId");
    if (next != j.end() && next->is_number_integer() && next->get<long long>() >= above && next->get<long long>() <= MAX_ID + 1) {
        list.nextId = static_cast<int>(next->get<long long>());
    } else {
        // Above every id the file shows: an id removed later than the highest may be given again,
        // but its progress file went with it.
        if (next != j.end()) warnings.push_back("nextId is " + next->dump() + ", not above every child's id; " + std::to_string(above) + " is used");
        list.nextId = above;
    }
    out = std::move(list);
    return "";
}

std::string SerialiseList(const List& list) {
    nlohmann::json profiles = nlohmann::json::array();
    for (const Profile& p : list.profiles) {
        nlohmann::json o = {{"id", p.id}, {"picture", p.picture}};
        // A missing name reads back as "", so leaving it out loses nothing.
        if (!p.name.empty()) o["name"] = p.name;
        profiles.push_back(std::move(o));
    }
    // In the dump below, the replace handler puts a substitute character for invalid UTF-8, where
    // the default handler would throw.
    const nlohmann::json j = {{"version", 1}, {"nextId", list.nextId}, {"profiles", std::move(profiles)}};
    // The names are the parents' own words: kept as they were typed, not as \u escapes.
    return j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace Profiles
