#!/usr/bin/env bash
# Builds the libraries the browser build links (Bullet, SDL2, FreeType, SQLite, fmt) from Debian's
# source packages with Emscripten, into build/web-deps/prefix, and stages the header-only packages
# (glm, nlohmann-json, CLI11, stb) beside them. A library already in the prefix is not rebuilt, so
# CI pays for this once per build tree. Usage: tools/build_web_deps.sh [DEPS_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
deps="$(mkdir -p "${1:-$root/build/web-deps}" && cd "${1:-$root/build/web-deps}" && pwd)"
prefix="$deps/prefix"
src="$deps/src"
jobs="${FLING_WEB_JOBS:-$(nproc)}"
mkdir -p "$prefix/include" "$prefix/lib" "$src"
# Debian's node does not search its own module folder for the optimiser's acorn unless told.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# apt-get source needs deb-src lines; this file adds them for bookworm without touching the others.
ensure_source_lists() {
  local list=/etc/apt/sources.list.d/fling-web-src.sources
  [ -f "$list" ] && return
  $sudo tee "$list" >/dev/null <<'LIST'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
LIST
  $sudo apt-get update -qq
}

# Unpacks Debian source package $1 (patches applied) once; prints its folder.
unpack() {
  local package="$1"
  local dir
  dir="$(find "$src" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n1)"
  if [ -z "$dir" ]; then
    ensure_source_lists
    (cd "$src" && apt-get source -qq "$package" >/dev/null 2>&1) ||
      { echo "build_web_deps: cannot fetch the Debian source package $package" >&2; exit 1; }
    dir="$(find "$src" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n1)"
  fi
  echo "$dir"
}

# Configures, builds and installs the CMake project in $2 as $1, with the remaining arguments.
cmake_build() {
  local name="$1" dir="$2"
  shift 2
  emcmake cmake -S "$dir" -B "$deps/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$deps/$name.log" 2>&1 &&
    cmake --build "$deps/build/$name" -j "$jobs" >>"$deps/$name.log" 2>&1 &&
    cmake --install "$deps/build/$name" >>"$deps/$name.log" 2>&1 ||
    { echo "build_web_deps: $name failed; see $deps/$name.log" >&2; tail -n 30 "$deps/$name.log" >&2; exit 1; }
}

if [ ! -f "$prefix/lib/libBulletDynamics.a" ]; then
  echo "Building Bullet for the web"
  cmake_build bullet "$(unpack bullet)" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=ON -DUSE_GRAPHICAL_BENCHMARK=OFF
fi

if [ ! -f "$prefix/lib/libSDL2.a" ]; then
  echo "Building SDL2 for the web"
  cmake_build sdl2 "$(unpack libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
    -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
fi

if [ ! -f "$prefix/lib/libfreetype.a" ]; then
  echo "Building FreeType for the web"
  cmake_build freetype "$(unpack freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
fi

if [ ! -f "$prefix/lib/libfmt.a" ]; then
  echo "Building fmt for the web"
  cmake_build fmt "$(unpack fmtlib)" -DFMT_DOC=OFF -DFMT_TEST=OFF -DFMT_INSTALL=ON
fi

# SQLite's source tree makes its one-file amalgamation with host tools (tclsh, a C compiler).
if [ ! -f "$prefix/lib/libsqlite3.a" ]; then
  echo "Building SQLite for the web"
  dir="$(unpack sqlite3)"
  out="$deps/build/sqlite"
  mkdir -p "$out"
  {
    (cd "$out" && "$dir/configure" --disable-tcl >/dev/null && make -j "$jobs" sqlite3.c) &&
      emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$out/sqlite3.c" -o "$out/sqlite3.o" &&
      emar rcs "$prefix/lib/libsqlite3.a" "$out/sqlite3.o" &&
      cp "$out/sqlite3.h" "$dir/src/sqlite3ext.h" "$prefix/include/"
  } >"$deps/sqlite.log" 2>&1 ||
    { echo "build_web_deps: sqlite failed; see $deps/sqlite.log" >&2; tail -n 30 "$deps/sqlite.log" >&2; exit 1; }
fi

# Header-only packages come from the desktop's Debian -dev packages (tools/setup.sh).
for h in glm nlohmann CLI stb; do
  [ -e "$prefix/include/$h" ] || cp -r "/usr/include/$h" "$prefix/include/$h"
done
# Only the prefix is needed from here on; the sources and build trees are ten times its size.
rm -rf "$src" "$deps/build"
echo "Web libraries ready in $prefix"
