#!/usr/bin/env bash
# How ctest runs one fuzz target: ctest_run.sh TARGET NAME WORK ARTIFACTS SEEDS [OPTION...]
#
# The run is played from a seed: MUDATRON_SEED (a number, or `random` for a fresh one), else
# the fixed default 1, so that every run of ./test fuzzes alike. It starts from the committed
# seeds (SEEDS) and an empty working corpus (WORK, emptied first: what an earlier run found
# would change what this one plays), and prints the seed. On failure it prints the commands
# that replay it: the target on the input it kept, and the same run from the same seed.
set -uo pipefail
target="$1" name="$2" work="$3" artifacts="$4" seeds="$5"
shift 5

seed="${MUDATRON_SEED:-1}"
if [ "$seed" = random ]; then
  seed=$(( $(od -An -N4 -tu4 /dev/urandom) % 2147483647 + 1 ))
elif ! [[ "$seed" =~ ^[0-9]+$ ]] || [ "$seed" -eq 0 ]; then
  echo "MUDATRON_SEED must be a positive number or \`random\`, not '$seed'" >&2
  exit 2
fi
echo "seed $seed (MUDATRON_SEED=$seed makes the same choices again; MUDATRON_SEED=random others)"

rm -rf "$work"
mkdir -p "$work" "$artifacts"
stamp="$(mktemp)"
trap 'rm -f "$stamp"' EXIT
"$target" -seed="$seed" -artifact_prefix="$artifacts/$name-" "$@" "$work" "$seeds"
status=$?
if [ $status -ne 0 ]; then
  echo "fuzz.$name failed (status $status) with seed $seed. To replay it:"
  for input in $(find "$artifacts" -maxdepth 1 -name "$name-*" -newer "$stamp" 2>/dev/null); do
    echo "  $target $input"
  done
  echo "  MUDATRON_SEED=$seed ctest --preset fuzz -R '^fuzz\\.$name\$' --output-on-failure"
fi
exit $status
