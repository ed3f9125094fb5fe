# Everything that the tools of tools/kesto_build/ make from editable sources. Packages go to
# build/resources/ and headers to build/generated/; a file that would not change is left alone.
#
# Targets: generated_headers (what C++ sources include) and resources (all of it).

set(KESTO_RESOURCE_DIR ${CMAKE_BINARY_DIR}/resources)
set(KESTO_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)

# Runs the module kesto_build.<tool>. MODULES names the other modules that it is made of.
function(kesto_resource tool)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "OUTPUT;ARGS;DEPENDS;MODULES")
  set(code ${tool} sources hii ${ARG_MODULES})
  list(TRANSFORM code REPLACE "(.+)" "${PROJECT_SOURCE_DIR}/tools/kesto_build/\\1.py")
  list(GET ARG_OUTPUT 0 product)
  cmake_path(GET product FILENAME product)
  add_custom_command(
    OUTPUT ${ARG_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E env PYTHONPATH=${PROJECT_SOURCE_DIR}/tools
            /usr/bin/python3 -m kesto_build.${tool} ${ARG_ARGS}
    DEPENDS ${ARG_DEPENDS} ${code}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Making ${product}"
    VERBATIM)
endfunction()

# The driver's strings.
set(KESTO_DRIVER_STRINGS ${KESTO_RESOURCE_DIR}/driver_strings.bin)
file(GLOB string_catalogs CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/resources/strings/*/*.pot ${PROJECT_SOURCE_DIR}/resources/strings/*/*.po)
kesto_resource(strings
  OUTPUT ${KESTO_DRIVER_STRINGS} ${KESTO_GENERATED_DIR}/string_ids.h
  ARGS resources/strings --package ${KESTO_DRIVER_STRINGS}
       --header ${KESTO_GENERATED_DIR}/string_ids.h
  DEPENDS ${string_catalogs}
  MODULES catalogs)

add_custom_target(generated_headers DEPENDS ${KESTO_GENERATED_DIR}/string_ids.h)
add_custom_target(resources)
add_dependencies(resources generated_headers)
