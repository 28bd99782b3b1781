#!/usr/bin/env bash
# Set up, build and launch Velvane; arguments are passed on (./run.sh page.htm).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/setup.sh"
exec "${VELVANE_BUILD:-$here/build}/bin/velvane" "$@"
