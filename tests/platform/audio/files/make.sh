#!/usr/bin/env bash
# Writes the WAV fixtures of AudioBuffer_test with sox, and beside each the samples that the
# reference decoders give (NAME.raw: little-endian, 16-bit, or 32-bit for 24-bit files). Where
# sox and libsndfile should agree the script checks that they do. Run from anywhere; needs
# sox and sndfile-programs (scripts/deps.sh).
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A tone with noise over it: loud, changing samples exercise every step of the ADPCM coders.
signal() {  # channels, then sox output options and file
  local channels=$1
  shift
  sox -R -n -r 8000 -c "$channels" "$@" synth 0.05 sine 300 synth 0.05 whitenoise amod 0.9 gain -1
}

signal 1 -e ms-adpcm ms-adpcm-mono.wav
signal 2 -e ms-adpcm ms-adpcm-stereo.wav
signal 2 -e ima-adpcm ima-adpcm-stereo.wav
signal 1 -e a-law a-law.wav
signal 1 -e u-law mu-law.wav
signal 2 -b 8 pcm-8.wav
signal 1 -b 24 pcm-24.wav
signal 2 -B -b 16 rifx-16.wav
signal 1 -B -e floating-point -b 32 rifx-float.wav
signal 2 -e floating-point -b 64 float-64.wav
# Written to a pipe: sox cannot seek back, so the lengths stay 0x7FFFF000.
signal 1 -b 16 -t wav - | cat >pipe.wav

# sox's raw output, with the same sample size the buffer holds.
for f in ms-adpcm-mono ms-adpcm-stereo ima-adpcm-stereo a-law mu-law rifx-16 pipe; do
  sox -R "$f.wav" -t raw -e signed -b 16 -L "$f.raw"
done
sox -R pcm-8.wav -t raw -e unsigned -b 8 pcm-8.raw
sox -R pcm-24.wav -t raw -e signed -b 32 -L pcm-24.raw

# libsndfile decodes the integer forms alike, bit for bit.
for f in ms-adpcm-mono ms-adpcm-stereo ima-adpcm-stereo a-law mu-law rifx-16; do
  sndfile-convert -pcm16 "$f.wav" "$work/$f.wav"
  sox -R "$work/$f.wav" -t raw -e signed -b 16 -L "$work/$f.raw"
  cmp "$f.raw" "$work/$f.raw"
done

# Float to 16-bit is libsndfile's conversion (to the nearest step of full scale 32767); sox
# scales by 32768 and dithers.
for f in rifx-float float-64; do
  sndfile-convert -pcm16 "$f.wav" "$work/$f.wav"
  sox -R "$work/$f.wav" -t raw -e signed -b 16 -L "$f.raw"
done
ls -l ./*.wav ./*.raw
