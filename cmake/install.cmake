# What `cmake --install` puts under the prefix, and so what the packages hold.
include(GNUInstallDirs)

if(WIN32)
  # The zip is one folder: the program beside its README and the licence notice.
  install(TARGETS vaxlim RUNTIME DESTINATION .)
  configure_file(packaging/README.txt ${CMAKE_BINARY_DIR}/packaging/README.txt @ONLY NEWLINE_STYLE CRLF)
  file(READ LICENSE VAXLIM_LICENSE)
  file(READ third_party/webrtc_vad/LICENSE WEBRTC_LICENSE)
  file(READ third_party/webrtc_vad/PATENTS WEBRTC_PATENTS)
  configure_file(packaging/LICENSES.txt ${CMAKE_BINARY_DIR}/packaging/LICENSES.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/README.txt ${CMAKE_BINARY_DIR}/packaging/LICENSES.txt DESTINATION .)
else()
  install(TARGETS vaxlim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # Pages are compressed where gzip is there, as Debian wants them; man reads both.
  find_program(VAXLIM_GZIP gzip)
  set(pages)
  foreach(page vaxlim.1 ru/vaxlim.1)
    configure_file(man/${page}.in ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
    if(VAXLIM_GZIP)
      add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.gz
        COMMAND ${VAXLIM_GZIP} -9 -n -c ${CMAKE_BINARY_DIR}/man/${page} > ${CMAKE_BINARY_DIR}/man/${page}.gz
        DEPENDS ${CMAKE_BINARY_DIR}/man/${page}
        VERBATIM)
      list(APPEND pages ${CMAKE_BINARY_DIR}/man/${page}.gz)
    else()
      list(APPEND pages ${CMAKE_BINARY_DIR}/man/${page})
    endif()
  endforeach()
  add_custom_target(vaxlim_manual_pages ALL DEPENDS ${pages})
  list(GET pages 0 english_page)
  list(GET pages 1 russian_page)
  install(FILES ${english_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${russian_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1)
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
endif()

include(cmake/packaging.cmake)
