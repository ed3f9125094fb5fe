# Everything that the tools of tools/kesto_build/ make from editable sources. Packages go to
# build/resources/ and headers to build/generated/; a file that would not change is left alone.
#
# Targets: generated_headers (what C++ sources include) and resources (all of it).

set(KESTO_RESOURCE_DIR ${CMAKE_BINARY_DIR}/resources)
set(KESTO_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)

# Runs the module kesto_build.<tool>. MODULES names the other modules that it is made of.
function(kesto_resource tool)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "DEPFILE" "OUTPUT;ARGS;DEPENDS;MODULES")
  set(modules ${tool} ${tool}/* sources hii ${ARG_MODULES})
  list(TRANSFORM modules REPLACE "(.+)" "${PROJECT_SOURCE_DIR}/tools/kesto_build/\\1.py")
  file(GLOB code ${modules})
  if(ARG_DEPFILE)
    set(depfile DEPFILE ${ARG_DEPFILE})
  endif()
  list(GET ARG_OUTPUT 0 product)
  cmake_path(GET product FILENAME product)
  add_custom_command(
    OUTPUT ${ARG_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E env PYTHONPATH=${PROJECT_SOURCE_DIR}/tools
            /usr/bin/python3 -m kesto_build.${tool} ${ARG_ARGS}
    DEPENDS ${ARG_DEPENDS} ${code}
    ${depfile}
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

# The form sets of the board and of the tests (docs/forms.md).
file(GLOB_RECURSE form_sources CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
  ${PROJECT_SOURCE_DIR}/board/*.form ${PROJECT_SOURCE_DIR}/tests/*.form)
foreach(source IN LISTS form_sources)
  cmake_path(GET source STEM name)
  set(package ${KESTO_RESOURCE_DIR}/forms/${name})
  set(header ${KESTO_GENERATED_DIR}/forms/${name})
  kesto_resource(forms
    OUTPUT ${package}.hii ${header}.h ${header}_package.h
    ARGS ${source} --packages ${KESTO_RESOURCE_DIR}/forms --headers ${KESTO_GENERATED_DIR}/forms
    DEPENDS ${PROJECT_SOURCE_DIR}/${source}
    DEPFILE ${package}.d
    MODULES catalogs)
  list(APPEND form_headers ${header}.h)
  if(source MATCHES "^board/forms/")
    list(APPEND KESTO_BOARD_FORMS ${package}.hii)
  endif()
endforeach()

# The board's glyphs for the text console.
set(console_font ${KESTO_RESOURCE_DIR}/console_font.bin)
set(console_font_inputs /usr/share/unifont/unifont.hex ${KESTO_DRIVER_STRINGS} ${KESTO_BOARD_FORMS})
kesto_resource(console_font
  OUTPUT ${console_font}
  ARGS ${console_font_inputs} --package ${console_font}
  DEPENDS ${console_font_inputs})
kesto_volume_file(ConsoleFont 5E0C7B42-93D6-4A1F-8C57-2B64F1A9D03E raw=${console_font})

add_custom_target(generated_headers DEPENDS ${KESTO_GENERATED_DIR}/string_ids.h ${form_headers})
add_custom_target(resources)
add_dependencies(resources generated_headers)

# The font inside the driver, for a board whose font files are missing.
kesto_resource(built_in_font
  OUTPUT ${KESTO_GENERATED_DIR}/built_in_font.h ARGS ${KESTO_GENERATED_DIR}/built_in_font.h)
add_custom_target(built_in_font DEPENDS ${KESTO_GENERATED_DIR}/built_in_font.h)
add_dependencies(generated_headers built_in_font)
