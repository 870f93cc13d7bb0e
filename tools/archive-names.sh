# Name helpers shared by PKZIP and PKUNZIP (sourced, not run).
#
# The board's files come from DOS, where names are matched without regard
# to case, so an existing file is found under any case of its name.

# find_name DIR NAME: prints the path of the entry of DIR that is NAME, or
# the one whose name matches NAME without regard to case when there is no
# exact one; DIR/NAME when neither is there. The path always begins with
# DIR, so zip and unzip never take it for an option.
find_name() {
  if [ -e "$1/$2" ] || [ -L "$1/$2" ]; then
    printf '%s\n' "$1/$2"
    return
  fi
  # ENVIRON, not -v: awk would read backslashes in the name as escapes.
  found=$(ls -A -- "$1" 2>/dev/null |
    WANT=$2 awk 'BEGIN { w = toupper(ENVIRON["WANT"]) }
                 toupper($0) == w { print; exit }')
  if [ -n "$found" ] && { [ -e "$1/$found" ] || [ -L "$1/$found" ]; }; then
    printf '%s\n' "$1/$found"
  else
    printf '%s\n' "$1/$2"
  fi
}

# parent_of PATH: the directory part of PATH ("." for a bare name).
parent_of() {
  case $1 in
    /*/*) printf '%s\n' "${1%/*}" ;;
    /*) printf '/\n' ;;
    */*) printf '%s\n' "${1%/*}" ;;
    *) printf '.\n' ;;
  esac
}
