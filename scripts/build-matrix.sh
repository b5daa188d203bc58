#!/usr/bin/env bash
# Builds the game as the configurations a distribution or a developer uses,
# each from scratch in build-matrix/NAME with every target (game, tests,
# benchmarks, tools), and runs the unit tests of each:
#   release   CMAKE_BUILD_TYPE=Release with GCC
#   debian    CMAKE_BUILD_TYPE=None with the flags dpkg-buildflags gives on
#             Debian 12 with hardening=+all (CFLAGS, CXXFLAGS with CPPFLAGS,
#             LDFLAGS), with GCC
#   clang     CMAKE_BUILD_TYPE=RelWithDebInfo with clang
# Warnings are errors in all three, as in the project's own check.
#   --debian-flags-build-only   build only the game and its tests of the
#                               debian configuration, run nothing (test.sh)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$here/build-matrix"
only_debian=0
[[ "${1:-}" == "--debian-flags-build-only" ]] && only_debian=1

debian_flags() {
  # What a Debian package build hands the build system.
  local var
  for var in CFLAGS CPPFLAGS CXXFLAGS LDFLAGS; do
    printf -v "deb_$var" '%s' "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$var")"
  done
}

configure() {
  local name="$1"; shift
  cmake -S "$here" -B "$out/$name" -G Ninja -DPOMURU_WERROR=ON -DPOMURU_RUN_DIR="$out/$name/run" "$@" >/dev/null
}

debian_flags
debian=(-DCMAKE_BUILD_TYPE=None
  "-DCMAKE_C_FLAGS=$deb_CFLAGS $deb_CPPFLAGS" "-DCMAKE_CXX_FLAGS=$deb_CXXFLAGS $deb_CPPFLAGS"
  "-DCMAKE_EXE_LINKER_FLAGS=$deb_LDFLAGS" "-DCMAKE_SHARED_LINKER_FLAGS=$deb_LDFLAGS"
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++)

if ((only_debian)); then
  configure debian "${debian[@]}" -DPOMURU_BENCH=OFF
  ninja -C "$out/debian" pomuru-panel pomuru-replay pomuru_tests pomuru_model_tests
  exit 0
fi

configure release -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++
configure debian "${debian[@]}"
configure clang -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
for name in release debian clang; do
  echo "== $name"
  ninja -C "$out/$name"
  (cd "$out/$name" && SDL_AUDIODRIVER=dummy ctest --output-on-failure -j "$(nproc)" -L unit)
done
echo "build matrix: release, debian and clang all built and passed their unit tests"
