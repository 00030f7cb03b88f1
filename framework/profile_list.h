// The children of one device as a list of values, apart from where it is kept: reading it from
// the file's text, writing the text, and the checks on what a profile may hold. Pure functions,
// no state, so the store, its tests and the fuzz target share them.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace Profiles {

constexpr int MAX_PROFILES = 6;
// The first child's id: its progress and settings keep the names they had before there were
// profiles, so an update finds them where they always were.
constexpr int FIRST_ID = 1;
// Beyond this an id in the file is taken for damage (a family adds a few children, not millions).
constexpr int MAX_ID = 1000000;
// A name is for the parents' page only; a first name and a little more.
constexpr int MAX_NAME_CHARACTERS = 24;
constexpr size_t MAX_PICTURE_KEY_BYTES = 32;

// The pictures the parents' page offers, in its order; a new child gets the first one no other
// child has. Animals and sprouts of a colour, each told apart by shape as well as colour, taken
// in turns so that the first few children differ most. A file may hold a key not listed here (a
// later game's picture): it is kept, and drawn as a placeholder while there is no texture.
constexpr int NUM_PICTURES = 17;
inline constexpr std::array<const char*, NUM_PICTURES> PICTURES = {
    "sprout-green", "animal-fox",    "sprout-yellow", "animal-cat",   "sprout-blue",  "animal-frog",
    "sprout-red",   "animal-owl",    "sprout-purple", "animal-bear",  "sprout-orange", "animal-rabbit",
    "animal-lion",  "sprout-teal",   "animal-panda",  "animal-mouse", "animal-pig"};
// The first child's picture until the parents choose one.
inline constexpr const char* DEFAULT_PICTURE = PICTURES[0];

struct Profile {
    int id = 0;            // > 0, never reused after the profile is removed
    std::string picture;   // a picture key (IsPictureKey)
    std::string name;      // "" when the parents gave none
    bool operator==(const Profile&) const = default;
};

struct List {
    std::vector<Profile> profiles;  // in the order they were added; 1 to MAX_PROFILES of them
    int nextId = FIRST_ID + 1;      // the id the next child gets; above every id ever given
    bool operator==(const List&) const = default;
};

// A picture key: a kind and a name, lower-case ASCII words joined by '-' ("animal-fox",
// "sprout-green"), at most MAX_PICTURE_KEY_BYTES. It names a file, so nothing else is let in.
bool IsPictureKey(std::string_view key);
// A name as it is kept: control characters and broken UTF-8 dropped, spaces at either end
// trimmed, cut to MAX_NAME_CHARACTERS characters.
std::string CleanName(std::string_view name);

// Reads a file's text. Returns "" when it holds a list (values that are out of place are
// skipped or mended, each with a line in `warnings`), or what is wrong with it as a whole;
// `out` is then empty.
std::string ParseList(const std::string& text, List& out, std::vector<std::string>& warnings);
// The file's text of a list.
std::string SerialiseList(const List& list);

// -1 when no profile has that id.
int IndexOf(const List& list, int id);
// The first of PICTURES that no child of the list has (the first of all when every one is taken).
std::string FreePicture(const List& list);

}  // namespace Profiles
