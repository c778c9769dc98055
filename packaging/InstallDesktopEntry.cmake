# Install-time step: writes the desktop entry with the launcher's full path in this
# prefix and installs it into share/applications. In: ZABEL_DESKTOP_TEMPLATE (the
# entry with @ZABEL_DESKTOP_EXEC@ and @ZABEL_DESKTOP_TRYEXEC@), ZABEL_DESKTOP_WORK
# (where to write it before installing).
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

configure_file("${ZABEL_DESKTOP_TEMPLATE}" "${ZABEL_DESKTOP_WORK}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE
     FILES "${ZABEL_DESKTOP_WORK}")
