# The project's programs and what is installed with them.
#
#   trimbora_program(NAME SOURCES file... [MAN docs/NAME.1] [NO_INSTALL])
#
# adds an executable linked to the platform layer (the program's own library is linked after it),
# adds it to the `programs` target (what `make example` builds: every program and the files
# installed with them, no tests), and unless NO_INSTALL installs it with its manual page. Whatever is installed ends up in the Debian package.

add_custom_target(programs)

# 755 for every directory an install creates, whatever the umask of the one who builds.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Manual pages are installed gzipped (as Debian wants them, without a time stamp: gzip -n), with
# the project's version in the fourth field of their .TH line, so it is set in one place. The
# page's extension is its section: docs/NAME.1 goes to man1, docs/segykeyw.ord.5 to man5.
function(trimbora_man_page page)
  get_filename_component(name ${page} NAME)
  string(REGEX MATCH "[0-9]$" section ${name})
  set(source ${PROJECT_SOURCE_DIR}/${page})
  set(stamped ${PROJECT_BINARY_DIR}/man/${name})
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} text)
  string(REGEX REPLACE "(^|\n)(\\.TH +[^ \n]+ +[^ \n]+ +(\"[^\"\n]*\"|[^ \n]+)) +(\"[^\"\n]*\"|[^ \n]+)"
         "\\1\\2 \"trimbora ${PROJECT_VERSION}\"" text "${text}")
  file(WRITE ${stamped} "${text}")
  add_custom_command(OUTPUT ${stamped}.gz
    COMMAND gzip -9nkf ${stamped}
    DEPENDS ${stamped}
    VERBATIM)
  add_custom_target(man_${name} ALL DEPENDS ${stamped}.gz)
  add_dependencies(programs man_${name})
  install(FILES ${stamped}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()

# A text file of the source tree installed as FILE.gz into DESTINATION (the package's changelog).
function(trimbora_gzip_and_install file destination)
  get_filename_component(name ${file} NAME)
  set(copy ${PROJECT_BINARY_DIR}/gzipped/${name})
  configure_file(${PROJECT_SOURCE_DIR}/${file} ${copy} COPYONLY)
  add_custom_command(OUTPUT ${copy}.gz COMMAND gzip -9nkf ${copy} DEPENDS ${copy} VERBATIM)
  add_custom_target(gzip_${name} ALL DEPENDS ${copy}.gz)
  add_dependencies(programs gzip_${name})
  install(FILES ${copy}.gz DESTINATION ${destination})
endfunction()

function(trimbora_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "NO_INSTALL" "MAN" "SOURCES")
  add_executable(${name} ${arg_SOURCES})
  if(WIN32)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src/platform/windows/utf8_manifest.rc)
  endif()
  target_link_libraries(${name} PRIVATE trimbora_platform)
  add_dependencies(programs ${name})
  if(NOT arg_NO_INSTALL)
    # Debian wants a manual page for every program it installs.
    if(NOT arg_MAN)
      message(FATAL_ERROR "trimbora_program(${name}): an installed program needs MAN docs/${name}.1")
    endif()
    install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    trimbora_man_page(${arg_MAN})
  endif()
endfunction()
