# Debian packages the build, the tests and the demo need. Sourced by the scripts.
BVR_PACKAGES="cmake ninja-build g++ pkg-config
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-odbc
  unixodbc-dev libsqlite3-dev odbc-postgresql libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libpq-dev
  postgresql xvfb xauth poppler-utils python3-pyftpdlib fonts-wqy-zenhei sqlite3
  qt6-translations-l10n"

bvr_install_packages() {
  local missing=""
  for p in $BVR_PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  [ -z "$missing" ] && return 0
  echo "Installing:$missing"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
}

# bvr_build DIR [TARGET...]: configures DIR and builds the targets named, or everything.
bvr_build() {
  local dir="$1"
  shift
  cmake -S "$BVR_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  if [ $# -gt 0 ]; then
    cmake --build "$dir" -j "$(nproc)" --target "$@"
  else
    cmake --build "$dir" -j "$(nproc)"
  fi
}

# A free TCP port on loopback.
bvr_free_port() {
  /usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()'
}
