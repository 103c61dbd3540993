#!/bin/sh
# Writes the dynamic list libsortie.so is linked with (see src/CMakeLists.txt):
# every global data symbol the objects define, except the C++ type
# information and virtual tables, stays open to interposition; everything
# else (functions, typeinfo, typeinfo names, vtables) is bound inside the
# library at link time.
#   preemptible_data.sh NM OUT OBJECT...
set -eu
nm=$1 out=$2
shift 2
{
  echo "{"
  "$nm" -g --defined-only -P "$@" |
    awk 'NF >= 2 && $2 ~ /^[BDRGSVu]$/ && $1 !~ /^_ZT[ISV]/ { print $1 }' |
    sort -u |
    awk '{ print "  \"" $1 "\";" }'
  echo "};"
} >"$out.tmp"
mv "$out.tmp" "$out"
