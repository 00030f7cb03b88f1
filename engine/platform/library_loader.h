// Opening a library while the game runs and filling a typed table of its functions. Each
// library the game opens this way (libcurl, SDL_image, SDL_ttf, SDL_mixer) is described as data:
// its file names, and which exported function goes into which member of its table. Opening,
// looking up and saying what is missing is written once, here, so the four can't drift apart in
// how they fail.
#pragma once

#include <future>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/workers.h"

namespace bs {

// How a library is opened and searched. The desktop asks the dynamic loader; the browser build
// has no dynamic loader and answers from a table of what is linked in.
struct LibraryLookup {
    void* (*open)(const char* soname);
    void* (*find)(void* library, const char* name);
    const char* (*error)();
};
// dlopen (one open at a time, see shared_library.h), dlsym and dlerror.
LibraryLookup DynamicLibraryLookup();

// One function of a table: the name the library exports and how its address is stored in the
// table's member.
template <class Table>
struct FunctionSlot {
    const char* name;
    void (*store)(Table& table, void* address);
};

namespace library_loader_detail {
template <class Member>
struct MemberOf;
template <class Table, class Field>
struct MemberOf<Field Table::*> {
    using table = Table;
    using field = Field;
};
}  // namespace library_loader_detail

// Slot<&MixerLibrary::Init>("Mix_Init"): the member's own type is the type the address is
// taken as, so a table entry can't be stored under the wrong signature.
template <auto Member>
constexpr auto Slot(const char* name) {
    using Of = library_loader_detail::MemberOf<decltype(Member)>;
    using Field = typename Of::field;
    static_assert(std::is_pointer_v<Field> && std::is_function_v<std::remove_pointer_t<Field>>,
                  "a slot is a member that holds a function pointer");
    return FunctionSlot<typename Of::table>{name, [](typename Of::table& table, void* address) {
                                                table.*Member = reinterpret_cast<Field>(address);
                                            }};
}

// What opening a library came to: the handle (kept for the rest of the run: its functions may
// still be called while the process exits) and, when something went wrong, one line saying what.
struct OpenedLibrary {
    void* handle = nullptr;
    std::string soname;  // the name that opened, or the names tried
    std::string error;   // empty when every function was found
};

// Opens the first of `sonames` that loads. `what` goes before the name in the error line
// ("the HTTP library "), so the line says what the player loses.
OpenedLibrary OpenFirstLibrary(std::initializer_list<const char*> sonames, const LibraryLookup& lookup,
                               std::string_view what = {});
// Looks up one function in an opened library; nullptr when it isn't there.
template <class Function>
Function FindLibraryFunction(const OpenedLibrary& library, const LibraryLookup& lookup, const char* name) {
    return reinterpret_cast<Function>(lookup.find(library.handle, name));
}
// The error line for a function a library lacks.
std::string LacksFunction(const OpenedLibrary& library, std::string_view what, const char* name);

// Opens the library and fills every slot of `table`. On error the table's members that were not
// found stay as they were; the error names the first function missing.
template <class Table, std::size_t N>
OpenedLibrary OpenLibraryTable(std::initializer_list<const char*> sonames, const FunctionSlot<Table> (&functions)[N],
                               Table& table, const LibraryLookup& lookup, std::string_view what = {}) {
    OpenedLibrary library = OpenFirstLibrary(sonames, lookup, what);
    if (!library.error.empty()) return library;
    for (const FunctionSlot<Table>& fn : functions) {
        void* address = lookup.find(library.handle, fn.name);
        if (address) fn.store(table, address);
        else if (library.error.empty()) library.error = LacksFunction(library, what, fn.name);
    }
    return library;
}

// A library opened once for the run on a worker thread, started early and waited for at every
// use. The object is meant to live for the whole process: a worker may still use the table
// while the process exits.
template <class Table>
class LibraryOnWorker {
public:
    // Starts `open` (which returns the Table) on a worker; later calls do nothing.
    template <class Open>
    void Start(Open open) {
        std::call_once(started_, [&] { library_ = StartInBackground(std::move(open)).share(); });
    }
    // The table, waiting for it; it starts to be opened now if nobody started it before.
    template <class Open>
    const Table& Wait(Open open) {
        Start(std::move(open));
        return library_.get();
    }

private:
    std::once_flag started_;
    std::shared_future<Table> library_;
};

}  // namespace bs
