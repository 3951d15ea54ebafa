# `cpack -G DEB` in the Linux build, `cpack -G ZIP` in the Windows build.
set(CPACK_PACKAGE_NAME vaxlim)
set(CPACK_PACKAGE_VENDOR "the Vaxlim developers")
set(CPACK_PACKAGE_CONTACT "the Vaxlim developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "retime SSA/ASS, SubRip and WebVTT subtitle files")
set(CPACK_PACKAGE_DESCRIPTION
  "Vaxlim copies a subtitle file and moves the times of its events: by a constant, by the running time of a video (to join the subtitles of a film's parts), by a table of points, or from one frame rate to another. Everything else is copied byte for byte. It speaks Russian on the console.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME vaxlim-${PROJECT_VERSION}-win64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION video)
  # Depends comes from the libraries the program is linked with.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  if(container_reader STREQUAL libav)
    # Loaded at run time for containers other than AVI, by the major version of the headers.
    string(REGEX MATCH "^[0-9]+" libavformat_major "${LIBAV_libavformat_VERSION}")
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libavformat${libavformat_major})
  endif()
endif()

include(CPack)
