# Sourced by the install tests. validate_desktop FILE: desktop-file-validate's verdict
# on the entry. The entry follows version 1.5 of the desktop entry format for its
# SingleMainWindow key; desktop-file-utils before 0.27 (Debian 12 has 0.26) knows the
# format only up to 1.4 and calls exactly those two things errors, which are dropped
# here for such a validator only. Any other error fails.
validate_desktop() {
  local out known_old=""
  out=$(desktop-file-validate "$1" 2>&1)
  local version
  version=$(dpkg-query -W -f='${Version}' desktop-file-utils 2>/dev/null || true)
  if [ -n "$version" ] && dpkg --compare-versions "$version" lt 0.27; then
    known_old='error: value "1\.5" for key "Version" in group "Desktop Entry" is not a known version$|error: file contains key "SingleMainWindow" in group "Desktop Entry", but keys extending the format should start with "X-"$'
    out=$(printf '%s\n' "$out" | grep -vE ": ($known_old)" || true)
  fi
  [ -z "$out" ] || printf '%s\n' "$out"
  ! printf '%s\n' "$out" | grep -q 'error: '
}
