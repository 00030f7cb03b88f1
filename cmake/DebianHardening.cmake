# A Release build takes Debian's hardening flags, as Debian builds its own packages: fortified
# libc calls, a stack protector, format-string checks, and a relocation table made read-only
# once the binary is linked and loaded (relro, now). They come from dpkg-buildflags, so that
# they follow the distribution's choice; only the hardening flags are taken, and the build
# type's optimisation and debugging flags stay CMake's. A sanitizer build has its own checks and
# takes none; a machine without dpkg-buildflags builds as before. The browser build takes none
# either: they are the build machine's, for its own binaries (WebAssembly has no stack guard
# symbol nor relocations to protect).
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT BRAINSPROUTS_SANITIZE AND NOT EMSCRIPTEN)
  find_program(BS_DPKG_BUILDFLAGS dpkg-buildflags)
  if(BS_DPKG_BUILDFLAGS)
    set(bs_hardening_compile)
    set(bs_hardening_link)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                              ${BS_DPKG_BUILDFLAGS} --get ${kind}
                      OUTPUT_VARIABLE bs_flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE bs_status)
      if(NOT bs_status EQUAL 0)
        continue()
      endif()
      separate_arguments(bs_flags UNIX_COMMAND "${bs_flags}")
      foreach(flag ${bs_flags})
        if(flag MATCHES "^-Wl,-z,")
          list(APPEND bs_hardening_link ${flag})
        elseif(flag MATCHES "^(-fstack-protector|-fstack-clash-protection|-fcf-protection|-D_FORTIFY_SOURCE=|-Wformat|-Werror=format-security)")
          list(APPEND bs_hardening_compile ${flag})
        endif()
      endforeach()
    endforeach()
    list(REMOVE_DUPLICATES bs_hardening_compile)
    list(REMOVE_DUPLICATES bs_hardening_link)
    add_compile_options(${bs_hardening_compile})
    add_link_options(${bs_hardening_link})
    message(STATUS "Debian hardening: ${bs_hardening_compile} ${bs_hardening_link}")
  endif()
endif()
