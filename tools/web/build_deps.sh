#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL_image, SDL_ttf, SDL_mixer, FreeType,
# HarfBuzz, libpng, zlib, Ogg, Vorbis, Opus, opusfile, pugixml, LZ4, ICU's common part and a cut ICU
# data file) with Debian's emcc, from Debian's own source packages: Emscripten's ports would
# download from the internet, which a build machine here can't reach.
#
#   tools/web/build_deps.sh            prints the folder that holds include/, lib/ and share/
#
# The result is kept in a cache folder named by the source packages' versions, emcc's version
# and this script's own text, so a second run (or another checkout) reuses it and any change
# builds afresh. BRAINSPROUTS_WEB_DEPS_CACHE sets the cache's parent folder.
#
# Only what the game calls is compiled, file by file where a library's own build system would
# spend longer configuring than compiling: on two cores the whole set takes a few minutes.
set -euo pipefail

HERE="$(cd "$(dirname "$0")" && pwd)"
SOURCES=(libsdl2 zlib libpng1.6 freetype harfbuzz libsdl2-ttf libsdl2-image libogg libvorbis
         opus opusfile libsdl2-mixer pugixml lz4 icu)
JOBS="$(nproc)"
CACHE_ROOT="${BRAINSPROUTS_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brainsprouts/web-deps}"

log() { echo "info: web deps: $*" >&2; }

source_versions() {
    for p in "${SOURCES[@]}"; do
        local v
        v="$(apt-cache showsrc "$p" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1)"
        if [ -z "$v" ]; then
            echo "error: no Debian source package $p (is a deb-src line there? tools/install-deps.sh adds it)" >&2
            exit 1
        fi
        echo "$p=$v"
    done
}

VERSIONS="$(source_versions)"
KEY="$( { echo "$VERSIONS"; dpkg-query -W nlohmann-json3-dev; emcc --version | head -1; cat "$0" "$HERE/icu_data_items.txt"; } | sha256sum | cut -c1-16)"
OUT="$CACHE_ROOT/$KEY"
if [ -f "$OUT/complete" ]; then
    log "reusing $OUT"
    echo "$OUT"
    exit 0
fi

WORK="$(mktemp -d "${TMPDIR:-/tmp}/brainsprouts-web-deps.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
PREFIX="$WORK/prefix"
mkdir -p "$PREFIX/include" "$PREFIX/lib" "$PREFIX/share"
START=$SECONDS

log "unpacking Debian sources into $WORK"
(cd "$WORK" && apt-get source -qq "${SOURCES[@]}" >/dev/null 2>"$WORK/apt-source.log") || {
    cat "$WORK/apt-source.log" >&2
    exit 1
}
src() { find "$WORK" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

CFLAGS_COMMON=(-O2)

# compile NAME FLAGS... -- FILES...: every file compiled on its own core, then one archive.
compile() {
    local name="$1"
    shift
    local flags=()
    while [ "$1" != "--" ]; do flags+=("$1"); shift; done
    shift
    local objdir="$WORK/obj/$name"
    mkdir -p "$objdir"
    printf '%s\n' "$@" | xargs -P "$JOBS" -I{} sh -c '
        f="$1"; shift; o="$0/$(echo "$f" | tr / _).o"
        case "$f" in *.cc|*.cpp) c=em++ ;; *) c=emcc ;; esac
        exec $c "$@" -c "$f" -o "$o"' "$objdir" {} "${CFLAGS_COMMON[@]}" "${flags[@]}"
    rm -f "$PREFIX/lib/lib$name.a"
    emar rcs "$PREFIX/lib/lib$name.a" "$objdir"/*.o
    log "$name: $(find "$objdir" -name '*.o' | wc -l) files ($((SECONDS - START)) s so far)"
}

build_zlib() {
    local s; s="$(src zlib)"
    # zlib's CMake build fails on Debian's tarball; its fifteen files need no configuration.
    compile z -DHAVE_UNISTD_H -- "$s"/*.c
    cp "$s/zlib.h" "$s/zconf.h" "$PREFIX/include/"
}

build_png() {
    local s; s="$(src libpng1.6)"
    cp "$s/scripts/pnglibconf.h.prebuilt" "$PREFIX/include/pnglibconf.h"
    compile png -I"$PREFIX/include" -DPNG_ARM_NEON_OPT=0 -- \
        "$s"/{png,pngerror,pngget,pngmem,pngpread,pngread,pngrio,pngrtran,pngrutil,pngset,pngtrans,pngwio,pngwrite,pngwtran,pngwutil}.c
    cp "$s/png.h" "$s/pngconf.h" "$PREFIX/include/"
}

build_freetype() {
    local s; s="$(src freetype)"
    # The modules the game's fonts need: TrueType and CFF outlines (Noto CJK is CFF), the SFNT
    # tables, the smooth rasteriser and the auto-hinter that light hinting uses. The list is
    # FreeType's own module file, cut down.
    mkdir -p "$WORK/ftconfig/freetype/config"
    cat > "$WORK/ftconfig/freetype/config/ftmodule.h" <<'EOF'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Driver_ClassRec, cff_driver_class )
FT_USE_MODULE( FT_Module_Class, psaux_module_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, pshinter_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
EOF
    compile freetype -DFT2_BUILD_LIBRARY -DFT_CONFIG_MODULES_H='<freetype/config/ftmodule.h>' \
        -DFT_CONFIG_OPTION_SYSTEM_ZLIB -I"$WORK/ftconfig" -I"$s/include" -I"$PREFIX/include" -- \
        "$s"/src/base/{ftbase,ftinit,ftsystem,ftdebug,ftbitmap,ftglyph,ftmm,ftsynth,ftstroke}.c \
        "$s"/src/{autofit/autofit,truetype/truetype,cff/cff,psaux/psaux,psnames/psnames,pshinter/pshinter,sfnt/sfnt,smooth/smooth,gzip/ftgzip}.c
    cp -r "$s/include/." "$PREFIX/include/freetype2/"
    cp "$WORK/ftconfig/freetype/config/ftmodule.h" "$PREFIX/include/freetype2/freetype/config/"
}

build_harfbuzz() {
    local s; s="$(src harfbuzz)"
    # HarfBuzz's single-file build, with FreeType for the fonts SDL_ttf opens.
    compile harfbuzz -DHAVE_FREETYPE=1 -DHB_NO_MT -I"$PREFIX/include/freetype2" -fno-rtti -- "$s/src/harfbuzz.cc"
    mkdir -p "$PREFIX/include/harfbuzz"
    cp "$s"/src/hb.h "$s"/src/hb-*.h "$PREFIX/include/harfbuzz/"
}

build_sdl() {
    local s; s="$(src libsdl2)"
    # SDL's own configuration for Emscripten (include/SDL_config_emscripten.h, which SDL_config.h
    # picks there) and the sources it names: SDL's CMake spends minutes in compiler checks that
    # this configuration already answers. The drivers are the browser's (video, audio, events,
    # files) and SDL's dummy and software pieces; no threads.
    local files=()
    # The patterns are SDL's own folders, expanded there.
    for f in $(cd "$s" && ls src/*.c src/atomic/*.c src/audio/*.c src/audio/{dummy,disk,emscripten}/*.c src/cpuinfo/*.c \
             src/dynapi/*.c src/events/*.c src/file/SDL_rwops.c src/filesystem/emscripten/*.c \
             src/haptic/SDL_haptic.c src/haptic/dummy/*.c src/hidapi/SDL_hidapi.c \
             src/joystick/{SDL_gamecontroller,SDL_joystick,controller_type}.c src/joystick/{emscripten,virtual}/*.c \
             src/libm/*.c src/loadso/dlopen/*.c src/locale/SDL_locale.c src/locale/emscripten/*.c \
             src/misc/SDL_url.c src/misc/emscripten/*.c src/power/SDL_power.c src/power/emscripten/*.c \
             src/render/{SDL_render,SDL_yuv_sw}.c src/render/software/*.c src/render/opengles2/*.c \
             src/sensor/SDL_sensor.c src/sensor/dummy/*.c src/stdlib/*.c src/thread/SDL_thread.c \
             src/thread/generic/*.c src/timer/SDL_timer.c src/timer/unix/*.c src/video/*.c \
             src/video/yuv2rgb/*.c src/video/{dummy,emscripten}/*.c); do
        files+=("$s/$f")
    done
    compile SDL2 -I"$s/include" -idirafter "$s/src/video/khronos" -fno-strict-aliasing -Wno-everything -- "${files[@]}"
    mkdir -p "$PREFIX/include/SDL2"
    cp "$s"/include/*.h "$PREFIX/include/SDL2/"
}

SDL_INCLUDE=(-I"$PREFIX/include/SDL2" -I"$PREFIX/include")

build_sdl_ttf() {
    local s; s="$(src libsdl2-ttf)"
    compile SDL2_ttf -DTTF_USE_HARFBUZZ=1 "${SDL_INCLUDE[@]}" -I"$PREFIX/include/freetype2" \
        -I"$PREFIX/include/harfbuzz" -- "$s/SDL_ttf.c"
    cp "$s/SDL_ttf.h" "$PREFIX/include/SDL2/"
}

build_sdl_image() {
    local s; s="$(src libsdl2-image)"
    # PNG through libpng (pictures are also written as PNG), SVG through the bundled nanosvg.
    compile SDL2_image -DLOAD_PNG -DLOAD_SVG -DSDL_IMAGE_SAVE_PNG=1 -DSDL_IMAGE_USE_COMMON_BACKEND \
        "${SDL_INCLUDE[@]}" -- "$s"/IMG.c "$s"/IMG_png.c "$s"/IMG_svg.c "$s"/IMG_stb.c \
        "$s"/IMG_{avif,bmp,gif,jpg,jxl,lbm,pcx,pnm,qoi,tga,tif,webp,xcf,xpm,xv,xxx}.c
    cp "$s/SDL_image.h" "$PREFIX/include/SDL2/"
}

build_ogg_vorbis() {
    local s; s="$(src libogg)"
    mkdir -p "$PREFIX/include/ogg"
    sed -e 's/@INCLUDE_INTTYPES_H@/1/;s/@INCLUDE_STDINT_H@/1/;s/@INCLUDE_SYS_TYPES_H@/1/' \
        -e 's/@SIZE16@/int16_t/;s/@USIZE16@/uint16_t/;s/@SIZE32@/int32_t/;s/@USIZE32@/uint32_t/' \
        -e 's/@SIZE64@/int64_t/;s/@USIZE64@/uint64_t/' "$s/include/ogg/config_types.h.in" > "$PREFIX/include/ogg/config_types.h"
    cp "$s/include/ogg/ogg.h" "$s/include/ogg/os_types.h" "$PREFIX/include/ogg/"
    compile ogg -I"$PREFIX/include" -- "$s/src/bitwise.c" "$s/src/framing.c"
    s="$(src libvorbis)"
    compile vorbis -I"$PREFIX/include" -I"$s/include" -I"$s/lib" -Wno-everything -- \
        "$s"/lib/{analysis,bitrate,block,codebook,envelope,floor0,floor1,info,lookup,lpc,lsp,mapping0,mdct,psy,registry,res0,sharedbook,smallft,synthesis,vorbisfile,window}.c
    cp -r "$s/include/vorbis" "$PREFIX/include/"
}

mk_list() {  # the sources a makefile fragment of Opus lists under one variable
    sed -n "/^$2 =/,/^\$/p" "$1" | grep -o '[a-z_A-Z0-9/]*\.c' || true
}

build_opus() {
    local s; s="$(src opus)"
    local files=()
    for f in $(mk_list "$s/opus_sources.mk" OPUS_SOURCES) $(mk_list "$s/opus_sources.mk" OPUS_SOURCES_FLOAT) \
             $(mk_list "$s/celt_sources.mk" CELT_SOURCES) $(mk_list "$s/silk_sources.mk" SILK_SOURCES) \
             $(mk_list "$s/silk_sources.mk" SILK_SOURCES_FLOAT); do
        files+=("$s/$f")
    done
    compile opus -DOPUS_BUILD -DUSE_ALLOCA -DHAVE_LRINTF -DHAVE_LRINT -DFLOAT_APPROX \
        -I"$s/include" -I"$s/celt" -I"$s/silk" -I"$s/silk/float" -- "${files[@]}"
    mkdir -p "$PREFIX/include/opus"
    cp "$s"/include/*.h "$PREFIX/include/opus/"
    s="$(src opusfile)"
    compile opusfile -DOP_DISABLE_HTTP -DOP_HAVE_LRINTF -I"$PREFIX/include" -I"$PREFIX/include/opus" -I"$s/include" -- \
        "$s"/src/{info,internal,opusfile,stream}.c
    cp "$s/include/opusfile.h" "$PREFIX/include/opus/"
}

build_sdl_mixer() {
    local s; s="$(src libsdl2-mixer)"
    # Ogg Vorbis music and Ogg Opus voices, WAV effects; linked in, never opened at run time.
    compile SDL2_mixer -DMUSIC_WAV -DMUSIC_OGG -DMUSIC_OPUS "${SDL_INCLUDE[@]}" -I"$PREFIX/include/opus" \
        -I"$s/src" -I"$s/src/codecs" -I"$s/include" -- \
        "$s"/src/{mixer,music,utils,effect_position,effects_internal,effect_stereoreverse}.c \
        "$s"/src/codecs/{music_wav,music_ogg,music_opus,load_aiff,load_voc,mp3utils}.c
    cp "$s/include/SDL_mixer.h" "$PREFIX/include/SDL2/"
}

build_pugixml() {
    local s; s="$(src pugixml)"
    # The game catches a parser's exceptions, so this one is built with them (JavaScript based).
    compile pugixml -fexceptions -- "$s/src/pugixml.cpp"
    cp "$s/src/pugixml.hpp" "$s/src/pugiconfig.hpp" "$PREFIX/include/"
}

build_lz4() {
    local s; s="$(src lz4)"
    # The block format only (the picture cache's rasters).
    compile lz4 -- "$s/lib/lz4.c"
    cp "$s/lib/lz4.h" "$PREFIX/include/"
}

build_icu() {
    local s; s="$(src icu)/source"
    # The common library only (line and word breaking need nothing else), with the stub data
    # library: the data comes from a file in the bundle, cut to the break iterators.
    compile icuuc -DU_COMMON_IMPLEMENTATION -DU_STATIC_IMPLEMENTATION -DU_ENABLE_DYLOAD=0 \
        -DU_HAVE_MMAP=0 -DUCONFIG_NO_LEGACY_CONVERSION=1 -I"$s/common" -- "$s"/common/*.cpp
    compile icudata -DU_STATIC_IMPLEMENTATION -I"$s/common" -- "$s/stubdata/stubdata.cpp"
    cp -r "$s/common/unicode" "$PREFIX/include/"
    local dat="$s/data/in/icudt72l.dat"
    mkdir -p "$WORK/icu-items" "$PREFIX/share/icu"
    local items="$WORK/icu-items.txt"
    icupkg -l "$dat" | grep -xf <(grep -v '^#' "$HERE/icu_data_items.txt") > "$items"
    (cd "$WORK/icu-items" && icupkg -x "$items" -d . "$dat" >/dev/null)
    icupkg --ignore-deps -a "$items" -s "$WORK/icu-items" new "$PREFIX/share/icu/icudt72l.dat" >/dev/null
    log "ICU data: $(wc -l < "$items") items, $(du -k "$PREFIX/share/icu/icudt72l.dat" | cut -f1) KB"
}

copy_json() {
    # Header-only: the host's Debian package serves the browser build as it is.
    cp -r /usr/include/nlohmann "$PREFIX/include/"
}

copy_json
build_zlib
build_png
build_freetype
build_harfbuzz
build_sdl
build_sdl_ttf
build_sdl_image
build_ogg_vorbis
build_opus
build_sdl_mixer
build_pugixml
build_lz4
build_icu

echo "$VERSIONS" > "$PREFIX/versions.txt"
mkdir -p "$CACHE_ROOT"
rm -rf "$OUT.partial"
mv "$PREFIX" "$OUT.partial"
touch "$OUT.partial/complete"
rm -rf "$OUT"
mv "$OUT.partial" "$OUT"
log "built in $((SECONDS - START)) s: $OUT"
echo "$OUT"
