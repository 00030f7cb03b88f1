# The libraries of the browser build, from the folder tools/web/build_deps.sh filled
# (BRAINSPROUTS_WEB_DEPS): imported under the names the desktop's find_package calls give, so
# the rest of the build links them the same way. All are static; the ones the desktop opens
# while it runs are linked in.
if(NOT BRAINSPROUTS_WEB_DEPS OR NOT EXISTS "${BRAINSPROUTS_WEB_DEPS}/complete")
  message(FATAL_ERROR "BRAINSPROUTS_WEB_DEPS must name the folder tools/web/build_deps.sh printed")
endif()
set(bs_web_inc "${BRAINSPROUTS_WEB_DEPS}/include")
set(bs_web_lib "${BRAINSPROUTS_WEB_DEPS}/lib")

function(bs_web_import target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${bs_web_lib}/${file}")
  set_property(TARGET ${target} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${ARGN})
endfunction()

bs_web_import(bs_web::z libz.a "${bs_web_inc}")
bs_web_import(bs_web::png libpng.a "${bs_web_inc}")
bs_web_import(bs_web::freetype libfreetype.a "${bs_web_inc}/freetype2")
bs_web_import(bs_web::harfbuzz libharfbuzz.a "${bs_web_inc}/harfbuzz")
bs_web_import(bs_web::ogg libogg.a "${bs_web_inc}")
bs_web_import(bs_web::vorbis libvorbis.a "${bs_web_inc}")
bs_web_import(bs_web::opus libopus.a "${bs_web_inc}/opus")
bs_web_import(bs_web::opusfile libopusfile.a "${bs_web_inc}/opus")
bs_web_import(SDL2::SDL2 libSDL2.a "${bs_web_inc}/SDL2" "${bs_web_inc}")
bs_web_import(SDL2_image::SDL2_image libSDL2_image.a "${bs_web_inc}/SDL2")
bs_web_import(SDL2_ttf::SDL2_ttf libSDL2_ttf.a "${bs_web_inc}/SDL2")
bs_web_import(SDL2_mixer::SDL2_mixer libSDL2_mixer.a "${bs_web_inc}/SDL2")
bs_web_import(ICU::uc libicuuc.a "${bs_web_inc}")
bs_web_import(ICU::data libicudata.a "${bs_web_inc}")
bs_web_import(pugixml::pugixml libpugixml.a "${bs_web_inc}")
bs_web_import(PkgConfig::LZ4 liblz4.a "${bs_web_inc}")
set_property(TARGET bs_web::png PROPERTY INTERFACE_LINK_LIBRARIES bs_web::z)
set_property(TARGET bs_web::freetype PROPERTY INTERFACE_LINK_LIBRARIES bs_web::z)
set_property(TARGET bs_web::harfbuzz PROPERTY INTERFACE_LINK_LIBRARIES bs_web::freetype)
set_property(TARGET bs_web::vorbis PROPERTY INTERFACE_LINK_LIBRARIES bs_web::ogg)
set_property(TARGET bs_web::opusfile PROPERTY INTERFACE_LINK_LIBRARIES bs_web::opus bs_web::ogg)
set_property(TARGET SDL2_image::SDL2_image PROPERTY INTERFACE_LINK_LIBRARIES SDL2::SDL2 bs_web::png)
set_property(TARGET SDL2_ttf::SDL2_ttf PROPERTY INTERFACE_LINK_LIBRARIES SDL2::SDL2 bs_web::harfbuzz bs_web::freetype)
set_property(TARGET SDL2_mixer::SDL2_mixer PROPERTY INTERFACE_LINK_LIBRARIES SDL2::SDL2 bs_web::vorbis bs_web::opusfile)
set_property(TARGET ICU::uc PROPERTY INTERFACE_LINK_LIBRARIES ICU::data)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_property(TARGET nlohmann_json::nlohmann_json PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${bs_web_inc}")

# CMake has no whole-archive link feature for Emscripten's linker; wasm-ld takes the GNU flags.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
