# Laying runtime files beside the executables, so that the build folder's
# bin/ is a complete program folder.

# zarn_lay_out(<target> <file>...): copies each file (relative to the
# current source folder) to the same relative place in bin/, again whenever
# it changes; <target> builds them all and is part of every build. Every
# program defined so far (tests, zarnpick, kouninst) depends on it, so a
# program built on its own finds a complete program folder beside it.
function(zarn_lay_out target)
  set(outputs)
  foreach(file IN LISTS ARGN)
    set(out ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${file})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/${file} ${out}
      DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${file}
      COMMENT "Laying out ${file}"
      VERBATIM)
    list(APPEND outputs ${out})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})

  get_property(dirs DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  foreach(dir IN LISTS dirs)
    if(NOT dir STREQUAL CMAKE_CURRENT_SOURCE_DIR)
      get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
      foreach(program IN LISTS targets)
        get_target_property(type ${program} TYPE)
        if(type STREQUAL "EXECUTABLE")
          add_dependencies(${program} ${target})
        endif()
      endforeach()
    endif()
  endforeach()
endfunction()
