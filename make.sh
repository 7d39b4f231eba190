#!/usr/bin/env bash
# The README's three commands on a Debian 12 machine with nothing installed:
#   ./make.sh run      builds and starts the game                      (make run)
#   ./make.sh test     builds and runs the whole test suite, headless  (make check)
#   ./make.sh install  builds the Debian package with Debian's own tools into build-pkg/ and
#                      installs it with apt-get                         (make install-package)
# It installs what the build needs (make and CMake included), then hands over to the Makefile;
# any further arguments (BUILD=..., CMAKE_FLAGS=...) go to make.
set -euo pipefail
cd "$(dirname "$0")"
command=${1:-}
[[ $# -gt 0 ]] && shift
case "$command" in
  run) scripts/install-deps build; exec make run "$@" ;;
  test) scripts/install-deps build test; exec make check "$@" ;;
  install) scripts/install-deps build package; exec make install-package "$@" ;;
  *) echo "usage: ./make.sh run|test|install [make arguments]" >&2; exit 2 ;;
esac
