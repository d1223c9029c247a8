# shellcheck shell=bash disable=SC2154  # cache, prefix, cc, ar, cflags and tag: set by the sourcing script
# Sourced by scripts/windows-deps and scripts/web-deps: Debian packages from apt, Debian source
# packages fetched without touching the system's apt configuration, and static libraries
# compiled from them. The sourcing script sets, before calling:
#   cache   folder of the downloaded and unpacked sources and the object files
#   prefix  folder the libraries (lib/), their headers (include/) and .pc files go into
#   cc ar   the C compiler and archiver; cflags: flags for every C file
#   tag     names the script in its messages ("windows-deps")

# --- Debian packages -------------------------------------------------------------------------
install_missing() { # install_missing PACKAGE...: those not installed yet, from apt
  local sudo="" p missing=()
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "$tag: installing ${missing[*]}"
    # Another apt may be running (unattended upgrades, a parallel install): wait for its lock.
    local lock=(-o DPkg::Lock::Timeout=900)
    $sudo apt-get "${lock[@]}" update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# --- Debian source packages, fetched without touching the system's apt configuration ---------
# A private sources folder with deb-src twins of the machine's own Debian archives, and private
# lists and cache folders for it.
private_apt() { # private_apt ARGS...: apt-get on the private folders under $cache/apt
  local apt_dir="$cache/apt"
  apt-get -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources.list.d" \
          -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" \
          -o APT::Sandbox::User=root "$@"
}

private_apt_cache() { # apt-cache on the same folders
  local apt_dir="$cache/apt"
  apt-cache -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources.list.d" \
            -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" "$@"
}

deb_src_lines() { # one-line sources.list format
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    if [ -f "$f" ]; then sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f"; fi
  done
}
deb_src_stanzas() { # deb822 .sources format
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    if [ -f "$f" ]; then sed 's/^Types:.*/Types: deb-src/' "$f"; echo; fi
  done
}

download_source() { # download_source PACKAGE[=VERSION]: into an emptied $cache/downloads/PACKAGE
  local dir="$cache/downloads/${1%%=*}"
  rm -rf "$dir"; mkdir -p "$dir"
  (cd "$dir" && private_apt source --download-only -qq "$1" >&2)
}

source_versions() { # source_versions PACKAGE: the versions the lists name, newest first
  private_apt_cache showsrc "$1" | sed -n 's/^Version: //p' | sort -u -r -V
}

fetch_source() { # fetch_source PACKAGE -> prints the unpacked folder
  local pkg=$1 dir apt_dir="$cache/apt"
  mkdir -p "$cache/src"
  dir=$(find "$cache/src" -mindepth 1 -maxdepth 1 -type d -name "$pkg-*" | head -n1)
  if [ -z "$dir" ]; then
    if ! compgen -G "$apt_dir/lists/*_Sources" >/dev/null; then
      mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
      # Only the Debian archives: third-party repositories hold no source we want.
      deb_src_lines | grep debian > "$apt_dir/sources.list.d/debian-src.list" || true
      deb_src_stanzas | awk -v RS= -v ORS='\n\n' '/debian/' > "$apt_dir/sources.list.d/debian-src.sources"
      find "$apt_dir/sources.list.d" -type f -empty -delete
      private_apt update -qq >&2
    fi
    # Lists from an earlier run may name versions the archive no longer has: refresh once. A
    # mirror that lacks the newest version's files (a security update) may still hold an older
    # one the lists name: those are tried next, newest first.
    download_source "$pkg" ||
      { private_apt update -qq >&2 && download_source "$pkg"; } ||
      { local version
        for version in $(source_versions "$pkg" | tail -n +2); do
          echo "$tag: trying $pkg $version" >&2
          if download_source "$pkg=$version"; then break; fi
        done
        compgen -G "$cache/downloads/$pkg/*.dsc" >/dev/null; }
    local dsc
    dsc=$(ls "$cache/downloads/$pkg"/*.dsc | head -n1)
    dir="$cache/src/$(basename "$dsc" .dsc | sed 's/_/-/; s/-[^-]*$//')"
    # apt checked the files against the signed Sources index; dpkg-source may still warn that it
    # has no key for the uploader's own signature.
    dpkg-source -x "$dsc" "$dir" >/dev/null
  fi
  echo "$dir"
}

version_of() { basename "$1" | sed 's/^[^-]*-//'; }

# --- Static libraries --------------------------------------------------------------------------
compile_static() { # compile_static NAME SRC_DIR EXTRA_CFLAGS... -- SOURCES...
  local name=$1 src=$2; shift 2
  local flags=() obj_dir="$cache/obj/$name" objs=() f
  while [ "$1" != "--" ]; do flags+=("$1"); shift; done; shift
  rm -rf "$obj_dir"; mkdir -p "$obj_dir"
  for f in "$@"; do
    "$cc" "${cflags[@]}" "${flags[@]}" -c "$src/$f" -o "$obj_dir/$(basename "$f" .c).o"
    objs+=("$obj_dir/$(basename "$f" .c).o")
  done
  rm -f "$prefix/lib/lib$name.a"
  "$ar" rcs "$prefix/lib/lib$name.a" "${objs[@]}"
}

write_pc() { # write_pc NAME VERSION DESCRIPTION CFLAGS LIBS
  cat > "$prefix/lib/pkgconfig/$1.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $1
Description: $3
Version: $2
Cflags: -I\${includedir} $4
Libs: -L\${libdir} $5
PC
}
