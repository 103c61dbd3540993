#!/usr/bin/env bash
# Makes every sound of the game: effects and music synthesised with sox, voice
# lines spoken by espeak-ng. Writes mono 22050 Hz files (16-bit WAV; OGG Vorbis
# for the music loops) into assets/audio/, or into the folder given as the
# first argument. Safe to run again: it rebuilds every file from scratch, and
# sox runs in repeatable mode so the noise is the same each time.
#
#   tools/make_sounds.sh            # rebuild assets/audio/
#   tools/make_sounds.sh /tmp/snd   # try changes somewhere else first
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-"$root/assets/audio"}
mkdir -p "$out"
for tool in sox espeak-ng awk; do
  command -v "$tool" >/dev/null || { echo "make_sounds: $tool is not installed" >&2; exit 1; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

RATE=22050
FMT=(-r "$RATE" -c 1 -b 16)
# Generated input runs at the output rate, so lengths given in samples ("5512s") hold.
NULL_IN=(-r "$RATE" -c 1 -n)

# gen FILE EFFECTS...: a synthesised raw part in the scratch folder.
gen() {
  local file=$1
  shift
  sox -R -V1 "${NULL_IN[@]}" "${FMT[@]}" "$tmp/$file.wav" "$@" gain -6
}

# mixdown OUT IN... : sums parts (each may be preceded by -v GAIN).
mixdown() {
  local dst=$1
  shift
  sox -R -V1 -m "$@" "${FMT[@]}" "$tmp/$dst.wav"
}

# finish NAME PART [EFFECTS...]: peak-normalises a part into the asset folder,
# to $level dB (default -1; bright interface tones sit lower).
finish() {
  local name=$1 part=$2
  shift 2
  sox -R -V1 "$tmp/$part.wav" "${FMT[@]}" "$out/$name.wav" "$@" gain -n "${level:--1}"
}

# ------------------------------------------------------------------ guns
# A shot is a noise crack over a falling low thump, with a short room tail.
shot() {
  local name=$1 len=$2 lowpass=$3 thump_from=$4 thump_to=$5 crack_gain=$6 tail=$7
  gen "${name}_crack" synth "$len" whitenoise gain -6 lowpass "$lowpass" fade l 0 "$len" "$len" vol "${crack_gain}dB"
  gen "${name}_thump" synth "$len" sine "$thump_from:$thump_to" fade l 0 "$len" "$len"
  mixdown "${name}_mix" "$tmp/${name}_crack.wav" "$tmp/${name}_thump.wav"
  finish "$name" "${name}_mix" overdrive 8 pad 0 0.15 reverb 20 50 "$tail" fade 0 "$(awk "BEGIN { print $len + 0.15 }")" 0.05
}

shot rifle_shot      0.35 4500 180 45  0  40
shot pistol_shot     0.22 6000 260 80  0  25
shot shotgun_shot    0.55 2500 120 35  2  60
shot sniper_shot     0.60 7500 150 40  1  90
shot machinegun_shot 0.16 5000 200 60  0  20

# Launcher: a low whoosh rising out of a thump.
gen launch_whoosh synth 0.7 pinknoise gain -6 highpass 300 lowpass 2000 fade h 0.05 0.7 0.5
gen launch_thump synth 0.25 sine 110:35 fade l 0 0.25 0.2
mixdown launch_mix "$tmp/launch_thump.wav" -v 0.8 "$tmp/launch_whoosh.wav"
finish launcher_shot launch_mix overdrive 6 pad 0 0.2 reverb 30

# A metallic click: a square blip and a noise tick.
click() {
  local name=$1 freq=$2 len=$3
  gen "${name}_tone" synth "$len" square "$freq" fade l 0 "$len" "$len"
  gen "${name}_tick" synth "$len" whitenoise gain -6 highpass 2500 fade l 0 "$len" "$len"
  mixdown "$name" -v 0.5 "$tmp/${name}_tone.wav" "$tmp/${name}_tick.wav"
}
click click_hi 2400 0.035
click click_lo 1300 0.05
click click_mid 1800 0.04
gen gap_short synth 0.12 sine 0 gain -100
gen gap_long synth 0.35 sine 0 gain -100
gen slide synth 0.18 pinknoise gain -6 bandpass 1800 600 fade h 0.03 0.18 0.08

# Reload: magazine out, slide of the new one, magazine seated, bolt.
sox -R -V1 "$tmp/click_lo.wav" "$tmp/gap_long.wav" "$tmp/slide.wav" "$tmp/click_hi.wav" \
  "$tmp/gap_long.wav" "$tmp/click_mid.wav" "$tmp/gap_short.wav" "$tmp/click_hi.wav" "${FMT[@]}" "$tmp/reload_seq.wav"
finish reload reload_seq pad 0 0.05 reverb 10
finish dry_fire click_hi pad 0 0.03 reverb 5
# Drawing a gun and switching weapons: a slide and a click.
sox -R -V1 "$tmp/slide.wav" "$tmp/click_mid.wav" "${FMT[@]}" "$tmp/ready_seq.wav"
finish gun_ready ready_seq pad 0 0.03 reverb 10
sox -R -V1 "$tmp/click_lo.wav" "$tmp/gap_short.wav" "$tmp/slide.wav" "${FMT[@]}" "$tmp/switch_seq.wav"
finish weapon_switch switch_seq pad 0 0.03
# Shotgun pump: two sliding strokes.
sox -R -V1 "$tmp/slide.wav" "$tmp/click_lo.wav" "$tmp/gap_short.wav" "$tmp/slide.wav" "$tmp/click_mid.wav" "${FMT[@]}" "$tmp/pump_seq.wav"
finish shotgun_pump pump_seq pad 0 0.03 reverb 10

# ------------------------------------------------------------------ body and melee
step_sound() {
  local name=$1 lowpass=$2 pitch_from=$3
  gen "${name}_n" synth 0.13 brownnoise gain -6 lowpass "$lowpass" fade l 0.005 0.13 0.12
  gen "${name}_t" synth 0.1 sine "$pitch_from:50" fade l 0 0.1 0.09
  mixdown "${name}_m" "$tmp/${name}_n.wav" -v 0.6 "$tmp/${name}_t.wav"
  finish "$name" "${name}_m" pad 0 0.02
}
step_sound footstep_1 700 110
step_sound footstep_2 900 95
step_sound footstep_3 600 120
step_sound footstep_4 800 100

gen swish synth 0.32 pinknoise gain -6 highpass 1200 fade h 0.08 0.32 0.2 phaser 0.6 0.66 3 0.6 2 -t
finish knife_swish swish

gen jump_n synth 0.18 pinknoise gain -6 lowpass 1500 fade h 0.02 0.18 0.15
finish jump jump_n
gen land_n synth 0.22 brownnoise gain -6 lowpass 500 fade l 0 0.22 0.2
gen land_t synth 0.15 sine 90:40 fade l 0 0.15 0.14
mixdown land_m "$tmp/land_n.wav" "$tmp/land_t.wav"
finish land land_m

gen hit_n synth 0.14 whitenoise gain -6 lowpass 3000 fade l 0 0.14 0.13
gen hit_t synth 0.12 sine 240:70 fade l 0 0.12 0.11
mixdown hit_m -v 0.7 "$tmp/hit_n.wav" "$tmp/hit_t.wav"
finish hit_impact hit_m overdrive 10

# ------------------------------------------------------------------ explosives
gen boom_n synth 2.2 brownnoise gain -6 lowpass 900 fade l 0 2.2 2.1
gen boom_t synth 0.6 sine 70:25 fade l 0 0.6 0.55
gen boom_c synth 0.12 whitenoise gain -6 lowpass 6000 fade l 0 0.12 0.11
mixdown boom_m "$tmp/boom_n.wav" "$tmp/boom_t.wav" -v 0.5 "$tmp/boom_c.wav"
finish explosion boom_m overdrive 15 gain -6 pad 0 0.3 reverb 40 50 80 fade 0 2.5 0.3

gen pin_a synth 0.45 sine 3150 fade l 0 0.45 0.44
gen pin_b synth 0.45 sine 4730 fade l 0 0.45 0.3
mixdown pin_ring "$tmp/pin_a.wav" -v 0.6 "$tmp/pin_b.wav"
sox -R -V1 "$tmp/click_hi.wav" "$tmp/pin_ring.wav" "${FMT[@]}" "$tmp/pin_seq.wav"
finish grenade_pin pin_seq

# Bomb: placing it, the wire cut of a defuse.
sox -R -V1 "$tmp/click_lo.wav" "$tmp/gap_short.wav" "$tmp/click_lo.wav" "$tmp/click_hi.wav" "${FMT[@]}" "$tmp/place_seq.wav"
finish bomb_place place_seq pad 0 0.05 reverb 10
gen snip synth 0.06 whitenoise gain -6 highpass 3500 fade l 0 0.06 0.05
sox -R -V1 "$tmp/snip.wav" "$tmp/click_hi.wav" "${FMT[@]}" "$tmp/snip_seq.wav"
finish wire_cut snip_seq

# ------------------------------------------------------------------ sky-dive
# Wind of the fall: a 4 s loop of rumbling noise under a hiss, swelling twice
# (a 0.5 Hz tremolo: whole periods, so the swell carries on over the seam).
gen wind_r synth 4 brownnoise gain -6 lowpass 400
gen wind_h synth 4 pinknoise gain -6 bandpass 1800 1.2q
mixdown wind_m "$tmp/wind_r.wav" -v 0.5 "$tmp/wind_h.wav"
finish wind_loop wind_m tremolo 0.5 40
# The canopy opening: fabric flapping out (an 18 Hz flutter), then the snap as it fills.
gen chute_flap synth 0.7 pinknoise gain -6 highpass 500 tremolo 18 90 fade h 0.05 0.7 0.1
gen chute_snap synth 0.18 whitenoise gain -6 lowpass 2500 fade l 0 0.18 0.16
gen chute_thump synth 0.25 sine 120:55 fade l 0 0.25 0.22
mixdown chute_fill "$tmp/chute_snap.wav" "$tmp/chute_thump.wav"
sox -R -V1 "$tmp/chute_flap.wav" "$tmp/chute_fill.wav" "${FMT[@]}" "$tmp/chute_seq.wav"
finish parachute_open chute_seq pad 0 0.1 reverb 15
# Touching down under the canopy: boots and a roll on the ground, the canopy settling.
gen touch_n synth 0.35 brownnoise gain -6 lowpass 450 fade l 0 0.35 0.3
gen touch_t synth 0.2 sine 80:35 fade l 0 0.2 0.18
gen touch_cloth synth 0.6 pinknoise gain -6 highpass 900 fade h 0.1 0.6 0.4 vol -8dB
mixdown touch_m "$tmp/touch_n.wav" "$tmp/touch_t.wav"
sox -R -V1 "$tmp/touch_m.wav" "$tmp/touch_cloth.wav" "${FMT[@]}" "$tmp/touch_seq.wav"
finish parachute_land touch_seq

# ------------------------------------------------------------------ interface
gen coin_a synth 0.08 square 1976 fade l 0 0.08 0.02 gain -6
gen coin_b synth 0.35 square 2637 fade l 0 0.35 0.3 gain -6
sox -R -V1 "$tmp/coin_a.wav" "$tmp/coin_b.wav" "${FMT[@]}" "$tmp/coin_seq.wav"
level=-7 finish coin coin_seq lowpass 6000

gen btn synth 0.06 sine 1100 sine mix 2200 fade l 0 0.06 0.055
level=-7 finish button_click btn
gen btn2 synth 0.07 triangle 700 fade l 0 0.07 0.065
level=-7 finish button_back btn2

gen toast_a synth 0.1 sine 880 fade l 0 0.1 0.08
gen toast_b synth 0.18 sine 1320 fade l 0 0.18 0.16
sox -R -V1 "$tmp/toast_a.wav" "$tmp/toast_b.wav" "${FMT[@]}" "$tmp/toast_seq.wav"
level=-7 finish popup toast_seq

gen pick_a synth 0.09 triangle 660 fade l 0 0.09 0.05
gen pick_b synth 0.09 triangle 990 fade l 0 0.09 0.05
gen pick_c synth 0.2 triangle 1320 fade l 0 0.2 0.18
sox -R -V1 "$tmp/pick_a.wav" "$tmp/pick_b.wav" "$tmp/pick_c.wav" "${FMT[@]}" "$tmp/pick_seq.wav"
level=-7 finish pickup pick_seq

gen unlock_a synth 0.12 square 523 fade l 0 0.12 0.1 gain -8
gen unlock_b synth 0.12 square 659 fade l 0 0.12 0.1 gain -8
gen unlock_c synth 0.12 square 784 fade l 0 0.12 0.1 gain -8
gen unlock_d synth 0.45 square 1047 square mix 1319 fade l 0 0.45 0.4 gain -8
sox -R -V1 "$tmp/unlock_a.wav" "$tmp/unlock_b.wav" "$tmp/unlock_c.wav" "$tmp/unlock_d.wav" "${FMT[@]}" "$tmp/unlock_seq.wav"
level=-7 finish unlock unlock_seq lowpass 5000

gen box_creak synth 0.5 sawtooth 90:140 lowpass 900 fade h 0.05 0.5 0.2 gain -6
gen box_pop synth 0.3 pinknoise gain -6 highpass 800 fade l 0 0.3 0.28
sox -R -V1 "$tmp/box_creak.wav" "$tmp/box_pop.wav" "${FMT[@]}" "$tmp/box_seq.wav"
finish reward_box box_seq pad 0 0.1 reverb 20

# ------------------------------------------------------------------ music
# Notes are semitones from A4 (sox's %N). A step is a whole number of samples
# so a loop of N steps is exactly N * STEP samples long and repeats seamlessly.

# note PART STEPS_SAMPLES WAVE SEMITONE [EFFECTS...]: one note held for the step.
note() {
  local part=$1 len=$2 wave=$3 semi=$4
  shift 4
  if [[ $semi == - ]]; then
    sox -R -V1 "${NULL_IN[@]}" "${FMT[@]}" "$tmp/$part.wav" trim 0 "${len}s"
  else
    sox -R -V1 "${NULL_IN[@]}" "${FMT[@]}" "$tmp/$part.wav" synth "${len}s" "$wave" "%$semi" gain -6 "$@" gain -3 trim 0 "${len}s"
  fi
}

# track NAME STEP WAVE "NOTES" [EFFECTS...]: a line of notes, one per step.
track() {
  local name=$1 step=$2 wave=$3 notes=$4
  shift 4
  local parts=() i=0 n
  for n in $notes; do
    note "${name}_$i" "$step" "$wave" "$n" "$@"
    parts+=("$tmp/${name}_$i.wav")
    i=$((i + 1))
  done
  sox -R -V1 "${parts[@]}" "${FMT[@]}" "$tmp/$name.wav"
}

# Drum steps: k kick, s snare, h hat, x kick and hat, o snare and hat, - rest.
drums() {
  local name=$1 step=$2 pattern=$3
  gen "${name}_k" synth 0.18 sine 150:40 fade l 0 0.18 0.16
  gen "${name}_s0" synth 0.16 whitenoise gain -6 lowpass 6000 highpass 600 fade l 0 0.16 0.15
  gen "${name}_s1" synth 0.1 triangle 190 fade l 0 0.1 0.09
  mixdown "${name}_s" "$tmp/${name}_s0.wav" -v 0.6 "$tmp/${name}_s1.wav"
  gen "${name}_h" synth 0.04 whitenoise gain -6 highpass 7000 fade l 0 0.04 0.035 gain -10
  mixdown "${name}_x" "$tmp/${name}_k.wav" "$tmp/${name}_h.wav"
  mixdown "${name}_o" "$tmp/${name}_s.wav" "$tmp/${name}_h.wav"
  local parts=() i=0 c
  for ((i = 0; i < ${#pattern}; i++)); do
    c=${pattern:i:1}
    if [[ $c == - ]]; then
      sox -R -V1 "${NULL_IN[@]}" "${FMT[@]}" "$tmp/${name}_$i.wav" trim 0 "${step}s"
    else
      sox -R -V1 "$tmp/${name}_$c.wav" "${FMT[@]}" "$tmp/${name}_$i.wav" pad 0 1 trim 0 "${step}s"
    fi
    parts+=("$tmp/${name}_$i.wav")
  done
  sox -R -V1 "${parts[@]}" "${FMT[@]}" "$tmp/$name.wav"
}

# repeat WORD N: the word N times, space-separated.
rep() {
  local out="" i
  for ((i = 0; i < $2; i++)); do out+="$1 "; done
  echo "$out"
}

# Menu loop: 120 bpm in A minor, Am F C G, eight bars of eight eighth notes (16 s).
STEP=5512
menu_bass="$(rep -24 8) $(rep -28 8) $(rep -33 8) $(rep -26 8) $(rep -24 8) $(rep -28 8) $(rep -33 8) $(rep -26 8)"
menu_arp="0 3 7 3 12 7 3 7  -4 0 3 0 8 3 0 3  3 7 10 7 15 10 7 10  -2 2 5 2 10 5 2 5
          0 3 7 3 12 7 3 7  -4 0 3 0 8 3 0 3  3 7 10 7 15 10 7 10  -2 2 5 10 14 - - -"
menu_pad="$(rep -12 8) $(rep -16 8) $(rep -9 8) $(rep -14 8) $(rep -12 8) $(rep -16 8) $(rep -9 8) $(rep -14 8)"
track menu_bass $STEP triangle "$menu_bass" fade l 0 "${STEP}s" 4000s
track menu_arp $STEP triangle "$menu_arp" fade l 0 "${STEP}s" 5000s
track menu_pad $STEP sine "$menu_pad"
drums menu_drums $STEP "$(rep 'x-h-o-h-' 8 | tr -d ' ')"
sox -R -V1 -m -v 0.9 "$tmp/menu_bass.wav" -v 0.5 "$tmp/menu_arp.wav" -v 0.25 "$tmp/menu_pad.wav" \
  -v 0.6 "$tmp/menu_drums.wav" "${FMT[@]}" "$tmp/menu_mix.wav"
sox -R -V1 "$tmp/menu_mix.wav" "${FMT[@]}" -C 5 "$out/music_menu.ogg" lowpass 7000 gain -n -2

# Gameplay loop: 140 bpm in E minor, driving sixteenth-note bass, eight bars (13.7 s).
STEP=4725
game_bass=""
for root_note in -29 -29 -25 -27 -29 -29 -22 -24; do
  game_bass+="$root_note $root_note $((root_note + 12)) $root_note $root_note $((root_note + 12)) $root_note $((root_note + 7)) "
done
game_lead="- - 7 - 5 - 3 - 2 - - - 3 - 5 -  - - 7 - 10 - 7 - 5 - 3 - 2 - - -
           - - 7 - 5 - 3 - 2 - - - -2 - 2 -  3 - 2 - -2 - -5 - -5 - - - - - - -"
track game_bass $STEP sawtooth "$game_bass" lowpass 900 fade l 0 "${STEP}s" 3500s
track game_lead $STEP square "$game_lead" lowpass 2500 fade l 0 "${STEP}s" 4600s
drums game_drums $STEP "$(rep 'x-h-o-hxx-h-o-hh' 4 | tr -d ' ')"
sox -R -V1 -m -v 0.8 "$tmp/game_bass.wav" -v 0.3 "$tmp/game_lead.wav" -v 0.8 "$tmp/game_drums.wav" \
  "${FMT[@]}" "$tmp/game_mix.wav"
sox -R -V1 "$tmp/game_mix.wav" "${FMT[@]}" -C 5 "$out/music_gameplay.ogg" overdrive 3 gain -n -2

# Stingers: a rising major flourish and a falling minor one.
track win_line 3300 triangle "-9 -5 -2 3 7 10" fade l 0 3300s 3200s
gen win_chord synth 1.8 triangle %3 triangle mix %7 triangle mix %10 triangle mix %15 fade l 0.02 1.8 1.6
sox -R -V1 "$tmp/win_line.wav" "$tmp/win_chord.wav" "${FMT[@]}" "$tmp/win_seq.wav"
finish stinger_win win_seq pad 0 0.4 reverb 40
track lose_line 6600 triangle "-2 -5 -9 -10" fade l 0 6600s 6400s
gen lose_chord synth 2.0 triangle %-21 triangle mix %-18 triangle mix %-14 fade l 0.02 2.0 1.9
sox -R -V1 "$tmp/lose_line.wav" "$tmp/lose_chord.wav" "${FMT[@]}" "$tmp/lose_seq.wav"
finish stinger_lose lose_seq lowpass 3000 pad 0 0.4 reverb 50

# ------------------------------------------------------------------ voices
# Spoken by espeak-ng, then band-limited and driven a little like a field radio.
voice() {
  local name=$1 text=$2 voice=${3:-en-us} pitch=${4:-40} speed=${5:-150}
  espeak-ng -v "$voice" -p "$pitch" -s "$speed" -w "$tmp/$name.raw.wav" "$text"
  sox -R -V1 "$tmp/$name.raw.wav" "${FMT[@]}" "$out/$name.wav" \
    highpass 300 lowpass 3400 overdrive 6 silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse pad 0.02 0.05 gain -n -1
}
voice vo_headshot "Headshot!" en-us 35 140
voice vo_reloading "Reloading!" en-us 40 160
voice vo_grenade_out "Grenade out!" en-us 40 160
voice vo_enemy_down "Enemy down." en-us 35 150
voice vo_target_down "Target down." en-gb 30 150
voice vo_mission_complete "Mission complete." en-us 35 140
voice vo_mission_failed "Mission failed." en-us 25 130
voice vo_double_kill "Double kill!" en-us 45 150
voice vo_triple_kill "Triple kill!" en-us 50 150

# Pain and death cries: short voiced sounds.
voice death_cry_1 "Aaargh" en-us 20 120
voice death_cry_2 "Uhhh" en-gb 15 110
voice hurt_1 "Ugh" en-us 30 200
voice hurt_2 "Agh" en-gb 35 200

echo "make_sounds: wrote $(ls "$out" | grep -c -E '\.(wav|ogg)$') files to $out ($(du -sh "$out" | cut -f1))"
