#!/usr/bin/env bash
# Measures the consolidation at real scale against a plain copy of the same input files.
# For each size (TAMANHOS, default "100M 500M 1G"; "10G" too, left out by default) it generates (or reuses)
# an input set with the generator, of ARQUIVOS files, or when ARQUIVOS is not given one file per 100 MB and
# at least 10 (10 up to 1 GB, 100 at 10 GB), then in the same run times `cat` copying the files into one
# output file on the same disk, `varanex-copia-inteira` doing the same after holding every file in memory
# (left out when that is more than half the memory available), and `varanex-sped` consolidating them, with
# the consolidation's peak resident memory from the kernel's accounting (wait4), each REPETICOES times
# (default 3) taking the median time. Before anything is generated, the free disk is checked: each set still
# to be generated, and for the largest size its consolidated output and the consolidation's temporary body
# file, each about the input's size. Outputs are removed after each measure; inputs are kept under BENCH_DIR
# for the next run, and made again when any of their files changed size or time since (`make bench-clean`
# removes them). Last, the time per MB of the largest input against the
# smallest's. Then (HOSTIS=0 leaves them out) lines made of nothing but bars, MB_BARRAS MB each (default
# 100), whose memory must grow with their bytes alone: a branch whose M200 is one such line, and a head
# office that is one (refused). SO_GERAR=1 only generates the sets (or finds them kept) and measures nothing.
set -euo pipefail

BUILD=${BUILD:-build}
BENCH_DIR=${BENCH_DIR:-$BUILD/bench-dados}
TAMANHOS=${TAMANHOS:-"100M 500M 1G"}
ARQUIVOS=${ARQUIVOS:-}
SEMENTE=${SEMENTE:-1}
SO_GERAR=${SO_GERAR:-0}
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

# A size in bytes, read as the generator reads it: a number with K, M or G (powers of 1000) or none.
bytes_do_tamanho() {
  [[ $1 =~ ^[0-9]+(\.[0-9]+)?[KkMmGg]?$ ]] || { echo "bench: size \"$1\" is not a number with K, M or G" >&2; exit 1; }
  awk -v t="$1" 'BEGIN {
    m = 1; s = substr(t, length(t))
    if (s ~ /[kK]/) m = 1e3; else if (s ~ /[mM]/) m = 1e6; else if (s ~ /[gG]/) m = 1e9
    printf "%.0f", (t + 0) * m }'
}
gb() { awk -v b="$1" 'BEGIN {printf "%.1f GB", b / 1e9}'; }
# The files of a generated set with their sizes and modification times, one per line.
arquivos_do_conjunto() { (cd "$1" && stat -c '%n %s %Y' matriz.txt filial-*.txt 2>/dev/null) || true; }

# Each size's set first: its folder, file count and whether it is still to be generated, so that the disk is
# checked before anything is written.
tamanhos=()
pastas=()
quantidades=()
esperados=()
a_gerar=()
precisa=0   # bytes the run writes at its fullest: new inputs, then an output and a temporary body file
liberado=0  # bytes of outdated sets, removed before theirs is generated again
maior=0
for tam in $TAMANHOS; do
  alvo=$(bytes_do_tamanho "$tam")
  quantidade=${ARQUIVOS:-$(awk -v b="$alvo" 'BEGIN {n = int(b / 1e8 + 0.5); print (n < 10 ? 10 : n)}')}
  pasta=$BENCH_DIR/$tam-$quantidade-$SEMENTE
  esperado="$marca_gerador $tam $quantidade $SEMENTE"
  tamanhos+=("$tam")
  pastas+=("$pasta")
  quantidades+=("$quantidade")
  esperados+=("$esperado")
  # The seal's first line names the generator, size, count and seed; its third on, each file with its size
  # and modification time, so that a set changed since (an output written over one of its files) is made again.
  if [ -f "$pasta/.gerado" ] && [ "$(head -1 "$pasta/.gerado")" = "$esperado" ] &&
     [ "$(tail -n +3 "$pasta/.gerado")" = "$(arquivos_do_conjunto "$pasta")" ]; then
    a_gerar+=(0)
  else
    a_gerar+=(1)
    precisa=$((precisa + alvo))
    [ -d "$pasta" ] && liberado=$((liberado + $(du -sb "$pasta" | cut -f1)))
  fi
  [ "$alvo" -gt "$maior" ] && maior=$alvo
done
[ "$SO_GERAR" = 1 ] || precisa=$((precisa + 2 * maior))
livre=$(df -P -B1 "$BENCH_DIR" | awk 'NR == 2 {print $4}')
if [ "$precisa" -gt $((livre + liberado)) ]; then
  porque="the inputs still to be generated"
  [ "$SO_GERAR" = 1 ] || porque="$porque, then beside them the largest size's consolidated output and the"
  [ "$SO_GERAR" = 1 ] || porque="$porque consolidation's temporary body file, each as large as its input, $(gb "$maior")"
  echo "bench: not enough free disk in $BENCH_DIR for $TAMANHOS: about $(gb "$precisa") needed ($porque)," \
       "$(gb $((livre + liberado))) free. make bench-clean removes the inputs kept from earlier runs." >&2
  exit 1
fi

linhas_tabela=()
por_mb=()  # "bytes seconds-per-MB" of each size
for i in "${!tamanhos[@]}"; do
  tam=${tamanhos[$i]}
  pasta=${pastas[$i]}
  quantidade=${quantidades[$i]}
  selo=$pasta/.gerado
  if [ "${a_gerar[$i]}" = 1 ]; then
    rm -rf "$pasta"
    echo "bench: generating $tam in $quantidade files into $pasta" >&2
    "$GERADOR" "$pasta" "$tam" "$quantidade" "$SEMENTE" | sed -n 1p >&2
  fi
  entradas=("$pasta"/matriz.txt)
  [ "$quantidade" -gt 1 ] && entradas+=("$pasta"/filial-*.txt)
  if [ "${a_gerar[$i]}" = 1 ]; then
    { echo "${esperados[$i]}"; cat "${entradas[@]}" | wc -l; arquivos_do_conjunto "$pasta"; } > "$selo"
  fi
  bytes=$(stat -c %s "${entradas[@]}" | awk '{s += $1} END {printf "%.0f", s}')
  linhas=$(sed -n 2p "$selo")
  if [ "$SO_GERAR" = 1 ]; then
    echo "bench: $pasta: $quantidade files, $bytes bytes, $linhas lines" >&2
    continue
  fi

  # The same page cache state before every measure: the inputs read once (the consolidation tells the system
  # their pages are not needed again once it has read them, which would leave the next copy reading the disk),
  # and the disk's pending writes flushed.
  prepara() {
    cat "${entradas[@]}" > /dev/null
    sync
  }
  # The held copy holds the whole input in memory: left out when that is over half the memory available.
  disponivel=$(awk '/MemAvailable/ {printf "%.0f", $2 * 1024}' /proc/meminfo)
  inteira=$([ $((2 * bytes)) -le "$disponivel" ] && echo 1 || echo 0)
  # Copy and consolidation take turns REPETICOES times; the median time of each is kept (with the CPU time
  # of that run), and the highest peak of memory.
  medidas_copia=()
  medidas_inteira=()
  medidas_cons=()
  for ((r = 1; r <= REPETICOES; r++)); do
    copia=$pasta/copia.out
    prepara
    "$MEDE" --saida "$copia" cat "${entradas[@]}" 2> "$pasta/copia.medida"
    rm -f "$copia"
    medidas_copia+=("$(campo segundos "$pasta/copia.medida") $(campo cpu "$pasta/copia.medida")")
    if [ "$inteira" = 1 ]; then
      prepara
      "$MEDE" "$INTEIRA" "$copia" "${entradas[@]}" 2> "$pasta/inteira.medida"
      rm -f "$copia"
      medidas_inteira+=("$(campo segundos "$pasta/inteira.medida")")
    fi
    saida=$pasta/consolidado.out
    prepara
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
  s_inteira=$([ "$inteira" = 1 ] && mediana "${medidas_inteira[@]}" || echo -)
  read -r s_cons cpu_cons _ <<< "$(mediana "${medidas_cons[@]}")"
  pico_kb=$(printf '%s\n' "${medidas_cons[@]}" | awk '$3 > m {m = $3} END {print m}')
  por_mb+=("$bytes $(awk -v s="$s_cons" -v b="$bytes" 'BEGIN {printf "%.6f", s / (b / 1e6)}')")
  linhas_tabela+=("$(awk -v b="$bytes" -v n="$quantidade" -v l="$linhas" -v sc="$s_cons" -v sp="$s_copia" \
                         -v cc="$cpu_cons" -v cp="$cpu_copia" -v kb="$pico_kb" -v si="$s_inteira" 'BEGIN {
    mb = b / 1e6
    inteira = si == "-" ? sprintf("| %13s | %10s |", "-", "-") : sprintf("| %13.2f | %10.1f |", si, si / sp)
    printf "| %9.1f | %5d | %9d | %9.2f | %7.1f | %7.2f | %10.1f | %13.2f | %10.2f | %8.1f | %10.2f %s\n",
           mb, n, l, sc, mb / sc, sp, sc / sp, cc, cp, kb * 1024 / 1e6, kb * 1024 / b, inteira }')")
  echo "bench: $tam done" >&2
done

[ "$SO_GERAR" = 1 ] && exit 0
echo
echo "Machine: $(nproc) cores, $(awk '/MemTotal/ {printf "%.1f GB", $2 / 1048576}' /proc/meminfo) memory; seed $SEMENTE"
echo
echo "(seconds are wall time, the median of $REPETICOES runs; CPU s is user + system time of that run;"
echo " peak MB the highest of the runs; held copy: every input read into memory first, then written, as"
echo " the consolidation did before its documents went out as read; - where that would take over half the memory available)"
echo
echo "| input MB  | files | lines     | consol. s | MB/s    | copy s  | ratio/copy | consol. CPU s | copy CPU s | peak MB  | peak/input | held copy s   | held/copy  |"
echo "|----------:|------:|----------:|----------:|--------:|--------:|-----------:|--------------:|-----------:|---------:|-----------:|--------------:|-----------:|"
printf '%s\n' "${linhas_tabela[@]}"
if [ "${#por_mb[@]}" -gt 1 ]; then
  echo
  printf '%s\n' "${por_mb[@]}" | sort -n | awk 'NR == 1 {a = $2} {b = $2}
    END {printf "Time per MB, largest input against smallest: %.2f times\n", b / a}'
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
