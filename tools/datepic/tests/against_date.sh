#!/bin/sh
# datepic to-time in real zones against GNU date, which reads the same zone
# files: every day of 1970-2037 under TZ=America/New_York, and from 1996 on
# the POSIX rule string of Central European time against Europe/Paris.
#
#   against_date.sh DATEPIC WORK_DIR
set -eu
datepic=$1
work=$2
mkdir -p "$work"
cd "$work"
awk 'BEGIN {
  split("31 28 31 30 31 30 31 31 30 31 30 31", length_of)
  for (y = 1970; y <= 2037; y++)
    for (m = 1; m <= 12; m++) {
      n = length_of[m] + (m == 2 && (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)))
      for (d = 1; d <= n; d++)
        printf "%04d%02d%02d\n", y, m, d
    }
}' >days.txt
sed 's/^\(....\)\(..\)\(..\)$/\1-\2-\3/' days.txt >iso.txt

TZ=America/New_York "$datepic" to-time YYYYMMDD days.txt >ours.txt
TZ=America/New_York date -f iso.txt +%s >gnu.txt
cmp ours.txt gnu.txt
echo "America/New_York: $(wc -l <days.txt) days as date +%s gives them"

grep -n '^19960101$' days.txt | cut -d: -f1 >first.txt
tail -n +"$(cat first.txt)" days.txt >since1996.txt
tail -n +"$(cat first.txt)" iso.txt >iso1996.txt
TZ=UTC "$datepic" --tz 'CET-1CEST,M3.5.0,M10.5.0/3' to-time YYYYMMDD since1996.txt >ours.txt
TZ=Europe/Paris date -f iso1996.txt +%s >gnu.txt
cmp ours.txt gnu.txt
echo "CET-1CEST,M3.5.0,M10.5.0/3: $(wc -l <since1996.txt) days as Europe/Paris"

# The classic grammar keeps its own rules.
test "$(echo 19990223 | TZ=EST5EDT "$datepic" to-time YYYYMMDD)" = 919746000
