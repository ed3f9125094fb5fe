# tests/<suite>/ becomes the program build/host/<suite>_tests, and tests/qemu/drivers/<name>/ the
# driver build/firmware/tests/<name>.efi. The support folders are one library that all suites share.

set(support_folders host_firmware host_machine support)

function(kesto_subfolders out parent)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/${parent}
    ${PROJECT_SOURCE_DIR}/${parent}/*.cpp)
  list(TRANSFORM sources REPLACE "/.*" "")
  list(REMOVE_DUPLICATES sources)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

add_custom_target(test_images)
kesto_subfolders(test_drivers tests/qemu/drivers)
foreach(name ${test_drivers})
  kesto_sources(sources tests/qemu/drivers/${name})
  kesto_image(${name} DIRECTORY tests SOURCES ${sources} LIBRARIES utilities_firmware)
  add_dependencies(test_images ${name})
endforeach()
kesto_tool(draw_sampler FOLDER gui SOURCES tests/qemu/host_side/draw_sampler.cpp)
add_dependencies(test_images draw_sampler)

add_custom_target(host)
find_package(GTest QUIET)
if(NOT GTest_FOUND)
  return()  # ./run needs none of the tests' packages.
endif()

set(support_sources)
foreach(folder ${support_folders})
  kesto_sources(sources tests/${folder})
  list(APPEND support_sources ${sources})
endforeach()
add_library(test_support STATIC EXCLUDE_FROM_ALL ${support_sources})
set_target_properties(test_support PROPERTIES ARCHIVE_OUTPUT_DIRECTORY host/lib)
target_link_libraries(test_support PUBLIC driver_host board_host GTest::gtest)

# tests/fuzz/<name>.cpp becomes build/fuzz/targets/<name>, in the fuzz preset only.
add_custom_target(fuzz_targets)
if(KESTO_FUZZ)
  file(GLOB targets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/fuzz/*.cpp)
  foreach(source ${targets})
    get_filename_component(name ${source} NAME_WE)
    add_executable(${name} EXCLUDE_FROM_ALL ${source})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY targets)
    target_link_libraries(${name} PRIVATE hosted_runtime test_support)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz_targets ${name})
  endforeach()
  return()
endif()


kesto_subfolders(suites tests)
list(REMOVE_ITEM suites qemu fuzz ${support_folders})
foreach(suite ${suites})
  kesto_sources(sources tests/${suite})
  add_executable(${suite}_tests EXCLUDE_FROM_ALL ${sources})
  set_target_properties(${suite}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY host)
  target_link_libraries(${suite}_tests PRIVATE
    hosted_runtime test_support GTest::gtest_main)
  add_dependencies(host ${suite}_tests)
endforeach()
add_dependencies(machine_tests volume)
add_dependencies(frontend_tests volume)
add_dependencies(host resources volume)  # The tests read both.
add_dependencies(engine_tests setup_data)
add_dependencies(utilities_tests sample_capsule)
