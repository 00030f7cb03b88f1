#!/bin/sh
# Exports every language file to PO, checks each with msgfmt, imports them back and compares the
# bytes; then edits one PO file the way a translator would and checks what the import reports.
# Usage: po_round_trip.sh L10N_TOOL LANGUAGES_DIR
set -u
tool=$1
languages=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cp -r "$languages" "$tmp/lang"
"$tool" export --languages "$tmp/lang" --po "$tmp/po" 2> "$tmp/export.log" || fail "export: $(cat "$tmp/export.log")"
count=$(ls "$tmp/lang"/*.json | wc -l)
[ "$(ls "$tmp/po"/*.po | wc -l)" -eq "$count" ] || fail "not one PO file per language file"
[ "$count" -ge 39 ] || fail "only $count language files"
for po in "$tmp/po"/*.po; do
  msgfmt --check -o /dev/null "$po" 2> "$tmp/msgfmt.log" || fail "msgfmt --check $(basename "$po"): $(cat "$tmp/msgfmt.log")"
  [ -s "$tmp/msgfmt.log" ] && fail "msgfmt warns on $(basename "$po"): $(cat "$tmp/msgfmt.log")"
done
grep -q '^msgctxt "STR_PLAY"$' "$tmp/po/DE.po" || fail "DE.po has no STR_PLAY entry"
"$tool" import --languages "$tmp/lang" --po "$tmp/po" 2> "$tmp/import.log" || fail "import: $(cat "$tmp/import.log")"
for json in "$languages"/*.json; do
  cmp -s "$json" "$tmp/lang/$(basename "$json")" || fail "$(basename "$json") changed in the round trip"
done

# A translator changes a text, leaves one untranslated and keeps an entry English has dropped.
python3 - "$tmp/po/DE.po" <<'PY'
import sys
p = sys.argv[1]
s = open(p, encoding="utf-8").read()
s = s.replace('msgstr "Spielen"', 'msgstr "Los \\"geht\\" es"', 1)
s = s.replace('msgctxt "STR_LOADING"\nmsgid "Loading"\nmsgstr "Lädt"', 'msgctxt "STR_LOADING"\nmsgid "Loading"\nmsgstr ""', 1)
s += '\nmsgctxt "STR_GONE_FROM_ENGLISH"\nmsgid "Old"\nmsgstr "Alt"\n'
open(p, "w", encoding="utf-8").write(s)
PY
"$tool" import --languages "$tmp/lang" --po "$tmp/po" 2> "$tmp/import.log" || fail "import of the edited file: $(cat "$tmp/import.log")"
grep -q '"STR_PLAY": "Los \\"geht\\" es",' "$tmp/lang/DE.json" || fail "the changed text is not in DE.json"
grep -q "DE: stale key STR_GONE_FROM_ENGLISH" "$tmp/import.log" || fail "the stale key is not reported: $(cat "$tmp/import.log")"
# The untranslated entry is reported, and the text already in DE.json is kept.
grep -q "DE: missing key STR_LOADING" "$tmp/import.log" || fail "the untranslated key is not reported: $(cat "$tmp/import.log")"
grep -q '"STR_LOADING": "Lädt"' "$tmp/lang/DE.json" || fail "the text of the untranslated key was lost"
grep -q "^FR:" "$tmp/import.log" && fail "an unchanged language was reported: $(grep '^FR:' "$tmp/import.log")"

[ "$failures" -eq 0 ] && echo "PO round trip: $count languages"
[ "$failures" -eq 0 ]
