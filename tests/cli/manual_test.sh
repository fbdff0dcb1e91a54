#!/bin/sh
# The manual page of mudatron-cli renders without a warning and names every command and exit
# status: manual_test.sh PAGE (the configured mudatron-cli.1).
set -eu
page=$1
if command -v man >/dev/null 2>&1; then
  text=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$page" 2>warnings.$$)
elif command -v groff >/dev/null 2>&1; then
  text=$(groff -man -Tutf8 -ww "$page" 2>warnings.$$)
else
  echo "neither man nor groff: skipped"; exit 77
fi
if [ -s warnings.$$ ]; then cat warnings.$$; rm -f warnings.$$; echo "warnings above"; exit 1; fi
rm -f warnings.$$
for word in NOMBRE SINOPSIS "ESTADO DE SALIDA" termopares rtd lazo verificacion --union-fria \
    --transferencia --tolerancia "IEC 60751:2008" "NAMUR NE 43"; do
  printf '%s\n' "$text" | grep -q -- "$word" || { echo "missing: $word"; exit 1; }
done
printf '%s\n' "$text" | grep -q "@PROJECT_VERSION@" && { echo "version not put in"; exit 1; }
echo "manual page renders"
