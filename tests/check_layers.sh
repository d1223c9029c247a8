#!/usr/bin/env bash
# Fails when a folder includes one above it, or when Qt appears below ui/.
# Each folder lists the folders it may include besides itself.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

declare -A allowed=(
  [core]=""
  [encode]="core"
  [preprocess]="core"
  [palette]="core"
  [deflist]="core"
  [decode]="core encode"
  [preview]="core encode decode"
  [extract]="core encode decode deflist"
  [compile]="core encode preprocess palette deflist"
  [cli]="core encode preprocess palette deflist decode compile extract preview"
  [ui]="core encode preprocess palette deflist decode compile extract preview"
  [web]="core encode preprocess palette deflist decode compile extract preview"
)

faults=0
for folder in "${!allowed[@]}"; do
  while IFS=: read -r file line text; do
    included=$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$text")
    [[ "$included" == "$folder" ]] && continue
    if [[ " ${allowed[$folder]} " != *" $included "* ]]; then
      echo "$file:$line: $folder/ must not include $included/ (${text})"
      faults=$((faults + 1))
    fi
  done < <(grep -rnE '^\s*#\s*include "[^/"]+/' "$folder" --include='*.h' --include='*.cpp' || true)
  if [[ "$folder" != ui ]]; then
    while IFS= read -r hit; do
      echo "$hit: Qt is for ui/ only"
      faults=$((faults + 1))
    done < <(grep -rnE '^\s*#\s*include <Q' "$folder" --include='*.h' --include='*.cpp' || true)
  fi
done

if ((faults > 0)); then
  echo "$faults include(s) break the layers"
  exit 1
fi
echo "layers hold: ${!allowed[*]}"
