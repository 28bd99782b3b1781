#!/usr/bin/env bash
# Set up, build and run the whole test suite headless.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
cd "${VELVANE_BUILD:-$here/build}"
# Tests that drive Qt WebEngine can miss a deadline on a loaded machine: a
# failing test gets one more run before it counts.
ctest --output-on-failure --timeout 600 --repeat until-pass:2 "$@"
