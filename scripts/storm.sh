#!/usr/bin/env bash
# The random-input storm: the packaged program of the mingw build under
# random clicks, drags, wheel turns, keys and typing, one run per seed
# (seeds 1 and 2 unless named), each LANTROVE_STORM_SECONDS long (600 by
# default), in the end-to-end suite's prefix and display. The program must
# keep answering and never crash; one that exits is started again. Not part of
# scripts/test.sh: two seeds take more than twenty minutes. Builds nothing:
# run it after `cmake --build --preset mingw`.
#   bash scripts/storm.sh [seed...]
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
seeds=("$@")
[ ${#seeds[@]} -eq 0 ] && seeds=(1 2)
seconds="${LANTROVE_STORM_SECONDS:-600}"
failed=0
reuse=0
for seed in "${seeds[@]}"; do
  echo "=== storm: seed $seed, $seconds s"
  LANTROVE_STORM_SEED="$seed" LANTROVE_STORM_SECONDS="$seconds" LANTROVE_E2E_RUNS=1 \
    LANTROVE_E2E_TIMEOUT=$((seconds + 300)) LANTROVE_E2E_REUSE_PREFIX="$reuse" \
    bash "$here/test-e2e.sh" storm || failed=1
  reuse=1
done
echo "=== storm: $([ $failed -eq 0 ] && echo passed || echo FAILED)"
exit $failed
