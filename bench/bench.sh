#!/usr/bin/env bash
# Measures the consolidation at real scale against a plain copy of the same input files.
# For each size (TAMANHOS, default "100M 500M 1G") it generates (or reuses) an input set of 10 files
# (ARQUIVOS) with the generator, then in the same run times `cat` copying the files into one output file
# on the same disk, `varanex-copia-inteira` doing the same after holding every file in memory (the least a
# consolidation does), and `varanex-sped` consolidating them, with the consolidation's peak resident memory
# from the kernel's accounting (wait4), each REPETICOES times (default 3) taking the median time. Outputs
# are removed after each measure; inputs are kept under BENCH_DIR for the next run (`make bench-clean`
# removes them). Last, the time per MB of the largest input against the smallest's. Then (HOSTIS=0 leaves
# them out) lines made of nothing but bars, MB_BARRAS MB each (default 100), whose memory must grow with
# their bytes alone: a branch whose M200 is one such line, and a head office that is one (refused).
set -euo pipefail

BUILD=${BUILD:-build}
BENCH_DIR=${BENCH_DIR:-$BUILD/bench-dados}
TAMANHOS=${TAMANHOS:-"100M 500M 1G"}
ARQUIVOS=${ARQUIVOS:-10}
SEMENTE=${SEMENTE:-1}
REPETICOES=${REPETICOES:-3}

GERADOR=$BUILD/bench/varanex-gerador
MEDE=$BUILD/bench/varanex-mede
SPED=$BUILD/varanex-sped
INTEIRA=$BUILD/bench/varanex-copia-inteira
for p in "$GERADOR" "$MEDE" "$SPED" "$INTEIRA"; do
  [ -x "$p" ] || { echo "bench: $p is missing (run make build)" >&2; exit 1; }
done
mkdir -p "$BENCH_DIR"

# Inputs are reused only when they came from the same generator source, size, count and seed.
marca_gerador=$(cat bench/gerador.cpp bench/gerador.h | sha1sum | cut -c1-16)

# Reads "segundos=... pico_kb=... saida=..." from the measuring wrapper's last line.
campo() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" "$2" | tail -1; }

linhas_tabela=()
por_mb=()
for tam in $TAMANHOS; do
  pasta=$BENCH_DIR/$tam-$ARQUIVOS-$SEMENTE
  selo=$pasta/.gerado
  esperado="$marca_gerador $tam $ARQUIVOS $SEMENTE"
  if [ ! -f "$selo" ] || [ "$(head -1 "$selo")" != "$esperado" ]; then
    rm -rf "$pasta"
    echo "bench: generating $tam in $ARQUIVOS files into $pasta" >&2
    "$GERADOR" "$pasta" "$tam" "$ARQUIVOS" "$SEMENTE" >&2
    { echo "$esperado"; cat "$pasta"/matriz.txt "$pasta"/filial-*.txt | wc -l; } > "$selo"
  fi
  entradas=("$pasta"/matriz.txt)
  [ "$ARQUIVOS" -gt 1 ] && entradas+=("$pasta"/filial-*.txt)
  bytes=$(cat "${entradas[@]}" | wc -c)
  linhas=$(sed -n 2p "$selo")

  cat "${entradas[@]}" > /dev/null  # the same page cache state for both measures
  # Copy and consolidation take turns REPETICOES times; the median time of each is kept (with the CPU time
  # of that run), and the highest peak of memory.
  medidas_copia=()
  medidas_inteira=()
  medidas_cons=()
  for ((r = 1; r <= REPETICOES; r++)); do
    copia=$pasta/copia.out
    "$MEDE" --saida "$copia" cat "${entradas[@]}" 2> "$pasta/copia.medida"
    rm -f "$copia"
    medidas_copia+=("$(campo segundos "$pasta/copia.medida") $(campo cpu "$pasta/copia.medida")")
    "$MEDE" "$INTEIRA" "$copia" "${entradas[@]}" 2> "$pasta/inteira.medida"
    rm -f "$copia"
    medidas_inteira+=("$(campo segundos "$pasta/inteira.medida")")
    saida=$pasta/consolidado.out
    if ! "$MEDE" "$SPED" "${entradas[@]}" -o "$saida" > /dev/null 2> "$pasta/consolidacao.medida"; then
      cat "$pasta/consolidacao.medida" >&2
      rm -f "$saida"
      exit 1
    fi
    rm -f "$saida"
    medidas_cons+=("$(campo segundos "$pasta/consolidacao.medida") $(campo cpu "$pasta/consolidacao.medida") $(campo pico_kb "$pasta/consolidacao.medida")")
  done
  mediana() { printf '%s\n' "$@" | sort -n | awk '{l[NR] = $0} END {print l[int((NR + 1) / 2)]}'; }
  read -r s_copia cpu_copia <<< "$(mediana "${medidas_copia[@]}")"
  s_inteira=$(mediana "${medidas_inteira[@]}")
  read -r s_cons cpu_cons _ <<< "$(mediana "${medidas_cons[@]}")"
  pico_kb=$(printf '%s\n' "${medidas_cons[@]}" | awk '$3 > m {m = $3} END {print m}')
  por_mb+=("$(awk -v s="$s_cons" -v b="$bytes" 'BEGIN {printf "%.6f", s / (b / 1e6)}')")
  linhas_tabela+=("$(awk -v b="$bytes" -v l="$linhas" -v sc="$s_cons" -v sp="$s_copia" -v cc="$cpu_cons" -v cp="$cpu_copia" \
                         -v kb="$pico_kb" -v si="$s_inteira" 'BEGIN {
    mb = b / 1e6
    printf "| %9.1f | %9d | %9.2f | %7.1f | %7.2f | %10.1f | %13.2f | %10.2f | %8.1f | %10.2f | %13.2f | %10.1f |\n",
           mb, l, sc, mb / sc, sp, sc / sp, cc, cp, kb * 1024 / 1e6, kb * 1024 / b, si, si / sp }')")
  echo "bench: $tam done" >&2
done

echo
echo "Machine: $(nproc) cores, $(awk '/MemTotal/ {printf "%.1f GB", $2 / 1048576}' /proc/meminfo) memory; $ARQUIVOS files, seed $SEMENTE"
echo
echo "(seconds are wall time, the median of $REPETICOES runs; CPU s is user + system time of that run;"
echo " peak MB the highest of the runs; held copy: every input read into memory first, then written, as"
echo " the consolidation must hold them before it writes)"
echo
echo "| input MB  | lines     | consol. s | MB/s    | copy s  | ratio/copy | consol. CPU s | copy CPU s | peak MB  | peak/input | held copy s   | held/copy  |"
echo "|----------:|----------:|----------:|--------:|--------:|-----------:|--------------:|-----------:|---------:|-----------:|--------------:|-----------:|"
printf '%s\n' "${linhas_tabela[@]}"
if [ "${#por_mb[@]}" -gt 1 ]; then
  echo
  awk -v a="${por_mb[0]}" -v b="${por_mb[${#por_mb[@]}-1]}" \
    'BEGIN {printf "Time per MB, largest input against smallest: %.2f times\n", b / a}'
fi

# Lines that are nothing but bars: a line keeps only the items its record reads, so the peak memory stays
# near the input's size however many fields the line has.
if [ "${HOSTIS:-1}" != 0 ]; then
  MB_BARRAS=${MB_BARRAS:-100}
  pasta=$BENCH_DIR/barras-$MB_BARRAS
  mkdir -p "$pasta"
  barras() { head -c $((MB_BARRAS * 1000000)) /dev/zero | tr '\0' '|'; }
  if [ ! -f "$pasta/.gerado" ]; then
    { head -n 3 examples/filial-campinas.txt; printf '|M001|0|\r\n|M200'; barras; printf '\r\n|9999|6|\r\n'; } > "$pasta/filial-m200.txt"
    barras > "$pasta/matriz-barras.txt"
    touch "$pasta/.gerado"
  fi
  linhas_hostis=()
  mede_hostil() {
    local descricao=$1 esperado=$2
    shift 2
    local bytes
    bytes=$(cat "$@" | wc -c)
    "$MEDE" "$SPED" "$@" -o "$pasta/consolidado.out" > /dev/null 2> "$pasta/hostil.medida" || true
    rm -f "$pasta/consolidado.out"
    local saida
    saida=$(campo saida "$pasta/hostil.medida")
    if [ "$saida" != "$esperado" ]; then
      echo "bench: $descricao: exit $saida, expected $esperado" >&2
      cat "$pasta/hostil.medida" >&2
      exit 1
    fi
    linhas_hostis+=("$(awk -v d="$descricao" -v b="$bytes" -v s="$(campo segundos "$pasta/hostil.medida")" \
                           -v kb="$(campo pico_kb "$pasta/hostil.medida")" -v e="$saida" 'BEGIN {
      printf "| %-44s | %8.1f | %4d | %9.2f | %8.1f | %10.2f |\n", d, b / 1e6, e, s, kb * 1024 / 1e6, kb * 1024 / b }')")
  }
  mede_hostil "branch whose M200 is a line of bars" 0 examples/matriz.txt "$pasta/filial-m200.txt"
  mede_hostil "head office that is a line of bars (refused)" 1 "$pasta/matriz-barras.txt"
  echo
  echo "Lines of nothing but bars ($MB_BARRAS MB each):"
  echo
  echo "| input                                        | input MB | exit | seconds   | peak MB  | peak/input |"
  echo "|----------------------------------------------|---------:|-----:|----------:|---------:|-----------:|"
  printf '%s\n' "${linhas_hostis[@]}"
fi
