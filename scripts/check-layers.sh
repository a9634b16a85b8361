#!/usr/bin/env bash
# Fails, naming file, line and edge, on an #include or a library link that the layer table in README.md
# does not allow, and on a detail/ header included from outside the folder that owns it.
#
# The layer table is the first table of README.md's "## Layout" section: its rows are the layers, top to
# bottom, and a layer may use every row below its own. Folders of one row are peers that use one another
# only along the edges the row's third column names (`a/` → `b/`). Every top-level folder with a
# CMakeLists.txt must be a row of one of that section's tables.
#
# Usage: check-layers.sh [ROOT]   (default: the repository this script is in)
set -euo pipefail

root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
if [ ! -f README.md ]; then
  echo "check-layers: no README.md in $root" >&2
  exit 1
fi

# detail/ headers that code outside their folder includes on purpose, as "who header" (who: a file, or a
# folder ending in /). Keep it short: a public header is the better fix.
# - ListSlot.h: the place in a system's list that the render, audio and UI components hold by value.
# - Listed.h: the swap-remove list those systems keep their components in.
detail_allowed='
platform/ platform/core/detail/ListSlot.h
platform/ platform/core/detail/Listed.h
'

# The rules, one a line: "layer NAME ROW", "peer FROM TO", "other NAME"; or "error TEXT".
rules=$(awk '
function folders(cell, out,   n, tok) {
  n = 0
  while (match(cell, /`[^`]*`/)) {
    tok = substr(cell, RSTART + 1, RLENGTH - 2)
    cell = substr(cell, RSTART + RLENGTH)
    out[++n] = tok
  }
  return n
}
function name(tok) {
  if (tok !~ /^[A-Za-z0-9_.-]+\/$/) {
    print "error README.md:" NR ": `" tok "` in the Layout table is not a top-level folder such as `core/`"
    return ""
  }
  return substr(tok, 1, length(tok) - 1)
}
/^## / { inLayout = ($0 ~ /^## Layout[ \t]*$/); inTable = 0; next }
!inLayout { next }
/^\|/ {
  if (!inTable) { inTable = 1; tables++; header = 1; next }
  if (header) { header = 0; next }  # the |---| line
  ncell = split($0, cell, "|")
  n = folders(cell[2], tok)
  if (tables == 1) {
    row++
    for (i = 1; i <= n; i++) if ((f = name(tok[i])) != "") { print "layer", f, row; rowOf[f] = row }
    m = (ncell >= 5) ? folders(cell[4], edge) : 0
    if (m % 2) print "error README.md:" NR ": the peer edges of this row do not pair up (`a/` → `b/`)"
    for (i = 1; i < m; i += 2) {
      a = name(edge[i]); b = name(edge[i + 1])
      if (a == "" || b == "") continue
      if (!(a in rowOf) || !(b in rowOf) || rowOf[a] != row || rowOf[b] != row)
        print "error README.md:" NR ": the peer edge " a "/ → " b "/ joins folders of different rows"
      else
        print "peer", a, b
    }
  } else {
    for (i = 1; i <= n; i++) if ((f = name(tok[i])) != "") print "other", f
  }
  next
}
{ inTable = 0 }
' README.md)

if grep -q '^error ' <<<"$rules"; then
  sed -n 's/^error //p' <<<"$rules" >&2
  exit 1
fi
if ! grep -q '^layer ' <<<"$rules"; then
  echo "check-layers: README.md has no layer table (the first table under \"## Layout\")" >&2
  exit 1
fi

mapfile -t layers < <(awk '$1 == "layer" { print $2 }' <<<"$rules")
mapfile -t others < <(awk '$1 == "other" { print $2 }' <<<"$rules")

status=0
for dir in */; do
  dir=${dir%/}
  [ -f "$dir/CMakeLists.txt" ] || continue
  case " ${layers[*]} ${others[*]} " in
    *" $dir "*) ;;
    *)
      echo "$dir/: has a CMakeLists.txt but is in no row of README.md's Layout tables"
      status=1
      ;;
  esac
done
present=()
for dir in "${layers[@]}"; do
  if [ -d "$dir" ]; then
    present+=("$dir")
  else
    echo "README.md: the layer table names $dir/, which is not a folder here"
    status=1
  fi
done

sources=""
lists=""
if [ ${#present[@]} -gt 0 ]; then
  sources=$(find "${present[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.inl' -o -name '*.c' \
    -o -name '*.cc' -o -name '*.cpp' \) | LC_ALL=C sort)
  lists=$(find "${present[@]}" -type f -name CMakeLists.txt | LC_ALL=C sort)
fi

# One file of rules and exceptions, then the sources, then the CMake lists.
report=$(
  {
    printf '%s\n' "$rules"
    awk 'NF == 2 { print "detail", $1, $2 }' <<<"$detail_allowed"
  } | awk -v sources="$sources" -v lists="$lists" '
function layerOf(path,   p) {
  p = index(path, "/")
  return p ? substr(path, 1, p - 1) : ""
}
function allowed(from, to) {
  return from == to || row[from] < row[to] || ((from, to) in peer)
}
function edge(from, to) { return from "/ -> " to "/" }
function startsWith(s, prefix) { return substr(s, 1, length(prefix)) == prefix }
function detailAllowed(file, header,   i) {
  for (i = 1; i <= nDetail; i++)
    if (detailHeader[i] == header && (file == detailWho[i] || (detailWho[i] ~ /\/$/ && startsWith(file, detailWho[i]))))
      return 1
  return 0
}
FILENAME == "-" {
  if ($1 == "layer") row[$2] = $3 + 0
  else if ($1 == "peer") peer[$2, $3] = 1
  else if ($1 == "detail") { nDetail++; detailWho[nDetail] = $2; detailHeader[nDetail] = $3 }
  next
}
kind[FILENAME] == "source" && /^[ \t]*#[ \t]*include[ \t]*["<]/ {
  line = $0
  sub(/^[ \t]*#[ \t]*include[ \t]*/, "", line)
  quoted = substr(line, 1, 1) == "\""
  line = substr(line, 2)
  end = index(line, quoted ? "\"" : ">")
  if (!end) next
  inc = substr(line, 1, end - 1)
  spelled = quoted ? "\"" inc "\"" : "<" inc ">"
  from = layerOf(FILENAME)
  to = layerOf(inc)
  where = FILENAME ":" FNR ": "
  if (!(to in row)) {
    if (quoted) print where "#include " spelled " names no layer folder (write includes from the repository root)"
    next
  }
  if (!allowed(from, to))
    print where edge(from, to) " is not in the layer table (#include " spelled ")"
  p = index(inc, "/detail/")
  if (p) {
    owner = substr(inc, 1, p)
    if (!startsWith(FILENAME, owner) && !detailAllowed(FILENAME, inc))
      print where "#include " spelled " reaches into " owner "detail/ from outside " owner
  }
  next
}
kind[FILENAME] == "list" {
  text = $0
  sub(/#.*/, "", text)
  if (match(text, /(add_library|brambleton_library)[ \t]*\([ \t]*[A-Za-z0-9_]+/)) {
    def = substr(text, RSTART, RLENGTH)
    sub(/.*\([ \t]*/, "", def)
    target[def] = layerOf(FILENAME)
  }
  nLine++
  lineFile[nLine] = FILENAME
  lineNo[nLine] = FNR
  lineText[nLine] = text
  next
}
END {
  for (i = 1; i <= nLine; i++) {
    text = lineText[i]
    gsub(/[^A-Za-z0-9_]+/, " ", text)
    n = split(text, word, " ")
    from = layerOf(lineFile[i])
    for (j = 1; j <= n; j++) {
      w = word[j]
      if (!(w in target) || allowed(from, target[w])) continue
      key = lineFile[i] SUBSEP lineNo[i] SUBSEP w
      if (key in said) continue
      said[key] = 1
      print lineFile[i] ":" lineNo[i] ": " edge(from, target[w]) " is not in the layer table (links " w ")"
    }
  }
}
BEGIN {
  n = split(sources, f, "\n")
  for (i = 1; i <= n; i++) if (f[i] != "") { kind[f[i]] = "source"; ARGV[ARGC++] = f[i] }
  n = split(lists, f, "\n")
  for (i = 1; i <= n; i++) if (f[i] != "") { kind[f[i]] = "list"; ARGV[ARGC++] = f[i] }
}
' -
)

if [ -n "$report" ]; then
  printf '%s\n' "$report"
  status=1
fi
if [ "$status" -ne 0 ]; then
  echo "check-layers: README.md's Layout table lets a layer use the rows below it and the peer edges it names"
fi
exit "$status"
