#!/usr/bin/env bash
# Builds the Debian package with scripts/package (which fails on a lintian error) and checks
# what it holds: the programs under /usr/lib/tapcel with links in /usr/bin, the menu entries,
# icons and manual pages, and dependencies found from the shared libraries it uses.
set -u -o pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mkdir -p "$root/dist"
log=$root/dist/package.log
"$root/scripts/package" >"$log" 2>&1 || { cat "$log"; exit 1; }
deb=$(tail -n 20 "$log" | grep -E '^dist/tapcel_.*_amd64\.deb$' | tail -1)
[ -n "$deb" ] || { echo "no package named in the log"; cat "$log"; exit 1; }
status=0
files=$(dpkg-deb -c "$root/$deb")
for want in ./usr/lib/tapcel/Tapcel_es ./usr/bin/Tapcel_es ./usr/share/applications/tapcel-es.desktop \
  ./usr/share/icons/hicolor/256x256/apps/tapcel-es.png ./usr/share/man/man1/Tapcel_es.1.gz \
  ./usr/lib/tapcel/TapcelSetting ./usr/bin/TapcelSetting ./usr/lib/tapcel/gsgetfile.so \
  ./usr/share/applications/tapcel-setting.desktop ./usr/share/icons/hicolor/16x16/apps/tapcel-setting.png \
  ./usr/share/man/man1/TapcelSetting.1.gz ./usr/share/doc/tapcel/copyright; do
  grep -q " $want\( ->\|$\)" <<<"$files" || { echo "the package lacks $want"; status=1; }
done
grep -q " ./usr/bin/Tapcel_es -> ../lib/tapcel/Tapcel_es$" <<<"$files" || { echo "/usr/bin/Tapcel_es is not a link to the program"; status=1; }
depends=$(dpkg-deb -f "$root/$deb" Depends)
for want in libc6 libx11-6 libfreetype6 libpng16-16; do
  grep -q "$want" <<<"$depends" || { echo "Depends lacks $want: $depends"; status=1; }
done
[ $status = 0 ] && echo "$deb: $(wc -l <<<"$files") files; Depends: $depends"
exit $status
