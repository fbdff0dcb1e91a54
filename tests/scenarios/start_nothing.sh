#!/usr/bin/env bash
# Runs scenario files with programs ahead of everything on PATH that stand for every calculator
# the calculator command knows and for the desktop's openers, each writing a mark when it runs,
# and fails if any of them ran: playing scenarios never starts a program of the machine.
#
#   start_nothing.sh MUDATRON-SCENARIO FILE.scn...
set -euo pipefail
runner=$1
shift
fixture=$(mktemp -d)
trap 'rm -rf "$fixture"' EXIT
mkdir "$fixture/bin" "$fixture/ran"
for name in galculator qalculate-gtk qalculate-qt speedcrunch gnome-calculator kcalc mate-calc \
            xcalc xdg-open xdg-mime gio kde-open kde-open5 exo-open gnome-open evince okular \
            x-www-browser firefox chromium; do
  printf '#!/bin/sh\ntouch "%s/ran/%s"\n' "$fixture" "$name" >"$fixture/bin/$name"
  chmod +x "$fixture/bin/$name"
done
status=0
PATH="$fixture/bin:$PATH" "$runner" "$@" || status=$?
sleep 0.5  # a program started without waiting may still be on its way
started=$(ls "$fixture/ran")
if [ -n "$started" ]; then
  echo "the scenarios started:" $started
  exit 1
fi
exit $status
