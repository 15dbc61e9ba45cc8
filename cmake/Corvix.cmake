# Shared build settings of every Corvix target.

option(CORVIX_WERROR "Treat compiler warnings as errors" ON)

# Fuzz builds (scripts/fuzz.sh): every target's code reports its basic blocks to the coverage hook
# in fuzz/CoverageCounters.cpp. Compile options, not flags, so CMake's compiler checks still link.
option(CORVIX_FUZZ "Instrument the code for coverage and link the fuzz targets with libFuzzer" OFF)
if(CORVIX_FUZZ)
  add_compile_options(-fsanitize-coverage=trace-pc)
endif()

add_library(corvix_warnings INTERFACE)
target_compile_options(corvix_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wcast-align -Wimplicit-fallthrough
  $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor -Woverloaded-virtual>
  $<$<BOOL:${CORVIX_WERROR}>:-Werror>)

# Adds every direct subfolder that has a CMakeLists.txt, so a new area needs no edit of its parent.
function(corvix_add_areas)
  file(GLOB area_lists CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
  list(SORT area_lists)
  foreach(area_list IN LISTS area_lists)
    get_filename_component(area_dir "${area_list}" DIRECTORY)
    add_subdirectory("${area_dir}")
  endforeach()
endfunction()

# A GoogleTest binary whose cases CTest runs one process each, so they run in parallel.
function(corvix_add_test_binary target)
  add_executable(${target})
  target_link_libraries(${target} PRIVATE corvix_warnings GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()

# One area folder: its sources go into the library, its *Tests.cpp into the test binary, and any
# subfolder with a CMakeLists.txt is added too. A new class needs no edit here.
function(corvix_area library tests)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(source IN LISTS sources)
    if(source MATCHES "Tests\\.cpp$")
      target_sources(${tests} PRIVATE "${source}")
    else()
      target_sources(${library} PRIVATE "${source}")
    endif()
  endforeach()
  corvix_add_areas()
endfunction()

# Compiles a text file into the target as `extern "C" const char symbol[]` (its bytes as they are,
# then a NUL) and `symbol_size` (their number), regenerated whenever the file changes.
function(corvix_embed_text target symbol file)
  set(input "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
  set(output "${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp")
  add_custom_command(OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" "-DINPUT=${input}" "-DOUTPUT=${output}" "-DSYMBOL=${symbol}"
            -P "${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake"
    DEPENDS "${input}" "${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake"
    COMMENT "Embedding ${file}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
endfunction()
