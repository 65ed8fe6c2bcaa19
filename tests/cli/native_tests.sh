#!/usr/bin/env bash
# Runs the command-line tests of the native (Linux) build against the program that
# TARNIK_CLI names, here tarnik-cli.exe under Wine.
#   usage: native_tests.sh CLI_TESTS
set -euo pipefail
[ -x "$1" ] || { echo "$1 is missing: build the native tree first (cmake -S . -B build && cmake --build build)"; exit 1; }
exec "$1" --gtest_brief=1
