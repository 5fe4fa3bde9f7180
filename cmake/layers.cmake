# The layers of the tree. Each product folder is compiled where only the
# headers it may include can be found: its include root, a folder of links
# to the folders of those headers (platform/ sees platform/; common/ sees
# common/ and platform/; a program's folder sees common/, platform/, itself
# and the folders of the layers below it), and nothing else of the tree is
# on its include path, so that an include against the layers does not
# build.
#
# A compiler looks for a quoted include beside the including file first,
# and a ".." after a linked folder leads out of the root, so that a root
# alone lets "../metprep/metprep.hpp" through. Each folder's files are
# therefore also read before it compiles (cmake/include_rule.cmake, a step
# of the build that runs again when one of them changes): an include names
# its header from the top of the tree, never with ".." or ".", and only
# from the folders of its root; each include against the rule is listed
# with its file, line and rule, and the build stops.

# Makes ROOT an include root: after ROOT come pairs NAME PATH, and
# ROOT/NAME links to PATH (NAME may hold a folder, as plumex/input). The
# links of an earlier configuration go first (file(REMOVE) takes a link,
# never what it points to).
function(include_root root)
  file(MAKE_DIRECTORY ${root})
  file(GLOB entries LIST_DIRECTORIES true ${root}/*)
  foreach(entry ${entries})
    if(NOT IS_SYMLINK ${entry} AND IS_DIRECTORY ${entry})
      file(GLOB inner LIST_DIRECTORIES true ${entry}/*)
      foreach(link ${inner})
        if(IS_SYMLINK ${link})
          file(REMOVE ${link})
        endif()
      endforeach()
    elseif(IS_SYMLINK ${entry})
      file(REMOVE ${entry})
    endif()
  endforeach()
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs name path)
    get_filename_component(parent ${root}/${name} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${path} ${root}/${name} SYMBOLIC)
  endwhile()
endfunction()

# The include rule of the product folder DIR, checked before TARGET
# compiles: the folder's sources and headers include only headers of
# FOLDERS (paths from the top of the tree, as skyvan/asos). FILES, if
# given, are read in place of the folder's (a build probe's).
function(include_rule target dir)
  cmake_parse_arguments(arg "" "" "FOLDERS;FILES" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
  if(arg_FILES)
    set(files ${arg_FILES})
  else()
    file(GLOB files CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.hpp ${dir}/*.h ${dir}/*.inc)
  endif()
  string(JOIN "|" files_arg ${files})
  string(JOIN "|" folders_arg ${arg_FOLDERS})
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.includes)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -D TOP=${PROJECT_SOURCE_DIR} -D FOLDER=${folder}
      -D FOLDERS=${folders_arg} -D FILES=${files_arg} -D STAMP=${stamp}
      -P ${PROJECT_SOURCE_DIR}/cmake/include_rule.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/include_rule.cmake
    COMMENT "Checking the includes of ${folder}/"
    VERBATIM)
  target_sources(${target} PRIVATE ${stamp})
  # For a build probe read as a file of the folder (tests/CMakeLists.txt).
  set_target_properties(${target} PROPERTIES INCLUDE_RULE_DIR ${dir} INCLUDE_RULE_FOLDERS "${arg_FOLDERS}")
endfunction()

# A folder under the programs (platform/, common/) as the library TARGET of
# its sources, seeing the headers of FOLDERS: its include root, which what
# links the library (a program's executable, a test) is given too, and its
# include rule.
function(lower_layer target)
  cmake_parse_arguments(arg "" "" "FOLDERS" ${ARGN})
  set(root ${CMAKE_CURRENT_BINARY_DIR}/include)
  set(links)
  foreach(folder ${arg_FOLDERS})
    list(APPEND links ${folder} ${PROJECT_SOURCE_DIR}/${folder})
  endforeach()
  include_root(${root} ${links})
  target_include_directories(${target} PUBLIC ${root})
  include_rule(${target} ${CMAKE_CURRENT_SOURCE_DIR} FOLDERS ${arg_FOLDERS})
endfunction()

# A program's library built from its folders as layers. The caller sets
# <PROG>_LAYERS, the folders bottom up, and for each folder
# <PROG>_BELOW_<folder>, the folders of the layers below it. Each folder is
# compiled against its include root (links to common/, platform/, the
# folder itself and those below it) and its include rule; its objects form
# the library <prog>_lib. EXCLUDE names sources (relative to the program's
# folder) that are not the library's, as the main program's entry point
# (compiled with its folder's include root:
# $<TARGET_PROPERTY:<prog>_<folder>,INCLUDE_DIRECTORIES>).
function(layered_library prog)
  cmake_parse_arguments(arg "" "" "EXCLUDE" ${ARGN})
  string(TOUPPER ${prog} PROG)
  set(objects)
  set(specs)
  foreach(layer ${${PROG}_LAYERS})
    set(links)
    set(folders)
    foreach(dir ${layer} ${${PROG}_BELOW_${layer}})
      list(APPEND links ${prog}/${dir} ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
      list(APPEND folders ${prog}/${dir})
    endforeach()
    foreach(lower common platform)
      list(APPEND links ${lower} ${PROJECT_SOURCE_DIR}/${lower})
      list(APPEND folders ${lower})
    endforeach()
    set(root ${CMAKE_CURRENT_BINARY_DIR}/include_${layer})
    include_root(${root} ${links})

    file(GLOB layer_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${layer}/*.cpp)
    foreach(excluded ${arg_EXCLUDE})
      list(REMOVE_ITEM layer_sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
    endforeach()
    add_library(${prog}_${layer} OBJECT ${layer_sources})
    target_include_directories(${prog}_${layer} PRIVATE ${root})
    include_rule(${prog}_${layer} ${CMAKE_CURRENT_SOURCE_DIR}/${layer} FOLDERS ${folders})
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
