#!/usr/bin/env bash
# Writes the seed corpus of read_param_fuzz into fuzz/corpus/. Each seed is two little-endian
# int32 bounds (lo, hi) followed by the text. Run again after changing the list below.
set -euo pipefail
cd "$(dirname "$0")"

wide='\x00\x00\x00\x80\xff\xff\xff\x7f'  # INT_MIN .. INT_MAX: the unclamped conversion
axis='\x19\x00\x00\x00\xa0\x00\x00\x00'  # 25 .. 160
dist='\x00\x00\x00\x00\xa0\x00\x00\x00'  # 0 .. 160

rm -rf corpus
mkdir corpus
seed() { printf "$2$3" >"corpus/$1"; }

seed empty "$axis" ''
seed plain "$dist" '   80'
seed neg_blank "$dist" '-30 '
seed over_hi "$axis" '500'
seed leading_zero "$axis" '012'
seed neg_letter "$dist" '-7x'
seed tab "$axis" '\t5'
seed sign_blank "$dist" '- 5'
seed sign_hex "$wide" '-$10'
seed hex_dollar "$wide" '$A0'
seed hex_0x "$wide" '0x1F'
seed hex_x "$wide" 'X7fffffff'
seed hex_wrap "$wide" '$FFFFFFFF'
seed hex_long "$wide" '$100000000'
seed dec_wrap "$wide" '2147483648'
seed dec_neg_wrap "$wide" '-2147483649'
seed dec_long "$wide" '12345678901'
seed non_ascii "$wide" '\xc3\xa45'
