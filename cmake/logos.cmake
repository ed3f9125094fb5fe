# The POST screen's pictures, under the GUIDs of include/protocols/logo_files.h.

function(kesto_logo name guid source output)
  set(source ${PROJECT_SOURCE_DIR}/resources/logos/${source})
  set(output ${KESTO_RESOURCE_DIR}/logos/${output})
  kesto_resource(logos OUTPUT ${output} ARGS ${source} ${output} ${ARGN} DEPENDS ${source})
  kesto_volume_file(${name} ${guid} raw=${output})
endfunction()

kesto_logo(Logo 7BB28B99-61BB-11D5-9A5D-0090273FC14D logo.svg logo.bmp)
kesto_logo(SmallLogo 63819805-67BB-46EF-AA8D-1524A19A01E4 logo.svg small_logo.jpg
  --height 48 --margin 8)
kesto_logo(LargeScreenHint 88EAB212-C64F-4DE0-B83C-0DBE614EEACC
  large_screen_hint.svg large_screen_hint.bmp)
