# The GNU targets: `make` builds the game and its icons in $(BUILD)/, `make check` (also
# `make test`) builds and runs the whole test suite headless, `make install` copies the built
# files under $(DESTDIR)$(prefix) (the binary into games/, as Debian's games are), and
# `make uninstall` removes what it copied. None of them installs anything with apt-get:
# ./make.sh installs the Debian packages the build needs first, then runs one of these.
# Two more of other names: `make run` builds and starts the game; `make package` builds the
# Debian package from debian/ with dpkg-buildpackage into $(PKG_BUILD)/, and `make
# install-package` installs it with apt-get (as root or through sudo), as ./make.sh install does.
BUILD ?= build
PKG_BUILD ?= build-pkg
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
prefix ?= /usr/local
DESTDIR ?=
# A player's configure shows warnings and errors only; what CMake notes about optional tools
# (a missing XKB, the fuzzers left out) is for developers, and `make check` shows it.
PLAYER_CMAKE = cmake --log-level=NOTICE
# The builds below run make again through cmake; their "Entering directory" lines say nothing.
MAKEFLAGS += --no-print-directory

# The package's version and file names, from debian/changelog (which a test holds to CMake's
# project version).
DEB_VERSION = $(shell dpkg-parsechangelog -S Version)
DEB_ARCH = $(shell dpkg --print-architecture)
DEB_NAME = kelvarn_$(DEB_VERSION)_$(DEB_ARCH)

.PHONY: all check test install uninstall clean run package install-package

all:
	@echo "Configuring the build in $(BUILD)/ (cmake) ..."
	@$(PLAYER_CMAKE) -S . -B $(BUILD) $(CMAKE_FLAGS)
	@echo "Building the game and its icons with $(JOBS) jobs ..."
	@cmake --build $(BUILD) -j $(JOBS) --target kelvarn kelvarn_icons

check:
	cmake -S . -B $(BUILD) -DKELVARN_TESTS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test: check

install: all
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(prefix)"

# cmake --install lists every file it copied, without DESTDIR: give the same DESTDIR as to install.
# The folders named after the game (share/doc/kelvarn/ and below) are the game's own and go too,
# once empty; the shared ones (games/, share/icons/hicolor/...) stay.
uninstall:
	@test -f $(BUILD)/install_manifest.txt || { echo "Nothing installed from $(BUILD)/ (no install_manifest.txt)"; exit 1; }
	sed 's|^|$(DESTDIR)|' $(BUILD)/install_manifest.txt | xargs -d '\n' rm -f --
	@sed 's|^|$(DESTDIR)|' $(BUILD)/install_manifest.txt | while IFS= read -r file; do \
		dir=$${file%/*}; \
		while [ -n "$$dir" ] && case "$$dir" in */kelvarn|*/kelvarn/*) true;; *) false;; esac; do \
			rmdir "$$dir" 2>/dev/null || break; echo "rmdir $$dir"; dir=$${dir%/*}; \
		done; \
	done

clean:
	rm -rf $(BUILD)

run: all
	@echo "Starting the game: $(BUILD)/src/kelvarn"
	@$(BUILD)/src/kelvarn

# dpkg-buildpackage builds the game alone (debian/rules: no tests) with debhelper's CMake build
# system, dpkg-buildflags' hardening and dependencies computed by dpkg-shlibdeps; the packages,
# .buildinfo and .changes go to $(PKG_BUILD)/, not to the clone's parent folder. Its work tree
# (obj-*/, debian/kelvarn/) is cleaned up afterwards.
package:
	@mkdir -p $(PKG_BUILD)
	@rm -f $(PKG_BUILD)/kelvarn_* $(PKG_BUILD)/kelvarn-dbgsym_*
	@echo "Building the Debian package $(DEB_NAME).deb in $(PKG_BUILD)/ with dpkg-buildpackage (debhelper, CMake, $(JOBS) jobs; no tests) ..."
	@env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL KELVARN_DEB_DIR="$(CURDIR)/$(PKG_BUILD)" dpkg-buildpackage --build=binary --no-sign -j$(JOBS) \
		--buildinfo-file=$(PKG_BUILD)/$(DEB_NAME).buildinfo --buildinfo-option=-u$(PKG_BUILD) \
		--changes-file=$(PKG_BUILD)/$(DEB_NAME).changes --changes-option=-u$(PKG_BUILD) \
		> $(PKG_BUILD)/build.log 2>&1 || { tail -n 40 $(PKG_BUILD)/build.log; echo "dpkg-buildpackage failed: its whole output is in $(PKG_BUILD)/build.log"; exit 1; }
	@env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL debian/rules clean > /dev/null 2>&1
	@echo "Built $(PKG_BUILD)/$(DEB_NAME).deb (the build's output is in $(PKG_BUILD)/build.log)"

install-package: package
	@scripts/install-deps --deb $(PKG_BUILD)/$(DEB_NAME).deb
	@echo "Installed: start kelvarn from the menu or the command line (/usr/games/kelvarn); apt-get remove kelvarn removes it."

# `make bench` measures the game against a bare Qt window (docs/performance.md): start, memory,
# idle cost, dice, drink timer, pictures and fairness, printed as one table.
BENCH_BUILD ?= build-bench

.PHONY: bench
bench:
	scripts/install-deps build test bench
	cmake -S . -B $(BENCH_BUILD) -DKELVARN_BENCH=ON -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	bench/run-all.sh $(BENCH_BUILD)
