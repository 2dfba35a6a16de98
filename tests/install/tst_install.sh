#!/usr/bin/env bash
# Installs the build tree into a temporary prefix and uses it as a host would: the installed
# layout, no build or source path compiled into the installed binaries, a host built with CMake
# (find_package(Lx)) and one built with pkg-config, both run offscreen, Lx as a sub-project, the
# Designer plugin in Qt's plugin folder, and the installed lxkit finding the archive library, the
# maker's archives and the sample data of its installation.
# Usage: tst_install.sh BUILD_DIR SOURCE_DIR CONSUMER_DIR SANITIZE(ON|OFF) DESIGNER(ON|OFF)
set -euo pipefail

build=$1 source=$2 consumer=$3 sanitize=$4 designer=$5
work=$(mktemp -d "${TMPDIR:-/tmp}/lx-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failed=0

fail() { echo "FAIL: $*" >&2; failed=1; }
check() { local what=$1; shift; "$@" >/dev/null 2>&1 || fail "$what"; }
# Keep the environment of the tests from pointing the installation back at the build tree.
unset LX_ARCHIVE_VENDOR_DIR LX_ARCHIVE_LIB LX_DATA_DIR LX_SAMPLE_DIR
export QT_QPA_PLATFORM=offscreen
# The user's archives and settings of the programs run here stay in the temporary folder.
export LX_ARCHIVE_DIR=$work/user LX_SETTINGS_DIR=$work/settings
mkdir -p "$work/user" "$work/settings"

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log" >&2; exit 1; }
libdir=$(cd "$prefix" && find . -name libLxKit.so -printf '%h\n' | head -n1)
[ -n "$libdir" ] || { echo "FAIL: libLxKit.so not installed" >&2; exit 1; }
libdir=$prefix/${libdir#./}

# Layout: public headers only, versioned libraries, the tool, the data and the package files.
private=$(find "$prefix/include" -name '*_p.h')
[ -z "$private" ] || fail "private headers installed: $private"
for h in chart/ulxgrafico.h chart/lxchart_export.h kit/layers/ulxstrati.h kit/layers/ulxpattern.h \
         kit/lxkit_export.h jobs/lxgestlav.h jobs/lxjobs_export.h platform/core/variant.h platform/gfx/picturebox.h; do
  check "header $h not installed" test -f "$prefix/include/lx/$h"
done
for lib in LxKit LxChart LxJobs lx_core lx_host lx_gfx lx_db lx_shell lx_widgets; do
  check "lib$lib.so.0.1.0 not installed" test -f "$libdir/lib$lib.so.0.1.0"
  soname=$(readelf -d "$libdir/lib$lib.so.0.1.0" 2>/dev/null | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
  [ "$soname" = "lib$lib.so.0.1" ] || fail "lib$lib: SONAME '$soname', expected lib$lib.so.0.1"
  check "lib$lib.so.0.1 link missing" test -L "$libdir/lib$lib.so.0.1"
done
for f in "$libdir/libLxArchive.so" "$prefix/bin/lxkit" "$prefix/share/lx/archives/materiali.sqlite" \
         "$prefix/share/lx/samples/layers.db" "$prefix/share/lx/data/climate/milano.csv" \
         "$libdir/cmake/Lx/LxConfig.cmake" "$libdir/cmake/Lx/LxConfigVersion.cmake" \
         "$libdir/cmake/Lx/LxTargets.cmake" "$libdir/pkgconfig/lx-kit.pc" \
         "$libdir/pkgconfig/lx-chart.pc" "$libdir/pkgconfig/lx-jobs.pc"; do
  check "${f#"$prefix"/} not installed" test -f "$f"
done

# The installed headers are complete: together they compile with the installed include folder
# alone (a public header that needed a private or uninstalled one would fail here).
(cd "$prefix/include/lx" && find . -name '*.h' | sort | sed 's|^\./\(.*\)|#include "\1"|') >"$work/headers.cpp"
# shellcheck disable=SC2046
c++ -std=c++20 -fPIC -fsyntax-only "$work/headers.cpp" -I"$prefix/include/lx" $(pkg-config --cflags Qt6Widgets) \
    2>"$work/headers.log" || { cat "$work/headers.log" >&2; fail "the installed headers do not compile on their own"; }

# The Designer plugin, in Qt's plugin folder under the prefix, finds the installed libraries.
plugin=$(find "$prefix" -path '*/plugins/designer/liblxdesigner.so' | head -n1)
if [ -n "$plugin" ]; then
  resolved=$(ldd "$plugin" | sed -n 's/.*libLxKit\.so\.0\.1 => \([^ ]*\).*/\1/p')
  [ "$(realpath -m "$resolved")" = "$(realpath "$libdir/libLxKit.so.0.1")" ] \
    || fail "the installed Designer plugin loads LxKit from '$resolved', not from the installation"
elif [ "$designer" = ON ]; then
  fail "the Designer plugin is not installed under plugins/designer"
fi

# No data location of the build or source tree compiled into the installed binaries: they look
# for their files relative to their own. (Source file names kept for diagnostics, by assertions
# and the sanitizers, are not looked up at run time.)
locations=("$(realpath "$build")/data" "$(realpath "$build")/platform/archive" "$(realpath "$source")/data")
for bin in "$libdir"/lib*.so.0.1.0 "$libdir/libLxArchive.so" "$prefix/bin/lxkit"; do
  objcopy -O binary --only-section=.rodata "$bin" "$work/rodata" 2>/dev/null || { fail "no .rodata in $bin"; continue; }
  for dir in "${locations[@]}"; do
    if grep -aqF "$dir" "$work/rodata"; then
      fail "${bin#"$prefix"/} holds the build location $dir"
    fi
  done
done

# A host built with CMake. Libraries built with the sanitizers bring their run-time into the
# host's link through the package's targets (and the pkg-config files below): nothing is added here.
cmake -S "$consumer" -B "$work/consumer" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
      >"$work/configure.log" 2>&1 || { cat "$work/configure.log" >&2; exit 1; }
cmake --build "$work/consumer" >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; exit 1; }
if [ "$sanitize" = ON ]; then
  grep -q 'fsanitize=address' "$work/consumer/build.ninja" || fail "the sanitized package does not link its run-time"
fi
"$work/consumer/consumer" "$prefix/share/lx/samples" "$work/chart.png" || fail "the CMake host failed"
check "the CMake host wrote no chart picture" test -s "$work/chart.png"

# The package refuses another minor version and an unknown component.
mkdir -p "$work/refuse"
cat >"$work/refuse/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.24)
project(Refuse LANGUAGES CXX)
find_package(Lx 0.2 QUIET)
message(STATUS "minor 0.2 found: ${Lx_FOUND}")
find_package(Lx 0.1 QUIET COMPONENTS Kit Nope)
message(STATUS "component Nope found: ${Lx_FOUND}")
find_package(Lx 0.1 QUIET COMPONENTS Kit Chart Jobs)
message(STATUS "components Kit Chart Jobs found: ${Lx_FOUND}")
CMAKE
refuse=$(cmake -S "$work/refuse" -B "$work/refuse-build" -DCMAKE_PREFIX_PATH="$prefix" 2>&1) || fail "refusal check: $refuse"
grep -q 'minor 0.2 found: 0' <<<"$refuse" || fail "find_package(Lx 0.2) accepted 0.1"
grep -q 'component Nope found: 0' <<<"$refuse" || fail "find_package(Lx COMPONENTS Nope) succeeded"
grep -q 'components Kit Chart Jobs found: 1' <<<"$refuse" || fail "find_package(Lx COMPONENTS Kit Chart Jobs) failed: $refuse"

# The same host built with pkg-config.
export PKG_CONFIG_PATH=$libdir/pkgconfig
if pc=$(pkg-config --cflags --libs lx-kit lx-chart lx-jobs); then
  # shellcheck disable=SC2086
  c++ -std=c++20 -fPIC "$consumer/main.cpp" $pc -o "$work/consumer-pc" 2>"$work/pc.log" \
    || { cat "$work/pc.log" >&2; fail "the pkg-config host does not build"; }
  [ -x "$work/consumer-pc" ] && { LD_LIBRARY_PATH=$libdir "$work/consumer-pc" "$prefix/share/lx/samples" "$work/chart-pc.png" \
    || fail "the pkg-config host failed"; }
else
  fail "pkg-config does not know lx-kit, lx-chart, lx-jobs"
fi

# As a sub-project of a host: warnings are not errors, no tests nor benchmarks (configuration only).
mkdir -p "$work/host"
printf '%s\n' 'cmake_minimum_required(VERSION 3.24)' 'project(Host LANGUAGES CXX)' \
  "add_subdirectory(\"$source\" lx)" >"$work/host/CMakeLists.txt"
if cmake -S "$work/host" -B "$work/host-build" -G Ninja >"$work/sub.log" 2>&1; then
  grep -q '^LX_WERROR:BOOL=OFF' "$work/host-build/CMakeCache.txt" || fail "sub-project: LX_WERROR is not OFF"
  grep -q '^LX_BUILD_TESTS:BOOL=OFF' "$work/host-build/CMakeCache.txt" || fail "sub-project: LX_BUILD_TESTS is not OFF"
  grep -q -- '-Werror' "$work/host-build/build.ninja" && fail "sub-project: built with -Werror"
  grep -q 'tst_\|bench_' "$work/host-build/build.ninja" && fail "sub-project: tests or benchmarks are built"
  grep -q 'build lx/kit/libLxKit' "$work/host-build/build.ninja" || fail "sub-project: no LxKit to build"
else
  cat "$work/sub.log" >&2; fail "Lx does not configure as a sub-project"
fi

# The installed tool: the archive library and the maker's archives of its installation.
printf '%s\n' '["arcOpen"]' '["arcOpenSingle", 22]' '["arcCloseSingle", 22]' '["arcClose"]' >"$work/ditte.txt"
out=$("$prefix/bin/lxkit" call --class LxDitte --script "$work/ditte.txt" 2>&1) \
  || fail "installed lxkit call LxDitte failed: $out"
[ "$(grep -c '"result":true' <<<"$out")" -eq 4 ] || fail "installed lxkit did not open archive 22: $out"

# The installed tool's demo: the catalogue and climate data and the sample databases of its
# installation (a missing sample database is reported as "assente").
out=$(cd "$work" && "$prefix/bin/lxkit" demo --out "$work/demo" 2>&1) || fail "installed lxkit demo failed: $out"
grep -q 'catalogo.txt: 96 materiali' <<<"$out" || fail "installed lxkit demo read no catalogue: $out"
grep -q 'assente' <<<"$out" && fail "installed lxkit demo misses sample data: $out"
for f in strati.png glaser.png relazione.rtf; do
  check "installed lxkit demo wrote no $f" test -s "$work/demo/$f"
done

# A moved installation still finds its libraries, archives and sample data.
mv "$prefix" "$work/moved"
out=$("$work/moved/bin/lxkit" call --class LxDitte --script "$work/ditte.txt" 2>&1) \
  || fail "moved lxkit call LxDitte failed: $out"
[ "$(grep -c '"result":true' <<<"$out")" -eq 4 ] || fail "moved lxkit did not open archive 22: $out"
out=$(cd "$work" && "$work/moved/bin/lxkit" demo --out "$work/demo-moved" 2>&1) || fail "moved lxkit demo failed: $out"
grep -q 'assente' <<<"$out" && fail "moved lxkit demo misses sample data: $out"

[ $failed -eq 0 ] && echo "installed, used and moved: ok"
exit $failed
