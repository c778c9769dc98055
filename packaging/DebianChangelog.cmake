# Writes changelog.Debian.gz with the package's own version in its first entry
# (zabel2 (<version>-<revision>)), compressed as Debian wants it (gzip -9n: no name or
# time inside). Run as a script (cmake -P) at build time, and by CPack before it packs
# a .deb, so a revision chosen at packing time (-D CPACK_DEBIAN_PACKAGE_RELEASE=2)
# is named too. In: ZABEL_CHANGELOG (the source), ZABEL_CHANGELOG_VERSION,
# ZABEL_CHANGELOG_OUT, ZABEL_GZIP.
file(READ "${ZABEL_CHANGELOG}" text)
string(REGEX REPLACE "^zabel2 \\([^)]*\\)" "zabel2 (${ZABEL_CHANGELOG_VERSION})" text "${text}")
string(RANDOM LENGTH 12 ALPHABET 0123456789abcdef tag)
set(plain "${ZABEL_CHANGELOG_OUT}.${tag}")
file(WRITE "${plain}" "${text}")
execute_process(COMMAND "${ZABEL_GZIP}" -9n -c "${plain}" OUTPUT_FILE "${ZABEL_CHANGELOG_OUT}" RESULT_VARIABLE rc)
file(REMOVE "${plain}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${ZABEL_CHANGELOG}: ${rc}")
endif()
