# The two layers of every subsystem folder: its core (records, files, rules, computations) and
# its screens (forms and procedures on the kit). zavtool, the briefing, the navigation-log core,
# the tests of the cores and the fuzz harnesses are built from cores only, so they never link the
# kit or the terminal library.
#
# A file of a folder is a screens file when its name ends in _screen.cpp, _screens.cpp,
# _procs.cpp or _procedures.cpp, or when the folder's CMakeLists.txt names it; every other .cpp
# is core. A new file therefore lands in the core unless its name says it is a screen.
#
# Cores cannot see the kit: every header of src/kit and src/screen, and the header of every
# screens file, has a stand-in in ${ZAV_CORE_GUARD} that stops the compile with a message, and
# that folder comes first on a core's include path. A core that includes such a header (itself or
# through another header) fails the build, naming the header and the way it came in.

set(ZAV_CORE_GUARD ${CMAKE_BINARY_DIR}/core-guard)
file(REMOVE_RECURSE ${ZAV_CORE_GUARD})
set(ZAV_SCREEN_FILE_REGEX "_(screen|screens|procs|procedures)\\.cpp$")

# Stand-ins for headers a core must not include (paths below src/ or tests/).
function(zav_guard_headers)
  foreach(_h ${ARGN})
    file(WRITE ${ZAV_CORE_GUARD}/${_h}
         "#error \"${_h} belongs to the screens (it needs the kit), and this is core code: "
         "include a core header instead, or move what needs it into a screens file (named "
         "*_screen.cpp, *_screens.cpp, *_procs.cpp or *_procedures.cpp, or named in its "
         "folder's CMakeLists.txt)\"\n")
  endforeach()
endfunction()

# Every header of a folder that is screens as a whole (src/kit, src/screen).
function(zav_guard_folder folder)
  file(GLOB _h RELATIVE ${CMAKE_SOURCE_DIR}/src CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/${folder}/*.hpp)
  zav_guard_headers(${_h})
endfunction()

# Makes `target` core code: the guard comes first on its include path, and at the end of the
# configuration nothing it links may lead to the kit (checked by zav_check_cores_only).
function(zav_core_target target)
  target_include_directories(${target} BEFORE PRIVATE ${ZAV_CORE_GUARD})
  set_property(GLOBAL APPEND PROPERTY ZAV_CORE_TARGETS ${target})
endfunction()

# zav_subsystem(FOLDER CORE deps... [SCREENS deps...] [SCREEN_FILES name.cpp...])
# Builds zav_FOLDER_core from the folder's core files, linking the CORE targets, and, when the
# folder has screens files, zav_FOLDER_screens on top of it, linking the SCREENS targets too.
function(zav_subsystem folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "CORE;SCREENS;SCREEN_FILES")
  set(_dir ${CMAKE_SOURCE_DIR}/src/${folder})
  foreach(_f ${arg_SCREEN_FILES})
    if(NOT EXISTS ${_dir}/${_f})
      message(FATAL_ERROR "src/${folder}/CMakeLists.txt names a screens file that is not there: ${_f}")
    endif()
  endforeach()
  file(GLOB _all CONFIGURE_DEPENDS ${_dir}/*.cpp)
  set(_core)
  set(_screens)
  foreach(_f ${_all})
    get_filename_component(_n ${_f} NAME)
    if(_n MATCHES "${ZAV_SCREEN_FILE_REGEX}" OR _n IN_LIST arg_SCREEN_FILES)
      list(APPEND _screens ${_f})
      string(REGEX REPLACE "\\.cpp$" ".hpp" _h ${_n})
      if(EXISTS ${_dir}/${_h})
        zav_guard_headers(${folder}/${_h})
      endif()
    else()
      list(APPEND _core ${_f})
    endif()
  endforeach()

  add_library(zav_${folder}_core STATIC ${_core})
  target_include_directories(zav_${folder}_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(zav_${folder}_core PUBLIC ${arg_CORE})
  zav_core_target(zav_${folder}_core)

  if(_screens)
    add_library(zav_${folder}_screens STATIC ${_screens})
    target_include_directories(zav_${folder}_screens PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(zav_${folder}_screens PUBLIC zav_${folder}_core ${arg_SCREENS})
  endif()
endfunction()

# The libraries that draw: no core may reach one through what it links.
set(ZAV_SCREEN_LIBRARY_REGEX "^(zav_kit|zav_screen|zav_shell|zav_.*_screens|PkgConfig::NCURSESW)$")

function(_zav_reaches_screens target chain out)
  if(target MATCHES "${ZAV_SCREEN_LIBRARY_REGEX}")
    set(${out} "${chain}" PARENT_SCOPE)
    return()
  endif()
  set(${out} "" PARENT_SCOPE)
  if(NOT TARGET ${target})
    return()
  endif()
  get_target_property(_libs ${target} LINK_LIBRARIES)
  get_target_property(_iface ${target} INTERFACE_LINK_LIBRARIES)
  foreach(_l ${_libs} ${_iface})
    if(_l AND NOT _l MATCHES "NOTFOUND$" AND NOT _l IN_LIST chain)
      _zav_reaches_screens(${_l} "${chain};${_l}" _found)
      if(_found)
        set(${out} "${_found}" PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
endfunction()

# Run once at the end of the configuration: every core target links cores only.
function(zav_check_cores_only)
  get_property(_targets GLOBAL PROPERTY ZAV_CORE_TARGETS)
  foreach(_t ${_targets})
    _zav_reaches_screens(${_t} "${_t}" _chain)
    if(_chain)
      list(JOIN _chain " -> " _text)
      message(FATAL_ERROR "${_t} is core code but links a library of the screens: ${_text}")
    endif()
  endforeach()
endfunction()
