// The children who share this device: up to six, each with a picture a child knows as their own
// and an optional name that only the parents' page shows, and which of them is playing now.
// Everything a child achieves follows them: the progress store is routed to the file of the
// child playing (stars, best times, the chart of the last days), and per-child settings (the
// difficulty chosen, and any other) are preference keys made with KeyFor.
//
// The list lives in "profiles.json" beside the first child's progress file. Every change is one
// read-change-write of that file under the data folder's lock, on the calling thread (a change
// is a grown-up's tap on the parents' page, rare): two games on one folder never lose each
// other's children. The file is written atomically; a damaged one is kept aside with one line in
// the log, and the list is made again from the progress files in the folder, so no child's
// progress is lost with it. A missing file is one child: the progress of a game from before
// profiles simply is the first child's.
//
// Picture keys are "<kind>-<name>" in lower-case ASCII: "animal-fox", "sprout-green". A key
// names the texture "profiles/<key>", that is content/textures/profiles/<key>.svg; a key whose
// texture is not there yet is drawn as a placeholder by PictureTexture's callers.
//
// Ids: FIRST_ID for the first child, then counting up; an id is never given again after its
// child is removed (the file keeps the next id), so a child's id is a stable key for anything
// kept per child, here or elsewhere.
//
// Before Open() there is one child, kept in memory only, and the progress store is not touched
// (tests that play rounds without files).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/profile_list.h"
#include "framework/progress_table.h"

namespace Profiles {

// The texture name of a picture key ("profiles/animal-fox").
std::string PictureTexture(std::string_view pictureKey);

// Reads the list kept beside `firstProgressFile` (the progress file of a game from before
// profiles, e.g. DATA/progress.json) and opens the progress store on the first child's file.
// An empty path keeps the list in memory and leaves the progress store alone.
void Open(const std::string& firstProgressFile);
// Forgets the list (one child again, in memory); the progress store is left as it is.
void Close();
// Reads the file again: another game on the folder may have changed it. The child playing stays
// selected unless it was removed (then the first child is). Cheap: call it when a screen that
// shows the list opens, never per frame.
void Reload();

// The list, in the order the children were added. Never empty. What All and Find hand out
// stands until the next change or Reload, which take in the list anew: find the child again
// after one.
const std::vector<Profile>& All();
int Count();
// nullptr when no child has that id.
const Profile* Find(int id);

// Changes, each written at once. Add returns the new child's id, or 0 when there are
// MAX_PROFILES already or the file can't be written (nothing changes then). An empty picture
// takes the first of PICTURES no other child has. Rename with "" clears the name.
int Add(std::string_view pictureKey = "", std::string_view name = "");
bool Rename(int id, std::string_view name);
// False for a string that is no picture key (IsPictureKey), or an unknown id.
bool SetPicture(int id, std::string_view pictureKey);
// Removes the child, their progress file and their per-child preference keys (those named in
// PER_CHILD_KEYS of profiles.cpp: a setting kept per child adds its base there). The last
// child can't be removed. Removing the child playing selects the first of the others.
bool Remove(int id);

// The child playing now: the first child until another is selected. For the run only: with
// two or more children the start screen asks again at every start.
int CurrentId();
const Profile& Current();
// Makes `id` the child playing: the progress store moves to their file (what the previous
// child won is written first) and the run's hint at another difficulty is forgotten (it was
// the other child's). False for an unknown id.
bool Select(int id);

// Goes up by one with every change to the list or to the child playing: a screen that keeps
// something drawn from the list compares it with the value it drew for.
std::uint64_t Revision();

// Per-child keys of the preferences store: the first child keeps `base` itself (what a game
// from before profiles stored), every other child `base` + "_" + id.
std::string KeyFor(std::string_view base, int id);
std::string CurrentKey(std::string_view base);
// The difficulty the child playing chose last, 0 to 3 (the selection screen's tab); 0 for a
// value outside them.
inline constexpr const char* DIFFICULTY_KEY = "minigames_difficulty";
int Difficulty();
void SetDifficulty(int difficulty);

// Where a child's progress is kept ("" before Open).
std::string ProgressPath(int id);
// A child's progress as the file holds it, everything the game playing has won included (it is
// written first when it is the child playing). Reads a file: call it when a page opens.
Progress::Table ProgressOf(int id);

}  // namespace Profiles
