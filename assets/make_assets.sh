#!/usr/bin/env bash
# Draws the brand pictures with ImageMagick: the 180 x 180 window icon (also the brand icon) and the
# 512 x 463 brand logo with alpha. Run by hand when the design changes; the outputs are committed.
set -euo pipefail
cd "$(dirname "$0")"
font=/usr/share/fonts/opentype/inter/Inter-SemiBold.otf

# A rounded violet-to-magenta tile with a screen outline and a play mark, on the window fill.
mark() {  # size output
  local s=$1 out=$2
  convert -size "${s}x${s}" gradient:'#7a34ff-#ef33e7' \
    \( -size "${s}x${s}" xc:black -fill white -draw "roundrectangle 0,0 $((s-1)),$((s-1)) $((s*22/100)),$((s*22/100))" \) \
    -alpha off -compose CopyOpacity -composite -compose Over \
    -fill '#140d28' -draw "roundrectangle $((s*18/100)),$((s*24/100)) $((s*82/100)),$((s*72/100)) $((s*8/100)),$((s*8/100))" \
    -fill '#bc63ff' -draw "polygon $((s*43/100)),$((s*36/100)) $((s*43/100)),$((s*60/100)) $((s*62/100)),$((s*48/100))" \
    -fill '#140d28' -draw "roundrectangle $((s*38/100)),$((s*76/100)) $((s*62/100)),$((s*80/100)) 3,3" \
    "$out"
}

mark 180 icon.png && convert icon.png -depth 8 PNG32:icon.png
mark 300 /tmp/kaldora-mark.png
convert -size 512x463 xc:none \
  /tmp/kaldora-mark.png -gravity north -geometry +0+10 -composite \
  -font "$font" -pointsize 64 -fill '#7a34ff' -gravity south -annotate -88+40 'KALDORA' \
  -font "$font" -pointsize 64 -fill '#bc63ff' -gravity south -annotate +168+40 'VIEW' \
  -define webp:lossless=true logo.webp
rm -f /tmp/kaldora-mark.png
identify icon.png logo.webp
