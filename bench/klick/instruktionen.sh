#!/usr/bin/env bash
# Instructions per click on 24 x 24, counted by callgrind: runs klick_instruktionen for each
# program given (this build's game if none) and prints, per kind of click, the median over the
# clicks of the instructions of the whole process and of the parts of it named in the columns
# (each inclusive of what it calls, each column's median on its own), and the mean of the whole.
# A count, not a time: it hardly moves with the load of the machine.
#
# usage: bench/klick/instruktionen.sh [-n CLICKS] [-b BUILD_DIR] [PROGRAM...]
set -euo pipefail

hier=$(cd "$(dirname "$0")" && pwd)
bau=$hier/../../build
klicks=10
while getopts "n:b:" option; do
    case $option in
    n) klicks=$OPTARG ;;
    b) bau=$OPTARG ;;
    *)
        echo "usage: $0 [-n CLICKS] [-b BUILD_DIR] [PROGRAM...]" >&2
        exit 2
        ;;
    esac
done
shift $((OPTIND - 1))
treiber=$bau/bench/klick/klick_instruktionen
if [ ! -x "$treiber" ]; then
    echo "$treiber is missing: build the release preset first (it needs valgrind)" >&2
    exit 2
fi
if [ $# -eq 0 ]; then
    set -- "$bau/oktaquad"
fi

# One dump's counts: the total, then each column's function, inclusive; 0 where it never ran.
zaehle() {
    callgrind_annotate --inclusive=yes --threshold=100 "$1" | awk '
        function zahl(z) { gsub(/,/, "", z); return z + 0 }
        BEGIN {
            n = split("TForm1::zeichneFeld()|ui::ProgressBar::paintEvent(QPaintEvent*)|" \
                      "QProgressBar::paintEvent(QPaintEvent*)|QLabel::paintEvent(QPaintEvent*)|" \
                      "ui::Image::paintEvent(QPaintEvent*)", namen, "|")
        }
        / PROGRAM TOTALS/ { summe = zahl($1) }
        {
            for (k = 1; k <= n; ++k) {
                if (index($0, ":" namen[k] " [") > 0) { wert[k] += zahl($1) }
            }
        }
        END {
            # The two progress bar columns are one: the old bars were painted by Qt alone.
            printf "%d %d %d %d %d\n", summe, wert[1], wert[2] + wert[3], wert[4], wert[5]
        }'
}

for programm in "$@"; do
    aus=$(mktemp -d)
    last_vorher=$(cut -d' ' -f1-3 /proc/loadavg)
    "$treiber" --program "$programm" --clicks "$klicks" --out "$aus" >"$aus/liste"
    echo "$programm: instructions per click, thousands (load before: $last_vorher, after:" \
        "$(cut -d' ' -f1-3 /proc/loadavg))"
    echo
    echo "| kind | clicks | whole process | mean | zeichneFeld | progress bars' paint |" \
        "labels' paint | board's paint |"
    echo "|---|---|---|---|---|---|---|---|"
    for art in flag_toggle one_cell_reveal large_cascade scroll new_game; do
        : >"$aus/$art"
        while read -r was datei; do
            if [ "$was" = "$art" ]; then
                zaehle "$datei" >>"$aus/$art"
            fi
        done <"$aus/liste"
        if [ ! -s "$aus/$art" ]; then
            echo "no dump for $art" >&2
            exit 1
        fi
        awk -v art="$art" '
            function median(spalte,    k, m, werte, t) {
                for (k = 1; k <= NR; ++k) { werte[k] = zeile[k, spalte] }
                # Insertion sort: a few dozen clicks at most.
                for (k = 2; k <= NR; ++k) {
                    t = werte[k]
                    for (m = k - 1; m >= 1 && werte[m] > t; --m) { werte[m + 1] = werte[m] }
                    werte[m + 1] = t
                }
                return NR % 2 ? werte[(NR + 1) / 2] : (werte[NR / 2] + werte[NR / 2 + 1]) / 2
            }
            { for (k = 1; k <= 5; ++k) { zeile[NR, k] = $k }; summe += $1 }
            END {
                printf "| %s | %d | %.1f | %.1f | %.1f | %.1f | %.1f | %.1f |\n", art, NR,
                       median(1) / 1000, summe / NR / 1000, median(2) / 1000, median(3) / 1000,
                       median(4) / 1000, median(5) / 1000
            }' "$aus/$art"
    done
    echo
    rm -rf "$aus"
done
