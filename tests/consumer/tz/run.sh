#!/bin/sh
# The component tz of an installed datelib (PREFIX), through find_package
# and through pkg-config: each program prints 23 February 1999 in Paris.
#
#   run.sh PREFIX BUILD_DIR CXX
set -eu
prefix=$1
build=$2
cxx=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$build"
cmake -S "$here" -B "$build/find_package" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
cmake --build "$build/find_package" >/dev/null
test "$("$build/find_package/tz-consumer")" = 919724400
echo "find_package(datelib COMPONENTS tz): 919724400"
flags=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --static --cflags --libs datelib-tz)
# shellcheck disable=SC2086
"$cxx" -std=c++20 -o "$build/pkg-config-consumer" "$here/consumer.cpp" $flags
test "$("$build/pkg-config-consumer")" = 919724400
echo "pkg-config datelib-tz: 919724400"
