# One static library a top-level folder and target: engine_firmware, engine_host and so on. Each
# brings the folders below it along.

# The folders that touch pixels are built for speed, the others for size or quick compiling.
set(hot_folders platform gui)

function(kesto_folder folder below)
  kesto_sources(sources ${folder})
  # These go into particular programs only.
  list(FILTER sources EXCLUDE REGEX "/platform/runtime/(image|hosted|left_out)/|/board/(loader|flash_driver)/")
  foreach(target firmware host)
    set(library ${folder}_${target})
    if(NOT sources)
      add_library(${library} INTERFACE)
      target_link_libraries(${library} INTERFACE ${below}_${target})
      continue()
    endif()
    add_library(${library} STATIC EXCLUDE_FROM_ALL ${sources})
    set_target_properties(${library} PROPERTIES ARCHIVE_OUTPUT_DIRECTORY ${target}/lib)
    add_dependencies(${library} generated_headers)
    if(below)
      target_link_libraries(${library} PUBLIC ${below}_${target})
    else()
      target_link_libraries(${library} PUBLIC ${target}_flags ${KESTO_ARCHIVES})
      target_include_directories(${library} SYSTEM PRIVATE ${KESTO_LIBRARY_INCLUDES})
    endif()
  endforeach()
  if(folder IN_LIST hot_folders AND sources)
    target_compile_options(${folder}_firmware PRIVATE -O2)
  elseif(sources)
    target_compile_options(${folder}_firmware PRIVATE -Os)
  endif()
endfunction()

set(below "")
foreach(folder ${KESTO_DRIVER_FOLDERS})
  kesto_folder(${folder} "${below}")
  set(below ${folder})
endforeach()
kesto_folder(board platform)
target_compile_options(platform_host PRIVATE -O1)

# What platform/ needs from its surroundings in a Linux program: a test, or a build tool that
# shares the driver's code.
kesto_sources(sources platform/runtime/hosted)
kesto_sources(left_out platform/runtime/left_out)
add_library(hosted_runtime OBJECT EXCLUDE_FROM_ALL ${sources} ${left_out})
target_link_libraries(hosted_runtime PUBLIC common_flags)

# kesto_tool(name FOLDER engine SOURCES ...): build/tools/<name>, on that folder's firmware library.
function(kesto_tool name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "FOLDER" "SOURCES")
  add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY tools)
  target_link_libraries(${name} PRIVATE hosted_runtime ${ARG_FOLDER}_firmware)
  target_link_options(${name} PRIVATE -Wl,--gc-sections)
endfunction()
