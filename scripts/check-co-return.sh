#!/usr/bin/env bash
# Fails when a coroutine hands a data member to co_return (`co_return m_x;`,
# `co_return this->x;`, `co_return *m_x;`, `co_return m_x.y;`): QCoro 0.8 moves from it,
# which empties the member. Return copyOf(member) instead (Concurrency/CopyOf.h).
#
# Arguments: files or folders to check (folders: every .h and .cpp below them);
# without arguments the project's Sources, Tests and Bench. `--self-test` checks the
# check: every sample in check-co-return-samples/refused.cpp.txt must be reported and
# none in allowed.cpp.txt.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${1:-}" = "--self-test" ]; then
  samples="$root/scripts/check-co-return-samples"
  expected=$(grep -c 'co_return' "$samples/refused.cpp.txt")
  reported=$("$0" "$samples/refused.cpp.txt" | grep -c 'moves it out' || true)
  if [ "$reported" -ne "$expected" ]; then
    echo "check-co-return: $reported of $expected refused samples reported" >&2
    exit 1
  fi
  if ! "$0" "$samples/allowed.cpp.txt"; then
    echo "check-co-return: an allowed sample was reported" >&2
    exit 1
  fi
  exit 0
fi
if [ $# -eq 0 ]; then
  set -- "$root/Sources" "$root/Tests" "$root/Bench"
fi

files=()
for target in "$@"; do
  if [ -d "$target" ]; then
    while IFS= read -r -d '' file; do files+=("$file"); done \
      < <(find "$target" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
  elif [ -e "$target" ]; then
    files+=("$target")
  fi
done
[ ${#files[@]} -eq 0 ] && exit 0

# The expression may continue on the next line; comments are not code.
perl -0777 -ne '
  my $text = $_;
  $text =~ s{//[^\n]*}{}g;
  $text =~ s{/\*.*?\*/}{ my $c = $&; $c =~ tr/\n//cd; $c }gse;
  while ($text =~ /\bco_return\s+\(?\s*\*?\s*(?:this\s*->\s*[A-Za-z_]\w*|m_\w+)(?:\s*(?:\.|->)\s*[A-Za-z_]\w*)*\s*\)?\s*;/g) {
    my $line = 1 + (substr($text, 0, $-[0]) =~ tr/\n//);
    print "$ARGV:$line: co_return of a data member moves it out; return copyOf(...) instead\n";
    $found = 1;
  }
  END { exit($found ? 1 : 0) }
' "${files[@]}"
