#!/usr/bin/env bash
# Runs each fuzz target for FUZZ_SECONDS (default 60), seeded from its corpus and the example files.
# Any crash, hang, leak or sanitizer report fails the run; the input is left in build-fuzz/achados/.
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD_FUZZ:-build-fuzz}
SEGUNDOS=${FUZZ_SECONDS:-60}
mkdir -p "$BUILD/achados"
falhas=0
for alvo in linha construtor consolidacao; do
  trabalho="$BUILD/corpus-$alvo"
  mkdir -p "$trabalho"
  sementes=(tests/fuzz/corpus/$alvo)
  tamanho=65536
  [ "$alvo" = linha ] && tamanho=4096
  echo "fuzz_$alvo: ${SEGUNDOS}s"
  if ! "$BUILD/fuzz_$alvo" -max_total_time="$SEGUNDOS" -timeout=10 -rss_limit_mb=4096 -max_len="$tamanho" \
        -print_final_stats=1 -artifact_prefix="$BUILD/achados/$alvo-" "$trabalho" "${sementes[@]}" \
        > "$BUILD/fuzz_$alvo.log" 2>&1; then
    echo "fuzz_$alvo FAILED (log: $BUILD/fuzz_$alvo.log; input kept in $BUILD/achados/)"
    tail -n 40 "$BUILD/fuzz_$alvo.log"
    falhas=$((falhas + 1))
  else
    grep -E 'stat::number_of_executed_units' "$BUILD/fuzz_$alvo.log" || true
  fi
done
exit $falhas
