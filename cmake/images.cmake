# The firmware images. Each is linked as a position-independent ELF file, checked, and converted.

find_library(MUSL_ARCHIVE libc.a PATHS /usr/lib/x86_64-linux-musl NO_DEFAULT_PATH REQUIRED)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++.a
  OUTPUT_VARIABLE libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
set(linker_script ${PROJECT_SOURCE_DIR}/platform/runtime/image/image.ld)

# The link line names them last: everything else needs them, and each needs the next.
add_library(language_libraries INTERFACE)
target_link_libraries(language_libraries INTERFACE platform_firmware ${libstdcxx} ${MUSL_ARCHIVE} gcc)

kesto_sources(sources platform/runtime/image)
kesto_sources(left_out platform/runtime/left_out)
add_library(image_runtime OBJECT EXCLUDE_FROM_ALL ${sources} ${left_out})
target_link_libraries(image_runtime PUBLIC firmware_flags)
target_compile_options(image_runtime PRIVATE -O2 -fno-builtin)

# kesto_image(Name [APPLICATION] [DIRECTORY dir] [HII package-list] [SOURCES ...] LIBRARIES ...)
# The target Name makes Name.efi. The image's sources or libraries define ImageMain.
function(kesto_image name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "APPLICATION" "DIRECTORY;HII" "SOURCES;LIBRARIES")
  set(stem ${KESTO_FIRMWARE_DIR}/${ARG_DIRECTORY}/${name})
  cmake_path(NORMAL_PATH stem)
  cmake_path(GET stem PARENT_PATH directory)

  add_executable(${name}_elf EXCLUDE_FROM_ALL ${ARG_SOURCES})
  add_dependencies(${name}_elf generated_headers)
  set_target_properties(${name}_elf PROPERTIES
    OUTPUT_NAME ${name}.elf RUNTIME_OUTPUT_DIRECTORY ${directory} LINK_DEPENDS ${linker_script})
  target_compile_options(${name}_elf PRIVATE -Os)
  target_link_libraries(${name}_elf PRIVATE image_runtime ${ARG_LIBRARIES} language_libraries)
  target_link_options(${name}_elf PRIVATE -nostdlib -static-pie -T ${linker_script}
    LINKER:--no-dynamic-linker,--gc-sections,--build-id=none,-z,norelro,-z,noexecstack,--no-warn-rwx-segments,-Map,${stem}.map)

  set(options)
  if(ARG_APPLICATION)
    list(APPEND options --application)
  endif()
  if(ARG_HII)
    list(APPEND options --hii ${ARG_HII})
  endif()
  add_custom_command(
    OUTPUT ${stem}.efi
    COMMAND ${KESTO_PYTHON} kesto_build.check_guard ${stem}.elf ${stem}.map
    COMMAND ${KESTO_PYTHON} kesto_build.pe_image ${stem}.elf ${stem}.efi ${options}
    DEPENDS ${name}_elf ${ARG_HII} ${KESTO_TOOLS}/check_guard.py ${KESTO_TOOLS}/pe_image.py
    COMMENT "Making ${name}.efi"
    VERBATIM)
  add_custom_target(${name} DEPENDS ${stem}.efi)
endfunction()

kesto_image(KestoSetup HII ${KESTO_DRIVER_STRINGS} LIBRARIES driver_firmware)
kesto_image(KestoBoard LIBRARIES board_firmware)
kesto_sources(sources board/loader)
kesto_image(KestoLoader APPLICATION SOURCES ${sources} LIBRARIES platform_firmware)

# The board goes first, so that its hardware access is there when the driver starts. Both wait for
# the HII font, database, string and configuration routing protocols.
string(JOIN , hii_protocols
  E9CA4775-8657-47FC-97E7-7ED65A084324 EF9FC172-A1B2-4693-B327-6D32FC416042
  0FD96974-23AA-4CDC-B9CB-98D17750322A 587E72D7-CC50-4F79-8209-CA291FC1A10F)
kesto_volume_file(KestoBoard 3F0C7D1A-58B2-4E69-A7D4-91C2E6B0F835
  depex=${hii_protocols} pe32=${KESTO_FIRMWARE_DIR}/KestoBoard.efi)
if(KESTO_SETUP_DATA)
  set(blob_section freeform=FE612B72-203C-47B1-8560-A66D946EB371,${KESTO_SETUP_DATA})
endif()
kesto_volume_file(KestoSetup 7C4B2E90-D615-4A3F-8B07-5E9A1C63D2F4
  depex=${hii_protocols} pe32=${KESTO_FIRMWARE_DIR}/KestoSetup.efi ${blob_section})

add_custom_target(check_includes
  COMMAND ${KESTO_PYTHON} kesto_build.check_includes ${PROJECT_SOURCE_DIR} ${KESTO_DRIVER_FOLDERS}
  COMMENT "Checking the folder order"
  VERBATIM)

add_custom_target(firmware ALL)
add_dependencies(firmware check_includes KestoLoader)
