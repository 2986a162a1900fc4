#!/usr/bin/env bash
# Serves the demo web site (demo/site) on 127.0.0.1 and starts the program on the demo
# library with that address as its web site: the new-version check runs after start-up, and
# "Справка" -> "Новости на сайте" shows the demo news. The settings of this run live in a
# temporary folder, so the user's own settings are not touched. Arguments are passed on to
# the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
server=
cleanup() {
  [[ -n $server ]] && kill "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The site's files as the real site serves them: windows-1251, CR LF.
mkdir -p "$work/site" "$work/config/zelvo"
for file in "$root"/demo/site/*.txt; do
  sed 's/$/\r/' "$file" | iconv -f UTF-8 -t WINDOWS-1251 >"$work/site/$(basename "$file")"
done

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server --bind 127.0.0.1 --directory "$work/site" "$port" >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/news.txt')" 2>/dev/null && break
  sleep 0.1
done
echo "Demo web site: http://127.0.0.1:$port" >&2

cat >"$work/config/zelvo/settings.reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\\Software\\Vantrel\\Zelvo v2.1]
"WebSite"="http://127.0.0.1:$port"
"CheckNewVersion"=dword:00000001
REG

XDG_CONFIG_HOME="$work/config" "$root/scripts/run-demo.sh" -nologo "$@"
