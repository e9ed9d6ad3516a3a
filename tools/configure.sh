# Sourced by the build scripts: configure_tree SOURCE BUILD [cmake options...] configures a
# build tree with Ninja where it is installed (it starts each file as soon as what it needs
# is built, where Makefiles wait for whole libraries), else with Makefiles. A tree made
# before with the other generator is configured afresh, since CMake refuses to switch.
configure_tree() {
  local source=$1 build=$2
  shift 2
  local generator="Unix Makefiles"
  if command -v ninja >/dev/null; then generator=Ninja; fi
  local cache="$build/CMakeCache.txt"
  if [ -f "$cache" ] && ! grep -qx "CMAKE_GENERATOR:INTERNAL=$generator" "$cache"; then
    rm -rf "$cache" "$build/CMakeFiles"
  fi
  ${CMAKE_WRAPPER:-} cmake -G "$generator" -S "$source" -B "$build" "$@" >/dev/null
}
