# A program's library built from its folders as layers. The caller sets
# <PROG>_LAYERS, the folders bottom up, and for each folder
# <PROG>_BELOW_<folder>, the folders of the layers below it. Each folder is
# compiled where only the headers it may include can be found (an include
# root of links to common/, platform/, the folder itself and those below
# it), so that an include against the layers does not build; its objects
# form the library <prog>_lib. EXCLUDE names sources (relative to the
# program's folder) that are not the library's, as the main program's
# entry point.
function(layered_library prog)
  cmake_parse_arguments(arg "" "" "EXCLUDE" ${ARGN})
  string(TOUPPER ${prog} PROG)
  set(objects)
  set(specs)
  foreach(layer ${${PROG}_LAYERS})
    set(root ${CMAKE_CURRENT_BINARY_DIR}/include_${layer})
    file(MAKE_DIRECTORY ${root}/${prog})
    # Links of an earlier configuration go first (file(REMOVE) takes the
    # links, never what they point to).
    file(GLOB old_links LIST_DIRECTORIES true ${root}/* ${root}/${prog}/*)
    list(REMOVE_ITEM old_links ${root}/${prog})
    if(old_links)
      file(REMOVE ${old_links})
    endif()
    foreach(link common platform)
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${link} ${root}/${link} SYMBOLIC)
    endforeach()
    foreach(dir ${layer} ${${PROG}_BELOW_${layer}})
      file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${dir} ${root}/${prog}/${dir} SYMBOLIC)
    endforeach()

    file(GLOB layer_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${layer}/*.cpp)
    foreach(excluded ${arg_EXCLUDE})
      list(REMOVE_ITEM layer_sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
    endforeach()
    add_library(${prog}_${layer} OBJECT ${layer_sources})
    target_include_directories(${prog}_${layer} PRIVATE ${root})
    list(APPEND objects $<TARGET_OBJECTS:${prog}_${layer}>)
    string(JOIN "," below ${${PROG}_BELOW_${layer}})
    list(APPEND specs "${layer}:${below}:$<JOIN:$<TARGET_OBJECTS:${prog}_${layer}>,|>")
  endforeach()
  # The folders with their layers below and their objects, for the symbol
  # check of the tests (tools/layer-symbols).
  set_property(GLOBAL PROPERTY ${prog}_LAYER_SPECS "${specs}")

  add_library(${prog}_lib STATIC ${objects})
  set_target_properties(${prog}_lib PROPERTIES LINKER_LANGUAGE CXX)
  target_link_libraries(${prog}_lib PUBLIC common)
endfunction()
