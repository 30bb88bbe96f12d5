# Installs the Debian 12 packages the build, the tests and the demo need.
# Sourced by the other scripts. As root it installs; otherwise it checks.
QV_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-serialport-dev qt6-tools-dev libgl-dev
  qt6-httpserver-dev qt6-websockets-dev libsystemd-dev libqrencode-dev zlib1g-dev
  clang libclang-rt-14-dev
  socat xvfb xauth fonts-noto-cjk procps
  dpkg-dev desktop-file-utils file
  pandoc lintian appstream man-db python3-debian
  qt6-translations-l10n
  chromium chromium-driver python3
)

qv_install_deps() {
  if [ "$(id -u)" = 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends "${QV_PACKAGES[@]}"
  else
    local missing=()
    for p in "${QV_PACKAGES[@]}"; do
      dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
      echo "missing packages (run as root, or: sudo apt-get install ${missing[*]})" >&2
      return 1
    fi
  fi
}
