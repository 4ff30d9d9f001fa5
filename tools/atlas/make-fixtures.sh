#!/usr/bin/env bash
# Remakes the atlas test fixtures in tests/engine/graphics/atlas/files with the texture packer
# free-tex-packer-core, installed here (tools/atlas/node_modules) at the version the lockfile
# pins. Needs Node.js and npm.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"
npm ci --no-audit --no-fund --loglevel=error
node pack.js "$here/../../tests/engine/graphics/atlas/files"
