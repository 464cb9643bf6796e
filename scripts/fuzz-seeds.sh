#!/bin/sh
# Makes the seeds of the fuzz targets from the game folder: its definition and
# options files, level sets, pictures (with small re-encodings in other JPEG and
# bitmap forms), sounds and music (with their first bytes alone, so that each
# run is quick). Nothing of this is kept in git.
# Usage: scripts/fuzz-seeds.sh GAME_FOLDER LEVEL_SOURCES OUT
set -eu
GAME=$1
SOURCES=$2
OUT=$3
rm -rf "$OUT"
for kind in profile particles settings progress level_file level_text jpeg bitmap sound; do
    mkdir -p "$OUT/$kind"
done

# Profile files of every kind the game reads and writes.
for f in "$GAME"/F/I/*.ini; do
    cp "$f" "$OUT/profile/"
done
cp "$GAME/F/I/Options.ini" "$OUT/settings/"
printf '[Options]\r\nResolution=800x600:1@60\r\n\r\n[Music]\r\nVolume=12\r\n[Sound]\r\nVolume=-3\r\n' >"$OUT/settings/crlf.ini"
for f in "$GAME"/F/I/*.ini; do
    [ "$(basename "$f")" = Options.ini ] || cp "$f" "$OUT/particles/"
done
{
    printf '[:LastLevel]\nName=Classique\n\n'
    for set in "$GAME"/Levels/*.niv; do
        printf '[%s]\nMax=7\nNb=3\n\n' "$(basename "$set" .niv)"
    done
} >"$OUT/progress/Niveaux.ini"
cp "$OUT/progress/Niveaux.ini" "$OUT/profile/"
: >"$OUT/progress/empty.ini"

# Level sets: whole, one record, a record cut short.
for set in "$GAME"/Levels/*.niv; do
    name=$(basename "$set" .niv)
    cp "$set" "$OUT/level_file/$name.niv"
    head -c 192 "$set" >"$OUT/level_file/$name-one.niv"
    head -c 200 "$set" >"$OUT/level_file/$name-cut.niv"
done
cp "$SOURCES"/*.txt "$OUT/level_text/"

# Pictures: the game's small ones, and one re-encoded small in other forms.
for f in "$GAME"/F/T/*.jpg; do
    [ "$(wc -c <"$f")" -le 16384 ] && cp "$f" "$OUT/jpeg/"
done
small="$GAME/F/T/Flamme.jpg"
if command -v convert >/dev/null 2>&1; then
    convert "$small" -resize 16x16! -quality 40 "$OUT/jpeg/baseline.jpg"
    convert "$small" -resize 16x16! -interlace Plane "$OUT/jpeg/progressive.jpg"
    convert "$small" -resize 16x16! -colorspace Gray "$OUT/jpeg/grey.jpg"
    convert "$small" -resize 24x8! -sampling-factor 2x2 "$OUT/jpeg/subsampled.jpg"
    convert "$small" -resize 16x16! -define jpeg:restart-interval=1 "$OUT/jpeg/restarts.jpg"
    convert "$small" -resize 12x6! "BMP3:$OUT/bitmap/rgb24.bmp"
    convert "$small" -resize 12x6! -type Palette -colors 200 "BMP3:$OUT/bitmap/palette8.bmp"
    convert "$small" -resize 12x6! -type Palette -colors 12 "BMP3:$OUT/bitmap/palette4.bmp"
    convert "$small" -resize 13x5! -monochrome "BMP3:$OUT/bitmap/mono.bmp"
    convert "$small" -resize 12x6! -define bmp:subtype=RGB565 "BMP:$OUT/bitmap/rgb565.bmp"
    convert "$small" -resize 12x6! -alpha on "BMP:$OUT/bitmap/argb32.bmp"
    convert "$small" -resize 12x6! "BMP2:$OUT/bitmap/older.bmp"
else
    echo "fuzz-seeds: ImageMagick's convert is missing: no re-encoded pictures" >&2
fi

# Sounds and music: the small effects whole, the first bytes of the others.
for f in "$GAME"/F/W/*.wav; do
    name=$(basename "$f" .wav)
    if [ "$(wc -c <"$f")" -le 16384 ]; then
        cp "$f" "$OUT/sound/$name.wav"
    else
        head -c 8192 "$f" >"$OUT/sound/$name-head.wav"
    fi
done
for f in "$GAME"/F/M/*; do
    head -c 65536 "$f" >"$OUT/sound/$(basename "$f")"
done
