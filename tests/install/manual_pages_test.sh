#!/usr/bin/env bash
# manual_pages_test.sh PACKAGING_DIR ZELVO_PACK: the manual pages format without a warning,
# and zelvo-pack's manual page and bash completion name exactly the commands of its --help.
set -euo pipefail
pages=$1
pack=$2
for page in "$pages/zelvo.1" "$pages/zelvo-pack.1"; do
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  if [[ -n $warnings ]]; then
    echo "$page: $warnings" >&2
    exit 1
  fi
done

# The commands: from --help, the lines under "Commands:" that begin with two blanks and a name.
help_commands=$("$pack" --help | sed -n '/^Commands:/,/^$/p' | sed -n 's/^  \([a-z-][a-z-]*\) .*/\1/p' | sort -u)
# From the manual page, the name at the head of each entry of its COMMANDS section.
page_commands=$(sed -n '/^\.SH COMMANDS/,/^\.SH /p' "$pages/zelvo-pack.1" |
  sed -n '/^\.TP/{n;s/^\.BI\{0,1\} "\{0,1\}\([a-z\\-]*\).*/\1/p}' | sed 's/\\-/-/g' | sort -u)
# From the completion, what it offers for the first word.
completion_commands=$(bash -c '
  source "$1"
  COMP_WORDS=(zelvo-pack ""); COMP_CWORD=1
  _zelvo_pack
  printf "%s\n" "${COMPREPLY[@]}"' _ "$pages/zelvo-pack.bash-completion" | grep -v '^--' | sort)
if [[ -z $help_commands || $help_commands != "$page_commands" || $help_commands != "$completion_commands" ]]; then
  echo "--help:" $help_commands >&2
  echo "manual page:" $page_commands >&2
  echo "completion:" $completion_commands >&2
  exit 1
fi

# The completion offers each command's options.
options=$(bash -c '
  source "$1"
  COMP_WORDS=(zelvo-pack search lib.dat --); COMP_CWORD=3
  _zelvo_pack
  printf "%s\n" "${COMPREPLY[@]}"' _ "$pages/zelvo-pack.bash-completion" | sort | tr '\n' ' ')
if [[ $options != "--case --key --no-index --phrase --title " ]]; then
  echo "completion of search's options: $options" >&2
  exit 1
fi
echo "manual pages and completion agree with --help:" $help_commands
