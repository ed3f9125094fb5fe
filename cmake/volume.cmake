# The firmware volume. Any part of the build adds files to it; kesto_finish_volume() then writes
# the list (build/firmware/volume.txt) from which kesto_build.volume packs KestoSetup.fv.

set(KESTO_FIRMWARE_DIR ${CMAKE_BINARY_DIR}/firmware)

# kesto_volume_file(Name GUID section...), where a section is one of
#   raw=FILE   pe32=FILE   freeform=GUID,FILE   depex=GUID,GUID...
# A file with a pe32 section is a driver.
function(kesto_volume_file name guid)
  set(line "${name} ${guid}")
  foreach(section ${ARGN})
    if(section MATCHES "^(raw=|pe32=|freeform=[^,]+,)(.+)$")
      set_property(GLOBAL APPEND PROPERTY KESTO_VOLUME_INPUTS ${CMAKE_MATCH_2})
      file(RELATIVE_PATH input ${KESTO_FIRMWARE_DIR} ${CMAKE_MATCH_2})
      set(section ${CMAKE_MATCH_1}${input})
    endif()
    string(APPEND line " ${section}")
  endforeach()
  set_property(GLOBAL APPEND_STRING PROPERTY KESTO_VOLUME_LIST "${line}\n")
endfunction()

function(kesto_finish_volume)
  get_property(list GLOBAL PROPERTY KESTO_VOLUME_LIST)
  get_property(inputs GLOBAL PROPERTY KESTO_VOLUME_INPUTS)
  file(GENERATE OUTPUT ${KESTO_FIRMWARE_DIR}/volume.txt CONTENT "${list}")
  add_custom_command(
    OUTPUT ${KESTO_FIRMWARE_DIR}/KestoSetup.fv
    COMMAND ${KESTO_PYTHON} kesto_build.volume volume.txt KestoSetup.fv
    DEPENDS ${inputs} ${KESTO_FIRMWARE_DIR}/volume.txt ${KESTO_TOOLS}/volume.py
    WORKING_DIRECTORY ${KESTO_FIRMWARE_DIR}
    COMMENT "Making KestoSetup.fv"
    VERBATIM)
  add_custom_target(volume DEPENDS ${KESTO_FIRMWARE_DIR}/KestoSetup.fv)
  add_dependencies(volume KestoSetup KestoBoard resources)
  add_dependencies(firmware volume)
endfunction()
