# `cpack -G DEB` in the Linux build, `cpack -G ZIP` in the Windows build.
set(CPACK_PACKAGE_NAME vaxlim)
set(CPACK_PACKAGE_VENDOR "the Vaxlim developers")
set(CPACK_PACKAGE_CONTACT "the Vaxlim developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "retime SSA/ASS, SubRip, WebVTT, MicroDVD and MPL2 subtitle files")
set(CPACK_PACKAGE_DESCRIPTION
  "Vaxlim copies a subtitle file and moves the times of its events: by a constant, by the running time of a video (to join the subtitles of a film's parts), by a table of points, or from one frame rate to another. A SubRip, WebVTT, MicroDVD or MPL2 file keeps every other byte; an SSA/ASS script comes out with CR LF line ends and without the empty lines of its [Events] section. It speaks Russian on the console.")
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
  # Loaded at run time, each by the major version of the headers: libavformat for
  # containers other than AVI, libavcodec for their sound, WebRTC's library for speech.
  set(recommends libwebrtc-audio-processing1)
  if(container_reader STREQUAL libav)
    string(REGEX MATCH "^[0-9]+" libavformat_major "${LIBAV_libavformat_VERSION}")
    string(REGEX MATCH "^[0-9]+" libavcodec_major "${LIBAV_libavcodec_VERSION}")
    set(recommends "libavformat${libavformat_major}, libavcodec${libavcodec_major}, ${recommends}")
  endif()
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "${recommends}")
endif()

include(CPack)
