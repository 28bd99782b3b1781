#!/usr/bin/env bash
# Set up, build and run the whole test suite headless.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
cd "${VELVANE_BUILD:-$here/build}"
ctest --output-on-failure --timeout 600 "$@"
