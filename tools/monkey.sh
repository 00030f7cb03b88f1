#!/usr/bin/env bash
# The monkey: plays every scene at random (taps, drags, keys and waits), headless, from a fresh
# data folder, with a fixed seed per scene, so a run that goes wrong runs the same way again.
# A scene passes when the game exits with 0, logs no "error:" line and no sanitizer reports
# anything; build with -DBRAINSPROUTS_SANITIZE=ON to have the sanitizers look.
#
# Usage: tools/monkey.sh STEPS [BUILD_DIR]      (BUILD_DIR defaults to build)
#   MONKEY_JOBS=N        scenes played at once (default: the number of cores)
#   MONKEY_SCENES="A B"  only these scenes
#   MONKEY_SEED=N        changes every scene's seed (default 1)
#   MONKEY_KEEP=DIR      keeps every scene's script and log in DIR
#   MONKEY_SIZES="WxH .." the window sizes the scenes are spread over (default below)
set -euo pipefail

steps=${1:?usage: tools/monkey.sh STEPS [BUILD_DIR]}
build=${2:-build}
here=$(cd "$(dirname "$0")/.." && pwd)
binary=$(cd "$build" && pwd)/brainsprouts
[ -x "$binary" ] || { echo "error: no game binary at $binary (build first)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
keep=${MONKEY_KEEP:-}
[ -n "$keep" ] && mkdir -p "$keep"

scenes=${MONKEY_SCENES:-$("$binary" --list-scenes)}
jobs=${MONKEY_JOBS:-$(nproc)}
base_seed=${MONKEY_SEED:-1}

# Writes a random script of $2 steps for seed $1 to stdout. Coordinates are the script's
# reference units (480 x 320, scaled to the window); bash's own generator, seeded, makes the
# same script for the same seed.
make_script() {
  local seed=$1 count=$2 i r
  RANDOM=$seed
  for ((i = 0; i < count; i++)); do
    r=$((RANDOM % 100))
    if ((r < 45)); then
      echo "tap $((RANDOM % 480)) $((RANDOM % 320))"
    elif ((r < 65)); then
      echo "drag $((RANDOM % 480)) $((RANDOM % 320)) $((RANDOM % 480)) $((RANDOM % 320)) 0.$((RANDOM % 6 + 1))"
    elif ((r < 72)); then
      # Keys the game answers; escape and back leave screens (and quit from the start screen);
      # the focus keys move the ring and press what it is on, as often as the rest together.
      local keys=(w p f11 a m x escape back tab shift+tab left right up down enter space enter space)
      echo "key ${keys[$((RANDOM % ${#keys[@]}))]}"
    else
      echo "wait 0.$((RANDOM % 9 + 1))"
    fi
  done
  echo "quit"
}

# Window shapes a child meets: landscape phone and tablet, portrait phone, and the 1440p and 4K
# monitors, where pictures are rasterised and drawn several times larger.
read -r -a sizes <<< "${MONKEY_SIZES:-800x480 1024x768 480x800 2560x1440 3840x2160}"

play_scene() {
  local scene=$1 seed=$2 size=$3 dir
  dir=$work/$scene
  mkdir -p "$dir/data"
  make_script "$seed" "$steps" > "$dir/script.txt"
  : > "$dir/log.txt"
  # When the game quits on its own (a quit button, back on the start screen), it starts again
  # on the same data folder and goes on with the next step, until every step has run.
  local from=1 runs=0 status=0 problems="" line
  while :; do
    runs=$((runs + 1))
    tail -n +"$from" "$dir/script.txt" > "$dir/part.txt"
    status=0
    (cd "$dir" && LANG=en_US.UTF-8 \
       ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
       UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
       "$binary" --headless --size "$size" --seed "$seed" --data-dir "$dir/data" --scene "$scene" \
         --script "$dir/part.txt" > /dev/null 2> "$dir/run.txt") || status=$?
    cat "$dir/run.txt" >> "$dir/log.txt"
    [ $status -ne 0 ] && problems="exit code $status at step $from or later"
    line=$(grep -o 'the game quit during script line [0-9]*' "$dir/run.txt" | grep -o '[0-9]*$' || true)
    [ -n "$problems" ] || [ -z "$line" ] && break
    from=$((from + line))
    [ "$from" -gt "$steps" ] && break
  done
  # A language with no voices logs its "Unhandled language code" line on every phrase by design;
  # a monkey that lands in one of those languages has found nothing.
  if grep '^error' "$dir/log.txt" | grep -qv 'in LocalizedVoiceover!$'; then problems="$problems; error lines"; fi
  if grep -qE 'runtime error:|AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|ThreadSanitizer' "$dir/log.txt"; then
    problems="$problems; sanitizer report"
  fi
  if [ -n "$keep" ]; then cp "$dir/script.txt" "$keep/$scene.txt"; cp "$dir/log.txt" "$keep/$scene.log"; fi
  if [ -n "$problems" ]; then
    echo "FAIL $scene (seed $seed, $size): ${problems#; }"
    grep -E '^error|runtime error:|Sanitizer|^    #[0-9]' "$dir/log.txt" | head -30 | sed 's/^/    /'
    return 1
  fi
  echo "ok   $scene (seed $seed, $size): $steps steps in $runs runs"
}

export -f make_script play_scene
export work keep steps binary

# A scene's seed follows from its name, so adding a scene changes no other scene's run.
n=0
list=()
for scene in $scenes; do
  sum=$(printf '%s' "$scene" | cksum | cut -d' ' -f1)
  seed=$(((sum + base_seed * 7919) % 32768))
  list+=("$scene $seed ${sizes[$((sum % ${#sizes[@]}))]}")
  n=$((n + 1))
done

start=$(date +%s)
status=0
printf '%s\n' "${list[@]}" | xargs -P "$jobs" -L 1 bash -c 'play_scene "$@"' _ > "$work/results.txt" || status=$?
cat "$work/results.txt"
failed=$(grep -c '^FAIL' "$work/results.txt" || true)
echo "monkey: $n scenes x $steps steps in $(($(date +%s) - start)) s, $failed failed"
[ "$failed" -eq 0 ] && [ $status -eq 0 ]
