#!/usr/bin/env bash
# Installs the dependencies, builds, and runs the system's main job on the bundled sample data.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh debug

# Until the modules exist, the main job is the platform's own check of its kernel.
build/bin/kernel_tests --gtest_brief=1
