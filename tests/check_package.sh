#!/usr/bin/env bash
# Builds the Debian package from a configured and built tree and checks what it holds.
set -euo pipefail
build="$1"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(ls "$out"/*.deb)
contents=$(dpkg-deb --contents "$deb")
fail=0
for path in ./usr/bin/mudatron \
            ./usr/bin/mudatron-cli \
            ./usr/share/applications/es.zelmora.Mudatron.desktop \
            ./usr/share/applications/es.zelmora.Mudatron.Instrumentos.desktop \
            ./usr/share/metainfo/es.zelmora.Mudatron.metainfo.xml \
            ./usr/share/icons/hicolor/32x32/apps/es.zelmora.Mudatron.png \
            ./usr/share/icons/hicolor/256x256/apps/es.zelmora.Mudatron.png \
            ./usr/share/mudatron/catalogo/; do
  if ! grep -q " $path\$" <<<"$contents"; then
    echo "missing from the package: $path"
    fail=1
  fi
done
depends=$(dpkg-deb --field "$deb" Depends)
if ! grep -q "libqt6widgets6" <<<"$depends"; then
  echo "the package does not depend on Qt Widgets: $depends"
  fail=1
fi
for font in fonts-wine fonts-liberation2; do
  if ! grep -q "$font" <<<"$depends"; then
    echo "the package does not depend on the fonts of the window ($font): $depends"
    fail=1
  fi
done
[ "$(dpkg-deb --field "$deb" Version)" = "1.0.0.1" ] || { echo "wrong version"; fail=1; }
grep -q "xdg-utils" <<<"$(dpkg-deb --field "$deb" Recommends)" ||
  { echo "the package does not recommend xdg-utils"; fail=1; }

# The command-line program runs from where the package puts it.
dpkg-deb --extract "$deb" "$out/root"
if ! "$out/root/usr/bin/mudatron-cli" presion 2.5 bar | grep -q "^Psi  *36.26\$"; then
  echo "the packaged mudatron-cli does not convert"
  fail=1
fi
[ $fail -eq 0 ] && echo "package ok: $(basename "$deb")"
exit $fail
