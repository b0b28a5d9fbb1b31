#!/bin/sh
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

# Writes the starting inputs of fuzz_length_parser into corpus/length_parser/:
# one file per input, its first byte the locale index (0 C, 1 en_US, 2 ru_RU,
# 3 de_DE, 4 fr_FR, 5 sv_SE, 6 he_IL, 7 ar_EG, 8 fa_IR, 9 de_CH), then the
# text in UTF-8. The rejected texts go in under every locale, the accepted
# ones under the locales whose separators they use.
set -eu
cd "$(dirname "$0")"
out=corpus/length_parser
rm -rf "$out"
mkdir -p "$out"

locales="C en_US ru_RU de_DE fr_FR sv_SE he_IL ar_EG fa_IR de_CH"

# seed LOCALE_INDEX LOCALE NAME TEXT: TEXT is a printf format, so characters
# beyond ASCII are spelled as their UTF-8 bytes and stay visible here.
seed()
{
    # shellcheck disable=SC2059
    printf "\\$(printf '%03o' "$1")$4" >"$out/$2-$3"
}

everywhere()
{
    index=0
    for locale in $locales; do
        seed "$index" "$locale" "$1" "$2"
        index=$((index + 1))
    done
}

everywhere empty ''
everywhere blanks '   '
everywhere letters 'abc'
everywhere lone-minus '-'
everywhere lone-plus '+'
everywhere huge-exponent '1e400'
everywhere nan 'NaN'
everywhere inf 'inf'
everywhere infinity-sign '\342\210\236'
everywhere unicode-minus '\342\210\2225'
everywhere arabic-indic-digits '\331\241\331\242'
everywhere above-limit '1000001'
everywhere int32-max '2147483647'
everywhere above-int32 '2147483648'
everywhere int32-min '-2147483648'
everywhere below-int32 '-2147483649'

everywhere preset '16'
everywhere blanks-around ' 12 '
everywhere exponent '1e1'
# Values set by the exponent: zero stays zero however far it is shifted, and
# digits shifted back past the point are dropped.
everywhere zero-large-exponent '0e11'
everywhere negative-zero-large-exponent '-0e20'
everywhere zeros-huge-exponent '00e99'
everywhere shifted-to-the-limit '10000000e-1'
everywhere shifted-above-the-limit '2147483648e-1'
everywhere shifted-outside-32-bits '21474836480e-1'
seed 0 C zero-decimals-large-exponent '0.0e12'
seed 1 en_US zero-decimals-large-exponent '0.0e12'
seed 2 ru_RU zero-decimals-large-exponent '0,0e12'
seed 3 de_DE zero-decimals-large-exponent '0,0e12'
seed 4 fr_FR zero-decimals-large-exponent '0,0e12'
seed 1 en_US small-times-large-exponent '0.001e14'
seed 0 C point-decimals '7.9'
seed 1 en_US point-decimals '7.9'
seed 2 ru_RU comma-decimals '7,9'
seed 3 de_DE comma-decimals '7,9'
seed 4 fr_FR comma-decimals '7,9'
seed 2 ru_RU no-break-space-groups '1\302\240234'
seed 4 fr_FR narrow-no-break-space-groups '1\342\200\257234'
seed 2 ru_RU narrow-no-break-space-groups '1\342\200\257234'
seed 4 fr_FR no-break-space-groups '1\302\240234'
seed 5 sv_SE mixed-space-groups '1\342\200\257000\302\240000 000'
# de_CH writes U+2019 between groups, a person types the apostrophe.
seed 9 de_CH point-decimals '7.9'
seed 9 de_CH right-quote-groups '1\342\200\231234'
seed 9 de_CH apostrophe-groups "1'000'000"
seed 9 de_CH mixed-apostrophe-groups "1\342\200\231000'000.5"
seed 9 de_CH leading-apostrophe "'5"
seed 1 en_US apostrophe "1'234"
# Signs: the keyboard's ASCII ones in the exponent too, and direction marks
# (U+200E, U+200F, U+061C) around them, under every locale.
everywhere ascii-minus '-5'
everywhere ascii-plus '+5'
everywhere exponent-plus '1E+06'
everywhere exponent-minus '1e-0'
everywhere marks-around-minus '\342\200\216-\342\200\2165'
everywhere marks-around-exponent-sign '3e\342\200\217+\330\2341'
everywhere mark-without-sign '\342\200\2165'
seed 5 sv_SE regional-minus '\342\210\2225'
seed 6 he_IL regional-minus '\342\200\216-5'
seed 7 ar_EG regional-minus '\330\234-5'
seed 8 fa_IR regional-minus '\342\200\216\342\210\2225'
seed 6 he_IL regional-plus-exponent '1e\342\200\216+6'
seed 5 sv_SE ascii-and-unicode-minus '-\342\210\2225'
seed 3 de_DE groups-and-decimals '1.000,75'
