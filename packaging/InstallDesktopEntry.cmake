# Install-time step: writes the desktop entry with the launcher's full path in this
# prefix and installs it into share/applications. In: ZABEL_DESKTOP_TEMPLATE (the
# entry with @ZABEL_DESKTOP_EXEC@ and @ZABEL_DESKTOP_TRYEXEC@), ZABEL_DESKTOP_WORK
# (where to write it before installing, with a suffix of this install's own).
set(launcher "${CMAKE_INSTALL_PREFIX}/bin/zabel2")

# TryExec is a plain string value: a backslash is written as two.
string(REPLACE "\\" "\\\\" ZABEL_DESKTOP_TRYEXEC "${launcher}")

# Exec is a command line. A path with characters the entry's command-line rules
# reserve is put in double quotes, inside which " ` $ and \ take a backslash; then,
# as in every string value, each backslash is written as two; % is written %%.
if(launcher MATCHES "^[A-Za-z0-9/._+,:=@-]+$")
  set(exec "${launcher}")
else()
  set(quoted "${launcher}")
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  string(REPLACE "\"" "\\\"" quoted "${quoted}")
  string(REPLACE "`" "\\`" quoted "${quoted}")
  string(REPLACE "$" "\\$" quoted "${quoted}")
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  set(exec "\"${quoted}\"")
endif()
string(REPLACE "%" "%%" ZABEL_DESKTOP_EXEC "${exec}")

# Installs from one build tree may run at once (two prefixes, or an install beside the
# release archive's staging): each writes the entry under a name of its own, so none
# installs another's Exec.
string(RANDOM LENGTH 16 ALPHABET 0123456789abcdef tag)
get_filename_component(name "${ZABEL_DESKTOP_WORK}" NAME)
set(work "${ZABEL_DESKTOP_WORK}.${tag}")
configure_file("${ZABEL_DESKTOP_TEMPLATE}" "${work}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE
     FILES "${work}" RENAME "${name}")
file(REMOVE "${work}")
