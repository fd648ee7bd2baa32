# The program's arguments as the program under Wine must get them: an
# argument that is a host path (absolute, or naming something that exists
# in the caller's folder) becomes its Windows path through winepath, since
# the program would take "/home/me/smpp.apb" for a switch; every other
# argument passes as it is. Sourced, not run; needs env.sh and a Wine prefix.
#   to_wine_args <caller's folder> [argument...]   sets the array wine_args
to_wine_args() {
  local base="$1" arg path
  shift
  wine_args=()
  for arg in "$@"; do
    path="$arg"
    [[ "$path" == /* ]] || path="$base/$arg"
    if [[ "$arg" == /* || -e "$path" ]]; then
      wine_args+=("$("$LANTROVE_WINE" winepath -w "$(realpath -m -- "$path")" 2>/dev/null)")
    else
      wine_args+=("$arg")
    fi
  done
}
