#!/usr/bin/env bash
# Installs what is missing, builds qv, prepares the working folder run/ (QVCONFIG.PAR from
# STANDARD.PAR) and starts qv there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)" --target qv qv2tun
mkdir -p run
[ -f run/QVCONFIG.PAR ] || cp STANDARD.PAR run/QVCONFIG.PAR
cd run
exec ../build/release/app/qv
