#!/usr/bin/env bash
# The main job: builds everything and shows the tools at work.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"

scripts/demo-ostrel.sh build/release/bin/ostrel
