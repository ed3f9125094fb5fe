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
  if(source MATCHES "^board/")
    list(APPEND board_packages ${package}.hii)
  endif()
  if(source MATCHES "^board/forms/")  # These are compiled into the setup-data blob.
    list(APPEND KESTO_BOARD_FORMS ${package}.hii)
  endif()
endforeach()

# The pictures of the graphical setup.
set(image_package ${KESTO_RESOURCE_DIR}/images.bin)
file(GLOB_RECURSE image_sources CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/resources/images/*.svg ${PROJECT_SOURCE_DIR}/resources/images/*.txt)
kesto_resource(images
  OUTPUT ${image_package} ${KESTO_GENERATED_DIR}/image_ids.h
  ARGS resources/images --package ${image_package} --header ${KESTO_GENERATED_DIR}/image_ids.h
  DEPENDS ${image_sources})
kesto_volume_file(SetupImages CC5840D2-D8EA-459E-BAF4-349AC710EBBE raw=${image_package})

# The fonts, cut to the characters that the strings use.
set(characters ${KESTO_RESOURCE_DIR}/characters.txt)
kesto_resource(characters
  OUTPUT ${characters}
  ARGS ${characters} ${KESTO_DRIVER_STRINGS} ${board_packages}
  DEPENDS ${KESTO_DRIVER_STRINGS} ${board_packages})

function(kesto_font name guid style)
  set(font ${KESTO_RESOURCE_DIR}/${style}.ttf)
  kesto_resource(fonts OUTPUT ${font} ARGS ${style} ${characters} ${font} DEPENDS ${characters})
  kesto_volume_file(${name} ${guid} raw=${font})
  set(font_files ${font_files} ${font} PARENT_SCOPE)
endfunction()
kesto_font(RegularFont 10131007-9EDD-469F-A07A-6D875C1FF85F regular)
kesto_font(BoldFont 5C617E2E-B148-41C2-A6BA-886BC6A09420 bold)
kesto_font(CondensedFont F1D5B606-ABF8-4DD1-93F3-165EFB07C8A1 condensed)

# The board's glyphs for the text console.
set(console_font ${KESTO_RESOURCE_DIR}/console_font.bin)
set(console_font_inputs /usr/share/unifont/unifont.hex ${KESTO_DRIVER_STRINGS} ${board_packages})
kesto_resource(console_font
  OUTPUT ${console_font}
  ARGS ${console_font_inputs} --package ${console_font}
  DEPENDS ${console_font_inputs})
kesto_volume_file(ConsoleFont 5E0C7B42-93D6-4A1F-8C57-2B64F1A9D03E raw=${console_font})

add_custom_target(generated_headers DEPENDS
  ${KESTO_GENERATED_DIR}/string_ids.h ${KESTO_GENERATED_DIR}/image_ids.h ${form_headers})
add_custom_target(resources DEPENDS ${font_files} ${console_font})
add_dependencies(resources generated_headers)

# The font inside the driver, for a board whose font files are missing.
kesto_resource(built_in_font
  OUTPUT ${KESTO_GENERATED_DIR}/built_in_font.h ARGS ${KESTO_GENERATED_DIR}/built_in_font.h)
add_custom_target(built_in_font DEPENDS ${KESTO_GENERATED_DIR}/built_in_font.h)
add_dependencies(generated_headers built_in_font)
