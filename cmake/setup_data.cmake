# The setup-data blob: the engine's variable table and the compiled pages of the board's forms
# (docs/setup-data.md).

kesto_sources(sources tools/blob_compiler)
kesto_tool(blob_compiler FOLDER engine SOURCES ${sources})

set(KESTO_SETUP_DATA ${KESTO_RESOURCE_DIR}/setup_data.bin)
add_custom_command(
  OUTPUT ${KESTO_SETUP_DATA}
  COMMAND blob_compiler resources/setup_data.txt ${KESTO_SETUP_DATA} ${KESTO_BOARD_FORMS}
  DEPENDS blob_compiler ${PROJECT_SOURCE_DIR}/resources/setup_data.txt ${KESTO_BOARD_FORMS}
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  COMMENT "Making setup_data.bin"
  VERBATIM)
add_custom_target(setup_data DEPENDS ${KESTO_SETUP_DATA})
add_dependencies(setup_data generated_headers)
add_dependencies(resources setup_data)
