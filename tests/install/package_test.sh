#!/usr/bin/env bash
# package_test.sh BUILD_DIR SOURCE_DIR: makes the Debian package from the build and checks
# it as a user meets it: lintian, the AppStream and desktop-entry validators; installed with
# apt-get into a clean state, its guides where --help and the manual pages say; the program
# started from /usr/bin/zelvo under Xvfb by an ordinary user with a fresh home opens its main
# window on the packaged demo library; an update applied by zelvo-pack to the user's copy is
# what the program opens next, while the packaged file stays as it was; zelvo-pack songbook
# finds the library as the program does; root's zelvo-pack updates the packaged file in
# place; purged, nothing of the package is left. Needs root (skipped with 77 otherwise).
set -euo pipefail
build=$1
source=$2
. "$source/tests/support/virtual_display.sh"
if [[ $(id -u) -ne 0 ]]; then
  echo "SKIP: installing the package needs root"
  exit 77
fi
for tool in cpack lintian appstreamcli desktop-file-validate dpkg-shlibdeps xwininfo Xvfb setpriv man; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
chmod 755 "$work"
installed=
program_pid=
xvfb_pid=
cleanup() {
  [[ -z $program_pid ]] || kill "$program_pid" 2>/dev/null || true
  [[ -z $xvfb_pid ]] || kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  [[ -z $installed ]] || apt-get purge -y -qq zelvo >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
started=$(date +%s%N)
step() { echo "[$(( ($(date +%s%N) - started) / 1000000 )) ms] $*"; }

step "making the package"
cpack --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail cpack; }
deb=$work/cpack/zelvo_2.1_$(dpkg --print-architecture).deb
[[ -f $deb ]] || fail "no $(basename "$deb") in: $(ls "$work/cpack")"
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *qt6-wayland* && $depends == *libqt6widgets6* ]] || fail "Depends: $depends"

step "lintian"
lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log" >&2; fail "lintian reports errors or warnings"; }
cat "$work/lintian.log"

step "AppStream metadata and desktop entry"
dpkg-deb -x "$deb" "$work/unpacked"
appstreamcli validate --no-net "$work/unpacked/usr/share/metainfo/example.zelvo.Zelvo.metainfo.xml"
desktop-file-validate "$work/unpacked/usr/share/applications/zelvo.desktop"

step "installing into a clean state"
if dpkg -s zelvo >/dev/null 2>&1; then apt-get purge -y -qq zelvo >/dev/null; fi
[[ ! -e /usr/share/zelvo && ! -e /usr/bin/zelvo ]] || fail "a Zelvo is installed without its package"
installed=yes
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 "$deb" \
  >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt-get install"; }
mapfile -t package_files < <(dpkg -L zelvo)
packaged=/usr/share/zelvo/zelvo.dat
cmp -s "$packaged" "$work/unpacked$packaged" || fail "$packaged is not the packaged library"

step "manual pages and completion"
for page in zelvo zelvo-pack; do
  warnings=$(MANWIDTH=80 man --warnings "$page" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "man $page: $warnings"
done
[[ -f /usr/share/bash-completion/completions/zelvo-pack ]] || fail "no bash completion"

step "the guides"
zcat /usr/share/doc/zelvo/README.md.gz | grep -q '^### Where the library is found' || fail "no user's guide"
# Every file of the documentation that zelvo-pack --help names is installed.
named=$(zelvo-pack --help | grep -o '/usr/share/doc/[^ )]*' | sort -u)
[[ -n $named ]] || fail "zelvo-pack --help names no installed documentation"
for file in $named; do
  [[ -f $file ]] || fail "zelvo-pack --help names $file, which is not installed"
done
zcat /usr/share/doc/zelvo/library-source.md.gz | grep -q 'build-library' || fail "no guide to a library's source folder"

# An ordinary user with a fresh home; the X server lets any local client in.
home=$work/home
mkdir -p "$home/.config/zelvo"
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Vantrel\\Zelvo v2.1]\n"CheckNewVersion"=dword:00000000\n' \
  >"$home/.config/zelvo/settings.reg"
chown -R nobody:nogroup "$home"
user=(setpriv --reuid=nobody --regid=nogroup --clear-groups env -i HOME="$home" PATH=/usr/bin:/bin)
as_user() { "${user[@]}" "$@"; }
start_virtual_display "$work" -ac || fail "Xvfb did not start"
xvfb_pid=$VIRTUAL_DISPLAY_PID

# True when a window titled $1 is on the screen.
shown() { xwininfo -name "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# Starts /usr/bin/zelvo as the user, waits until its main window is on the screen, checks that
# it opened the library $1, and closes it.
run_program_on() {
  # Not through a function, which would run in a subshell of its own: $! is the program.
  "${user[@]}" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb /usr/bin/zelvo -nologo >"$work/program.log" 2>&1 &
  program_pid=$!
  until shown 'Зельво v2.1'; do
    if ! kill -0 "$program_pid" 2>/dev/null; then
      cat "$work/program.log" >&2
      fail "the program ended without showing its main window"
    fi
    if shown 'Ошибка!'; then fail "the program shows an error"; fi
    sleep 0.2
  done
  local opened
  opened=$(find "/proc/$program_pid/fd" -type l -lname "*zelvo.dat" -printf '%l\n' | sort -u)
  [[ $opened == "$1" ]] || fail "the program opened '$opened', not $1"
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  program_pid=
}

step "the installed program on the packaged library"
run_program_on "$packaged"

step "zelvo-pack songbook on the library the program opens, as the README shows"
as_user zelvo-pack songbook "$home/pushkin.pdf" --artist "Александр Пушкин" --paper A5 >"$work/songbook.log" 2>&1 ||
  { cat "$work/songbook.log" >&2; fail "no songbook of the packaged library"; }
as_user zelvo-pack songbook - --phrase "мороз и солнце" >"$work/found.pdf" 2>"$work/songbook.log" ||
  { cat "$work/songbook.log" >&2; fail "no songbook on standard output"; }
[[ $(head -c 5 "$home/pushkin.pdf") == %PDF- && $(head -c 5 "$work/found.pdf") == %PDF- ]] || fail "the songbooks are no PDF files"

step "an update applied to the user's copy"
cp -r "$source/demo" "$work/source"
printf '[title]\nБесы\n[/title]\n[info]\nСлова: А. С. Пушкин\n[/info]\n\nМчатся тучи, вьются тучи;\n' >"$work/source/artists/Александр Пушкин/Неизвестный/Бесы.txt"
{ zelvo-pack build-library "$work/source" "$work/new.dat" &&
  zelvo-pack build-update "$packaged" "$work/new.dat" "$work/u.udt" --date 2026-12-13; } >"$work/make-update.log" 2>&1 ||
  { cat "$work/make-update.log" >&2; fail "the update file could not be made"; }
chmod 644 "$work/u.udt"
copy=$home/.local/share/zelvo/zelvo.dat
as_user mkdir -p "$(dirname "$copy")"
as_user cp "$packaged" "$copy"
as_user zelvo-pack apply-update "$copy" "$work/u.udt" 2>"$work/apply.log" || { cat "$work/apply.log" >&2; fail "apply-update"; }
as_user zelvo-pack search "$copy" --title Бесы | grep -q Бесы || fail "the update is not in the user's copy"
cmp -s "$packaged" "$work/unpacked$packaged" || fail "the packaged library changed"
run_program_on "$copy"

step "root's zelvo-pack updates the packaged library in place"
zelvo-pack apply-update "$packaged" "$work/u.udt" 2>"$work/apply.log" || { cat "$work/apply.log" >&2; fail "apply-update as root"; }
zelvo-pack search "$packaged" --title Бесы | grep -q Бесы || fail "the update is not in $packaged"
[[ $(stat -c '%U %G %a' "$packaged") == "root root 644" ]] || fail "$packaged is now $(stat -c '%U %G %a' "$packaged")"

step "purging"
apt-get purge -y -qq zelvo >/dev/null
installed=
for file in "${package_files[@]}"; do
  [[ -d $file && ! -L $file ]] && continue
  [[ ! -e $file && ! -L $file ]] || fail "$file is left after the purge"
done
[[ ! -e /usr/share/zelvo ]] || fail "/usr/share/zelvo is left: $(ls -A /usr/share/zelvo)"
[[ -f $copy ]] || fail "the user's copy in the home folder is gone"
step "done"
