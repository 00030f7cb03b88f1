// First on the include path of the files that must build without the JSON library: a field
// table and its loading reach content files through engine/core/content_value.h, so including
// the library from there is a fault.
#error "the JSON library was included from a file that must compile without it"
