# tov_core_library(<name> [DIR <folder>] [DEPS <lib>...] [PUBLIC_HEADERS <header>...] [ENGINE])
# Builds a static library from every .cpp/.c file below <folder> (default: the
# calling folder). Headers are included as "<folder>/<header>.h" from the
# source root. DEPS names the libraries below this one: the layers are used in
# one direction only, which the layer check (cmake/check_layers.py) verifies
# after every build. Code outside the library includes only its
# PUBLIC_HEADERS; an ENGINE's own tests do too.
function(tov_core_library name)
  cmake_parse_arguments(ARG "ENGINE" "DIR" "DEPS;PUBLIC_HEADERS" ${ARGN})
  if(ARG_DIR)
    set(dir ${ARG_DIR})
  else()
    set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  if(NOT srcs)
    add_library(${name} INTERFACE)
    # Nothing built here yet: an empty interface target keeps the links valid.
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    if(ARG_DEPS)
      target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
  else()
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    if(ARG_DEPS)
      target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    endif()
  endif()
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
  tov_register_layer(${name} ${rel} "${ARG_DEPS}" "${ARG_PUBLIC_HEADERS}" ${ARG_ENGINE})
endfunction()

# tov_register_layer(<name> <folder> <deps> <public headers> [ENGINE])
# Records a library for the layer check.
function(tov_register_layer name folder deps headers)
  set(kind core)
  if(ARGN)
    set(kind engine)
  endif()
  if(NOT headers)
    set(headers "-")
  endif()
  if(NOT deps)
    set(deps "-")
  endif()
  string(REPLACE ";" "," deps "${deps}")
  string(REPLACE ";" "," headers "${headers}")
  set_property(GLOBAL APPEND PROPERTY TOV_LAYERS "${name}|${folder}|${deps}|${headers}|${kind}")
endfunction()

# tov_layer_check()
# Called once at the end of the top-level list: writes the table of layers
# with their archives and adds the check that runs after every build.
function(tov_layer_check)
  get_property(layers GLOBAL PROPERTY TOV_LAYERS)
  set(content "")
  set(targets "")
  foreach(entry IN LISTS layers)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 name)
    set(type NONE)
    if(TARGET ${name})
      get_target_property(type ${name} TYPE)
    endif()
    if(type STREQUAL "STATIC_LIBRARY")
      set(archive "$<TARGET_FILE:${name}>")
      list(APPEND targets ${name})
    else()
      set(archive "-")
    endif()
    string(APPEND content "${entry}|${archive}\n")
  endforeach()
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/layers.txt CONTENT "${content}")
  add_custom_target(layer_check ALL
    COMMAND ${TOV_PYTHON3} ${PROJECT_SOURCE_DIR}/cmake/check_layers.py
            ${PROJECT_BINARY_DIR}/layers.txt ${PROJECT_SOURCE_DIR}
    COMMENT "Checking that the libraries use each other in one direction"
    VERBATIM)
  if(targets)
    add_dependencies(layer_check ${targets})
  endif()
endfunction()

# tov_test_suite(<name> <folder> LIBS <lib>...)
# One GoogleTest program from every .cpp file below tests/<folder>.
function(tov_test_suite name folder)
  cmake_parse_arguments(ARG "" "" "LIBS;ENV" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    TOV_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    TOV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TOV_PYTHON3="${TOV_PYTHON3}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${ARG_ENV}")
endfunction()
