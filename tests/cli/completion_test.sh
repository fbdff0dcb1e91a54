#!/bin/bash
# The bash completion of mudatron-cli offers its pages, a page's units (the converter's read from
# the program's help) and a command's options: completion_test.sh SCRIPT PROGRAM_FOLDER.
set -u
script=$1
PATH=$2:$PATH
# shellcheck source=/dev/null
source "$script"
complete -p mudatron-cli | grep -q -- '-F _mudatron_cli' || { echo "not registered"; exit 1; }

offered() {  # the words offered after the words given, the last one being completed
  COMP_WORDS=(mudatron-cli "$@")
  COMP_CWORD=$#
  COMPREPLY=()
  _mudatron_cli
  printf '%s\n' "${COMPREPLY[@]}"
}
expect() {  # expect WORD -- ARGUMENTS...
  local word=$1; shift 2
  offered "$@" | grep -qx -- "$word" || { echo "«$word» not offered after: $*"; offered "$@"; exit 1; }
}
refuse() {
  local word=$1; shift 2
  offered "$@" | grep -qx -- "$word" && { echo "«$word» offered after: $*"; exit 1; }
  return 0
}

for page in temperatura presion caudal velocidad peso peseta escala termopares rtd lazo verificacion; do
  expect "$page" -- ""
done
expect termopares -- ter
refuse presion -- ter
expect Bar -- presion 2.5 ""
expect TºC -- temperatura 20 ""
expect mV_K -- termopares 4 ""
expect Pt1000 -- rtd 100 ""
expect caudal -- lazo 12 ""
expect --union-fria -- termopares 4 mV --
refuse --rango -- termopares 4 mV --
expect --tolerancia -- verificacion --
expect K -- termopares 4 mV --tipo ""
expect Pt500 -- rtd 100 ohm --tipo ""
expect raiz -- lazo 12 mA --transferencia ""
expect csv -- verificacion --formato ""
echo "completion offers the pages, units and options"
