# qor_add_layer(<target> [DEPS <targets>...])
# One static library per source folder, made of every .cpp in that folder.
# The list of layers is kept in the global property QOR_LAYERS (lowest first),
# so tests and programs can link the whole stack.
function(qor_add_layer target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
    file(WRITE ${stub} "// This layer has no sources yet.\n")
    set(sources ${stub})
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY QOR_LAYERS ${target})
endfunction()

# Links a program or test with every layer. Types that register themselves
# (window and particle types) are registered by an explicit call of their layer,
# so no static initialiser can be dropped by the linker.
function(qor_link_all_layers target)
  get_property(layers GLOBAL PROPERTY QOR_LAYERS)
  target_link_libraries(${target} PRIVATE ${layers})
endfunction()
