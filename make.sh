#!/usr/bin/env bash
# The README's three commands on a Debian 12 machine with nothing installed:
#   ./make.sh run      builds and starts the game
#   ./make.sh test     builds and runs the whole test suite, headless
#   ./make.sh install  packs the game as a Debian package and installs it with apt-get
# It installs what the build needs (make and CMake included), then hands over to the Makefile;
# any further arguments go to make.
set -euo pipefail
cd "$(dirname "$0")"
case "${1:-}" in
  run) scripts/install-deps build ;;
  test) scripts/install-deps build test ;;
  install) scripts/install-deps build package ;;
  *) echo "usage: ./make.sh run|test|install [make arguments]" >&2; exit 2 ;;
esac
exec make "$@"
