# qor_add_layer(<target> FOLDER <folder> [SUBFOLDERS <names>...] [DEPS <targets>...]
#               [PRIVATE_DEPS <targets>...])
# One static library per source folder, made of every .cpp in that folder and
# in the sub-folders named (the layer's rooms; their headers are staged with it).
#
# DEPS are the layers and libraries the layer's headers include: whoever links
# the layer sees them too. PRIVATE_DEPS are those only its sources include:
# they are linked, but their headers stay out of reach of the layers above, so
# an include that leans on them through this layer fails to compile.
#
# A layer sees only its own headers and those of the layers it links to: each
# layer's folder is staged alone under build/include/<target>/<folder> (a
# symbolic link to the sources), and that staging root is the layer's only
# include path. An include of a higher layer's header therefore fails to
# compile; tests/structure/check_layers.py says the same for every file,
# headers included.
#
# The list of shipped layers is kept in the global property QOR_LAYERS (lowest
# first), so the game and benchmarks can link the whole stack.
function(qor_add_layer target)
  cmake_parse_arguments(ARG "TEST_SUPPORT" "FOLDER" "SUBFOLDERS;DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT ARG_FOLDER)
    message(FATAL_ERROR "qor_add_layer(${target}): FOLDER is required")
  endif()
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(subfolder IN LISTS ARG_SUBFOLDERS)
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${subfolder}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  if(NOT sources)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
    file(WRITE ${stub} "// This layer has no sources yet.\n")
    set(sources ${stub})
  endif()
  add_library(${target} STATIC ${sources})

  set(stage ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${stage}/${ARG_FOLDER} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${ARG_FOLDER} ${stage}/${ARG_FOLDER} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${stage})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  if(NOT ARG_TEST_SUPPORT)
    set_property(GLOBAL APPEND PROPERTY QOR_LAYERS ${target})
  endif()
endfunction()

# Links a program with every shipped layer. Types that register themselves
# (window and particle types) are registered by an explicit call of their layer,
# so no static initialiser can be dropped by the linker.
function(qor_link_all_layers target)
  get_property(layers GLOBAL PROPERTY QOR_LAYERS)
  target_link_libraries(${target} PRIVATE ${layers})
endfunction()
