# Debian's hardening flags (what dpkg-buildflags gives with hardening=+all) for the
# optimised builds on Linux: stack protector, fortified C library calls, format-string
# checks, position-independent executables, read-only relocations bound at start.
# Left out of the sanitizer build (whose run-time checks cover the same ground and
# reject _FORTIFY_SOURCE), the browser edition and other systems' compilers.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT EMSCRIPTEN AND NOT ZABEL_SANITIZE
   AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security -Wdate-time
                      "$<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>")
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
